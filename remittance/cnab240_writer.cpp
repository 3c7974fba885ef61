#include "remittance/cnab240_writer.h"

#include "remittance/field_shorthands.h"

namespace zv::remessa {

template class Cnab240Frame<Cnab240Context>;

void keepItemPayment(std::unordered_map<std::string, int64_t>& payments, const std::string& key,
                     const RowView& item) {
    payments[key] = fields::cents(&item, "VALOR_BRUTO");
}

}  // namespace zv::remessa

/*
 * Instantiates the frame for the plain context once and gives compose its lot-limit message and
 * payment keeping.
 */
#include "remittance/cnab240_writer.h"

#include "remittance/field_shorthands.h"

namespace zv::remessa {

// Answers the header's extern template declaration.
template class Cnab240Frame<Cnab240Context>;

std::string lotPastLimitProblem(int64_t lot) {
    return "O lote " + std::to_string(lot) +
           " do arquivo passa de 99.999 registros de detalhe, o limite do formato CNAB 240: o "
           "arquivo não pode ser gerado; divida o pagamento em pagamentos menores.";
}

void keepItemPayment(std::unordered_map<std::string, int64_t>& payments, const std::string& key,
                     const RowView& item) {
    // A repeated key keeps its last amount.
    payments[key] = fields::cents(&item, "VALOR_BRUTO");
}

}  // namespace zv::remessa

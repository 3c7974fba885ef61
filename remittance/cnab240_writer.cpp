#include "remittance/cnab240_writer.h"

namespace zv::remessa {

template class Cnab240Frame<Cnab240Context>;

}  // namespace zv::remessa

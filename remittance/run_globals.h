#pragma once
// The run state every remittance writer and the file check share (one run at a time).

#include <string>

namespace zv {

// Path of the remittance file being written, then checked.
extern std::string ArquivoRemessa;
// Detail records written (meaning by layout family).
extern double QtdeRegistrosRemessa;
// 0: no failure; 1 after a failed validation or file check.
extern int ErroArquivoRemessa;

}  // namespace zv

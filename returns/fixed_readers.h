#pragma once
// The return readers of the files with one record per line: Bradesco's 500-position supplier
// payments, Unibanco's 500 positions and Safra's 400; each takes the address of the host's
// variable holding its return form.

namespace zv {

class TF_Processar_Retorno;

void ProcessarRetornoBradesco(TF_Processar_Retorno** form);
void ProcessarRetornoUnibanco(TF_Processar_Retorno** form);
void ProcessarRetornoSafra(TF_Processar_Retorno** form);

}  // namespace zv

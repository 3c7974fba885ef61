#pragma once
// The CNAB 240 payment return readers, one per export; each takes the address of the host's
// variable holding its return form.

namespace zv {

class TF_Processar_Retorno;

void ProcessarRetornoCNAB240(TF_Processar_Retorno** form);
void ProcessarRetornoBrasil(TF_Processar_Retorno** form);
void ProcessarRetornoBradescoCNAB240(TF_Processar_Retorno** form);
void ProcessarRetornoItau(TF_Processar_Retorno** form);
void ProcessarRetornoSantander(TF_Processar_Retorno** form);
void ProcessarRetornoHSBC(TF_Processar_Retorno** form);
void ProcessarRetornoREAL(TF_Processar_Retorno** form);

}  // namespace zv

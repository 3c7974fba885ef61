// The Bradesco CNAB 240 remittance job.

#include "core/exports.h"
#include "remittance/bradesco_cnab240.h"
#include "remittance/gera_pagamento.h"
#include "remittance/host_run.h"

namespace zv {

// Hands the two host forms and a new BradescoCnab240Writer to runOnHostForms, which carries out
// the run; layout rules belong in the writer, not here.
void GeraPagamentoEletronicoBradescoCNAB240(TF_Enviar_Pagamento_Banco** form,
                                            TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::BradescoCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_bradescocnab240,
              zv::GeraPagamentoEletronicoBradescoCNAB240)

// The Real CNAB 240 remittance job.

#include "core/exports.h"
#include "remittance/gera_pagamento_febraban.h"
#include "remittance/host_run.h"
#include "remittance/real_cnab240.h"

namespace zv {

// Gives runOnHostForms a RealCnab240Writer along with the host's forms, so the shared run produces
// this bank's records.
void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha) {
    // The temporary writer lives until this call returns.
    remessa::runOnHostForms(remessa::RealCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_real, zv::GeraPagamentoEletronicoReal)

// The Itaú CNAB 240 remittance job.

#include "remittance/itau_gera_pagamento.h"

#include "core/exports.h"
#include "remittance/host_run.h"
#include "remittance/itau_cnab240.h"

namespace zv {

// Runs the Itaú remittance by passing both host arguments unchanged to runOnHostForms, together
// with a writer built anew for each call.
void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::ItauCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_itau, zv::GeraPagamentoEletronicoItau)

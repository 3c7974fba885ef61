// The Banco do Brasil CNAB 240 remittance job.

#include "core/exports.h"
#include "remittance/brasil_cnab240.h"
#include "remittance/gera_pagamento_febraban.h"
#include "remittance/host_run.h"

namespace zv {

// Joins the host's forms to a BrasilCnab240Writer: the writer brings what is particular to the
// bank, and runOnHostForms drives it.
void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco** form,
                                   TF_Enviar_Pagamento_Banco_Senha* senha) {
    // The form pointers pass through untouched.
    remessa::runOnHostForms(remessa::BrasilCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_brasil, zv::GeraPagamentoEletronicoBrasil)

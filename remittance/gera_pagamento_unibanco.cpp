// The Unibanco 320 remittance job.

#include "core/exports.h"
#include "remittance/gera_pagamento_hsbc_unibanco.h"
#include "remittance/host_run.h"
#include "remittance/unibanco320.h"

namespace zv {

// Passes the host's forms to the same runOnHostForms as the CNAB 240 jobs, with UnibancoWriter
// supplying this layout.
void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha) {
    // A new writer each call, so runs share no writer state.
    remessa::runOnHostForms(remessa::UnibancoWriter(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_unibanco, zv::GeraPagamentoEletronicoUnibanco)

// The HSBC CNAB 240 remittance job.

#include "core/exports.h"
#include "remittance/gera_pagamento_hsbc_unibanco.h"
#include "remittance/host_run.h"
#include "remittance/hsbc_cnab240.h"

namespace zv {

// Starts one run with HsbcCnab240Writer on the forms the host passes in; this function keeps no
// state of its own between calls.
void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::HsbcCnab240Writer(), form, senha);
}

}  // namespace zv

// Outside namespace zv, hence the qualified name.
ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_hsbc, zv::GeraPagamentoEletronicoHSBC)

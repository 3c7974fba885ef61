// The Santander CNAB 240 remittance job.

#include "core/exports.h"
#include "remittance/gera_pagamento_santander_cnab240.h"
#include "remittance/host_run.h"
#include "remittance/santander_cnab240.h"

namespace zv {

// Selects SantanderCnab240Writer for the shared run on the host's forms; the generic job declared
// in the same header is defined apart and uses another writer.
void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco** form,
                                      TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::SantanderCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_santander, zv::GeraPagamentoEletronicoSantander)

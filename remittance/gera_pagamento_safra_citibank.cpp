// The Safra 400 and Citibank 600 remittance jobs.

#include "core/exports.h"
#include "remittance/citibank600.h"
#include "remittance/gera_pagamento_record.h"
#include "remittance/host_run.h"
#include "remittance/safra400.h"

namespace zv {

// Two independent jobs, each pairing its own writer class with the shared runOnHostForms; they
// have no state in common, so either can change its writer without touching the other.
void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco** form,
                                  TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::Safra400Writer(), form, senha);
}

void GeraPagamentoEletronicoCitiBank(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha) {
    // The writer is built for this call and destroyed when it ends, so nothing carries over to a
    // later run.
    remessa::runOnHostForms(remessa::Citibank600Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_safra, zv::GeraPagamentoEletronicoSafra)
ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_citibank, zv::GeraPagamentoEletronicoCitiBank)

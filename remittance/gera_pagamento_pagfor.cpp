// The two Bradesco PAGFOR 500 remittance jobs.

#include "core/exports.h"
#include "remittance/gera_pagamento_record.h"
#include "remittance/host_run.h"
#include "remittance/pagfor500.h"

namespace zv {

// Two jobs share one writer class, Pagfor500Writer, and differ only in the Variant given to its
// constructor; each then goes through runOnHostForms with the host's forms.
void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::Pagfor500Writer(remessa::Pagfor500Writer::Variant::Bradesco),
                            form, senha);
}

void GeraPagamentoEletronicoBradescoV2(TF_Enviar_Pagamento_Banco** form,
                                       TF_Enviar_Pagamento_Banco_Senha* senha) {
    // The variant is the sole difference from the job above, so a change made in Pagfor500Writer
    // outside its variant cases reaches both.
    remessa::runOnHostForms(remessa::Pagfor500Writer(remessa::Pagfor500Writer::Variant::BradescoV2),
                            form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_bradesco, zv::GeraPagamentoEletronicoBradesco)
ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_bradesco_v2, zv::GeraPagamentoEletronicoBradescoV2)

#pragma once
// A writer run on the host's forms, as every remittance export performs it.

#include "include/zorvafin/enviar_pagamento_banco.h"
#include "remittance/remittance_run.h"

namespace zv::remessa {

// Runs `writer` on the host's forms and leaves the run's counters on the confirmation form. Every
// failure leaves as the Exception it was raised as; a cancelled run is an EAbort.
void runOnHostForms(const RemittanceWriter& writer, TF_Enviar_Pagamento_Banco** form,
                    TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv::remessa

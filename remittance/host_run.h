#pragma once
// A writer run on the host's forms, as every remittance export performs it.

#include "include/zorvafin/enviar_pagamento_banco.h"
#include "remittance/remittance_run.h"

namespace zv::remessa {

// Runs `writer` on the host's forms and leaves the run's counters on the confirmation form and in
// the run globals. The silent abort becomes EAbort; a file error EInOutError and a value that does
// not convert EConvertError, each with its message.
void runOnHostForms(const RemittanceWriter& writer, TF_Enviar_Pagamento_Banco** form,
                    TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv::remessa

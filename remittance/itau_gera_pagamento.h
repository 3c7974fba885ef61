#pragma once
// The Itaú CNAB 240 remittance job the export runs.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoItau(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

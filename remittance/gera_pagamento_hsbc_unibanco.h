#pragma once
// The HSBC CNAB 240 and Unibanco 320 remittance jobs the exports run.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoHSBC(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoUnibanco(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

#pragma once
// The Banco do Brasil and Real CNAB 240 remittance jobs the exports run.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoBrasil(TF_Enviar_Pagamento_Banco** form,
                                   TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoReal(TF_Enviar_Pagamento_Banco** form,
                                 TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

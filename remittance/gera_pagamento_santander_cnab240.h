#pragma once
// The Santander and generic CNAB 240 remittance jobs the exports run.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoSantander(TF_Enviar_Pagamento_Banco** form,
                                      TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoCNAB240(TF_Enviar_Pagamento_Banco** form,
                                    TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

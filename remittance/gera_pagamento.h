#pragma once
// The remittance writers the exports run, one per bank layout.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoBradescoCNAB240(TF_Enviar_Pagamento_Banco** form,
                                            TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

#pragma once
// The remittance jobs of the files without lots: Bradesco PAGFOR 500 (both writers), Safra 400
// and Citibank 600.

#include "include/zorvafin/enviar_pagamento_banco.h"

namespace zv {

void GeraPagamentoEletronicoBradesco(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoBradescoV2(TF_Enviar_Pagamento_Banco** form,
                                       TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoSafra(TF_Enviar_Pagamento_Banco** form,
                                  TF_Enviar_Pagamento_Banco_Senha* senha);
void GeraPagamentoEletronicoCitiBank(TF_Enviar_Pagamento_Banco** form,
                                     TF_Enviar_Pagamento_Banco_Senha* senha);

}  // namespace zv

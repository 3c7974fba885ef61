// The generic CNAB 240 remittance job: any bank whose bank row carries its layout data.

#include "core/exports.h"
#include "remittance/generic_cnab240.h"
#include "remittance/gera_pagamento_santander_cnab240.h"
#include "remittance/host_run.h"

namespace zv {

void GeraPagamentoEletronicoCNAB240(TF_Enviar_Pagamento_Banco** form,
                                    TF_Enviar_Pagamento_Banco_Senha* senha) {
    remessa::runOnHostForms(remessa::GenericCnab240Writer(), form, senha);
}

}  // namespace zv

ZV_EXPORT_JOB(ex_gera_pagamento_eletronico_cnab240, zv::GeraPagamentoEletronicoCNAB240)

// The bank functions of the server stand-in, ready before any job runs; and the cheque, boleto and
// duplicata exports.

#include "banks/boleto_nf.h"
#include "banks/duplicata.h"
#include "banks/impressao_cheque.h"
#include "core/exports.h"
#include "core/load_steps.h"
#include "platform/db/bank_routines.h"

namespace zv {
namespace {

void loadBanks() {
    installBankRoutines();
}

}  // namespace

void addBanksLoadSteps() {
    addLoadStep({"banks.server_routines", 1300, &loadBanks, nullptr, nullptr});
}

}  // namespace zv

ZV_EXPORT_JOB(ex_impressao_cheque_pelvarin, zv::ImpressaoChequePelvarin)
ZV_EXPORT_JOB(ex_impressao_boleto_ovestra, zv::Impressao_Boleto_Ovestra)
ZV_EXPORT_JOB(ex_imprime_boletos_nota_saida_banco_do_brasil,
              zv::Imprime_Boletos_Nota_Saida_Banco_do_Brasil)
ZV_EXPORT_JOB(ex_imprime_boletos_nota_saida_bradesco, zv::Imprime_Boletos_Nota_Saida_Bradesco)
ZV_EXPORT_JOB(ex_imprime_boletos_nota_saida_credinosp, zv::Imprime_Boletos_Nota_Saida_Credinosp)
ZV_EXPORT_JOB(ex_imprime_boletos_nota_saida_real, zv::Imprime_Boletos_Nota_Saida_Real)
ZV_EXPORT_JOB(ex_impressao_duplicata_graulmon, zv::Impressao_Duplicata_Graulmon)
ZV_EXPORT_JOB(ex_impressao_duplicata_fernolda, zv::Impressao_Duplicata_Fernolda)

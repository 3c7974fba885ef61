// The print-once step: what is committed before a sheet goes to the printer and after it took it,
// and what the next job does with what a killed one left.

#include "core/impressao_unica.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/schema.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/headless_screen.h"
#include "tests/platform/db/db_fixture.h"

namespace zv {
namespace {

// The marking of the tests: a row of ZORVA.CLAUSULA_IN (key 90) per document printed.
struct Base : test::MemoryDatabase {
    Base() { loadSchema(handle); }
    std::string registros() {
        return scalar(
            "SELECT COALESCE(GROUP_CONCAT(CHAVE || ':' || NUMERO || ':' || DESCRICAO, ' '), '')"
            " FROM (SELECT * FROM ZORVA_FIN__DOCUMENTO_EM_IMPRESSAO ORDER BY CHAVE)");
    }
    std::string marcados() {
        return scalar(
            "SELECT COALESCE(GROUP_CONCAT(NUMERO, ' '), '') FROM (SELECT NUMERO FROM"
            " ZORVA__CLAUSULA_IN WHERE CHAVE = 90 ORDER BY NUMERO)");
    }
};

void marcaNaClausula(const std::vector<TDocumentoEmImpressao>& docs) {
    TQuery i;
    i.SQL().Add("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (90, :N)");
    for (const TDocumentoEmImpressao& d : docs) {
        i.ParamByName("N").SetAsLargeInt(d.Chave);
        i.ExecSQL();
    }
}

const std::vector<TDocumentoEmImpressao> kFolha = {
    {11, "1001", "Papelaria Central Ltda", Currency::fromRaw(20000000),
     "cheque 1001, Papelaria Central Ltda, 2.000,00"},
    {12, "1002", "Condomínio Edifício Sol", Currency::fromRaw(12000000),
     "cheque 1002, Condomínio Edifício Sol, 1.200,00"},
};

TEST(ImpressaoUnica, TheSheetIsRecordedBeforeItGoesOutAndMarkedInOneStepAfter) {
    Base b;
    TImpressaoUnica passo("CHEQUE", "cheques", marcaNaClausula);
    EXPECT_TRUE(passo.inicia().empty());
    std::string durante;
    passo.imprimeFolha(kFolha, [&] { durante = b.registros() + " | " + b.marcados(); });
    EXPECT_EQ(durante,
              "11:1001:cheque 1001, Papelaria Central Ltda, 2.000,00 "
              "12:1002:cheque 1002, Condomínio Edifício Sol, 1.200,00 | ");
    EXPECT_EQ(b.registros(), "");
    EXPECT_EQ(b.marcados(), "11 12");

    // The printer refusing the sheet: nothing marked, nothing left to ask about.
    Base c;
    TImpressaoUnica outro("CHEQUE", "cheques", marcaNaClausula);
    EXPECT_THROW(outro.imprimeFolha(kFolha, [] { throw EInOutError("a impressora parou"); }),
                 EInOutError);
    EXPECT_EQ(c.registros(), "");
    EXPECT_EQ(c.marcados(), "");
}

// A marking that fails after the printer took the sheet keeps the record: it is what the next job
// asks about, by its documents' names, and each answer does what it says.
TEST(ImpressaoUnica, WhatAJobLeftIsAskedAboutAndEachAnswerDoesWhatItSays) {
    struct Caso {
        int resposta;
        std::vector<std::int64_t> saidos;
        const char* registros;
        const char* marcados;
        bool recusa;
    };
    const Caso casos[] = {
        {mrYes, {11, 12}, "", "11 12", false},
        {mrNo, {}, "", "", false},
        {mrCancel, {}, "11:1001:", "", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.resposta);
        Base b;
        {
            TImpressaoUnica morto("CHEQUE", "cheques",
                                  [](const auto&) { throw EDatabaseError("disco cheio"); });
            EXPECT_THROW(morto.imprimeFolha(kFolha, [] {}), EDatabaseError);
        }
        EXPECT_EQ(b.registros().substr(0, 8), "11:1001:");
        // Another kind's job has nothing to ask.
        TImpressaoUnica boletos("BOLETO", "boletos", marcaNaClausula);
        EXPECT_TRUE(boletos.inicia().empty());

        HeadlessScreen tela;
        tela.Answer(caso.resposta,
                    "Uma impressão de cheques foi interrompida depois de mandar estes à impressora "
                    "e antes de marcá-los como impressos:\n"
                    "cheque 1001, Papelaria Central Ltda, 2.000,00\n"
                    "cheque 1002, Condomínio Edifício Sol, 1.200,00\n"
                    "Eles saíram da impressora?\nSim: ficam marcados como impressos e não são "
                    "impressos de novo. Não: voltam a ser impressos. Cancelar: nada é impresso "
                    "agora.");
        TImpressaoUnica passo("CHEQUE", "cheques", marcaNaClausula);
        if (caso.recusa) {
            try {
                passo.inicia();
                ADD_FAILURE() << "the run went on";
            } catch (const Exception& e) {
                EXPECT_NE(e.Message().find("Nada foi impresso"), std::string::npos);
                EXPECT_NE(e.Message().find("cheque 1001, Papelaria Central Ltda, 2.000,00; "
                                           "cheque 1002, Condomínio Edifício Sol, 1.200,00"),
                          std::string::npos)
                    << e.Message();
            }
        } else {
            std::vector<std::int64_t> saidos;
            for (const TDocumentoEmImpressao& d : passo.inicia()) saidos.push_back(d.Chave);
            EXPECT_EQ(saidos, caso.saidos);
        }
        EXPECT_TRUE(tela.Failures().empty());
        EXPECT_EQ(b.registros().substr(0, std::string(caso.registros).size()), caso.registros);
        EXPECT_EQ(b.marcados(), caso.marcados);
    }
}

}  // namespace
}  // namespace zv

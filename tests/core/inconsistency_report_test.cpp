/*
 * Fills an in-memory dataset with one inconsistency row, prepares the report from it and reads the
 * result back as text. The dataset is bound first, the two captions are set by hand, and only then
 * is the document prepared. Short strings are searched for in the text of the whole document,
 * while the long description is picked out of the page's elements and compared in full.
 */
#include "core/inconsistency_report.h"

#include <gtest/gtest.h>

#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "tests/support/document_text.h"

namespace zv {
namespace {

using test::allText;

TEST(InconsistencyReport, ListsEveryInconsistencyWithItsWholeDescription) {
    // The sheet prints its issue date, so the clock is held at 15/03/2026; otherwise the expected
    // "Emissão" line would change with the day of the run.
    ScopedClock clock(EncodeDate(2026, 3, 15));
    TMemoryDataset q;
    q.addFieldDef("CODIGO_EMPRESA", ftInteger);
    q.addFieldDef("DATA", ftDate);
    q.addFieldDef("CHAVE", ftString, 40);
    q.addFieldDef("ESPECIE", ftString, 10);
    q.addFieldDef("DOCUMENTO", ftString, 20);
    q.addFieldDef("DESCRICAO_ERRO", ftString, 2000);
    q.CreateDataSet();
    const std::string longa =
        "Conta contábil 1.1.02.003 sem contrapartida no lançamento do título 4471, parcela 2; o "
        "histórico padrão "
        "não foi encontrado para a espécie informada e o centro de custo está inativo desde o "
        "último fechamento";
    q.Append();
    q.FieldByName("CODIGO_EMPRESA").SetAsInteger(1);
    // One day before the clock and the period, so that 14/03/2026 in the text can only have come
    // from this row.
    q.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 3, 14));
    q.FieldByName("CHAVE").SetAsString("TP-4471");
    q.FieldByName("ESPECIE").SetAsString("DUP");
    q.FieldByName("DOCUMENTO").SetAsString("4471/2");
    q.FieldByName("DESCRICAO_ERRO").SetAsString(longa);
    q.Post();

    TRelatorioInconsistenciaContabil rep;
    rep.SetDataSet(&q);
    // what the window's before-print handler does
    rep.pplbEmpresa->Caption = "Zorva Indústria Ltda";
    rep.pplbPeriodo->Caption = "15/03/2026 a 15/03/2026";
    const Document doc = rep.Prepare();
    ASSERT_EQ(doc.pageCount(), 1u);
    const std::string t = allText(doc);
    for (const char* s :
         {"Relação Inconsistências Contabilização", "Empresa:", "Zorva Indústria Ltda",
          "Período:", "15/03/2026 a 15/03/2026", "Espécie", "Documento", "Descrição", "Data",
          "Chave", "TP-4471", "DUP", "4471/2", "14/03/2026", "Emissão: 15/03/2026", "Pag.: 1",
          "ZORVA ERP - Financeiro"}) {
        EXPECT_NE(t.find(s), std::string::npos) << s << " in " << t;
    }
    // the description grows over several lines and nothing of it is lost
    std::string description;
    for (const DocElement& e : doc.Pages[0].Elements) {
        const auto* x = std::get_if<DocText>(&e);
        if (x && x->Text.rfind("Conta contábil", 0) == 0) description = x->Text;
    }
    ASSERT_FALSE(description.empty());
    EXPECT_NE(description.find('\n'), std::string::npos);
    // Wrapping puts a line break where a blank stood, so turning each break back into a blank must
    // give the original string; a character lost or doubled at a wrap would show here.
    std::string joined = description;
    for (char& c : joined) {
        if (c == '\n') c = ' ';
    }
    EXPECT_EQ(joined, longa);
}

}  // namespace
}  // namespace zv

/*
 * Drives the filter window that wraps a list's query in an outer select and adds a criterion and
 * an ordering to it. Most tests open a list on an in-memory database, queue the user's steps on
 * the headless screen and call Filtro: with true it composes without showing the window, with
 * false it shows it and plays the steps. The composed text is then run with the window's parameter
 * values, so both its wording and the rows it finds are checked. Other tests cover typing
 * mistakes, cancelling, the choice of order fields and the refusal of anything but a single
 * reading select.
 */
#include "forms/filter_builder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// The query has a parameter of its own. It takes the first place in the window's parameters, which
// is why the placeholders for typed values start at pFiltro2 in the tests built on it.
const char* const kInicial =
    "SELECT SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, DATA_VENCIMENTO, VALOR "
    "FROM ZORVA_FIN.TITULO_PAGAR WHERE CODIGO_FORNECEDOR = :FORN";

// Three titles of supplier 1 and one of supplier 2, in a database built from the DDL.
struct Banco {
    // The order matters: the schema must exist before the rows go in, and the handle must be set
    // on the database before the list can open.
    Banco() {
#define COLUNAS                                                                    \
    "(SEQUENCIAL_TITULO_PAGAR, CODIGO_EMPRESA, CODIGO_FORNECEDOR, NUMERO_TITULO, " \
    "DATA_VENCIMENTO, "                                                            \
    "VALOR, DATA_BAIXA)"
        handle = openServerConnection(":memory:", "TESTE");
        loadSchema(handle);
        db.SetHandle(handle);
        runScript(handle, "titulos",
                  "INSERT INTO ZORVA_FIN.TITULO_PAGAR " COLUNAS
                  " VALUES (1, 1, 1, 'NF-abc-1', '2024-01-10 "
                  "00:00:00', 50, NULL);"
                  "INSERT INTO ZORVA_FIN.TITULO_PAGAR " COLUNAS
                  " VALUES (2, 1, 1, 'NF-xyz-2', '2024-02-10 "
                  "00:00:00', 150, NULL);"
                  "INSERT INTO ZORVA_FIN.TITULO_PAGAR " COLUNAS
                  " VALUES (3, 1, 1, 'DUP-abc', '2024-01-31 "
                  "00:00:00', 300, NULL);"
                  "INSERT INTO ZORVA_FIN.TITULO_PAGAR " COLUNAS
                  " VALUES (4, 1, 2, 'NF-abc-4', '2024-01-15 "
                  "00:00:00', 70, NULL)");
#undef COLUNAS
        // The list is left open for the window to work on. FORN is 1, so title 4 of supplier 2
        // must not turn up in any filtered result.
        lista.SQL().SetText(kInicial);
        lista.ParamByName("FORN").SetAsInteger(1);
        lista.Open();
    }
    // The reverse of the constructor: the query lets go of its statement, the database of the
    // handle, and then the connection is closed. Closing first would leave both holding a dead
    // handle.
    ~Banco() {
        lista.Close();
        db.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    // Counts the titles of both suppliers, 4 while nothing has been deleted.
    int titulos() {
        TQuery q;
        q.SQL().SetText("SELECT COUNT(*) N FROM ZORVA_FIN.TITULO_PAGAR");
        q.Open();
        return q.FieldByName("N").AsInteger();
    }

    sqlite3* handle = nullptr;
    // Declared before the list, so the list is destroyed first.
    TDatabase db{"Data_Base"};
    TQuery lista;
};

using Janela = std::unique_ptr<TF_FiltroGlobal, void (*)(TF_FiltroGlobal*)>;
// The form goes through freeComponent rather than a plain delete, so the deleter travels in the
// pointer's type. SQL_MAINTABLE is the text Filtro wraps and must be set before it is called.
Janela novaJanela(const std::string& sqlInicial = kInicial) {
    Janela j(CreateForm<TF_FiltroGlobal>(nullptr), [](TF_FiltroGlobal* f) { freeComponent(f); });
    j->SQL_MAINTABLE = sqlInicial;
    return j;
}

// The sequence numbers a composed text returns with the window's parameters bound.
std::string executa(TF_FiltroGlobal& f, const std::string& texto) {
    TQuery q;
    q.SQL().SetText(texto);
    // Binding comes after the text is set and before Open. It covers the list's own FORN as well
    // as the typed values, since both are in ParametersValues.
    AtribuiParametrosFiltro(q, f.ParametersValues);
    q.Open();
    std::string out;
    // Takes the first column, so a query passed here has to select its key first. Three rows come
    // out as "1;2;3;", and no rows as an empty string.
    for (; !q.Eof(); q.Next()) out += q.Fields(0).AsString() + ";";
    return out;
}

// A criterion of blanks counts as none, so "extra only" gets no stray AND; with both parts each
// has its own brackets, so an OR in one cannot spill into the other. In the last case the
// descending field is quoted and the plain one is not, and NF-xyz-2, NF-abc-1, DUP-abc gives
// 2;1;3.
TEST(FilterBuilder, ComposesAroundTheInitialQuery) {
    struct Caso {
        const char* nome;
        const char* criterio;
        const char* extra;
        std::vector<std::string> ordem;
        std::string esperado;
        const char* linhas;
    };
    const std::string base = std::string("SELECT * FROM ( ") + kInicial + ") X";
    const Caso casos[] = {
        {"nothing", "", "", {}, base, "1;2;3;"},
        {"criterion", "\"VALOR\" > 100", "", {}, base + " where (\"VALOR\" > 100)", "2;3;"},
        {"extra only", "  ", "VALOR < 100", {}, base + " where (VALOR < 100)", "1;"},
        {"both",
         "\"VALOR\" > 100",
         "VALOR < 200",
         {},
         base + " where (\"VALOR\" > 100) AND (VALOR < 200)",
         "2;"},
        {"order",
         "",
         "",
         {"NUMERO_TITULO desc", "SEQUENCIAL_TITULO_PAGAR"},
         base + "/* Clausula ORDER BY */ order by \"NUMERO_TITULO\" desc,SEQUENCIAL_TITULO_PAGAR",
         "2;1;3;"},
    };
    for (const Caso& c : casos) {
        // A fresh database, screen and window for each case, so no parameter or criterion is
        // carried over from the one before.
        Banco b;
        HeadlessScreen screen;
        auto f = novaJanela();
        f->MemoWhere->SetText(c.criterio);
        f->CONDICAO_EXTRA = c.extra;
        f->ListFieldOrderSelect->Items = c.ordem;
        std::string texto = f->Filtro(b.lista, true);
        EXPECT_EQ(texto, c.esperado) << c.nome;
        // The list's own parameter travels with the text.
        EXPECT_EQ(executa(*f, texto), c.linhas) << c.nome;
        // The window was composed from, not shown, and nothing was asked.
        EXPECT_EQ(screen.Transcript().size(), 0u) << c.nome;
    }
}

// Three conditions are joined, and the rows follow from them: "abc" keeps titles 1 and 3, January
// keeps the same two, and the value 300 leaves title 3. Title 3 falls on 31 January at midnight,
// so the upper end of BETWEEN has to be included.
TEST(FilterBuilder, OperatorButtonsBindTheTypedValues) {
    Banco b;
    HeadlessScreen screen;
    auto f = novaJanela();
    // Each condition is a field, an operator button and its typed values; BETWEEN asks twice.
    // SpeedButton9 adds the AND, and must come between two conditions or the text would not parse.
    screen.Choose("ListFieldWhere", "NUMERO_TITULO")
        .Click("SpeedButton11")
        .Input("  abc ")
        .Click("SpeedButton9")
        .Choose("ListFieldWhere", "DATA_VENCIMENTO")
        .Click("SpeedButton12")
        .Input("01/01/2024")
        .Input("31/01/2024")
        .Click("SpeedButton9")
        .Choose("ListFieldWhere", "VALOR")
        .Click("SpeedButton3")
        .Input("300")
        .Do("the criterion names placeholders only",
            [&](TCustomForm&) {
                // Typed values stay out of the text and are bound later, so a quote or bracket in
                // one cannot change the statement.
                EXPECT_EQ(f->MemoWhere->Text(),
                          " \"NUMERO_TITULO\" like :pFiltro2 AND  \"DATA_VENCIMENTO\" BETWEEN "
                          ":pFiltro3 AND "
                          ":pFiltro4 AND  \"VALOR\" = :pFiltro5");
            })
        .Click("B_OK");
    std::string texto = f->Filtro(b.lista, false);
    // One for FORN, one for LIKE, two for BETWEEN and one for the equality. It is an ASSERT
    // because the lines below index into the list.
    ASSERT_EQ(f->ParametersCount, 5);
    // The blanks around the typed text are trimmed before the percent signs are put on; otherwise
    // "%  abc %" would match nothing.
    EXPECT_EQ(VarToStr(f->ParametersValues[1].Value), "%abc%");
    EXPECT_EQ(f->ParametersValues[2].DataType, ftDateTime);
    EXPECT_EQ(f->ParametersValues[2].Value.AsDateTime(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(f->ParametersValues[3].Value.AsDateTime(), EncodeDate(2024, 1, 31));
    EXPECT_EQ(executa(*f, texto), "3;");
}

// A typed key is compared with every digit and an amount as money: through a double the
// 19-digit key matched neither of two keys one apart.
TEST(FilterBuilder, TypedNumbersBindInTheFieldsOwnType) {
    // A connection without the schema is enough, as the test creates its own table with the two
    // column types it needs.
    sqlite3* handle = openServerConnection(":memory:", "TESTE");
    TDatabase db{"Data_Base"};
    db.SetHandle(handle);
    // Doubles of this size lie 256 apart, so both keys would round to the same
    // 1234567890123456768.
    sqlite3_exec(handle,
                 "CREATE TABLE ZORVA_FIN__CONTA (CHAVE NUMBER(19), VALOR NUMBER(15,2));"
                 "INSERT INTO ZORVA_FIN__CONTA VALUES (1234567890123456789, 10.5),"
                 " (1234567890123456788, 20.25);",
                 nullptr, nullptr, nullptr);
    const char* const sql = "SELECT CHAVE, VALOR FROM ZORVA_FIN.CONTA";
    // The type is chosen from the field and the text together: whole digits on the key stay a
    // 64-bit integer, while "1,5" on the same field becomes a float. The comma is the decimal
    // sign. The rows are given by CHAVE, the first column, also when VALOR is filtered.
    const struct {
        const char* campo;
        const char* texto;
        TFieldType tipo;
        const char* linhas;
    } casos[] = {
        {"CHAVE", "1234567890123456789", ftLargeint, "1234567890123456789;"},
        {"VALOR", "20,25", ftCurrency, "1234567890123456788;"},
        // a fraction is no key: compared as a number, it matches nothing
        {"CHAVE", "1,5", ftFloat, ""},
    };
    for (const auto& c : casos) {
        // Local to the loop, so the list is gone before the handle is detached and closed below.
        TQuery lista;
        lista.SQL().SetText(sql);
        lista.Open();
        HeadlessScreen screen;
        auto f = novaJanela(sql);
        screen.Choose("ListFieldWhere", c.campo).Click("SpeedButton3").Input(c.texto).Click("B_OK");
        const std::string texto = f->Filtro(lista, false);
        // This query has no parameter of its own, so the typed value is the first and only one.
        ASSERT_EQ(f->ParametersCount, 1) << c.texto;
        EXPECT_EQ(f->ParametersValues[0].DataType, c.tipo) << c.texto;
        EXPECT_EQ(executa(*f, texto), c.linhas) << c.texto;
    }
    db.SetHandle(nullptr);
    closeServerConnection(handle);
}

// Each mistake must leave the criterion and the parameters as they were. A placeholder without its
// value, or a value without its placeholder, would break the query when it is bound.
TEST(FilterBuilder, PromptMistakesAddNothing) {
    Banco b;
    HeadlessScreen screen;
    auto f = novaJanela();
    // The buttons differ in when they notice that no field is chosen: SpeedButton3 asks for the
    // value first, while 11 and 12 complain at once, so no input is queued for them. 31/02/2024
    // has the right form but is no date, and "cem" is no number. A cancelled prompt gives no
    // message.
    screen.Click("SpeedButton3")
        .Input("1")
        .Answer(mrOk, "Selecione um campo disponível!")
        .Click("SpeedButton11")
        .Answer(IDOK, "Nenhum campo foi selecionado !")
        .Click("SpeedButton12")
        .Answer(mrOk, "Selecione um campo disponível!")
        .Choose("ListFieldWhere", "DATA_VENCIMENTO")
        .Click("SpeedButton16")
        .Input("31/02/2024")
        .Answer(mrOk, "Data Inválida!\n\rEstilo válido : DD/MM/AAAA")
        .Choose("ListFieldWhere", "VALOR")
        .Click("SpeedButton14")
        .Input("cem")
        .Answer(mrOk, "Valor numérico inválido!")
        .Click("SpeedButton14")
        .CancelInput()
        .Do("nothing added",
            [&](TCustomForm&) {
                EXPECT_EQ(f->MemoWhere->Text(), "");
                // The one left is FORN, which came with the list.
                EXPECT_EQ(f->ParametersCount, 1);
            })
        .Click("B_Cancela");
    // Cancelling gives back the list's present query, not the wrapped form, so the caller can use
    // the result either way.
    EXPECT_EQ(f->Filtro(b.lista, false), b.lista.SQL().Text());
}

// The criterion names a column the query does not have, so the trial made by B_OK fails. The
// window must stay open with the text still there to be corrected.
TEST(FilterBuilder, RejectedCriterionKeepsTheWindowOpen) {
    Banco b;
    HeadlessScreen screen;
    auto f = novaJanela();
    // The screen answers the error, looks at the window and types another criterion. The two
    // clicks after that bring back the text the window opened with, and the cancel leaves the
    // list's query alone.
    screen.Click("B_OK")
        .Answer(mrOk, "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")
        .Do("still open", [&](TCustomForm& w) { EXPECT_TRUE(w.Visible); })
        .Click("SpeedButton1")
        .Type("MemoWhere", "\"VALOR\" > 0")
        .Click("SpeedButton1")
        .Click("SpeedButton2")
        .Do("restored to the text it opened with",
            [&](TCustomForm&) { EXPECT_EQ(f->MemoWhere->Text(), "SEM_COLUNA = 1"); })
        .Click("B_Cancela");
    // Set after the steps are queued but before Filtro, which is when they are played and when the
    // opening text is remembered.
    f->MemoWhere->SetText("SEM_COLUNA = 1");
    EXPECT_EQ(f->Filtro(b.lista, false), b.lista.SQL().Text());
}

TEST(FilterBuilder, OnlyOneReadOnlySelectPasses) {
    // The criterion is placed inside "where ( ... )", so some of these close that bracket
    // themselves and reopen one at the end: the second becomes a select, a delete and "SELECT
    // (1)", each complete. The last is a single select, but the function it calls would change the
    // session's company.
    const char* const recusados[] = {
        "1 = 1; DELETE FROM ZORVA_FIN.TITULO_PAGAR",
        "1 = 1); DELETE FROM ZORVA_FIN.TITULO_PAGAR; SELECT (1",
        "1 = 1); UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = 0; SELECT (1",
        "1 = 1) X; DELETE FROM ZORVA_FIN.TITULO_PAGAR; SELECT * FROM (SELECT 1 FROM DUAL",
        "1 = 1; UPDATE ZORVA_FIN.TITULO_PAGAR SET VALOR = 0",
        "zorva.pkg_zorva.set_empresa(9) IS NULL",
    };
    for (const char* criterio : recusados) {
        Banco b;
        HeadlessScreen screen;
        auto f = novaJanela();
        f->MemoWhere->SetText(criterio);
        screen.Answer(mrOk, "Erro no filtro!");
        // A refused criterion ends in EAbort instead of a returned text, so a caller cannot go on
        // to run it. The message has been shown by then.
        EXPECT_THROW(f->Filtro(b.lista, true), EAbort) << criterio;
        // True of the second and third criteria, whose message must also say that the query is
        // read-only; for the others the opening words of the message are enough.
        if (std::string(criterio).find(");") != std::string::npos) {
            EXPECT_NE(screen.Messages()[0].find("somente de leitura"), std::string::npos)
                << screen.Messages()[0];
        }
        // The refusal must come before anything runs: all four titles are still there and the
        // session's company is still unset.
        EXPECT_EQ(b.titulos(), 4) << criterio;
        EXPECT_TRUE(VarIsNull(serverSession(b.handle).empresa)) << criterio;
        ASSERT_EQ(screen.Messages().size(), 1u) << criterio;
    }
    // A list whose own query calls the package may still be filtered.
    Banco b;
    HeadlessScreen screen;
    std::string comPacote =
        "SELECT NUMERO_TITULO, NVL(zorva.pkg_zorva.get_empresa, 0) EMPRESA FROM "
        "ZORVA_FIN.TITULO_PAGAR";
    // The third argument is the query without the criterion. It already calls get_empresa, so that
    // call is accepted in the full text; it is calls brought in by the criterion that count.
    EXPECT_NO_THROW(VerificaConsultaSomenteLeitura(
        b.db, "SELECT * FROM ( " + comPacote + ") X where (\"EMPRESA\" = 0)",
        "SELECT * FROM ( " + comPacote + ") X"));
}

// A field is in one of the two lists at a time. The chosen one keeps the order of choosing, which
// is the order of sorting; the available one is alphabetical, and a field put back returns to its
// place there.
TEST(FilterBuilder, OrderListsMoveFieldsBothWays) {
    Banco b;
    HeadlessScreen screen;
    auto f = novaJanela();
    // Set before the window opens, so VALOR must be missing from the available fields when it
    // does.
    f->ListFieldOrderSelect->Items = {"VALOR"};
    // ckDesc is read at the moment a field is moved, so it is set before each move: NUMERO_TITULO
    // goes over with "desc" and DATA_VENCIMENTO without. The button and the double click do the
    // same move. On the way back "desc" is dropped, as the available list holds bare names.
    screen
        .Do("available",
            [&](TCustomForm&) {
                EXPECT_EQ(f->ListFieldOrder->Items,
                          (std::vector<std::string>{"DATA_VENCIMENTO", "NUMERO_TITULO",
                                                    "SEQUENCIAL_TITULO_PAGAR"}));
            })
        .Choose("PageControl1", "TabSheet2")
        .Check("ckDesc", true)
        .Choose("ListFieldOrder", "NUMERO_TITULO")
        .Click("B_adiciona")
        .Check("ckDesc", false)
        .Choose("ListFieldOrder", "DATA_VENCIMENTO")
        .DblClick("ListFieldOrder")
        .Do("chosen",
            [&](TCustomForm&) {
                EXPECT_EQ(
                    f->ListFieldOrderSelect->Items,
                    (std::vector<std::string>{"VALOR", "NUMERO_TITULO desc", "DATA_VENCIMENTO"}));
                EXPECT_EQ(f->FormataOrdenacao(), "VALOR,\"NUMERO_TITULO\" desc,DATA_VENCIMENTO");
            })
        .Choose("ListFieldOrderSelect", "NUMERO_TITULO desc")
        .Click("B_Remove")
        .Do("back, bare",
            [&](TCustomForm&) {
                EXPECT_EQ(f->ListFieldOrder->Items,
                          (std::vector<std::string>{"NUMERO_TITULO", "SEQUENCIAL_TITULO_PAGAR"}));
            })
        .Click("B_OK");
    std::string texto = f->Filtro(b.lista, false);
    // What is left sorts by VALOR and then DATA_VENCIMENTO: 50, 150, 300.
    EXPECT_EQ(executa(*f, texto), "1;2;3;");
}

}  // namespace
}  // namespace zv

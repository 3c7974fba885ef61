/*
 * Exercises the list window TF_EntryGrid2 through a small descendant over payable titles: rights
 * on the tool bar, sorting by title click, filtering, print preview and rereading one row. Showing
 * the window reads the rights and opens the query; sorting and filtering then work by rewriting
 * that query's SQL text and reading it again. Tests therefore compare both the row order, through
 * linhas(), and the text itself. User steps are queued on the HeadlessScreen before ShowModal,
 * which plays them and returns when the list is closed.
 */
#include "forms/entry_grid.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "forms/base_forms.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/server.h"
#include "platform/db/update_sql.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/headless_screen.h"

namespace zv {
namespace {

// Carries no ORDER BY, so the click has nothing to replace the first time. The tests also use this
// constant to build the exact SQL text they expect.
const char* const kLista =
    "SELECT SEQUENCIAL_TITULO_PAGAR, NUMERO_TITULO, VALOR FROM ZORVA_FIN.TITULO_PAGAR "
    "WHERE CODIGO_FORNECEDOR = :FORN";

struct Banco {
    Banco() {
        handle = openServerConnection(":memory:", "TESTE");
        loadSchema(handle);
        db.SetHandle(handle);
        // Numbers and values are chosen so that orders differ: by NUMERO_TITULO supplier 1 reads
        // 3, 1, 2 (A-3, B-1, C-2), by VALOR 1, 2, 3 (50, 150, 300). Title 4 belongs to supplier 2
        // and must stay out of the list.
        sql("INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "NUMERO_TITULO, VALOR) VALUES (1, 1, 'B-1', 50);"
            "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "NUMERO_TITULO, VALOR) VALUES (2, 1, 'C-2', 150);"
            "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "NUMERO_TITULO, VALOR) VALUES (3, 1, 'A-3', 300);"
            "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
            "NUMERO_TITULO, VALOR) VALUES (4, 2, 'D-4', 70)");
    }
    ~Banco() {
        // Must come before the close, since db outlives this body and would otherwise still hold
        // the closed connection.
        db.SetHandle(nullptr);
        closeServerConnection(handle);
    }
    void sql(const std::string& text) { runScript(handle, "teste", text); }

    sqlite3* handle = nullptr;
    TDatabase db{"Data_Base"};
};

// A titles list: the grid over the list's query, as a descendant sets it up.
class Titulos : public TF_EntryGrid2 {
  public:
    // Leaves the query closed: only its text, parameter and update object are prepared, and
    // showing the window opens it.
    explicit Titulos(TComponent* o) : TF_EntryGrid2(o) {
        SetName("F_Titulos");
        Caption = "Títulos";
        consulta.SQL().SetText(kLista);
        consulta.ParamByName("FORN").SetAsInteger(1);
        // Keeps changes to the rows in memory, so the rereading test can ask whether a refreshed
        // row was left behind as a pending update.
        consulta.SetCachedUpdates(true);
        upd.ModifySQL().SetText(
            "UPDATE ZORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = :NUMERO_TITULO WHERE "
            "SEQUENCIAL_TITULO_PAGAR = :OLD_SEQUENCIAL_TITULO_PAGAR");
        consulta.SetUpdateObject(&upd);
        fonte.SetDataSet(&consulta);
        Grade = new TDBGrid(this);
        Grade->SetName("Grade");
        Grade->SetParent(this);
        Grade->TabStop = true;
        Grade->SetDataSource(&fonte);
        Grade->AddColumn("SEQUENCIAL_TITULO_PAGAR", "Seq.");
        Grade->AddColumn("NUMERO_TITULO", "Número");
        Grade->AddColumn("VALOR", "Valor");
        Grade->OnTitleClick = [this](TColumn* c) { OnCliqueTitulo(c); };
        // The base class reaches the list through these two pointers. Printing without Grid does
        // nothing, as the preview test checks.
        MainTable = &consulta;
        Grid = Grade;
        B_Print->Enabled = true;
    }
    // fonte and consulta are members and are destroyed before the base class frees the grid it
    // owns, so the grid must drop the data source while it still exists.
    ~Titulos() override { Grade->SetDataSource(nullptr); }

    // "1;2;3;": the sequence numbers in the list's order.
    std::string linhas() {
        // Moves the query's own cursor and leaves it past the last row, so a check of the current
        // row must not come after it without repositioning.
        std::string out;
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            out += consulta.Fields(0).AsString() + ";";
        return out;
    }

    TQuery consulta;
    TUpdateSQL upd;
    TDataSource fonte;
    TDBGrid* Grade;
};

using Janela = std::unique_ptr<Titulos, void (*)(Titulos*)>;
// The window has no owner; the returned pointer frees it through freeComponent at the end of the
// test.
Janela abre() {
    return Janela(CreateForm<Titulos>(nullptr), [](Titulos* t) { freeComponent(t); });
}

TEST(EntryGrid, ShowReadsTheRightsAndOpensTheList) {
    struct Caso {
        const char* direitos;
        bool novo;
        const char* altera;
        bool exclui;
    };
    // The three digits deny insert, update and delete in that order. Without the update right
    // B_Altera is not disabled: it stays enabled and is relabelled "&Visualiza", as the record can
    // still be looked at.
    const Caso casos[] = {
        {"0, 0, 0", true, "&Altera", true},
        {"1, 0, 0", false, "&Altera", true},
        {"0, 1, 0", true, "&Visualiza", true},
        {"0, 0, 1", true, "&Altera", false},
    };
    for (const Caso& c : casos) {
        Banco b;
        b.sql(std::string("INSERT INTO ZORVA.USUARIO_DIREITO VALUES ('TESTE', ") + c.direitos +
              ")");
        HeadlessScreen screen;
        auto w = abre();
        EXPECT_TRUE(FormularioListaCriado);
        screen
            .Do("tool bar",
                [&](TCustomForm&) {
                    EXPECT_EQ(w->B_Novo->Enabled, c.novo) << c.direitos;
                    EXPECT_EQ(w->Novo1->Enabled, c.novo) << c.direitos;
                    EXPECT_EQ(w->B_Altera->Caption, c.altera) << c.direitos;
                    EXPECT_TRUE(w->B_Altera->Enabled) << c.direitos;
                    EXPECT_EQ(w->B_Exclui->Enabled, c.exclui) << c.direitos;
                    EXPECT_EQ(w->Exclui1->Enabled, c.exclui) << c.direitos;
                    EXPECT_EQ(NomeFormularioAtivo, "F_Titulos");
                    EXPECT_EQ(w->linhas(), "1;2;3;");
                    // The stored text ends in a line break because the string list adds one after
                    // each line.
                    EXPECT_EQ(w->GetSQLPrincipal(), std::string(kLista) + "\r\n");
                })
            .Click("B_Sair");
        w->ShowModal();
    }
}

TEST(EntryGrid, TitleClickSortsAscendingDescendingAndBack) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    auto ordem = [&](const char* esperado, const char* direcao) {
        // The two strings are captured by value because the parameters are gone when the step
        // runs; w is captured by reference and outlives the modal call.
        return [&w, esperado, direcao](TCustomForm&) {
            EXPECT_EQ(w->linhas(), esperado);
            EXPECT_NE(w->consulta.SQL().Text().find(direcao), std::string::npos)
                << w->consulta.SQL().Text();
        };
    };
    // The direction flips on repeated clicks on one column and starts again at ascending on
    // another: NUMERO_TITULO goes ASC, DESC, ASC, then VALOR begins with ASC. The trailing marker
    // comment in the SQL names the current direction.
    screen.TitleClick("Grade", "NUMERO_TITULO")
        .Do("ascending", ordem("3;1;2;", "ORDER BY \"NUMERO_TITULO\" ASC /* ORDER ASC */"))
        .TitleClick("Grade", "NUMERO_TITULO")
        .Do("descending", ordem("2;1;3;", "ORDER BY \"NUMERO_TITULO\" DESC /* ORDER DESC */"))
        .TitleClick("Grade", "NUMERO_TITULO")
        .Do("ascending again", ordem("3;1;2;", "ORDER BY \"NUMERO_TITULO\" ASC /* ORDER ASC */"))
        .TitleClick("Grade", "VALOR")
        .Do("another column", ordem("1;2;3;", "ORDER BY \"VALOR\" ASC"))
        .Click("B_Sair");
    w->ShowModal();
    // Wrapped once; each click replaced only the order part.
    EXPECT_EQ(w->consulta.SQL().Text(), "SELECT * FROM (" + std::string(kLista) +
                                            "\r\n) X\r\n/* Clausula ORDER BY */\r\nORDER BY "
                                            "\"VALOR\" ASC /* ORDER ASC */\r\n");
    EXPECT_EQ(w->ULTIMO_ORDER_BY_Filtro, "\"VALOR\"");

    TDBGrid* g = w->Grade;
    // The free function called directly sorts without a direction keyword, so the line ends right
    // after the column name. It still finds and replaces the order part left by the clicks.
    OrdenaColunaGrid(g, g->Columns(1));
    EXPECT_EQ(w->linhas(), "3;1;2;");
    EXPECT_NE(w->consulta.SQL().Text().find("ORDER BY \"NUMERO_TITULO\"\r\n"), std::string::npos);
}

// The sorted list is read again: its current row is the first one of the new order, in the grid
// as in the query, whichever row was current before the click.
TEST(EntryGrid, TitleClickReopensOnTheFirstRowOfTheNewOrder) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    // Row() counts from 0 and RecNo() from 1, hence the added one: grid row 1 is record 2, which
    // in the unsorted list is title 2.
    auto atual = [&w](int linha, const char* chave) {
        return [&w, linha, chave](TCustomForm&) {
            EXPECT_EQ(w->Grade->Row(), linha);
            EXPECT_EQ(w->consulta.RecNo(), linha + 1);
            EXPECT_EQ(w->consulta.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString(), chave);
        };
    };
    screen.SelectRow("Grade", 1)
        .Do("before the click", atual(1, "2"))
        .TitleClick("Grade", "NUMERO_TITULO")
        .Do("ascending: A-3 first", atual(0, "3"))
        .SelectRow("Grade", 2)
        .TitleClick("Grade", "NUMERO_TITULO")
        .Do("descending: C-2 first", atual(0, "2"))
        .Click("B_Sair");
    w->ShowModal();
}

TEST(EntryGrid, FilterComposeRunAndRemember) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    // The filter window opens from within the list, so its steps sit in the same queue. Of the
    // values 50, 150 and 300 the criterion keeps the last two, giving "2;3;".
    screen.Click("B_Filtro")
        .ExpectWindow("F_FiltroGlobal")
        .Type("MemoWhere", "\"VALOR\" > 100")
        .Click("B_OK")
        .Do("filtered", [&](TCustomForm&) { EXPECT_EQ(w->linhas(), "2;3;"); })
        // Cancelled: the query stays as it is.
        .Click("B_Filtro")
        .Do("the last criterion comes back",
            [&](TCustomForm& f) {
                // A cast to a reference throws if another window is in front, so the step cannot
                // quietly check the wrong one.
                auto& filtro = dynamic_cast<TF_FiltroGlobal&>(f);
                EXPECT_EQ(filtro.MemoWhere->Text(), "\"VALOR\" > 100");
                // Typed and then cancelled: neither the list nor the remembered criterion may take
                // this value, as GetCriterioFiltro() confirms after the close.
                filtro.MemoWhere->SetText("\"VALOR\" > 1000");
            })
        .Click("B_Cancela")
        .Do("unchanged", [&](TCustomForm&) { EXPECT_EQ(w->linhas(), "2;3;"); })
        .Click("B_Sair");
    w->ShowModal();
    EXPECT_EQ(w->GetCriterioFiltro(), "\"VALOR\" > 100");

    // Applied without the window, with an extra condition of the caller's.
    w->AplicaFiltro("NUMERO_TITULO LIKE 'A%'");
    EXPECT_EQ(w->linhas(), "3;");
    EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, "NUMERO_TITULO LIKE 'A%'");
    screen.Answer(mrOk, "Erro no filtro!");
    // A condition the database rejects is reported, then raised as EAbort. The earlier list and
    // the earlier extra condition must both still be in place afterwards.
    EXPECT_THROW(w->AplicaFiltro("SEM_COLUNA = 1"), EAbort);
    EXPECT_EQ(w->linhas(), "3;");
    EXPECT_EQ(w->ULTIMA_CONDICAO_EXTRA, "NUMERO_TITULO LIKE 'A%'");
}

TEST(EntryGrid, CriterionTryingAWriteIsRefused) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    // The text closes the parenthesis it is placed in and adds a DELETE of its own. The refusal
    // leaves the filter window open, so a Cancel is needed before the list can be checked.
    screen.Click("B_Filtro")
        .Type("MemoWhere", "1 = 1); DELETE FROM ZORVA_FIN.TITULO_PAGAR; SELECT (1")
        .Click("B_OK")
        .Answer(mrOk, "somente de leitura")
        .Click("B_Cancela")
        .Do("list kept", [&](TCustomForm&) { EXPECT_EQ(w->linhas(), "1;2;3;"); })
        .Click("B_Sair");
    w->ShowModal();
    // Counts the table with a separate query, because the list shows supplier 1 only and could not
    // reveal that title 4 had been deleted.
    TQuery q;
    q.SQL().SetText("SELECT COUNT(*) N FROM ZORVA_FIN.TITULO_PAGAR");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 4);
}

TEST(EntryGrid, PrintPreviewsTheGridListing) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    std::string paginas;
    screen.Click("B_Print")
        .ExpectWindow("QRPreviewForm")
        .Do("pages",
            [&](TCustomForm& f) {
                // The pages are turned into text while the preview is still open, since they are
                // reached through that form's viewer.
                paginas = dumpDocument(dynamic_cast<TQRPreviewForm&>(f).Viewer->Pages());
            })
        .CloseWindow()
        .Click("B_Sair");
    w->ShowModal();
    for (const char* texto : {"Listagem Títulos", "Número", "A-3", "C-2"})
        EXPECT_NE(paginas.find(texto), std::string::npos) << texto;
    // Title 4 belongs to the other supplier, so its absence shows that the listing is made from
    // the grid's rows and not from the whole table.
    EXPECT_EQ(paginas.find("D-4"), std::string::npos);

    // Without a grid reference nothing is printed.
    w->Grid = nullptr;
    w->B_Print->Click();
    EXPECT_EQ(screen.PendingSteps(), 0u);
}

TEST(EntryGrid, RereadingOneRowLeavesNothingToWrite) {
    Banco b;
    HeadlessScreen screen;
    auto w = abre();
    // The window is shown and closed at once just to have the list opened; the query stays open
    // for the calls below.
    screen.Click("B_Sair");
    w->ShowModal();
    w->consulta.Locate("SEQUENCIAL_TITULO_PAGAR", 2);
    // Written through the raw handle, so the query still holds the old values until the row is
    // read again.
    b.sql(
        "UPDATE ZORVA_FIN.TITULO_PAGAR SET NUMERO_TITULO = 'C-2 NOVO', VALOR = 155 WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 2");
    // Rereads only the current row, found by the named key field, so Locate has to come first. The
    // new values must land in the row without counting as an edit, and the update object's own
    // statement must still be the single line set up in the constructor.
    w->AtualizaValueFields("SEQUENCIAL_TITULO_PAGAR");
    EXPECT_EQ(w->consulta.FieldByName("NUMERO_TITULO").AsString(), "C-2 NOVO");
    EXPECT_EQ(w->consulta.FieldByName("VALOR").AsInteger(), 155);
    EXPECT_FALSE(w->consulta.UpdatesPending());
    EXPECT_EQ(w->upd.ModifySQL().Count(), 1);

    // A row gone from the database leaves the list's row as it was.
    b.sql("DELETE FROM ZORVA_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 2");
    w->AtualizaValueFields("SEQUENCIAL_TITULO_PAGAR");
    EXPECT_EQ(w->consulta.FieldByName("NUMERO_TITULO").AsString(), "C-2 NOVO");

    // The argument has to be the name of a field in the list. An expression is rejected with
    // EDatabaseError and is not passed on as a condition.
    EXPECT_THROW(w->AtualizaValueFields("1=1 OR X"), EDatabaseError);
}

}  // namespace
}  // namespace zv

// The boleto capture of the modality window: what the bar-code edits of a paying bank do to the
// row (the cut by the bar-code type's layout, every refusal leaving the row as it was), the field
// grid and its write-back, the exits' checks and the default type of a bank.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/keys.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Worked out by hand: bank 237, currency 9, general digit 1, factor 9500, amount 123.45 at
// positions 10-19, free field 1234567890123456789012345 (positions 20-44); the line is the same.
const std::string kBoleto = "23791950000000123451234567890123456789012345";
// Positions on the line differ from those of the bar code: the three blocks take 1-32 with their
// digits, the general digit is at 33, the factor at 34-37 and the amount at 38-47.
const std::string kLinha = "23791234546789012345767890123457195000000012345";

// Bar-code type 950 of Banco do Brasil with the layout rows (TIPO, ORDEM, column, first, size).
struct Leiaute {
    // TIPO 0 rows describe the bar code and TIPO 1 rows the typeable line; ORDEM decides how
    // pieces of one column are joined.
    int tipo, ordem;
    const char* campo;
    // The first position counts from 1, so a piece ends at first + size - 1.
    int posicao, tamanho;
};

// Call this before abre: the insert of type 950 is a plain one, while abre's gives way to a row
// already there.
void leiaute(ModalidadeTitulo& t, const std::vector<Leiaute>& linhas) {
    t.db.run(
        "INSERT INTO ZORVA_FIN__TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
        "CODIGO_BARRA_PADRAO) VALUES (950, 1, 'BOLETO TESTE', 0)");
    // Each row takes the next number, which keeps the layout rows' ids apart.
    int seq = 950;
    for (const Leiaute& l : linhas)
        t.db.run(
            "INSERT INTO ZORVA_FIN__CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ID_TIPO_CODBAR, "
            "CODIGO_BANCO, TIPO, ORDEM, NOME_CAMPO, DESCRICAO, POSICAO, TAMANHO) VALUES (" +
            std::to_string(seq++) + ", 950, 1, " + std::to_string(l.tipo) + ", " +
            std::to_string(l.ordem) + ", '" + l.campo + "', 'Campo " + l.campo + "', " +
            std::to_string(l.posicao) + ", " + std::to_string(l.tamanho) + ")");
}

// A stored row of the paying bank opened for change in the window, its type 950.
Janela& abre(ModalidadeTitulo& t, int banco, const std::string& forma) {
    // Keeps the type that leiaute may have created; a test without a layout gets it here, with no
    // layout rows.
    t.db.run(
        "INSERT OR IGNORE INTO ZORVA_FIN__TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
        "CODIGO_BARRA_PADRAO) VALUES (950, 1, 'BOLETO TESTE', 0)");
    // 'ANTIGO' is the mark the tests look for afterwards: still there means that the row was left
    // alone. Columns not listed, such as VALOR_DOCUMENTO, start out null.
    t.linha(1,
            "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, ID_TIPO_CODBAR, "
            "CODIGO_BANCO_FORNECEDOR, NOSSO_NUMERO",
            "100, " + std::to_string(banco) + ", '" + forma + "', 950, 1, 'ANTIGO'");
    return t.abreParaAlterar();
}

// Reads the row being edited, not the table, and tells a null from an empty text.
std::string campo(ModalidadeTitulo& t, const char* nome) {
    TField& f = t.linhas().FieldByName(nome);
    return f.IsNull() ? "<null>" : f.AsString();
}

// Enter on the bank's edit; true when the handler aborted.
bool enter(Janela& j, const char* edit, const std::string& texto) {
    auto* e = j.C<TCustomEdit>(edit);
    EXPECT_NE(e, nullptr) << edit;
    e->SetText(texto);
    // The handler takes the key by reference, so it needs a variable.
    std::uint16_t k = VK_RETURN;
    try {
        e->OnKeyDown(e, k, {});
    } catch (const EAbort&) {
        // EAbort is the silent exception: the handler has already shown its message and only stops
        // what would follow. Other exceptions go through and fail the test.
        return true;
    }
    return false;
}

// Same as enter, but through the edit's exit handler; true again means that it aborted and the
// focus would stay.
bool sai(Janela& j, const char* edit, const std::string& texto) {
    auto* e = j.C<TCustomEdit>(edit);
    EXPECT_NE(e, nullptr) << edit;
    e->SetText(texto);
    try {
        e->OnExit(e);
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

TEST(ModalidadeCodBar, CutByLayout) {
    // On this boleto, positions 10-19 hold 0000012345. VALOR_DOCUMENTO reads them as cents,
    // 123,45. VALOR_HONORARIO takes 15-19 and 18-19, which overlap: 12345 and 45 join as 1234545,
    // with no division by 100. NOSSO_NUMERO keeps its old value there because no layout row names
    // it.
    struct Caso {
        const char* nome;
        std::vector<Leiaute> linhas;
        std::vector<std::pair<const char*, std::string>> esperado;
    } casos[] = {
        // The application writes decimals with its comma.
        {"amount in cents", {{0, 1, "VALOR_DOCUMENTO", 10, 10}}, {{"VALOR_DOCUMENTO", "123,45"}}},
        {"a column named twice joins in ORDEM order",
         {{0, 2, "NOSSO_NUMERO", 20, 5}, {0, 1, "NOSSO_NUMERO", 25, 5}},
         {{"NOSSO_NUMERO", "6789012345"}}},
        {"a numeric column named twice joins the digits before converting",
         {{0, 1, "VALOR_HONORARIO", 15, 5}, {0, 2, "VALOR_HONORARIO", 18, 2}},
         {{"VALOR_HONORARIO", "1234545"}, {"NOSSO_NUMERO", "ANTIGO"}}},
        {"a column of the layout and not of the text is cleared",
         {{0, 1, "NOSSO_NUMERO", 40, 5}, {1, 1, "CAMPO_LIVRE", 1, 5}},
         {{"NOSSO_NUMERO", "12345"}, {"CAMPO_LIVRE", "<null>"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new fixture for each case, since every case inserts type 950 again.
        ModalidadeTitulo t;
        leiaute(t, c.linhas);
        Janela& j = abre(t, 1, "01");
        EXPECT_FALSE(enter(j, "edtCodBarBB", kBoleto));
        for (const auto& [nome, valor] : c.esperado) EXPECT_EQ(campo(t, nome), valor) << nome;
        // A successful cut is silent.
        EXPECT_TRUE(t.screen.Messages().empty());
        t.linhas().Cancel();
    }
}

// The last piece of the layout ends at 38 + 10 - 1 = 47, so even the correct boleto is refused.
// Its first piece, 20-24, would fit, and still NOSSO_NUMERO keeps its old value: either the whole
// layout is cut or nothing is.
TEST(ModalidadeCodBar, RefusedTextLeavesTheRow) {
    const std::string insuficiente =
        "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
        "desse banco!\rExistem campos parametrizados que vão até a posição 47 e o código de "
        "barras informado possui apenas 44 posições.";
    std::string digitoErrado = kBoleto;
    digitoErrado[4] = '2';
    // "!" and the empty text are a third outcome: no message, no abort and no cut.
    struct Caso {
        std::string texto;
        std::string mensagem;  // "" nothing shown, nothing cut
    } casos[] = {
        {kBoleto.substr(0, 43), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kBoleto + "1", "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kBoleto.substr(0, 43) + "A", "Atenção! O Código de Barra deve conter somente dígitos!"},
        {digitoErrado,
         "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não "
         "confere!"},
        {kBoleto, insuficiente},
        {"!", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ModalidadeTitulo t;
        leiaute(t, {{0, 1, "NOSSO_NUMERO", 20, 5}, {0, 2, "VALOR_DOCUMENTO", 38, 10}});
        Janela& j = abre(t, 1, "01");
        // The answer has to be queued before the key, because the message opens inside the
        // handler.
        if (!c.mensagem.empty()) t.screen.Answer(mrOk, c.mensagem);
        EXPECT_EQ(enter(j, "edtCodBarBB", c.texto), !c.mensagem.empty());
        EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "ANTIGO");
        EXPECT_EQ(campo(t, "VALOR_DOCUMENTO"), "<null>");
        // No step left over means that the expected message really was shown and answered.
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        if (!c.mensagem.empty()) {
            ASSERT_EQ(t.screen.Messages().size(), 1u);
            EXPECT_EQ(t.screen.Messages()[0], c.mensagem);
        }
        t.linhas().Cancel();
    }
}

TEST(ModalidadeCodBar, TypeableLineCutsOnLeavingAndBankWithoutTabDoesNothing) {
    {
        ModalidadeTitulo t;
        // Positions count on the typed line itself: its 12-19 are 78901234, while the bar code has
        // 00012345 there.
        leiaute(t, {{1, 1, "NOSSO_NUMERO", 12, 8}});
        Janela& j = abre(t, 1, "01");
        // Item 1 is the typeable line and item 0 the bar code; the choice also changes the label
        // and whether leaving the edit cuts.
        j.C<TCustomRadioGroup>("rgTipoLayoutBB")->SetItemIndex(1);
        EXPECT_EQ(j.C<TControl>("lblCodBarBB")->Caption, "Linha Digitável");
        EXPECT_FALSE(sai(j, "edtCodBarBB", kLinha));
        EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "78901234");
        // The bar-code layout does not cut on leaving: Enter does.
        j.C<TCustomRadioGroup>("rgTipoLayoutBB")->SetItemIndex(0);
        // Puts the mark back, as the cut above replaced it.
        t.linhas().FieldByName("NOSSO_NUMERO").SetAsString("ANTIGO");
        EXPECT_FALSE(sai(j, "edtCodBarBB", kBoleto));
        EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "ANTIGO");
        t.linhas().Cancel();
    }
    {
        ModalidadeTitulo t;
        leiaute(t, {{0, 1, "NOSSO_NUMERO", 20, 5}});
        // There is no capture edit for bank 104 to press Enter on, so the window's methods are
        // called directly; they must neither touch the row nor open the grid.
        Janela& j = abre(t, 104, "01");
        j.SetarCodBarraBoleto();
        j.MostraCamposCodBarra();
        EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "ANTIGO");
        EXPECT_FALSE(j.Q_Grid->Active());
        t.linhas().Cancel();
    }
}

TEST(ModalidadeCodBar, ExitChecksByModalityCode) {
    // The count is checked on leaving only for certain modality codes, here 30 for bank 1 and 13
    // for bank 341. With 01 the same wrong lengths pass in silence.
    struct Caso {
        int banco;
        const char* forma;
        const char* edit;
        int layout;
        std::string texto;
        std::string mensagem;
    } casos[] = {
        {1, "30", "edtCodBarBB", 0, kBoleto + "0",
         "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {1, "30", "edtCodBarBB", 1, kLinha + "0",
         "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"},
        {1, "30", "edtCodBarBB", 1, kLinha.substr(0, 46),
         "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"},
        {341, "13", "edtCodBarItau", 0, kBoleto.substr(0, 43),
         "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        // Outside the bank's codes nothing is checked on leaving.
        {1, "01", "edtCodBarBB", 0, kBoleto + "0", ""},
        {341, "01", "edtCodBarItau", 0, kBoleto.substr(0, 43), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.forma + " " + c.texto);
        ModalidadeTitulo t;
        Janela& j = abre(t, c.banco, c.forma);
        // Each bank has its own layout group, which must be set before leaving the edit because it
        // decides between 44 and 47 digits.
        const char* grupo = c.banco == 1 ? "rgTipoLayoutBB" : "rgTipoLayoutItau";
        j.C<TCustomRadioGroup>(grupo)->SetItemIndex(c.layout);
        if (!c.mensagem.empty()) t.screen.Answer(mrOk, c.mensagem);
        EXPECT_EQ(sai(j, c.edit, c.texto), !c.mensagem.empty());
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
}

TEST(ModalidadeCodBar, SantanderStoresTheBarCodeAndBanrisulAsksForTheFavoredBank) {
    {
        ModalidadeTitulo t;
        Janela& j = abre(t, 33, "31");
        j.C<TCustomRadioGroup>("rgTipoLayoutSantander")->SetItemIndex(1);
        EXPECT_FALSE(sai(j, "edtCodBarSantander", kLinha));
        // The typed line is turned back into the bar code: the three block digits go, and general
        // digit, factor and amount move in front of the free field.
        EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), kBoleto);
        j.C<TCustomRadioGroup>("rgTipoLayoutSantander")->SetItemIndex(0);
        EXPECT_FALSE(sai(j, "edtCodBarSantander", kBoleto));
        EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), kBoleto);
        t.linhas().Cancel();
    }
    {
        ModalidadeTitulo t;
        Janela& j = abre(t, 41, "30");
        // abre fills this column with 1, so it is emptied to bring up the question.
        t.linhas().FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        t.screen.Answer(IDOK, "Informe o banco do fornecedor/pagamento para continuar!");
        EXPECT_TRUE(sai(j, "edtBanrisulCodBarraTT", kBoleto));
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
}

// Follows one row through showing, writing back, editing, a new cut and cancelling. The steps
// build on each other, so their order has to stay.
TEST(ModalidadeCodBar, GridShowsTheCutAndWritesBackOnlyEditedValues) {
    ModalidadeTitulo t;
    leiaute(t, {{0, 1, "NOSSO_NUMERO", 20, 5},
                {0, 2, "VALOR_HONORARIO", 10, 2},
                {0, 3, "CAMPO_LIVRE", 30, 5},
                {1, 1, "INSTRUCAO", 1, 3}});
    Janela& j = abre(t, 1, "01");
    TDataSet& g = *j.Q_Grid;
    j.MostraCamposCodBarra();
    ASSERT_TRUE(g.Active());
    std::map<std::string, std::string> mostrado;
    // INSTRUCAO is missing from the expected map because its row is TIPO 1 and the bar code is
    // selected. A null number is shown as 0 and a null text as one space.
    for (g.First(); !g.Eof(); g.Next())
        mostrado[g.FieldByName("NOME_CAMPO").AsString()] = g.FieldByName("VALOR_CAMPO").AsString();
    EXPECT_EQ(mostrado,
              (std::map<std::string, std::string>{
                  {"NOSSO_NUMERO", "ANTIGO"}, {"VALOR_HONORARIO", "0"}, {"CAMPO_LIVRE", " "}}));
    // Nothing edited: the null number and the null text stay null.
    j.SetaValorCampoBoleto(true);
    EXPECT_EQ(campo(t, "VALOR_HONORARIO"), "<null>");
    EXPECT_EQ(campo(t, "CAMPO_LIVRE"), "<null>");
    EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "ANTIGO");
    // An edited cell reaches its column.
    for (g.First(); !g.Eof(); g.Next())
        if (g.FieldByName("NOME_CAMPO").AsString() == "NOSSO_NUMERO") break;
    // The loop above stops on the NOSSO_NUMERO row, and the edit applies to that current row.
    g.Edit();
    g.FieldByName("VALOR_CAMPO").SetAsString("NOVO");
    g.Post();
    j.SetaValorCampoBoleto(true);
    EXPECT_EQ(campo(t, "NOSSO_NUMERO"), "NOVO");
    // Shown as 0 in the grid but not edited, so it must not become a real zero.
    EXPECT_EQ(campo(t, "VALOR_HONORARIO"), "<null>");
    // The grid never gains rows, and the cut rebuilds it with the pieces.
    EXPECT_THROW(g.Append(), EAbort);
    EXPECT_FALSE(enter(j, "edtCodBarBB", kBoleto));
    // Emptied so that the values compared below come from the rebuilt grid alone: positions 20-24
    // and 30-34 both read 12345.
    mostrado.clear();
    for (g.First(); !g.Eof(); g.Next())
        mostrado[g.FieldByName("NOME_CAMPO").AsString()] = g.FieldByName("VALOR_CAMPO").AsString();
    EXPECT_EQ(mostrado["NOSSO_NUMERO"], "12345");
    EXPECT_EQ(mostrado["CAMPO_LIVRE"], "12345");
    // Browsing rows are never written.
    t.linhas().Cancel();
    // After Cancel the row is only being browsed. The table is read directly, and neither NOVO nor
    // the cut's 12345 ever reached it.
    j.SetaValorCampoBoleto(true);
    EXPECT_EQ(t.db.value("SELECT NOSSO_NUMERO FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"), "ANTIGO");
}

// Bank 1 also has type 950 from abre, with CODIGO_BARRA_PADRAO 0, and still 902 is returned. A
// bank without a default gives 0.
TEST(ModalidadeCodBar, DefaultTypeOfABank) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 1, "01");
    EXPECT_EQ(j.TipoCodBarPadrao(341), 901);
    EXPECT_EQ(j.TipoCodBarPadrao(1), 902);
    EXPECT_EQ(j.TipoCodBarPadrao(104), 0);
    t.linhas().Cancel();
}

}  // namespace
}  // namespace zv::test

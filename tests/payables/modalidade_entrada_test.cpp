// The modality window's input beyond the boleto cut: bills and taxes by bar code and by blocks,
// INSS codes, the FGTS flag, the paying and favored bank exits, F3, the Safra Enter key, the small
// defaults of the DOC page and the supplier register update with its right.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banks/banco.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/ui/keys.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// Worked out by hand from the FEBRABAN rules. A bill: segment 2, value indicator 6 (modulus 10),
// 150.50, due 31/12/2026 at positions 20-27; its blocks end with 6, 9, 3 and 2.
const std::string kConta = "82600000001505000012026123112345678901234567";
// Each block is eleven digits of the bar code plus a modulus 10 check digit, so dropping every
// twelfth digit and joining the rest gives kConta again. For block 1, 82600000001 is weighted 2,
// 1, 2... from the right: the 1 gives 2, the 6 gives 12 and so 1+2=3, the 2 gives 2, the 8 gives
// 16 and so 1+6=7. The sum is 14, and 6 more reach the next ten.
const char* const kBlocosConta[] = {"826000000016", "505000012029", "612311234563", "789012345672"};
// A tax: segment 6, value indicator 8 (modulus 11), 99.99, due 15/01/2027 at positions 24-31.
const std::string kTributo = "86870000000999912345678202701151234567890123";
// The bill with month 13 in its free field and the general digit worked out again (9).
const std::string kMes13 = "82690000001505000012026133112345678901234567";

// A stored row of the paying bank opened for change in the window.
Janela& abre(ModalidadeTitulo& t, int banco, const std::string& forma,
             const std::string& colunas = "", const std::string& valores = "",
             std::int64_t titulo = 1901) {
    // The extra columns and values are pasted straight into the lists, so both must begin with ",
    // " and keep the same order. The amount of 100 is what later checks read as "untouched". A
    // caller passing another titulo must build the fixture on that title too, as the tests with
    // 1902 do.
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO" + colunas,
            "100, " + std::to_string(banco) + ", '" + forma + "'" + valores, titulo);
    return t.abreParaAlterar();
}

// Null gets a text of its own, so a check can tell a cleared field from one holding an empty
// string.
std::string campo(ModalidadeTitulo& t, const char* nome) {
    TField& f = t.linhas().FieldByName(nome);
    return f.IsNull() ? "<null>" : f.AsString();
}

// The user types into a bound edit and leaves it; true when the exit refused.
bool sai(Janela& j, const std::string& edit, const std::string& texto) {
    // ASSERT_NE returns without a value and so cannot be used in a function returning bool. The
    // check is therefore an EXPECT, and the early return keeps a missing edit from being
    // dereferenced.
    auto* e = j.C<TDBEdit>(edit);
    EXPECT_NE(e, nullptr) << edit;
    if (!e) return false;
    // The text is set outside the try, so an abort raised while typing is not mistaken for a
    // refused exit.
    e->SetText(texto);
    try {
        // Just EAbort counts as a refusal. Another exception type goes on to the test and fails it
        // there, so a database error cannot pass as a validation.
        e->DoExit();
    } catch (const EAbort&) {
        return true;
    }
    return false;
}

// Changes the issue date of title 1901, the default title of abre. The title's dataset is closed
// and opened again because an open one would still hold the date read before the update. Call it
// before abre, so that the window starts from the new date.
void emissao(ModalidadeTitulo& t, const char* data) {
    t.db.run(std::string("UPDATE ZORVA_FIN__TITULO_PAGAR SET DATA_EMISSAO = '") + data +
             "' WHERE SEQUENCIAL_TITULO_PAGAR = 1901");
    t.titulo->Close();
    t.titulo->Open();
}

// Leaves the Santander bar code edit once per case and reads back what the exit derived from the
// code alone. The amount comes from positions 5-15: 00000015050 is 150.50 in the bill and
// 00000009999 is 99.99 in the tax.
TEST(ModalidadeFEBRABAN, BarCodeFillsTheBlocksAmountAndDueDate) {
    // dataTravada tells whether the due date edit ends read-only. It goes together with the date's
    // source: locked when the date was taken from the code, open when the stored one was kept.
    struct Caso {
        const char* nome;
        std::string codigo;
        const char* emissao;
        std::string bloco1, linha, valor, vencimento;
        bool dataTravada;
    } casos[] = {
        {"a bill, modulus 10", kConta, "2026-12-01 00:00:00", kBlocosConta[0],
         std::string(kBlocosConta[0]) + kBlocosConta[1] + kBlocosConta[2] + kBlocosConta[3],
         "150.5", "2026-12-31", true},
        {"a tax, segment 6, modulus 11", kTributo, "2026-12-01 00:00:00", "868700000003",
         "868700000003999912345671820270115124345678901235", "99.99", "2027-01-15", true},
        {"a free field that is no date", kMes13, "2026-12-01 00:00:00", "826900000017",
         "826900000017505000012029613311234561789012345672", "150.5", "2026-12-20", false},
        {"a due date before the issue", kConta, "2027-01-01 00:00:00", kBlocosConta[0],
         std::string(kBlocosConta[0]) + kBlocosConta[1] + kBlocosConta[2] + kBlocosConta[3],
         "150.5", "2026-12-20", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ModalidadeTitulo t;
        emissao(t, c.emissao);
        // The stored due date, 2026-12-20, appears in none of the codes. A case that expects it
        // back thus shows that the exit left the date alone, as with 20261331 in the free field or
        // with 2026-12-31 against an issue on 2027-01-01.
        Janela& j = abre(t, 33, "11", ", DATA_VENCIMENTO_BOLETO", ", '2026-12-20 00:00:00'");
        EXPECT_FALSE(sai(j, "edtCodBarraSantanderCtaTriComCodigoBarra", c.codigo));
        EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), c.codigo);
        EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BLOCO1"), c.bloco1);
        EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BOLETO"), c.linha);
        // The comparison is made on Currency, not on text, so "150.5" and "150.50" are the same
        // amount.
        EXPECT_EQ(t.linhas().FieldByName("VALOR").AsCurrency(), Currency::parse(c.valor));
        EXPECT_EQ(t.linhas().FieldByName("VALOR_DOCUMENTO").AsCurrency(), Currency::parse(c.valor))
            << "Santander keeps the amount as the document's too";
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd",
                                 t.linhas().FieldByName("DATA_VENCIMENTO_BOLETO").AsDateTime()),
                  c.vencimento);
        // A date read from the code must not be edited apart from it, while a kept date stays the
        // user's to change.
        EXPECT_EQ(j.C<TCustomEdit>("edtDataVencimentoSantanderCtaTriComCodigoBarra")->ReadOnly,
                  c.dataTravada);
        // A free field without a usable date is accepted silently: the code is still valid and
        // just the date is not filled.
        EXPECT_TRUE(t.screen.Messages().empty());
        // Discards the open edit, so nothing of this case is posted when the fixture goes away.
        t.linhas().Cancel();
    }
}

// Covers one refusal for each rule: 45 and 43 digits break the length, a "!" in the 44th place
// breaks the digits-only rule, and a changed check digit breaks the sum. In each case the exit
// must abort before it writes a derived field.
TEST(ModalidadeFEBRABAN, RefusedCodesWriteNothing) {
    std::string digito = kConta;
    // Index 3 is the fourth position, the general check digit, which is 0 in kConta. Changing it
    // alone leaves length, amount and date valid, so nothing but the digit can cause the refusal.
    digito[3] = '1';
    struct Caso {
        std::string codigo, mensagem;
    } casos[] = {
        {kConta + "1", "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kConta.substr(0, 43), "Atenção! Quantidade de dígitos do Código de Barra Incorreta!"},
        {kConta.substr(0, 43) + "!", "Atenção! O Código de Barra deve conter somente dígitos!"},
        {digito, "Atenção! Dígito Verificador não confere!"},
    };
    // A new fixture for each code keeps a refused text from one case out of the next one's row.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        ModalidadeTitulo t;
        Janela& j = abre(t, 748, "11");
        t.screen.Answer(IDOK, c.mensagem);
        // The answer has to be queued before the exit, because the message is shown and answered
        // while DoExit runs.
        EXPECT_TRUE(sai(j, "EdtCodBarraSicrediCtaTriComCodigoBarra", c.codigo));
        EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BLOCO1"), "<null>");
        // 100 is the amount abre stored; any other value would mean that the refused code was
        // partly applied.
        EXPECT_EQ(t.linhas().FieldByName("VALOR").AsCurrency(), Currency::parse("100"));
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        // The bound edit kept what was typed: the save refuses it.
        t.screen.Answer(IDOK, c.mensagem);
        // The save validates again and shows the message a second time, hence the second queued
        // answer. Without this check, a user could ignore the refusal on exit and still store the
        // code.
        EXPECT_THROW(j.Grava(), EAbort);
        // NVL turns the null column into "-", which shows that the refused save left nothing in
        // the table.
        EXPECT_EQ(t.db.value("SELECT NVL(CODIGO_BARRA_BOLETO, '-') FROM "
                             "ZORVA_FIN__TITULO_PAGAR_MODALIDADE"),
                  "-");
        t.linhas().Cancel();
    }
}

// Follows Banrisul's page from refused blocks to a complete line and then to the clear buttons.
// The steps share one row, so their order matters: the refusals come while the earlier blocks are
// still missing.
TEST(ModalidadeFEBRABAN, BlocksByTheTypeableLine) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 41, "11");
    // Item 1 selects input by the typeable line. The blocks become writable, while the bar code
    // and the amount turn read-only because they are now derived from the blocks.
    j.C<TCustomRadioGroup>("RdGTipoLayoutTributosBanrisul")->SetItemIndex(1);
    EXPECT_FALSE(j.C<TCustomEdit>("EdtLinDig1BanrisulCtaTriComCodigoBarra")->ReadOnly);
    EXPECT_TRUE(j.C<TCustomEdit>("EdtCodBarraBanrisulCtaTriComCodigoBarra")->ReadOnly);
    EXPECT_TRUE(j.C<TCustomEdit>("edtValorBanrisulCtaTriComCodigoBarra")->ReadOnly);
    const char* blocos[] = {
        "EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
        "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"};
    // Block 2 before block 1: Banrisul puts the focus on the bar code.
    t.screen.Answer(IDOK, "O Bloco 1 deve ser preenchido");
    // The block itself is correct here, so the refusal can come just from the empty block 1.
    EXPECT_TRUE(sai(j, blocos[1], kBlocosConta[1]));
    // Eleven digits; then a wrong check digit, which sends Banrisul back to block 1.
    t.screen.Answer(IDOK, "deverá conter 12 dígitos");
    // Cutting the check digit off leaves 82600000001, which breaks the length rule before a digit
    // can be compared.
    EXPECT_TRUE(sai(j, blocos[0], std::string(kBlocosConta[0]).substr(0, 11)));
    t.screen.Answer(IDOK, "Dígito Verificardo não confere");
    // The right block ends in 6; this one ends in 5, so it passes the length rule and fails on the
    // modulus 10 digit.
    EXPECT_TRUE(sai(j, blocos[0], "826000000015"));
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    // The first three blocks are accepted one by one, but the bar code must stay null until the
    // last one is there, or a partial code could be saved.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(sai(j, blocos[i], kBlocosConta[i]));
    EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), "<null>") << "47 digits: nothing more yet";
    // The fourth block completes the line. The four check digits are dropped and 4 x 11 = 44
    // digits are joined, which must give kConta exactly; the amount is then read from that code.
    EXPECT_FALSE(sai(j, blocos[3], kBlocosConta[3]));
    EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), kConta);
    EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BOLETO"),
              std::string(kBlocosConta[0]) + kBlocosConta[1] + kBlocosConta[2] + kBlocosConta[3]);
    EXPECT_EQ(t.linhas().FieldByName("VALOR").AsCurrency(), Currency::parse("150.50"));
    EXPECT_EQ(campo(t, "VALOR_DOCUMENTO"), "<null>") << "only Santander copies the amount";
    // Three messages are the three refusals above, so the accepted blocks showed none.
    EXPECT_TRUE(t.screen.Messages().size() == 3u);
    // The clear buttons of the page.
    j.C<TControl>("btnBanrisulCodBrrasLimpaLinhaDigitavel")->Click();
    // Clearing the line must empty both the stored field and the edits of the blocks; block 3
    // stands for them here. Otherwise the screen would show digits that the row no longer has.
    EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BOLETO"), "<null>");
    EXPECT_EQ(j.C<TCustomEdit>(blocos[2])->Text(), "");
    // The bar code has a clear button of its own, and it is still filled at this point because it
    // was composed from the blocks.
    j.C<TControl>("SpeedButton39")->Click();
    EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), "<null>");
    t.linhas().Cancel();
}

// The cases run on one row and in this order on purpose: each starts with the key the one before
// left. The row opens with key 4702, 2100 replaces it by 1, 9999 must take that 1 away, 1007 sets
// 4701 and 0 must clear that again.
TEST(ModalidadeINSS, CodesLookedUpAndStaleKeysCleared) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 748, "17", ", ID_PARAMETRO_PAGAMENTO_INSS", ", 4702");
    TDataSet& m = t.linhas();
    struct Caso {
        const char* codigo;
        const char* mensagem;
        const char *id, *descricao;
    } casos[] = {
        {"2100", nullptr, "1", "Empresas em Geral CNPJ"},
        {"9999", "Código de Pagamento não localizado!", "<null>", "<null>"},
        {"1007", nullptr, "4701", "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP"},
        {"0", nullptr, "<null>", "<null>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (c.mensagem) t.screen.Answer(IDOK, c.mensagem);
        // Even the unknown code lets the user leave the edit. It is reported and its key is
        // cleared, but the exit is not refused.
        EXPECT_FALSE(sai(j, "EdtSicrediTributoCodPagamento", c.codigo));
        EXPECT_EQ(campo(t, "ID_PARAMETRO_PAGAMENTO_INSS"), c.id);
        EXPECT_EQ(campo(t, "DESCRICAO_PARAMETRO_PAG_INSS"), c.descricao);
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
    }
    // The HSBC code shows no message; a code without a row takes its stale key away too.
    m.FieldByName("ID_PARAMETRO_PAGAMENTO_INSS").SetAsInteger(1);
    // Key 1 is put back beside a code that has no row, so the null expected below can come just
    // from the handler clearing it.
    m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("9999");
    // The handler is called directly, and a message would have no queued answer here.
    j.Entrada->DBEdit11Exit(nullptr);
    EXPECT_EQ(campo(t, "ID_PARAMETRO_PAGAMENTO_INSS"), "<null>");
    EXPECT_EQ(campo(t, "DESCRICAO_PARAMETRO_PAG_INSS"), "<null>");
    // A database error reaches the user on every bank.
    t.db.run("ALTER TABLE ZORVA_RH__PARAMETRO_PAGAMENTO_INSS RENAME TO INSS_FORA");
    // With the table renamed, the lookup's query fails. The edits belong to four banks' pages, but
    // they can be tried in one window because the method receives the control whose code it
    // validates.
    for (const char* edit : {"EdtSicrediTributoCodPagamento", "Edt_CodigoPagamentoSicoob",
                             "edtSofisaTributoCodPagamento", "edtBanrisulTributoCodPagamento"}) {
        SCOPED_TRACE(edit);
        // The code is set again for each edit so that every round has something to look up and
        // does reach the missing table.
        m.FieldByName("CODIGO_PARAMETRO_PAG_INSS").SetAsString("2100");
        EXPECT_THROW(j.Entrada->ValidaCodigoPagamentoINSS(j.Controle(edit)), Exception);
    }
    m.Cancel();
}

// Ticking the FGTS box sets the contributor type to 2 on a new row but leaves the stored 1 of an
// existing row, so changing an old payment does not rewrite what was chosen for it.
TEST(ModalidadeFGTS, NewRowPaysWithTheCompanysDocument) {
    for (bool novo : {true, false}) {
        SCOPED_TRACE(novo ? "insert" : "edit");
        ModalidadeTitulo t;
        Janela& j = abre(t, 756, "11", ", TIPO_CONTRIBUINTE", ", 1");
        // abre opens a row for change, so the insert case cancels that edit and appends a row to
        // the same dataset. The new row needs its bank and payment form set by hand, as the stored
        // ones do not carry over.
        if (novo) {
            t.linhas().Cancel();
            t.linhas().Append();
            t.linhas().FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(756);
            t.linhas().FieldByName("MODALIDADE_PAGAMENTO").SetAsString("11");
        }
        auto* ck = j.C<TDBCheckBox>("CkBPgtoFGTSSicoob");
        ASSERT_NE(ck, nullptr);
        EXPECT_EQ(ck->Caption, "Pagamento de FGTS");
        ck->Toggle();
        EXPECT_EQ(campo(t, "PAGAMENTO_FGTS"), "1");
        // The stored row started with 1; reading 2 there would mean the default had overwritten a
        // choice already made.
        EXPECT_EQ(campo(t, "TIPO_CONTRIBUINTE"), novo ? "2" : "1");
        ck->Toggle();
        // Unticking writes 0 and not null, so "no" can be told from "not answered".
        EXPECT_EQ(campo(t, "PAGAMENTO_FGTS"), "0");
        t.linhas().Cancel();
    }
}

// Leaving the paying bank looks for a favored bank in a fixed order: what the row already has,
// then the supplier's bank, then the entity's active account. The cases take these sources one at
// a time.
TEST(ModalidadeBancos, PayingBankFillsAnEmptyFavoredBankOnly) {
    struct Caso {
        const char* nome;
        std::int64_t titulo;
        const char* favorecido;  // the row's before leaving, "" for null
        const char *esperado, *credito;
    } casos[] = {
        {"the supplier's bank fills an empty one", 1901, "", "341", "BANCO ITAU SA"},
        {"the user's choice stands", 1901, "33", "33", "<null>"},
        {"the entity's active account when the supplier has none", 1902, "", "237",
         "BANCO BRADESCO SA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture and the row must be for the same title, since the supplier or entity that
        // offers the bank comes from it.
        ModalidadeTitulo t(c.titulo);
        Janela& j = abre(t, 1, "01", "", "", c.titulo);
        TQuery& m = t.linhas();
        // The favored bank is set after the window is open, so a value filled during opening
        // cannot decide the case.
        if (*c.favorecido)
            m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsString(c.favorecido);
        else
            m.FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
        // With the name emptied first, a name found after the exit was written by that exit. In
        // the second case it stays null, because a bank that was already chosen is not filled
        // again.
        m.FieldByName("BANCO_CREDITO").Clear();
        EXPECT_FALSE(sai(j, "DBEdit2", "1"));
        EXPECT_EQ(campo(t, "CODIGO_BANCO_FORNECEDOR"), c.esperado);
        EXPECT_EQ(campo(t, "BANCO_CREDITO"), c.credito);
        EXPECT_EQ(campo(t, "BANCO_MODALIDADE"), "BANCO DO BRASIL SA");
        // The same exit also brings up the page of the paying bank, here bank 1.
        EXPECT_TRUE(j.Visivel("TabBrasil"));
        m.Cancel();
    }
    // No source at all leaves the favored bank null, not 0.
    ModalidadeTitulo t(1902);
    // The third case showed that title 1902 falls back to the entity's account. With every account
    // inactive, that last source is gone as well.
    t.db.run("UPDATE ZORVA_FIN__CONTA_CORRENTE_ENTIDADE SET ATIVA = 0");
    Janela& j = abre(t, 1, "01", "", "", 1902);
    t.linhas().FieldByName("CODIGO_BANCO_FORNECEDOR").Clear();
    EXPECT_FALSE(sai(j, "DBEdit2", "1"));
    // A 0 here would look like a chosen bank and would stop a later fill, which happens just for
    // an empty field.
    EXPECT_EQ(campo(t, "CODIGO_BANCO_FORNECEDOR"), "<null>");
    // A bank without electronic payments is refused and every tab hidden.
    t.db.run(
        "UPDATE ZORVA_FIN__BANCO SET REMESSA_PAGAMENTO_ELETRONICO = NULL WHERE CODIGO_BANCO = 356");
    t.screen.Answer(IDOK, "Banco não Localizado! Por favor, verifique!");
    // Bank 356 still has its row; it is refused just because its electronic payment flag is null.
    // Its own page, TabReal, must be hidden along with the others, so no page of a refused bank
    // stays open for input.
    EXPECT_TRUE(sai(j, "DBEdit2", "356"));
    for (const char* tab : {"TabBrasil", "TabReal", "tabSofisa", "tabBanrisul"})
        EXPECT_FALSE(j.Visivel(tab)) << tab;
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    t.linhas().Cancel();
}

// One row goes through three different bank edits, and each writes its own fields: the credit
// bank's name, the clearing code, or the bar code type with its label.
TEST(ModalidadeBancos, CreditAndBoletoBankExits) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 41, "01");
    TDataSet& m = t.linhas();
    // Banrisul's credit page refuses a number without a bank and keeps the user there.
    t.screen.Answer(IDOK, "Banco do Fornecedor não Localizado! Por favor, verifique!");
    // 998 has no bank row, so the exit aborts and must leave the name null instead of writing an
    // empty string.
    EXPECT_TRUE(sai(j, "edtBanrisulBancoFornecedor", "998"));
    EXPECT_EQ(campo(t, "BANCO_CREDITO"), "<null>") << "an empty text is no name";
    EXPECT_FALSE(sai(j, "edtBanrisulBancoFornecedor", "237"));
    EXPECT_EQ(campo(t, "BANCO_CREDITO"), "BANCO BRADESCO SA");
    // Banco do Brasil's credit page: the bank 1 empties the clearing code.
    m.FieldByName("CODIGO_COMPENSACAO").SetAsString("018");
    // The clearing code is filled with 018 first, as an empty field could not show that the exit
    // clears it.
    EXPECT_FALSE(sai(j, "dbeCodBancoForn", "1"));
    EXPECT_EQ(campo(t, "CODIGO_COMPENSACAO"), "<null>");
    // A boleto bank: its default type, kept while the bank stays, replaced when it changes.
    m.FieldByName("ID_TIPO_CODBAR").Clear();
    // The type is null, so bank 237 brings its default, 4701.
    EXPECT_FALSE(sai(j, "edtBanrisulBancoFornecedorTT", "237"));
    EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "4701");
    EXPECT_EQ(j.C<TControl>("LblBancoFornBanrisul")->Caption, "BANCO BRADESCO SA");
    m.FieldByName("ID_TIPO_CODBAR").SetAsInteger(4704);
    // The same bank is left a second time with another type, 4704, in the row. The exit must
    // notice that the bank did not change, or merely passing through the edit would undo the
    // user's choice.
    EXPECT_FALSE(sai(j, "edtBanrisulBancoFornecedorTT", "237"));
    EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "4704") << "the user's type for the same bank stays";
    // Now the bank does change, so 4704, which was chosen for bank 237, gives way to 4702, the
    // default of 748.
    EXPECT_FALSE(sai(j, "edtBanrisulBancoFornecedorTT", "748"));
    EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "4702");
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    m.Cancel();
}

// The boleto bank edits of Bradesco's third-party page and HSBC's collection page, also run by the
// show: a stored row keeps its own type, a change of bank takes the new bank's default; the bank's
// name goes to the label beside the edit, never to the credit bank's name.
TEST(ModalidadeBancos, BradescoAndHsbcBoletoBanksDecideTheBarCodeType) {
    // The two pages follow the same rules under different control names. layout is null for HSBC,
    // whose case has no layout choice to try.
    struct Caso {
        int pagador;
        const char *forma, *edit, *rotulo, *rotuloTipo, *layout;
    } casos[] = {
        {237, "31", "edBanco", "lbbanco", "lblTipoCodBar", "rg_Linha_Barra"},
        {399, "30", "DBEdit13", "Label21", "lblTipoCodBarHSBC", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edit);
        ModalidadeTitulo t;
        // Type 950 belongs to bank 341 but is not marked as its default. If the show or the exit
        // looked the default up again, 950 would be lost and the test would notice. It is inserted
        // before the window opens, because the show already reads it.
        t.db.run(
            "INSERT INTO ZORVA_FIN__TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, "
            "CODIGO_BARRA_PADRAO) VALUES (950, 341, 'OUTRO ITAU', 0)");
        Janela& j =
            abre(t, c.pagador, c.forma, ", CODIGO_BANCO_FORNECEDOR, ID_TIPO_CODBAR", ", 341, 950");
        EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "950") << "the show keeps the stored type";
        EXPECT_EQ(j.C<TControl>(c.rotulo)->Caption, "BANCO ITAU SA");
        EXPECT_EQ(j.C<TControl>(c.rotuloTipo)->Caption, "OUTRO ITAU");
        // The bank is the stored one, so leaving the edit must not count as a change.
        EXPECT_FALSE(sai(j, c.edit, "341"));
        EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "950");
        // Going from 341 to 237 must replace the type and both labels, as 950 is not a type of the
        // new bank.
        EXPECT_FALSE(sai(j, c.edit, "237"));
        EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "4701");
        EXPECT_EQ(j.C<TControl>(c.rotulo)->Caption, "BANCO BRADESCO SA");
        EXPECT_EQ(j.C<TControl>(c.rotuloTipo)->Caption, "BOLETO BRADESCO");
        EXPECT_EQ(campo(t, "BANCO_CREDITO"), "BANCO ITAU SA") << "the credit bank's name stays";
        if (c.layout) {
            // The layout choice runs the bank's exit: an empty type takes the default again.
            t.linhas().FieldByName("ID_TIPO_CODBAR").Clear();
            // Setting the index is enough to start the exit; no edit is left here.
            j.C<TCustomRadioGroup>(c.layout)->SetItemIndex(1);
            EXPECT_EQ(campo(t, "ID_TIPO_CODBAR"), "4701");
        }
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
}

// The label follows the typed branch code. The unknown 002 comes right after a known code, so a
// label that was not reset would still read CAMPO GRANDE. Neither an unknown nor an empty code is
// refused or reported.
TEST(ModalidadeBancos, CitibankBranchLabel) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 745, "01");
    auto* rotulo = j.C<TControl>("lblFilialCitiBank");
    for (auto [codigo, filial] :
         {std::pair{"010", "CURITUBA"}, {"021", "CAMPO GRANDE"}, {"002", ""}, {"", ""}}) {
        EXPECT_FALSE(sai(j, "dbeFilialCitiBank", codigo));
        EXPECT_EQ(rotulo->Caption, filial) << codigo;
    }
    EXPECT_TRUE(t.screen.Messages().empty());
    t.linhas().Cancel();
}

// Presses each bank register button and checks the window's whole life: created, shown modally
// with its list open, then destroyed with the global pointers back to null.
TEST(ModalidadeBancos, RegisterButtonsShowTheBankListModallyAndFreeIt) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 237, "01");
    for (const char* nome : {"SpeedButton7", "SpeedButton5", "SpeedButton11", "cadBanco",
                             "SpeedButton15", "SpeedButton17", "SpeedButton19", "SpeedButton21",
                             "SpeedButton14", "SpeedButton25", "SpeedButton31", "SpeedButton36",
                             "SpeedButton35", "btnCadastraBancoSafra", "SpeedButton37"}) {
        SCOPED_TRACE(nome);
        auto* botao = j.C<TSpeedButton>(nome);
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->Hint, "Cadastrar Bancos");
        bool mostrada = false;
        // The step is queued before the click, because Click does not return until the modal
        // window closes. The step itself closes it, with mrCancel.
        t.screen.ExpectWindow("F_Banco").Do("the bank list", [&](TCustomForm& f) {
            mostrada = F_Banco == &f && f.Modal() && F_Banco->Q_Banco->Active();
            f.SetModalResult(mrCancel);
        });
        botao->Click();
        // The flag is set inside the modal step, so it also fails when the window never opened or
        // opened without its query active.
        EXPECT_TRUE(mostrada);
        EXPECT_EQ(F_Banco, nullptr);
        EXPECT_EQ(F_Banco_Detalhe, nullptr);
    }
    // An error that leaves the modal loop (the list cannot be read) still frees the window.
    t.db.run("ALTER TABLE ZORVA_FIN__BANCO RENAME TO ZORVA_FIN__BANCO_FORA");
    // With the table renamed, the list's query fails while the window is being shown. The
    // exception must reach the caller, and the window must be freed on that way out too.
    EXPECT_THROW(j.C<TSpeedButton>("cadBanco")->Click(), Exception);
    t.db.run("ALTER TABLE ZORVA_FIN__BANCO_FORA RENAME TO ZORVA_FIN__BANCO");
    EXPECT_EQ(F_Banco, nullptr);
    // A null pointer alone does not prove the window is gone, so the list of living forms is
    // searched for one as well.
    for (TCustomForm* f : Forms()) EXPECT_EQ(dynamic_cast<TF_Banco*>(f), nullptr);
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
    t.linhas().Cancel();
}

// The keyboard must not change the payment form through these combos. A key is swallowed when the
// handler sets it to 0, which is why both handlers take it by reference.
TEST(ModalidadeAtalhos, PaymentFormCombosTakeNoKeyboard) {
    for (auto [banco, combo, codigo] :
         {std::tuple{237, "DBComboBox1", "02"}, std::tuple{399, "DBComboBox2", "02"}}) {
        SCOPED_TRACE(combo);
        ModalidadeTitulo t;
        Janela& j = abre(t, banco, "01", ", DESCRICAO_MODALIDADE", ", 'Crédito Conta Corrente'");
        auto* cb = j.C<TDBComboBox>(combo);
        ASSERT_NE(cb, nullptr);
        const std::string texto = cb->Text();
        for (std::uint16_t tecla : {VK_DOWN, VK_UP, VK_RETURN, VK_F3}) {
            // A copy is passed because the handler overwrites it, while the original value is
            // still needed for the failure text.
            std::uint16_t k = tecla;
            cb->KeyDown(k, {});
            EXPECT_EQ(k, 0) << tecla;
        }
        // The last character, 8, is backspace, which would otherwise delete text instead of adding
        // it.
        for (TKeyChar c : {U'D', U'x', U'1', TKeyChar(8)}) {
            TKeyChar k = c;
            cb->KeyPress(k);
            EXPECT_EQ(k, TKeyChar(0));
        }
        EXPECT_EQ(cb->Text(), texto);
        EXPECT_EQ(campo(t, "MODALIDADE_PAGAMENTO"), "01");
        EXPECT_EQ(campo(t, "DESCRICAO_MODALIDADE"), "Crédito Conta Corrente");
        // The drop-down list still picks the form.
        cb->Choose(1);
        // Index 1 is the second entry, form 02 on both pages, so blocking the keys did not block
        // the choice by mouse.
        EXPECT_EQ(campo(t, "MODALIDADE_PAGAMENTO"), codigo);
        t.linhas().Cancel();
    }
}

// The same handler runs twice, first on a row that is only viewed and then on one in edit. abre is
// not used, because it would open the row for change at once.
TEST(ModalidadeAtalhos, SicoobModalityPickWritesItsNameOnlyWhileEditing) {
    ModalidadeTitulo t;
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE",
            "100, 756, '43', 'ANTIGA'");
    t.tab->Abre();
    Janela& j = t.janela();
    j.MainTable = &t.linhas();
    j.FormShow(&j);
    // Viewing: the screen follows the form, the row keeps its text.
    j.Mostra("TbSCreditoCCSicoob", false);
    // The page was hidden just before, so seeing it again proves that the handler ran even though
    // the row stayed as it was.
    j.DBLkC_ModalidadeSicoobChange(nullptr);
    EXPECT_EQ(campo(t, "DESCRICAO_MODALIDADE"), "ANTIGA");
    EXPECT_TRUE(j.Visivel("TbSCreditoCCSicoob"));
    t.linhas().Edit();
    // In edit state the name of form 43 replaces ANTIGA. Without the state check, the call above
    // would have tried to write to a row that was not open for change.
    j.DBLkC_ModalidadeSicoobChange(nullptr);
    EXPECT_EQ(campo(t, "DESCRICAO_MODALIDADE"), "TED Mesma Titularidade");
    t.linhas().Cancel();
}

// F3 reaches the search button just when the edit is enabled and the button is both enabled and
// visible. The cases switch off one condition at a time, and the last one uses another key.
TEST(ModalidadeAtalhos, F3PressesOnlyAnUsableSearch) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 1, "30");
    int cliques = 0;
    auto* botao = j.C<TSpeedButton>("psqBancoBB1");
    ASSERT_NE(botao, nullptr);
    // The button's own handler is replaced by a counter, so no search window opens and each press
    // can be counted.
    botao->OnClick = [&](TObject*) { ++cliques; };
    auto* edit = j.C<TWinControl>("dbeCodBancoForn");
    struct Caso {
        bool editOn, botaoOn, botaoVisivel;
        std::uint16_t tecla;
        int cliques;
    } casos[] = {
        {true, true, true, VK_F3, 1},  {false, true, true, VK_F3, 0}, {true, false, true, VK_F3, 0},
        {true, true, false, VK_F3, 0}, {true, true, true, VK_F2, 0},
    };
    for (const Caso& c : casos) {
        cliques = 0;
        edit->Enabled = c.editOn;
        botao->Enabled = c.botaoOn;
        botao->Visible = c.botaoVisivel;
        std::uint16_t k = c.tecla;
        edit->OnKeyDown(edit, k, {});
        EXPECT_EQ(cliques, c.cliques) << c.editOn << c.botaoOn << c.botaoVisivel;
        EXPECT_EQ(k, c.tecla) << "the key goes on unchanged";
    }
    t.linhas().Cancel();
}

// Runs the same rule over the whole list of edit and button pairs, which catches an edit wired to
// the wrong button or to none.
TEST(ModalidadeAtalhos, F3OfEveryLookupEditPressesItsButton) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 1, "30");
    for (auto [nomeEdit, nomeBotao] : atalhosF3()) {
        SCOPED_TRACE(nomeEdit);
        auto* edit = j.C<TWinControl>(nomeEdit);
        auto* botao = j.C<TControl>(nomeBotao);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(botao, nullptr) << nomeBotao;
        ASSERT_TRUE(edit->OnKeyDown);
        int cliques = 0;
        botao->OnClick = [&](TObject*) { ++cliques; };
        // The button may sit on a page of another bank, so it is made usable by force; what is
        // left to decide is the state of the edit.
        botao->Enabled = botao->Visible = true;
        // The counter is not reset between the two rounds, so a total of 1 means that the enabled
        // round pressed the button and the disabled one did not.
        for (bool ligado : {true, false}) {
            edit->Enabled = ligado;
            std::uint16_t k = VK_F3;
            edit->OnKeyDown(edit, k, {});
        }
        EXPECT_EQ(cliques, 1) << "pressed only while the edit is enabled";
    }
    t.linhas().Cancel();
}

// The 47-digit line holds the same boleto as the 44-digit code, rearranged: 2379 and 12345 with
// check digit 4, two groups 6789012345 with check digit 7, the general digit 1, then
// 95000000012345. Enter must therefore give the same bar code for both texts.
TEST(ModalidadeAtalhos, SafraEnterKeepsTheCodeAndTheLine) {
    const std::string boleto = "23791950000000123451234567890123456789012345";
    const std::string linha = "23791234546789012345767890123457195000000012345";
    struct Caso {
        std::string texto, codigo, linha;
    } casos[] = {
        {boleto, boleto, "<null>"},
        {linha, boleto, linha},
    };
    for (const Caso& c : casos) {
        ModalidadeTitulo t;
        // The old line ANTIGA is stored on purpose: a typed bar code must clear it, as it would no
        // longer belong to the new code.
        Janela& j = abre(t, 422, "COB", ", CODIGO_BANCO_FORNECEDOR, LINHA_DIGITAVEL_BOLETO",
                         ", 237, 'ANTIGA'");
        // The layout has to match the text before Enter is pressed: item 1 for the 47-digit line,
        // the initial choice for the bar code.
        if (c.texto.size() == 47) j.C<TCustomRadioGroup>("rgpSafraTipoLayout")->SetItemIndex(1);
        auto* e = j.C<TCustomEdit>("edtSafraCodBarraTT");
        e->SetText(c.texto);
        std::uint16_t k = VK_RETURN;
        // The key handler is called without leaving the edit, so the fields below are filled by
        // Enter itself.
        e->OnKeyDown(e, k, {});
        EXPECT_EQ(campo(t, "CODIGO_BARRA_BOLETO"), c.codigo);
        EXPECT_EQ(campo(t, "LINHA_DIGITAVEL_BOLETO"), c.linha);
        t.linhas().Cancel();
    }
}

// Each control has a default that it writes on exit just when its field has nothing usable. Most
// fields are therefore tried both filled and empty.
TEST(ModalidadeAtalhos, DefaultsWhenLeavingControls) {
    ModalidadeTitulo t;
    Janela& j = abre(t, 237, "03", ", TIPO_PESSOA_FAVORECIDO", ", 'J'");
    TDataSet& m = t.linhas();
    // Calls the exit handler alone, without setting a text as sai does, since the fields are
    // written straight to the row here.
    auto sai2 = [&](const char* nome) { j.C<TWinControl>(nome)->OnExit(j.C<TWinControl>(nome)); };
    // A favored name sets "F" only when no type was chosen.
    m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").SetAsString("Fulano");
    sai2("DBEdit4");
    EXPECT_EQ(campo(t, "TIPO_PESSOA_FAVORECIDO"), "J");
    m.FieldByName("TIPO_PESSOA_FAVORECIDO").Clear();
    sai2("DBEdit4");
    EXPECT_EQ(campo(t, "TIPO_PESSOA_FAVORECIDO"), "F");
    // The DOC purpose: a one-digit account type becomes its two-digit code.
    // "Tipo Conta" shows the code among its six.
    struct Conta {
        // item is the index that "Tipo Conta" must show after the exit. An empty type becomes 01,
        // a single digit gets a leading zero, and two-digit codes such as 02 and 11 stay.
        const char *antes, *depois;
        int item;
    } contas[] = {{"", "01", 0}, {"1", "01", 0}, {"2", "02", 1}, {"02", "02", 1}, {"11", "11", 3}};
    auto* tipoConta = j.C<TCustomRadioGroup>("AdrockDBRadioGroup1");
    EXPECT_EQ(tipoConta->Caption, "Tipo Conta");
    for (const Conta& c : contas) {
        if (*c.antes)
            m.FieldByName("TIPO_CONTA").SetAsString(c.antes);
        else
            m.FieldByName("TIPO_CONTA").Clear();
        sai2("AdrockRadioGroup3");
        EXPECT_EQ(campo(t, "TIPO_CONTA"), c.depois) << c.antes;
        EXPECT_EQ(tipoConta->ItemIndex(), c.item) << c.antes;
    }
    // The time edit: CAMPO_LIVRE becomes "C" unless it is "C" or "D".
    m.FieldByName("CAMPO_LIVRE").SetAsString("D");
    // D is one of the two accepted values and must survive; the null further down is what turns
    // into C.
    sai2("AdrockDBDateTimeEdit4");
    EXPECT_EQ(campo(t, "CAMPO_LIVRE"), "D");
    m.FieldByName("CAMPO_LIVRE").Clear();
    sai2("AdrockDBDateTimeEdit4");
    EXPECT_EQ(campo(t, "CAMPO_LIVRE"), "C");
    // The DOC/TED kind picks the purposes shown; an empty purpose becomes the first one's.
    auto* tipoDoc = j.C<TCustomRadioGroup>("AdrockRadioGroup2");
    auto* quinze = j.C<TCustomRadioGroup>("AdrockRadioGroup3");
    auto* duas = j.C<TCustomRadioGroup>("AdrockRadioGroup4");
    // Index 1 comes before 0 so that the loop ends with the fifteen purposes visible, which the
    // default purpose checked below needs.
    for (int i : {1, 0}) {
        tipoDoc->SetItemIndex(i);
        tipoDoc->OnClick(tipoDoc);
        EXPECT_EQ(quinze->Visible, i == 0);
        EXPECT_EQ(duas->Visible, i == 1);
    }
    EXPECT_EQ(quinze->Items.size(), 15u);
    m.FieldByName("FINALIDADE_DOC").Clear();
    sai2("AdrockRadioGroup2");
    // The field receives the value of the first purpose, 1, while the group shows it at index 0;
    // value and index must not be mixed up.
    EXPECT_EQ(campo(t, "FINALIDADE_DOC"), "1");
    EXPECT_EQ(quinze->ItemIndex(), 0) << "the value is the first purpose's";
    m.Cancel();
}

// Type 0 puts +55 before the first digit and drops letters, so 1, a, 1 ends as +5511. Type 2 keeps
// just the digits, and types 1 and 3 take the characters as typed.
TEST(ModalidadeAtalhos, PixKeyTypingFollowsTheKeyType) {
    struct Caso {
        int tipo;
        std::string digitado, esperado;
    } casos[] = {
        {0, "11987654321", "+5511987654321"},
        {0, "1a1", "+5511"},
        {2, "123.456", "123456"},
        {1, "a@b.c", "a@b.c"},
        {3, "x-1", "x-1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        ModalidadeTitulo t;
        Janela& j = abre(t, 341, "45");
        // The type is chosen before typing, because it decides what happens to each key.
        j.C<TCustomRadioGroup>("cxTipoChave")->SetItemIndex(c.tipo);
        auto* memo = j.C<TCustomEdit>("memoChave");
        memo->SetText("");
        for (char ch : c.digitado) {
            // The filter works key by key, so the text is sent one character at a time. The cast
            // through unsigned char keeps a character above 127 from becoming a huge value where
            // char is signed.
            TKeyChar k = static_cast<unsigned char>(ch);
            memo->KeyPress(k);
        }
        EXPECT_EQ(memo->Text(), c.esperado);
        t.linhas().Cancel();
    }
}

// Runs the supplier update with and without the user's right. The right is checked in two places:
// in the state of the button and again in the handler.
TEST(ModalidadeFornecedor, UpdateNeedsTheRightAndRunsAtOnce) {
    for (bool direito : {false, true}) {
        SCOPED_TRACE(direito ? "with the right" : "without");
        ModalidadeTitulo t;
        // The right is removed before the window opens, since the button's state is read right
        // after opening.
        if (!direito) t.db.run("DELETE FROM ZORVA__USUARIO_DIREITO_CADASTRO");
        Janela& j = abre(t, 1, "01",
                         ", CODIGO_BANCO_FORNECEDOR, CODIGO_AGENCIA_FORNECEDOR, "
                         "DIGITO_AGENCIA_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, "
                         "DIGITO_CONTA_FORNECEDOR",
                         ", 1, 4321, '0', 990011, '2'");
        // Remembers the supplier's bank data from before the click, so the refused case can prove
        // that it did not change.
        const std::string antes = t.db.value(
            "SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '/' || CONTA_CORRENTE_FORNECEDOR FROM "
            "ZORVA_MAT__FORNECEDOR WHERE CODIGO_FORNECEDOR = 801");
        EXPECT_EQ(j.B_AtualizaCadForn->Enabled, direito);
        if (direito) {
            // The answers are used in the order the messages appear: first the confirmation, then
            // the notice that the data was updated.
            t.screen.Answer(IDYES, "Confirma a atualização dos dados");
            t.screen.Answer(IDOK, "Dados atualizados!");
            EXPECT_NO_THROW(j.B_AtualizaCadForn->Click());
            // The row is still in edit and is cancelled at the end, so finding 1/4321/0/990011/2
            // here shows that the update does not wait for the window to be saved.
            EXPECT_EQ(t.db.value("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '/' || "
                                 "DIGITO_AGENCIA || '/' || CONTA_CORRENTE_FORNECEDOR || '/' || "
                                 "DIGITO_CONTA_CORRENTE FROM ZORVA_MAT__FORNECEDOR WHERE "
                                 "CODIGO_FORNECEDOR = 801"),
                      "1/4321/0/990011/2");
            std::string log = t.db.value(
                "SELECT OBSERVACAO FROM ZORVA__LOG_ZORVA WHERE ACTION = "
                "'ATUALIZA FORNECEDOR'");
            // The log must name both the supplier and the changed column, so the change can be
            // traced later.
            EXPECT_NE(log.find("Fornecedor 801"), std::string::npos) << log;
            EXPECT_NE(log.find("codigo_banco"), std::string::npos) << log;
        } else {
            t.screen.Answer(IDOK, "sem permissão");
            // The button is disabled, so the handler is called directly; it must refuse by itself
            // and not rely on the button's state.
            EXPECT_THROW(j.Entrada->B_AtualizaCadFornClick(j.B_AtualizaCadForn), EAbort);
            EXPECT_EQ(t.db.value("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '/' || "
                                 "CONTA_CORRENTE_FORNECEDOR FROM ZORVA_MAT__FORNECEDOR WHERE "
                                 "CODIGO_FORNECEDOR = 801"),
                      antes);
            // A refused update leaves no log entry either, so the log tells just of changes that
            // were made.
            EXPECT_EQ(t.db.value("SELECT COUNT(*) FROM ZORVA__LOG_ZORVA"), "0");
        }
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
        t.linhas().Cancel();
    }
}

}  // namespace
}  // namespace zv::test

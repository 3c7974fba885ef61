// The modality record: the defaulted favored account, the defaults of a new row, the checks
// before a row is stored, "Valor Carteira" and the rows held by a payment.

#include <gtest/gtest.h>

#include "core/rotinas.h"
#include "payables/modalidade_formulario.h"
#include "platform/rtl/exceptions.h"
#include "tests/payables/modalidade_fixture.h"

namespace zv::test {
namespace {

// The counts are exact, so a control added to or dropped from the form's description must be
// matched here. They catch a binding lost without any error.
TEST(ModalidadeFormulario, WindowHasFourteenTabsAndItsBoundControls) {
    ModalidadeTitulo t;
    auto& j = t.janela();
    EXPECT_EQ(j.PageControl1->PageCount(), 14);
    EXPECT_EQ(j.ControlesLigados(), 591);
    EXPECT_EQ(j.ControlesTitulo(), 2);
    EXPECT_EQ(j.ControlesGrid(), 42);
    EXPECT_EQ(j.Caption, "Modalidade de Pagamento");
}

TEST(ModalidadeFormulario, BadDescriptionsAreRefusedWithTheirLine) {
    // Each text breaks one rule. The first has six bars and so seven fields, one short of eight.
    // The second has a sound first line, which shows that the number told is that of the faulty
    // line, counted from 1. The last one offers two items, "a;b", for the single value "1".
    struct Caso {
        std::string texto, erro;
    } casos[] = {
        {"A|TPanel|||||\n", "linha 1: esperados 8 campos"},
        {"A|TPanel||||||\nB|TDBEdit|A||||M|NAO_EXISTE\n", "linha 2: B: o campo NAO_EXISTE"},
        {"A|TBotao||||||\n", "linha 1: A: classe desconhecida TBotao"},
        {"A|TDBEdit|Z||||M|VALOR\n", "linha 1: A: pai desconhecido Z"},
        {"A|TDBRadioGroup||x|a;b|1|M|VALOR\n", "linha 1: A: itens e valores"},
    };
    for (const Caso& c : casos) {
        TForm f(nullptr);
        TFontesFormulario fontes;
        // Only the modality's columns are supplied, which is enough because the bound controls in
        // these cases all use the source M.
        fontes.camposModalidade = colunasConsultaModalidade();
        try {
            // Reading the text and building the form both stand inside the try, since either may
            // be the one to refuse it.
            constroiFormulario(f, leFormularioModalidade(c.texto), fontes);
            ADD_FAILURE() << "accepted: " << c.texto;
        } catch (const Exception& e) {
            // Looks for a fragment, so the message may carry more detail after it.
            EXPECT_NE(e.Message().find(c.erro), std::string::npos) << e.Message();
        }
    }
}

// Each reader light sits beside its label on its bar-code page; the two bills pages of Sofisa and
// Banrisul have a label without a light.
TEST(ModalidadeFormulario, ReaderLightsSitBesideTheirLabelsOnTheirPages) {
    ModalidadeTitulo t;
    auto& j = t.janela();
    // A null light marks a page that has only the label.
    const struct {
        const char *luz, *rotulo, *pagina;
    } luzes[] = {
        {"ComLed1", "lblCodBarBrd", "TabSheet_terceiro"},
        {"ComLed2", "lblCodBarHSBC", "TabSheet2"},
        {"ComLed3", "lblCodBarBrasil", "TabDupBancariaBB"},
        {"ComLed4", "lblCodBarraReal", "TabDupBancariaReal"},
        {"ComLed5", "lblCodBarraUnb", "TabDupBancariaUnb"},
        {"ComLed6", "lblCodBarraCtb", "TabDupBancariaCtb"},
        {"ComLed7", "lblCodBarraItau", "TabDupBancariaItau"},
        {"ComLed8", "lblCodBarraSantander", "TabDupBancariaSantander"},
        {"ComLed9", "Label235", "TabDupBancariaBradesco"},
        {"ComLed10", "Label263", "TabContasTributosComCodigoBarras"},
        {"ComLed11", "Label269", "TabContasTributosComCodigoBarrasSantander"},
        {"ComLed12", "lblSofisaLeitorCodBarraDesativado", "tabSofisaTT"},
        {"ComLed13", "lblBanrisulLeitorCodBarraDesativado", "tabBanrisulTT"},
        {"ComLed14", "lblSafraLeitorCodBarraDesativado", "tabSafraTitulo"},
        {"ComLedSicredi", "Lbl_CodBarSicredi", "TbSDupBancariaSicredi"},
        {"ComLedCtoSicredi", "LblCodBarCtoSicredi", "TbSContasTributosComCodigoBarrasSicredi"},
        {"ComLedSicoob", "LblCodBarSicoob", "TbSDupBancariaSicoob"},
        {"ComLedCtoSicoob", "LblCodBarCtoSicoob", "TbSContasTributosComCodigoBarrasSicoob"},
        {nullptr, "Label344", "tabSofisaContasTributosComCodigoBarras"},
        {nullptr, "Label386", "tabBanrisulContasTributosComCodigoBarras"},
    };
    for (const auto& l : luzes) {
        SCOPED_TRACE(l.rotulo);
        auto* r = j.C<TControl>(l.rotulo);
        ASSERT_NE(r, nullptr);
        // A null parent ends the test here, because the next line reads the parent's name.
        ASSERT_NE(r->Parent(), nullptr);
        EXPECT_EQ(r->Parent()->Name(), l.pagina);
        // Only the label beside ComLed1 starts with "desativado"; the others start with the bare
        // text. The null test must stay first, as a std::string cannot be built from a null
        // pointer.
        EXPECT_EQ(r->Caption,
                  std::string(l.luz && std::string(l.luz) == "ComLed1" ? "Leitor CodBar desativado"
                                                                       : "Leitor CodBar"));
        if (l.luz) {
            auto* luz = j.C<TControl>(l.luz);
            ASSERT_NE(luz, nullptr);
            // Sharing a parent is what puts the light on the label's page. The positions
            // themselves are not compared.
            EXPECT_EQ(luz->Parent(), r->Parent());
        }
    }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Puts the modality row `linha` into electronic payment 77. The payment is inserted with OR
// IGNORE, so calling this again adds an item to the same payment. An empty `retorno` is stored as
// NULL, meaning no answer yet, and "R" marks a rejection. The 600 is fixed, whatever the value of
// the row.
void item(ModalidadeTitulo& t, int id, int linha, const std::string& retorno) {
    t.db.run(
        "INSERT OR IGNORE INTO ZORVA_FIN__PAGAMENTO_ELETRONICO (SEQUENCIAL_PAGAMENTO, "
        "NUMERO_PAGAMENTO, DATA_PAGAMENTO, SEQUENCIAL_CONTA_CORRENTE, TIPO, SITUACAO) VALUES (77, "
        "77, '2026-12-18 00:00:00', 7, 'E', 'A');"
        "INSERT INTO ZORVA_FIN__ITEM_PAGAMENTO_ELETRONICO (SEQUENCIAL_ITEM_PAGAMENTO, "
        "SEQUENCIAL_PAGAMENTO, TIPO, SEQUENCIAL_TITULO_PAGAR, CODIGO_FORNECEDOR, "
        "VALOR_BRUTO, ID_TITULO_PAGAR_MODALIDADE, RETORNO) VALUES (" +
        std::to_string(id) + ", 77, 'P', 1901, 801, 600, " + std::to_string(linha) + ", " +
        (retorno.empty() ? std::string("NULL") : "'" + retorno + "'") + ")");
}

// Settles the row `linha`. The key is 900 plus `id`, so id 1 gives the "baixa 901" that a later
// test expects in the message.
void baixa(ModalidadeTitulo& t, int id, int linha) {
    t.db.run(
        "INSERT INTO ZORVA_FIN__PAGAMENTO_TITULO (ID_PAGAMENTO_TITULO, SEQUENCIAL_TITULO_PAGAR, "
        "VALOR_LIQUIDO, ID_TITULO_PAGAR_MODALIDADE) VALUES (" +
        std::to_string(900 + id) + ", 1901, 600, " + std::to_string(linha) + ")");
}

TEST(ModalidadeRegistro, NewRowStartsWithWhatIsNotYetCovered) {
    // The title is worth 1000. An open row of 600 leaves 400 to propose. Once the same row is
    // rejected or settled it no longer counts, and the proposal is 1000 again.
    struct Caso {
        const char* nome;
        std::function<void(ModalidadeTitulo&)> antes;
        const char* valor;
    } casos[] = {
        {"none", [](ModalidadeTitulo&) {}, "1000"},
        {"open 600", [](ModalidadeTitulo& t) { t.linha(1, "VALOR", "600"); }, "400"},
        {"rejected 600",
         [](ModalidadeTitulo& t) {
             t.linha(1, "VALOR", "600");
             item(t, 1, 1, "R");
         },
         "1000"},
        {"settled 600",
         [](ModalidadeTitulo& t) {
             t.linha(1, "VALOR", "600");
             baixa(t, 1, 1);
         },
         "1000"},
    };
    for (const Caso& c : casos) {
        ModalidadeTitulo t;
        c.antes(t);
        // The rows are opened after `antes` has stored its data, and Insert then fills in the
        // defaults read below.
        t.tab->Abre();
        t.linhas().Insert();
        TQuery& m = t.linhas();
        EXPECT_EQ(m.FieldByName("VALOR").AsString(), c.valor) << c.nome;
        EXPECT_EQ(m.FieldByName("MODALIDADE_PAGAMENTO").AsString(), "01");
        EXPECT_EQ(m.FieldByName("DESCRICAO_MODALIDADE").AsString(), "Crédito Conta Corrente");
        EXPECT_EQ(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString(), "1901");
        EXPECT_EQ(m.FieldByName("CODIGO_INDICE").AsString(), "1");
        EXPECT_EQ(m.FieldByName("TIPO_CONTA").AsString(), "1");
        m.Cancel();
    }
    // Title 1902 shows that the account type is not a constant: here it is 2, and the value
    // proposed is 500.
    ModalidadeTitulo poupanca(1902);
    poupanca.tab->Abre();
    poupanca.linhas().Insert();
    EXPECT_EQ(poupanca.linhas().FieldByName("TIPO_CONTA").AsString(), "2");
    EXPECT_EQ(poupanca.linhas().FieldByName("VALOR").AsString(), "500");
}

TEST(ModalidadeRegistro, StoredRowShowsTheSupplierAccountAndStoresItOnSave) {
    ModalidadeTitulo t;
    // Only the paying side is stored. The favored account read below therefore has to come from
    // the supplier.
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO", "100, 341, '01'");
    t.tab->Abre();
    TQuery& m = t.linhas();
    EXPECT_EQ(m.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "341");
    EXPECT_EQ(m.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString(), "1234");
    EXPECT_EQ(m.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "000123456");
    EXPECT_EQ(m.FieldByName("BANCO_CREDITO").AsString(), "BANCO ITAU SA");
    EXPECT_EQ(m.FieldByName("TIPO_CHAVE").AsString(), "02");
    // Nothing is changed between Edit and Post, so it is the save itself that writes the displayed
    // account into the row.
    m.Edit();
    m.Post();
    // Post leaves the change among the cached updates. ApplyUpdates sends it to the database, and
    // CommitUpdates then clears the cache, so the order matters.
    m.ApplyUpdates();
    m.CommitUpdates();
    // The account was shown as 000123456 and is read back as 123456: the leading zeros belong to
    // the display only.
    EXPECT_EQ(
        t.db.value("SELECT CODIGO_BANCO_FORNECEDOR || '/' || CODIGO_AGENCIA_FORNECEDOR || '/' "
                   "|| CONTA_CORRENTE_FORNECEDOR FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"),
        "341/1234/123456");
}

TEST(ModalidadeRegistro, SupplierWithoutAccountShowsItsEntitysActiveAccount) {
    ModalidadeTitulo e(1902);
    // The last argument ties the row to title 1902 instead of the usual 1901.
    e.linha(2, "VALOR, CODIGO_BANCO_MODALIDADE", "100, 341", 1902);
    e.tab->Abre();
    TQuery& n = e.linhas();
    // Stops here on an empty result, as the fields read below would belong to no row.
    ASSERT_FALSE(n.IsEmpty());
    EXPECT_EQ(n.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString(), "237");
    EXPECT_EQ(n.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString(), "0789");
    // The account and its digit are separate fields, 112233 and 4, not one text with a dash.
    EXPECT_EQ(n.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString(), "112233");
    EXPECT_EQ(n.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString(), "4");
    EXPECT_EQ(n.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString(), "J");
}

// One new row, the setting of the case, then the post: refused with the message, or stored.
struct Verificacao {
    const char* nome;
    // Gets the fixture as well as the row, so a case can also store other rows or switch a setting
    // after the insert.
    std::function<void(ModalidadeTitulo&, TQuery&)> prepara;
    const char* mensagem;  // nullptr: stored
    // Run only for a row that was stored, and may be left empty.
    std::function<void(TQuery&)> confere;
};

// Builds a fixture for each case, so settings and rows changed by one never reach the next.
void verifica(const Verificacao& c) {
    ModalidadeTitulo t;
    t.tab->Abre();
    TQuery& m = t.linhas();
    m.Insert();
    // Both banks start as 341, which suits the default modality 01, a credit to an account. A case
    // then changes only what its rule is about, and another rule does not refuse the row first.
    m.FieldByName("CODIGO_BANCO_MODALIDADE").SetAsInteger(341);
    m.FieldByName("CODIGO_BANCO_FORNECEDOR").SetAsInteger(341);
    c.prepara(t, m);
    if (c.mensagem) {
        // The answer has to be queued before the post, because the message comes up during it.
        t.screen.Answer(mrOk, c.mensagem);
        EXPECT_THROW(m.Post(), EAbort) << c.nome;
        // A refused row stays in insert, so the user keeps what was typed and can correct it.
        EXPECT_EQ(m.State(), dsInsert) << c.nome;
    } else {
        EXPECT_NO_THROW(m.Post()) << c.nome;
        if (c.confere) c.confere(m);
    }
    // A step still waiting means that the expected message never came.
    EXPECT_EQ(t.screen.PendingSteps(), 0u) << c.nome;
    // Only a refused row is still open; a stored one has already left the insert state.
    if (m.State() == dsInsert) m.Cancel();
}

// Sets the field from text as a user would type it, hence the decimal comma in values such as
// "1000,01".
void set(TQuery& m, const char* campo, const std::string& v) {
    m.FieldByName(campo).SetAsString(v);
}

// Breaks a single PIX rule: a CPF/CNPJ key of four characters. The case on the order of the checks
// combines it with a value over the limit.
void pixChaveInvalida(TQuery& m) {
    set(m, "CODIGO_BANCO_MODALIDADE", "237");
    set(m, "MODALIDADE_PAGAMENTO", "45");
    set(m, "TIPO_CHAVE", "03");
    set(m, "CHAVE_PIX", "1234");
}

TEST(ModalidadeRegistro, ChecksBeforeARowIsStored) {
    const char* pixChave =
        "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios "
        "para a modalidade 45.\nFavor Verificar!";
    // Builds the step for modality 45 from its five variable parts. Bank 237 needs the account
    // type and 341 does not, which is why each bank has its own message and the same gap is
    // refused for one and stored for the other.
    auto pix = [](const char* banco, const char* tipo, const char* chave, const char* conta,
                  const char* servico) {
        return [=](ModalidadeTitulo&, TQuery& m) {
            set(m, "CODIGO_BANCO_MODALIDADE", banco);
            set(m, "MODALIDADE_PAGAMENTO", "45");
            set(m, "TIPO_CHAVE", tipo);
            set(m, "CHAVE_PIX", chave);
            set(m, "TIPO_CONTA", conta);
            set(m, "FINALIDADE_DOC", servico);
        };
    };
    // Every row starts with the defaults of Insert, among them the value 1000 and modality 01.
    // That is why 1000,01 goes over the limit by one cent and why many cases set no value at all.
    Verificacao casos[] = {
        // Typed, a third decimal is refused by the field; a computed one reaches the rule.
        {"limit passes to the cent",
         [](ModalidadeTitulo&, TQuery& m) {
             // 1000.004 is above the title's 1000 by less than half a cent, so a comparison to the
             // cent finds them equal and the row is stored.
             m.FieldByName("VALOR").SetAsCurrency(Currency::parse("1000.004"));
         },
         nullptr,
         {}},
        {"limit",
         [](ModalidadeTitulo&, TQuery& m) { set(m, "VALOR", "1000,01"); },
         "O valor a pagar não pode ser maior que o valor do título!",
         {}},
        {"limit counts the open rows",
         [](ModalidadeTitulo& t, TQuery& m) {
             // Stored after the rows were opened and the new one begun, so the limit has to look
             // at the database and not only at the loaded rows. 600 and 400,01 make 1000,01, one
             // cent too much.
             t.linha(5, "VALOR", "600");
             set(m, "VALOR", "400,01");
         },
         "O valor a pagar não pode ser maior que o valor do título!",
         {}},
        {"237 CPF/CNPJ key of 12",
         pix("237", "03", "123456789012", "1", "01"),
         "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.",
         {}},
        {"237 CPF/CNPJ key of 11", pix("237", "03", "12345678909", "1", "01"), nullptr,
         [](TQuery& m) { EXPECT_EQ(m.FieldByName("TIPO_CONTA").AsString(), "01"); }},
        {"237 key marked without key",
         pix("237", "02", "", "1", "01"),
         "O tipo de chave está marcado, necessário informar a chave pix.",
         {}},
        {"237 e-mail key without @",
         pix("237", "02", "financeiro", "1", "01"),
         "O padrão do Tipo Chave E-mail está incorreto\nFavor verificar.",
         {}},
        {"237 key without account type", pix("237", "04", "abc-123", "", "01"), pixChave, {}},
        {"237 key without service type", pix("237", "04", "abc-123", "2", ""), pixChave, {}},
        {"341 key without account type", pix("341", "04", "abc-123", "", "20"), nullptr, {}},
        {"341 key without service type",
         pix("341", "04", "abc-123", "", ""),
         "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a "
         "modalidade 45.\nFavor Verificar!",
         {}},
        {"237 QR code without account type",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "237");
             set(m, "MODALIDADE_PAGAMENTO", "47");
             set(m, "PIX_QRCODE", "000201...");
             set(m, "TIPO_CONTA", "");
             set(m, "FINALIDADE_DOC", "01");
         },
         "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a "
         "modalidade 47.\nFavor Verificar!",
         {}},
        {"341 QR code without account type",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "MODALIDADE_PAGAMENTO", "47");
             set(m, "PIX_QRCODE", "000201...");
             set(m, "FINALIDADE_DOC", "20");
         },
         nullptr,
         {}},
        {"Bradesco boleto with a punctuated account",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "237");
             set(m, "MODALIDADE_PAGAMENTO", "31");
             set(m, "CODIGO_BANCO_FORNECEDOR", "237");
             set(m, "CONTA_CORRENTE_FORNECEDOR", "1234-5");
         },
         "Atenção! A Conta Corrente informada(1234-5) possui caracteres especiais. Verifique o "
         "cadastro de Entidades!",
         {}},
        {"Bradesco boleto digits recomputed",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "237");
             set(m, "MODALIDADE_PAGAMENTO", "31");
             set(m, "CODIGO_BANCO_FORNECEDOR", "237");
             set(m, "CODIGO_AGENCIA_FORNECEDOR", "1234");
             set(m, "CONTA_CORRENTE_FORNECEDOR", "12345");
         },
         nullptr,
         [](TQuery& m) {
             // The expected digit comes from the program's own function. The check therefore
             // covers which number feeds which digit, 1234 for the agency and 12345 for the
             // account, and not the arithmetic.
             EXPECT_EQ(m.FieldByName("DIGITO_AGENCIA_FORNECEDOR").AsString(),
                       DigitoModulo11Pesos7("1234"));
             EXPECT_EQ(m.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString(),
                       DigitoModulo11Pesos7("12345"));
         }},
        {"missing paying bank",
         [](ModalidadeTitulo&, TQuery& m) { m.FieldByName("CODIGO_BANCO_MODALIDADE").Clear(); },
         "É necessário informar o Banco! ",
         {}},
        {"HSBC DOC to HSBC",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "399");
             set(m, "MODALIDADE_PAGAMENTO", "03");
             set(m, "CODIGO_BANCO_FORNECEDOR", "399");
         },
         "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes",
         {}},
        {"HSBC credit to Bradesco",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "399");
             set(m, "CODIGO_BANCO_FORNECEDOR", "237");
         },
         "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco",
         {}},
        {"Unibanco in-house credit to Itaú",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "409");
             set(m, "MODALIDADE_PAGAMENTO", "02");
         },
         "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
         "409-Unibanco!.",
         {}},
        {"Santander DOC loses its bar code",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "33");
             set(m, "MODALIDADE_PAGAMENTO", "03");
             set(m, "CODIGO_BARRA_BOLETO", "34191");
         },
         nullptr, [](TQuery& m) { EXPECT_TRUE(m.FieldByName("CODIGO_BARRA_BOLETO").IsNull()); }},
        {"Santander credit needs a Santander account",
         [](ModalidadeTitulo&, TQuery& m) { set(m, "CODIGO_BANCO_MODALIDADE", "33"); },
         "É necessário que o fornecedor, possua uma conta no Banco Santander",
         {}},
        {"boleto value unlike the title's",
         [](ModalidadeTitulo&, TQuery& m) { set(m, "VALOR_DOCUMENTO", "999,99"); },
         "Atenção! O valor aberto do título é diferente do valor contido na linha digitável do "
         "Boleto. Verifique!",
         {}},
        {"boleto value of the title",
         [](ModalidadeTitulo&, TQuery& m) { set(m, "VALOR_DOCUMENTO", "1000"); },
         nullptr,
         {}},
        {"Sicoob bill without bar code",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "756");
             set(m, "MODALIDADE_PAGAMENTO", "11");
         },
         "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.",
         {}},
        {"Sicoob bill without payment date",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "756");
             set(m, "MODALIDADE_PAGAMENTO", "11");
             set(m, "CODIGO_BARRA_BOLETO", "8466000000");
             // The bar code and the due date are filled in, so the payment date is the only one
             // missing and its message is the one reached.
             m.FieldByName("DATA_VENCIMENTO_BOLETO")
                 .SetAsDateTime(EncodeDateTime(2026, 12, 20, 0, 0, 0));
         },
         "Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.",
         {}},
        {"Sicoob DARF keeps its reference, others lose it",
         [](ModalidadeTitulo&, TQuery& m) {
             set(m, "CODIGO_BANCO_MODALIDADE", "756");
             set(m, "MODALIDADE_PAGAMENTO", "17");
             set(m, "NUMERO_REFERENCIA_TRIBUTO", "123");
         },
         nullptr,
         [](TQuery& m) {
             // This case covers the losing side: under modality 17 the typed 123 is cleared before
             // the row is stored.
             EXPECT_TRUE(m.FieldByName("NUMERO_REFERENCIA_TRIBUTO").IsNull());
             // The bank of the row is filled from the paying bank; the case itself never sets it.
             EXPECT_EQ(m.FieldByName("CODIGO_BANCO").AsString(), "756");
         }},
        {"documents checked in order: PIX before limit",
         [](ModalidadeTitulo&, TQuery& m) {
             // The row breaks two rules, a bad key and 5000 against a title of 1000. Only one
             // answer is queued, so the key has to be told first and the post has to stop there.
             pixChaveInvalida(m);
             set(m, "VALOR", "5000");
         },
         "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\nFavor verificar.",
         {}},
        {"CPF checked when configured",
         [](ModalidadeTitulo& t, TQuery& m) {
             // The setting is switched on after the insert, so it must be read when the row is
             // posted. An empty CPF counts as invalid and not as something to skip.
             t.db.run("UPDATE ZORVA__CONFIG_ZORVA SET VALIDAR_CNPJ_CPF = 1");
             set(m, "CODIGO_BANCO_MODALIDADE", "1");
             set(m, "RAZAO_SOCIAL_FAVORECIDO", "X");
             set(m, "TIPO_PESSOA_FAVORECIDO", "F");
             set(m, "CNPJ_CPF_FAVORECIDO", "");
         },
         "CPF do Favorecido inválido !",
         {}},
        {"CNPJ checked when configured",
         [](ModalidadeTitulo& t, TQuery& m) {
             // The first twelve digits give a weighted sum of 255, which leaves 2 when divided by
             // 11, so the first check digit would have to be 9. The number has 1 there and is
             // refused.
             t.db.run("UPDATE ZORVA__CONFIG_ZORVA SET VALIDAR_CNPJ_CPF = 1");
             set(m, "RAZAO_SOCIAL_FAVORECIDO", "X");
             set(m, "TIPO_PESSOA_FAVORECIDO", "J");
             set(m, "CNPJ_CPF_FAVORECIDO", "45987654000113");
         },
         "CNPJ do Favorecido inválido !",
         {}},
        {"valid CNPJ passes",
         [](ModalidadeTitulo& t, TQuery& m) {
             // Uses the same setting and person type as the case before, with check digits that
             // fit, so the refusal there is due to the number alone.
             t.db.run("UPDATE ZORVA__CONFIG_ZORVA SET VALIDAR_CNPJ_CPF = 1");
             set(m, "RAZAO_SOCIAL_FAVORECIDO", "X");
             set(m, "TIPO_PESSOA_FAVORECIDO", "J");
             set(m, "CNPJ_CPF_FAVORECIDO", "11222333000181");
         },
         nullptr,
         {}},
        {"Itaú DARF is not checked",
         [](ModalidadeTitulo& t, TQuery& m) {
             // The case gives no document and no person type, yet the row is stored with the check
             // switched on: modality 16 of bank 341 is exempt.
             t.db.run("UPDATE ZORVA__CONFIG_ZORVA SET VALIDAR_CNPJ_CPF = 1");
             set(m, "MODALIDADE_PAGAMENTO", "16");
             set(m, "RAZAO_SOCIAL_FAVORECIDO", "X");
         },
         nullptr,
         {}},
    };
    for (const Verificacao& c : casos) verifica(c);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Showing the rows stores a changed "Valor Carteira" as that one column, for a title viewed or
// being changed: the title's row is not posted, so its own checks do not run and what the user
// typed is not stored behind the user's back.
TEST(ModalidadeCarteira, ViewingStoresTheFigureAloneAndKeepsTheTitleAsItWas) {
    ModalidadeTitulo t;
    t.linha(1, "VALOR", "600");
    // A post of the title fails the test at once, even if the figures compared below come out
    // right.
    t.titulo->BeforePost = [](TDataSet&) { ADD_FAILURE() << "the title was posted"; };
    t.tab->Abre();
    // 1000 less the stored 600. The label shows it with a decimal comma, while the database holds
    // the plain 400.
    EXPECT_EQ(t.tab->lblValorCarteiraValor->Caption, "400,00");
    EXPECT_EQ(t.titulo->State(), dsBrowse);
    EXPECT_EQ(t.db.value("SELECT VALOR_CARTEIRA FROM ZORVA_FIN__TITULO_PAGAR WHERE "
                         "SEQUENCIAL_TITULO_PAGAR = 1901"),
              "400");
    // The open title must show the new figure as well, although it was written past the dataset.
    EXPECT_EQ(t.titulo->FieldByName("VALOR_CARTEIRA").AsString(), "400");
    // Adding a row stays possible because 400 is still unassigned.
    EXPECT_TRUE(t.tab->SpeedButton1->Enabled);
    // An unchanged figure is not written again.
    t.db.run(
        "UPDATE ZORVA_FIN__TITULO_PAGAR SET OBSERVACAO_PAGFOR = 'x' WHERE "
        "SEQUENCIAL_TITULO_PAGAR = 1901");
    // Counts every row inserted, updated or deleted on this connection so far. It is read after
    // the test's own update, so any difference can only come from opening the rows again.
    const int antes = sqlite3_total_changes(t.db.handle);
    t.tab->Abre();
    EXPECT_EQ(sqlite3_total_changes(t.db.handle), antes);
}

TEST(ModalidadeCarteira, EditingStoresWhatIsLeftToAssign) {
    // What is left is 1000 less the sum of the rows: 600 leaves 400, and 600 with 400 leaves 0.
    // The rows 700 and 400 exceed the title by 100, and the figure stays at 0 instead of going
    // negative. Adding is allowed only while something is left.
    struct Caso {
        const char* linhas;  // values of the stored rows
        const char* carteira;
        bool adiciona;
    } casos[] = {
        {"", "1000", true}, {"600", "400", true}, {"600,400", "0", false}, {"700,400", "0", false}};
    for (const Caso& c : casos) {
        ModalidadeTitulo t;
        int id = 0;
        std::string v = c.linhas;
        // Cuts the list at its commas: "600,400" gives "600" from position 0 and "400" from
        // position 4. An empty list never enters the loop, so no row is stored.
        for (std::size_t p = 0; !v.empty();) {
            std::size_t q = v.find(',', p);
            // For the last value q is npos, and the difference is then a huge length that substr
            // cuts at the end of the text.
            t.linha(++id, "VALOR", v.substr(p, q - p));
            if (q == std::string::npos) break;
            p = q + 1;
        }
        // The title is already being changed, with a text typed but not saved, when the rows are
        // shown.
        t.titulo->Edit();
        t.titulo->FieldByName("OBSERVACAO_PAGFOR").SetAsString("digitado");
        t.titulo->BeforePost = [&c](TDataSet&) { ADD_FAILURE() << "posted: " << c.linhas; };
        t.tab->Abre();
        // The dash stands for a text that is still NULL, so "400/-" says that the figure was
        // stored and the typed text was not.
        EXPECT_EQ(t.db.value("SELECT VALOR_CARTEIRA || '/' || NVL(OBSERVACAO_PAGFOR, '-') FROM "
                             "ZORVA_FIN__TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = 1901"),
                  std::string(c.carteira) + "/-")
            << c.linhas;
        EXPECT_EQ(t.titulo->State(), dsEdit) << c.linhas;
        // The stored figure is the row's as read: no change of the user's, kept on cancel.
        EXPECT_EQ(t.titulo->FieldByName("VALOR_CARTEIRA").AsString(), c.carteira) << c.linhas;
        EXPECT_EQ(VarToStr(t.titulo->FieldByName("VALOR_CARTEIRA").OldValue()), c.carteira)
            << c.linhas;
        EXPECT_EQ(t.titulo->FieldByName("OBSERVACAO_PAGFOR").AsString(), "digitado") << c.linhas;
        EXPECT_EQ(t.tab->SpeedButton1->Enabled, c.adiciona) << c.linhas;
        t.titulo->BeforePost = nullptr;
        t.titulo->Cancel();
        // Cancelling brings back the figure that was stored, not the one the title had before the
        // rows were shown.
        EXPECT_EQ(t.titulo->FieldByName("VALOR_CARTEIRA").AsString(), c.carteira) << c.linhas;
    }
}

TEST(ModalidadeRetida, SentOrSettledRowIsViewedNotChangedOrDeleted) {
    // Two ways to hold a row: an item of payment 77 that has no answer yet, and a settlement,
    // whose number is 900 plus 1. The message must name the one that applies.
    struct Caso {
        std::function<void(ModalidadeTitulo&)> prende;
        const char* pagamento;
    } casos[] = {{[](ModalidadeTitulo& t) { item(t, 1, 1, ""); }, "pagamento eletrônico 77"},
                 {[](ModalidadeTitulo& t) { baixa(t, 1, 1); }, "baixa 901"}};
    for (const Caso& c : casos) {
        ModalidadeTitulo t;
        t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, MODALIDADE_PAGAMENTO", "300, 341, '01'");
        c.prende(t);
        t.tab->Abre();
        // The whole dialogue is queued before the click, in the order it will happen: the message,
        // the window, the look at its save button, the closing. The click returns only after the
        // window has closed.
        t.screen.Answer(mrOk, std::string("Esta modalidade está no(a) ") + c.pagamento +
                                  " e pode ser consultada, mas não alterada.");
        t.screen.ExpectWindow("F_Titulo_Pagar_Detalhe_Modalidade");
        // The cast relies on the step before it, which requires the open window to be the modality
        // window.
        t.screen.Do("the save is off", [](TCustomForm& f) {
            EXPECT_FALSE(static_cast<TF_Titulo_Pagar_Detalhe_Modalidade&>(f).B_Grava->Enabled);
        });
        t.screen.CloseWindow();
        t.tab->SpeedButton2Click(nullptr);
        // The notice on deleting has its own ending, and no window follows it.
        t.screen.Answer(mrOk, "e não pode ser excluída.");
        t.tab->SpeedButton3Click(nullptr);
        // Deleting told the user and left the row in place.
        EXPECT_EQ(t.db.value("SELECT COUNT(*) FROM ZORVA_FIN__TITULO_PAGAR_MODALIDADE"), "1");
        // A change that reaches the row another way is refused at the post.
        t.linhas().Edit();
        // 200 is less than the stored 300 and well within the title, so the refusal can only come
        // from the row being held.
        t.linhas().FieldByName("VALOR").SetAsInteger(200);
        t.screen.Answer(mrOk, "mas não alterada.");
        EXPECT_THROW(t.linhas().Post(), EAbort);
        t.linhas().Cancel();
        EXPECT_EQ(t.screen.PendingSteps(), 0u);
    }
}

TEST(ModalidadeRegistro, RejectedRowsOldValueIsNotTakenOutOfTheLimit) {
    ModalidadeTitulo t;
    // Both banks are 341, so the account rules are satisfied and the limit alone decides.
    t.linha(1, "VALOR, CODIGO_BANCO_MODALIDADE, CODIGO_BANCO_FORNECEDOR", "600, 341, 341");
    // The rejection takes the row's 600 out of what the title already has covered, so the whole
    // 1000 is free again.
    item(t, 1, 1, "R");
    t.tab->Abre();
    TQuery& m = t.linhas();
    m.Edit();
    // Giving the row's old 600 back on top of the free 1000 would raise the limit to 1600 and let
    // this value through. Refusing 1000,01 shows that this is not done.
    m.FieldByName("VALOR").SetAsString("1000,01");
    t.screen.Answer(mrOk, "O valor a pagar não pode ser maior que o valor do título!");
    EXPECT_THROW(m.Post(), EAbort);
    // The refused post left the row in edit, so the value can be corrected without another Edit.
    // Exactly 1000 is accepted.
    m.FieldByName("VALOR").SetAsString("1000");
    EXPECT_NO_THROW(m.Post());
    EXPECT_EQ(t.screen.PendingSteps(), 0u);
}

}  // namespace
}  // namespace zv::test

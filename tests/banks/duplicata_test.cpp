// The duplicata printers: Graulmon's spool file byte for byte, Fernolda's page, the tax-number
// masks, the words that must fit, and the marks after the hand-over only.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "banks/duplicata.h"
#include "banks_fixture.h"
#include "include/zorvafin/duplicata_forms.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/headless_screen.h"
#include "platform/ui/screen.h"
#include "recording_sink.h"

namespace zv {
namespace {

std::string sp(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(FormataDocumento, DigitsZeroFilledAndPunctuated) {
    struct Caso {
        const char* texto;
        const char* cnpj;
        const char* cpf;
    };
    // The digits are taken out and filled with zeros on the left, to 14 for the CNPJ and 11 for
    // the CPF. So 1234567890 becomes 00001234567890, shown as 00.001.234/5678-90, and 01234567890,
    // shown as 012.345.678-90. A text without digits stays empty instead of turning into zeros.
    const Caso casos[] = {
        {"11.222.333/0001-44", "11.222.333/0001-44", "-"},
        {"1234567890", "00.001.234/5678-90", "012.345.678-90"},
        {"abc", "", ""},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(FormataCNPJ(c.texto), c.cnpj);
        // "-" marks the case where the CPF is not checked: its 14 digits are more than a CPF
        // holds.
        if (*c.cpf != '-') {
            EXPECT_EQ(FormataCPF(c.texto), c.cpf);
        }
    }
}

TEST(ExtensoFernolda, ThreeLinesOfFortyThreeWithAsterisks) {
    const auto l = LinhasExtensoFernolda("oitenta reais");
    ASSERT_EQ(l.size(), 3u);
    // The words take 14 characters with the blank after them, and 29 asterisks fill the line up to
    // 43. Lines without words are filled completely, so nothing can be added to the amount by
    // hand.
    EXPECT_EQ(l[0], "OITENTA REAIS " + std::string(29, '*'));
    EXPECT_EQ(l[1], std::string(43, '*'));
    EXPECT_EQ(l[2], std::string(43, '*'));
    // The accent is dropped along with the change to capitals, which keeps one character per
    // column: 11 + 32 = 43.
    EXPECT_EQ(LinhasExtensoFernolda("três reais")[0], "TRES REAIS " + std::string(32, '*'));
    // 3 x 43 = 129 characters still fit, with no asterisk left over. One more is refused by an
    // exception, not cut off.
    EXPECT_NO_THROW(LinhasExtensoFernolda(std::string(129, 'a')));
    EXPECT_EQ(LinhasExtensoFernolda(std::string(129, 'a'))[2], std::string(43, 'A'));
    EXPECT_THROW(LinhasExtensoFernolda(std::string(130, 'a')), EConvertError);
}

class Duplicatas : public ::testing::Test {
  protected:
    // Two titles of the same customer hang on note 50, both in situation 'G', waiting to be
    // printed. Title 2 is due on its issue date, which the Fernolda page shows in a different way.
    void SetUp() override {
        base.sql(
            "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, TIPO_PESSOA, CGC,"
            " INSCRICAO_ESTADUAL, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF) VALUES (7,"
            " 'CLIENTE A', 'J', '11222333000144', '110.042.490.114', 'RUA A', '10', 'CENTRO',"
            " '01000-000', 'SAO PAULO', 'SP');"
            "INSERT INTO ZORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, CODIGO_CLIENTE,"
            " DATA_EMISSAO, DATA_SAIDA, SEQUENCIAL_ROMANEIO) VALUES (50, 123, 7,"
            " '2026-03-10 00:00:00', '2026-03-11 00:00:00', 9);"
            "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO,"
            " CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, SITUACAO_DUPLICATA) VALUES"
            " (1, '123-1', 7, '2026-03-10 00:00:00', '2026-04-10 00:00:00', 1234.5, 'G'),"
            " (2, '123-2', 7, '2026-03-10 00:00:00', '2026-03-10 00:00:00', 80, 'G');"
            "INSERT INTO ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER,"
            " SEQUENCIAL_NOTA_SAIDA) VALUES (1, 50), (2, 50)");
    }
    // Gives the situations in title order, so "G;I" means that title 1 is still waiting and title
    // 2 has been printed.
    std::string situacoes() {
        return base.linhas(
            "SELECT SITUACAO_DUPLICATA FROM ZORVA_FIN.TITULO_RECEBER ORDER BY"
            " SEQUENCIAL_TITULO_RECEBER");
    }
    // Gives the form the statements it needs before ImprimeDuplicatasGraulmon is called. SQLBase
    // ends in a blank because further conditions are appended to it. Q_Romaneio has to be open, as
    // it supplies the number that Q_Quantidade takes as its parameter.
    void graulmon(TF_Duplicata_Graulmon& f) {
        f.SQLBase =
            "select nf.data_emissao, nf.nota_saida, t.valor, t.numero_titulo, t.data_vencimento,"
            " c.razao_social, c.endereco, c.cidade descricao, c.uf, c.cep, c.cgc,"
            " c.inscricao_estadual, t.sequencial_titulo_receber"
            " from zorva_mat.nota_saida nf, zorva_fin.relacionamento_titulo_receber rel,"
            " zorva_fin.titulo_receber t, zorva_fin.cliente c"
            " where rel.sequencial_nota_saida = nf.sequencial_nota_saida"
            " and t.sequencial_titulo_receber = rel.sequencial_titulo_receber"
            " and c.codigo_cliente = t.codigo_cliente and t.situacao_duplicata = 'G' ";
        f.Q_Romaneio->SQL().Add("SELECT 9 SEQUENCIAL_ROMANEIO FROM DUAL");
        f.Q_Romaneio->Open();
        f.Q_Quantidade->SQL().Add(
            "SELECT COUNT(*) QUANTIDADE FROM ZORVA_MAT.NOTA_SAIDA"
            " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    }

    test::BancosDb base;
};

TEST_F(Duplicatas, GraulmonFileByteForByteThenMarked) {
    // The note to print is passed through this table: key 0 goes with note numbers here, while the
    // Fernolda tests use key 2 with title numbers.
    base.sql("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 50)");
    // Title 2 is taken out beforehand, so the run must find exactly one title and the file holds a
    // single form.
    base.sql(
        "UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'I' WHERE"
        " SEQUENCIAL_TITULO_RECEBER = 2");
    TF_Duplicata_Graulmon f;
    graulmon(f);
    test::RecordingSink sink;
    EXPECT_EQ(ImprimeDuplicatasGraulmon(f, sink), 1);
    ASSERT_EQ(sink.files.size(), 1u);
    EXPECT_NE(sink.fileNames[0].find("/Dup.txt"), std::string::npos);
    const std::string extenso = "MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS";
    std::string e;
    auto linha = [&](const std::string& l) { e += l + "\r\n"; };
    linha("\x1b\x0f");
    for (int i = 2; i <= 5; ++i) linha("");
    linha(sp(90) + "10/03/2026");
    for (int i = 7; i <= 9; ++i) linha("");
    linha(sp(38) + "000123" + sp(17) + "1.234,50" + sp(17) + "123-1" + sp(9) + "10/04/2026");
    for (int i = 11; i <= 16; ++i) linha("");
    linha(sp(47) + "CLIENTE A");
    linha(sp(47) + "RUA A");
    linha(sp(47) + "SAO PAULO" + sp(54) + "SP");
    linha(sp(47) + "SAO PAULO - SP" + sp(43) + "01000-000");
    linha(sp(47) + "RUA A");
    linha(sp(47) + "11222333000144" + sp(43) + "110.042.490.114");
    linha("");
    linha("");
    linha(sp(47) + extenso);
    // The form has three lines for the amount in words. The two not needed here still carry their
    // margin of 47 blanks, unlike the empty lines around them, and the comparison is byte for
    // byte.
    linha(sp(47));
    linha(sp(47));
    for (int i = 28; i <= 36; ++i) linha("");
    linha("\x1b\x12");
    EXPECT_EQ(sink.files[0], e);
    // Title 1 was marked by this run; title 2 was 'I' from the start.
    EXPECT_EQ(situacoes(), "I;I");
}

TEST_F(Duplicatas, GraulmonWithNothingLeftToPrintHandsTheSinkNoBlankForm) {
    base.sql("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 50)");
    base.sql("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'I'");
    TF_Duplicata_Graulmon f;
    graulmon(f);
    // The alternative statement is the same as the base one, so both find nothing and the function
    // has to return 0 without handing over a file.
    f.Q_Alternativa->SQL().Add(f.SQLBase);
    test::RecordingSink sink;
    EXPECT_EQ(ImprimeDuplicatasGraulmon(f, sink), 0);
    EXPECT_TRUE(sink.files.empty());
    EXPECT_EQ(situacoes(), "I;I");
}

TEST_F(Duplicatas, GraulmonTakesTheAlternativeStatementWhenTheBaseFindsNothing) {
    base.sql("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 50)");
    base.sql("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'X'");
    TF_Duplicata_Graulmon f;
    graulmon(f);
    const std::string base_ = f.SQLBase;
    // A condition that is never true empties the base statement and forces the change to the
    // alternative.
    f.SQLBase += "and 1 = 0 ";
    std::string alternativa = base_;
    // 26 is the length of the condition being replaced, from "t." to the closing quote, so the
    // rest of the statement stays as it was.
    alternativa.replace(alternativa.find("t.situacao_duplicata = 'G'"), 26,
                        "t.situacao_duplicata = 'X'");
    f.Q_Alternativa->SQL().Add(alternativa);
    test::RecordingSink sink;
    EXPECT_EQ(ImprimeDuplicatasGraulmon(f, sink), 2);
    // The form keeps the statement that found the titles, as the string list returns it, with the
    // line end added.
    EXPECT_EQ(f.SQLBase, alternativa + "\r\n");
    // Only 'G' moves to 'I'.
    EXPECT_EQ(situacoes(), "X;X");
}

TEST_F(Duplicatas, GraulmonRefusesWordsOverTwoHundredSeventyAndSinkFailureMarksNothing) {
    base.sql("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 50)");
    {
        base.sql(
            "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 777777777.77 WHERE"
            " SEQUENCIAL_TITULO_RECEBER = 1");
        TF_Duplicata_Graulmon f;
        graulmon(f);
        // Four long pieces of currency name make the words exceed 270 characters, whatever the
        // amount.
        f.Extenso1->Currency().Clear();
        for (int i = 0; i < 4; ++i) f.Extenso1->Currency().Add(std::string(100, 'r'));
        test::RecordingSink sink;
        // EXPECT_THROW would not let the message be checked, and it has to tell the operator which
        // title is at fault.
        try {
            ImprimeDuplicatasGraulmon(f, sink);
            FAIL() << "no error";
        } catch (const Exception& x) {
            EXPECT_NE(x.Message().find("título 123-1"), std::string::npos) << x.Message();
        }
        EXPECT_TRUE(sink.files.empty());
        EXPECT_EQ(situacoes(), "G;G");
    }
    base.sql("UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = 10");
    TF_Duplicata_Graulmon f;
    graulmon(f);
    // This command does nothing but exit with a failure status, so the hand-over fails and the
    // titles must stay 'G' to be printed later.
    TPrintCommandSink falha({"/bin/false"});
    EXPECT_THROW(ImprimeDuplicatasGraulmon(f, falha), EInOutError);
    EXPECT_EQ(situacoes(), "G;G");
}

class Fernolda : public Duplicatas {
  protected:
    // The current screen is a global pointer, so the one in use before is saved and TearDown puts
    // it back; otherwise it would point to a destroyed screen after the test.
    void SetUp() override {
        Duplicatas::SetUp();
        base.sql("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 1), (2, 2)");
        auto s = std::make_unique<test::RecordingSink>();
        sink = s.get();
        f.RDprint1->setSink(std::move(s));
        // Each title asks for the set-up once and takes the next answer from setups; with no
        // answers left it is accepted.
        f.RDprint1->OnSetup = [this] { return setups.empty() ? true : pop(); };
        screen = std::make_unique<HeadlessScreen>();
        previous = &Screen::Current();
        Screen::SetCurrent(screen.get());
    }
    void TearDown() override { Screen::SetCurrent(previous); }
    // Needs at least one answer in setups, which its caller checks first.
    bool pop() {
        bool b = setups.front();
        setups.erase(setups.begin());
        return b;
    }
    // The function takes the address of a form pointer. The same form is passed on each call, so
    // what it remembers, such as the special conditions, carries over from one run to the next.
    void roda() {
        TF_Duplicata_Fernolda* p = &f;
        Impressao_Duplicata_Fernolda(&p);
    }
    TF_Duplicata_Fernolda f;
    test::RecordingSink* sink = nullptr;
    std::vector<bool> setups;
    std::unique_ptr<HeadlessScreen> screen;
    Screen* previous = nullptr;
};

TEST_F(Fernolda, PageOfATitleAndSpecialConditionsAskedOnce) {
    // One answer is queued for two runs of two titles each. It must appear on the page as typed,
    // and a second question would find no answer.
    screen->Input("3,00%");
    roda();
    // Each title is a print job of its own.
    ASSERT_EQ(sink->jobs.size(), 2u);
    const TTextPage& p = sink->jobs[0].pages[0];
    EXPECT_EQ(p.Linha(7), sp(55) + "10 DE MARÇO DE 2026");
    EXPECT_EQ(p.Linha(9), sp(6) + "MARÇO" + sp(10) + "2026");
    // The amount takes ten columns and two blanks follow it, which puts the due date at offset 28
    // + 5 + 4 + 2 + 1 + 10 + 2 + 5 + 4 = 61, the position used for the other title below.
    EXPECT_EQ(p.Linha(11), sp(28) + "123-1" + sp(4) + "R$" + sp(1) + "  1.234,50" + sp(2) +
                               "123-1" + sp(4) + "10/04/2026");
    EXPECT_EQ(p.Linha(14), sp(37) + "APOS VCTO COBRAR COMIS.DE PERMANEN.DE 3,00% AO MES");
    EXPECT_EQ(p.Linha(16), sp(38) + "RUA A 10");
    EXPECT_EQ(p.Linha(17), sp(38) + "SAO PAULO" + sp(18) + "01000-000" + sp(2) + "SP");
    EXPECT_EQ(p.Linha(19), sp(38) + "CENTRO");
    EXPECT_EQ(p.Linha(20), sp(38) + "11.222.333/0001-44" + sp(9) + "110.042.490.114");
    EXPECT_EQ(p.Linha(31), sp(28) + "11");
    EXPECT_EQ(p.Linha(33), sp(28) + "REPRESENTANTE.:");
    // Due date equal to the issue date.
    EXPECT_EQ(sink->jobs[1].pages[0].Linha(11).substr(61), "C/Apresen.");
    EXPECT_EQ(situacoes(), "I;I");
    // Asked once per window.
    base.sql("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
    roda();
    // The titles were set back to 'G', so the second run prints both again: 2 + 2 jobs.
    EXPECT_EQ(sink->jobs.size(), 4u);
}

// The amount's field is right-aligned in 10 as the form has it; a larger amount takes the two
// blank columns before the title's number at 53, and one larger still refuses the run, naming
// the title, before anything prints. No figure is ever cut.
TEST_F(Fernolda, EveryAmountPrintsWholeOrTheRunIsRefusedNamingTheTitle) {
    struct Caso {
        const char* valor;
        const char* campo;  // nullptr: refused
    };
    // Each accepted field is 12 wide, the ten of the amount and the two blanks. 9.999.999,99 fills
    // all 12, while 10.000.000,00 needs 13 and is refused.
    const Caso casos[] = {
        {"0.01", "      0,01  "},    {"1234.5", "  1.234,50  "},     {"999999.99", "999.999,99  "},
        {"1000000", "1.000.000,00"}, {"9999999.99", "9.999.999,99"}, {"10000000", nullptr},
        {"100000000", nullptr},      {"999999999.99", nullptr},
    };
    screen->Input("");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        // An earlier case may have marked both titles 'I', so they go back to 'G' before the next
        // amount is tried.
        base.sql(std::string("UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G';"
                             "UPDATE ZORVA_FIN.TITULO_RECEBER SET VALOR = ") +
                 c.valor + " WHERE SEQUENCIAL_TITULO_RECEBER = 1");
        sink->jobs.clear();
        if (!c.campo) {
            try {
                roda();
                ADD_FAILURE() << "printed";
            } catch (const Exception& e) {
                EXPECT_NE(e.Message().find("duplicata Fernolda, título 123-1: o campo \"valor\""),
                          std::string::npos)
                    << e.Message();
            }
            // Title 2 has an amount that fits, but it must not print either: the refusal comes
            // before the first job.
            EXPECT_TRUE(sink->jobs.empty());
            EXPECT_EQ(situacoes(), "G;G");
            continue;
        }
        roda();
        ASSERT_EQ(sink->jobs.size(), 2u);
        EXPECT_EQ(sink->jobs[0].pages[0].Linha(11), sp(28) + "123-1" + sp(4) + "R$" + sp(1) +
                                                        c.campo + "123-1" + sp(4) + "10/04/2026");
        EXPECT_EQ(situacoes(), "I;I");
    }
}

TEST_F(Fernolda, CancelledSetUpAndPreviewKeepG) {
    screen->Input("");
    // Title 1's set-up is cancelled and title 2's accepted, so a cancellation skips one title and
    // does not stop the run.
    setups = {false, true};
    roda();
    EXPECT_EQ(sink->jobs.size(), 1u);
    EXPECT_EQ(situacoes(), "G;I");
    // An empty answer counts as given: the run below has no further input queued.
    EXPECT_EQ(f.CondicoesEspeciais, "");
    f.RDprint1->Preview = true;
    f.RDprint1->OnPreview = [](const Document&) {};
    roda();
    // Title 1 was the only one still waiting, and a preview does not count as printing it.
    EXPECT_EQ(situacoes(), "G;I");
}

TEST_F(Fernolda, AbatementBeforeDiscountAndProducerBeforeCustomer) {
    // Title 1 has both an abatement and a discount, an order with a contractual discount of 2.5
    // and a sale tied to a rural property. Title 2 has only the discount, for comparison.
    base.sql(
        "UPDATE ZORVA_FIN.TITULO_RECEBER SET DESCONTO = 5, DATA_DESCONTO = '2026-04-01 00:00:00';"
        "UPDATE ZORVA_FIN.TITULO_RECEBER SET ABATIMENTO = 12 WHERE SEQUENCIAL_TITULO_RECEBER = 1;"
        "INSERT INTO ZORVA_FIN.INSTRUCAO_COBRANCA VALUES (1, 'ABATIMENTO', 'A');"
        "INSERT INTO ZORVA_FIN.INSTRUCAO_TITULO VALUES (1, 1);"
        "INSERT INTO ZORVA_VEN.PEDIDO VALUES (70, 7);"
        "INSERT INTO ZORVA_VEN.ITEM_PEDIDO VALUES (1, 70, 2.5);"
        "INSERT INTO ZORVA_COOP.PROPRIEDADE_RURAL VALUES (3, 'PR-99', 'SITIO BOA VISTA',"
        " 'CAMPINAS', '13000-000', 'SP');"
        "INSERT INTO ZORVA_FIN.VENDA_PDV VALUES (4, 3);"
        "UPDATE ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_PEDIDO = 70,"
        " SEQUENCIAL_VENDA_PDV = 4 WHERE SEQUENCIAL_TITULO_RECEBER = 1");
    screen->Input("");
    roda();
    const TTextPage& p = sink->jobs[0].pages[0];
    // The abatement of 12,00 takes the line that the discount of 5,00 would have used, and the
    // order's discount adds the reference to the agreement.
    EXPECT_EQ(p.Linha(13), sp(35) + "R$ 12,00 REF. ACORDO COMERCIAL");
    EXPECT_EQ(p.Linha(16), sp(38) + "SITIO BOA VISTA");
    // The property supplies the address and the registration, but the tax number is still the
    // customer's.
    EXPECT_EQ(p.Linha(20), sp(38) + "11.222.333/0001-44" + sp(9) + "PR-99");
    const TTextPage& q = sink->jobs[1].pages[0];
    EXPECT_EQ(q.Linha(13), sp(37) + "5,00" + sp(18) + "01/04/2026");
    // Without the agreement's order discount the abatement prints alone.
    base.sql(
        "UPDATE ZORVA_VEN.ITEM_PEDIDO SET DESCONTO_CONTRATUAL = 0;"
        "UPDATE ZORVA_FIN.TITULO_RECEBER SET SITUACAO_DUPLICATA = 'G'");
    roda();
    // Jobs pile up over both runs, so index 2 is title 1 in the second run.
    EXPECT_EQ(sink->jobs[2].pages[0].Linha(13), sp(35) + "R$ 12,00");
}

}  // namespace
}  // namespace zv

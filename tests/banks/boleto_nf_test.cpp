// The invoice boleto printers: the forms' pages at their lines and columns, the marks after the
// hand-over, and the runs that must mark nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "banks/boleto_nf.h"
#include "banks_fixture.h"
#include "include/zorvafin/rdprint.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/headless_screen.h"
#include "recording_sink.h"

namespace zv {
namespace {

std::string sp(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Each test starts with a newly seeded database, two unmarked titles (1 and 2) of client 7, and a
// printer whose jobs end up in a recording sink instead of on paper.
class BoletoNf : public ::testing::Test {
  protected:
    void SetUp() override {
        base.sql(
            "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (7, 'CLIENTE A');"
            "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO,"
            " CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) VALUES"
            " (1, 'NF100-1', 7, '2026-03-10 00:00:00', '2026-04-10 00:00:00', 1234.5),"
            " (2, 'NF100-2', 7, '2026-03-10 00:00:00', '2026-05-10 00:00:00', 80)");
        // The printer takes ownership of the sink. The raw pointer kept for the assertions is good
        // only while rd still holds that same sink.
        auto s = std::make_unique<test::RecordingSink>();
        sink = s.get();
        rd.setSink(std::move(s));
        // The flag is read when the printer asks, not here, so a test can cancel the set-up by
        // changing setupOk later.
        rd.OnSetup = [this] { return setupOk; };
    }
    // The host's dataset: two titles, every column of every form.
    void dataset(const std::string& extra = "") {
        // Both halves of the UNION ALL share this list, which keeps their column counts equal. The
        // column names come from the first SELECT, so the second half can leave its leading values
        // unnamed.
        const std::string comum =
            " 'SAO PAULO' CIDADE, '01000-000' CEP, 'RUA A 10' ENDERECO, 'CENTRO' BAIRRO,"
            " 0.02 MORA, 'CLIENTE A - 11.222.333/0001-44' NOME_CGC_CLIENTE, 1.5 MORA_DIARIA,"
            " '12.345.678/0001-90' CNPJ, '7/3' CODIGO_CLIENTE_REPRESENTANTE, 10 VALOR_DESCONTO,"
            " '01/04/2026' DATA_DESCONTO, 100 VALOR_MINIMO_BOLETO, 2.5 TAXA_ADICIONAL,"
            " 'DUPLICATA MERCANTIL' observacao_especie, 7 CODIGO_CLIENTE, 3 CODIGO_REPRESENTANTE,"
            " 'CLIENTE A' RAZAO_SOCIAL, '11.222.333/0001-44' CNPJ_CLIENTE, 'SP' UF" +
            extra;
        // Loops call this once per pass, so the previous text has to go before the new query is
        // added.
        dados.SQL().Clear();
        dados.SQL().Add(
            "SELECT 500 numero_primeiro_boleto, 1 sequencial_titulo_receber,"
            " '10/04/2026' DATA_VENCIMENTO, '10/03/2026' DATA_EMISSAO, 'NF100-1' NUMERO_TITULO,"
            " 1234.5 VALOR," +
            comum +
            " FROM DUAL UNION ALL SELECT 500, 2, '10/05/2026', '10/03/2026', 'NF100-2', 80," +
            comum + " FROM DUAL");
    }
    // The operator, asked about the titles an earlier run of the test already marked printed,
    // prints them again.
    void reimprime(HeadlessScreen& s) {
        // Once a title is marked, marcas() contains "|I". On the first pass of a loop nothing is
        // marked yet, so no answer is queued.
        if (marcas().find("|I") != std::string::npos)
            s.Answer(mrYes,
                     "Estes documentos já estão marcados como impressos:\nboleto do título ");
    }
    // Untouched titles give "1||;2||". After a run numbered from 500 the result is
    // "1|500|I;2|501|I".
    std::string marcas() {
        return base.linhas(
            "SELECT SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO FROM"
            " ZORVA_FIN.TITULO_RECEBER ORDER BY 1");
    }

    test::BancosDb base;
    TQuery dados;
    TRDprint rd;
    test::RecordingSink* sink = nullptr;
    bool setupOk = true;
};

// Both rows carry 500 as the first number, so the 501 on the second page and in the second mark
// has to be counted up by the run itself.
TEST_F(BoletoNf, BancoDoBrasilPagesAtTheirColumnsAndTitlesMarkedFromTheFirstNumber) {
    dataset();
    // The entry point takes the addresses of pointers to the dataset and the printer, hence the
    // two locals.
    TQuery* d = &dados;
    TRDprint* r = &rd;
    Imprime_Boletos_Nota_Saida_Banco_do_Brasil(&d, &r);
    ASSERT_EQ(sink->jobs.size(), 1u);
    const auto& job = sink->jobs[0];
    EXPECT_EQ(job.setup.Linhas, 24);
    EXPECT_EQ(job.setup.Colunas, 82);
    EXPECT_EQ(job.setup.Fonte, TFonteTamanho::S12cpp);
    ASSERT_EQ(job.pages.size(), 2u);
    const std::string pagina1 =
        "--- página 1 ---\n"
        "\n" +
        sp(66) + "10/04/2026\n" + "\n\n" + " 10/03/2026  NF100-1" + sp(17) + "DM" + sp(7) + "N" +
        sp(3) + "10/03/2026\n" + sp(72) + "1.234,50\n" + "\n" + " 500\n" +
        " Permanencia por dia: R$ 1,50\n" +
        " Apos o vencimento pagar somente no Banco do Brasil.\n" +
        " CNPJ cedente : 12.345.678/0001-90\n" + " PROTESTAR 05 DIAS APÓS O VENCIMENTO\n" + "\n\n" +
        sp(5) + "CLIENTE A - 11.222.333/0001-44\n" + sp(5) + "RUA A 10 - CENTRO\n" + sp(5) +
        "01000-000 - SAO PAULO" + sp(51) + "7/3\n";
    const std::string dump = textPageDump(job.pages);
    // Only the first page's length is compared. The second page is checked by the search that
    // follows.
    EXPECT_EQ(dump.substr(0, pagina1.size()), pagina1);
    // The amount is right-aligned: 75 spaces plus "80,00" end at column 80, just as 72 spaces plus
    // "1.234,50" do on the first page.
    EXPECT_NE(dump.find("\n" + sp(75) + "80,00\n\n 501\n"), std::string::npos) << dump;
    EXPECT_EQ(job.pages[0].Itens[0].Atributos, Negrito | Comp12);
    EXPECT_EQ(marcas(), "1|500|I;2|501|I");
}

TEST_F(BoletoNf, BradescoAdditionalFeeOnlyBelowTheMinimum) {
    dataset();
    ImprimeBoletos(dados, rd, LeiauteBradesco());
    ASSERT_EQ(sink->jobs[0].pages.size(), 2u);
    // 1.234,50 is above the minimum of 100; 80,00 below it.
    EXPECT_EQ(sink->jobs[0].pages[0].Linha(13), "");
    EXPECT_EQ(sink->jobs[0].pages[1].Linha(13), "Taxa Adicional: 2,50");
    EXPECT_EQ(sink->jobs[0].pages[0].Linha(8),
              "R$ 10,00" + sp(14) + "01/04/2026" + sp(2) + "R$ 1,50");
    EXPECT_EQ(sink->jobs[0].pages[0].Linha(17),
              sp(4) + "01000-000 - SAO PAULO - SP" + sp(44) + "7/3");
    EXPECT_EQ(sink->jobs[0].pages[0].Linha(10), "500");
}

// Every money field of every form, from a cent to the largest amount a title holds: each page dump
// shows the whole figure in every field (the Ovestra interest is the amount times its rate).
TEST_F(BoletoNf, EveryMoneyFieldOfEveryFormShowsTheWholeFigure) {
    // An amount as an SQL literal, the figure expected on paper, and the interest expected from it
    // at the dataset's MORA of 0.02.
    struct Valor {
        const char* sql;
        const char* numero;
        const char* juros;
    };
    // The interest is rounded to cents: 0.01 × 0.02 = 0.0002 prints as 0,00, and 999999999.99 ×
    // 0.02 = 19999999.9998 prints as 20.000.000,00.
    const Valor valores[] = {
        {"0.01", "0,01", "R$ 0,00"},
        {"1000000", "1.000.000,00", "R$ 20.000,00"},
        {"999999999.99", "999.999.999,99", "R$ 20.000.000,00"},
    };
    const TLeiauteBoleto* leiautes[] = {&LeiauteOvestra(), &LeiauteBancoDoBrasil(),
                                        &LeiauteBradesco(), &LeiauteCredinosp(), &LeiauteReal()};
    for (const Valor& v : valores) {
        for (const TLeiauteBoleto* l : leiautes) {
            SCOPED_TRACE(l->Nome + " " + v.sql);
            dataset();
            const std::string x = v.sql;
            // Wraps the dataset in an outer SELECT that puts the same amount into VALOR,
            // MORA_DIARIA, VALOR_DESCONTO and TAXA_ADICIONAL. The minimum becomes the amount plus
            // 1, so every title falls below it and the Bradesco fee prints. MORA keeps its 0.02
            // for the Ovestra interest. The inner text is joined while the argument is built,
            // before SetText replaces it.
            dados.SQL().SetText(
                "SELECT numero_primeiro_boleto, sequencial_titulo_receber, DATA_VENCIMENTO,"
                " DATA_EMISSAO, NUMERO_TITULO, " +
                x +
                " VALOR, CIDADE, CEP, ENDERECO, BAIRRO,"
                " MORA, NOME_CGC_CLIENTE, " +
                x +
                " MORA_DIARIA, CNPJ,"
                " CODIGO_CLIENTE_REPRESENTANTE, " +
                x +
                " VALOR_DESCONTO, DATA_DESCONTO,"
                " " +
                x + " + 1 VALOR_MINIMO_BOLETO, " + x +
                " TAXA_ADICIONAL,"
                " observacao_especie, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, RAZAO_SOCIAL,"
                " CNPJ_CLIENTE, UF FROM (" +
                dados.SQL().joined() + ")");
            // The sink keeps jobs from earlier passes, and the check below expects exactly one.
            sink->jobs.clear();
            HeadlessScreen s;
            // The database outlives the passes, so from the second one on the titles are already
            // marked and the run asks before printing them again.
            reimprime(s);
            ImprimeBoletos(dados, rd, *l);
            ASSERT_TRUE(s.Failures().empty()) << s.Failures().front();
            ASSERT_EQ(sink->jobs.size(), 1u);
            const std::string dump = textPageDump(sink->jobs[0].pages);
            std::size_t vezes = 0;
            // Moving one character past the start of each hit keeps find from returning the same
            // one again.
            for (std::size_t p = 0; (p = dump.find(v.numero, p)) != std::string::npos; ++p) ++vezes;
            // VALOR on both pages; Banco do Brasil adds the daily interest, Bradesco the
            // discount, the interest and the fee.
            std::size_t esperado = 2;
            // Two fields on two pages make 4 here. Bradesco has four such fields, hence 8 below.
            if (l->Nome == "Banco do Brasil") esperado = 4;
            if (l->Nome == "Bradesco") esperado = 8;
            EXPECT_EQ(vezes, esperado) << dump;
            if (l->Nome == "Ovestra") {
                EXPECT_NE(dump.find(v.juros), std::string::npos) << dump;
            }
        }
    }
}

// Covers the boundary: with VALOR and the minimum both at 100 the fee stays off, so only an amount
// strictly below the minimum brings it.
TEST_F(BoletoNf, AdditionalFeeNotPrintedAtTheMinimum) {
    dataset();
    // MORA and NOME_CGC_CLIENTE are left out of this list, so the Bradesco form has to print
    // without them.
    dados.SQL().SetText(
        "SELECT numero_primeiro_boleto, sequencial_titulo_receber, DATA_VENCIMENTO,"
        " DATA_EMISSAO, NUMERO_TITULO, 100 VALOR, CIDADE, CEP, ENDERECO, BAIRRO,"
        " MORA_DIARIA, CNPJ, VALOR_DESCONTO, DATA_DESCONTO, VALOR_MINIMO_BOLETO,"
        " TAXA_ADICIONAL, observacao_especie, CODIGO_CLIENTE,"
        " CODIGO_REPRESENTANTE, RAZAO_SOCIAL, CNPJ_CLIENTE, UF FROM (" +
        dados.SQL().joined() + ")");
    ImprimeBoletos(dados, rd, LeiauteBradesco());
    EXPECT_EQ(sink->jobs[0].pages[0].Linha(13), "");
}

// The three cases run against the same database and printer, so each pass also relies on the one
// before having left the titles unmarked and the printer closed.
TEST_F(BoletoNf, RunsThatMarkNothing) {
    struct Caso {
        const char* nome;
        bool setup;
        bool preview;
        bool falhaSink;
        std::size_t jobs;
    };
    const Caso casos[] = {
        {"set-up cancelled", false, false, false, 0},
        {"preview", true, true, false, 0},
        {"sink failure", true, false, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dataset();
        setupOk = c.setup;
        rd.Preview = c.preview;
        bool previewed = false;
        // Preview output arrives at this callback. It must fire in the preview case and stay
        // silent in the other two.
        rd.OnPreview = [&](const Document&) { previewed = true; };
        // Stands in for a printer that fails at the hand-over, when the pages are already composed
        // but no title may have been marked yet.
        struct Falha : TPrintSink {
            void print(const std::vector<TTextPage>&, const TTextSetup&,
                       const std::string&) override {
                throw EInOutError("impressora desligada");
            }
        };
        // This gives up the sink that the fixture's raw pointer refers to, so the rest of the test
        // must not read that pointer. Being the last case, it does not affect the others.
        if (c.falhaSink) rd.setSink(std::make_unique<Falha>());
        if (c.falhaSink)
            EXPECT_THROW(ImprimeBoletos(dados, rd, LeiauteReal()), EInOutError);
        else
            ImprimeBoletos(dados, rd, LeiauteReal());
        EXPECT_EQ(previewed, c.preview);
        // Has to hold after the exception too, not only after a normal return.
        EXPECT_FALSE(rd.Aberto());
        EXPECT_EQ(marcas(), "1||;2||");
    }
}

// The marks have to be written on the host's connection without a commit of their own. The
// transaction is still open after printing, and the rollback brings both titles back to unmarked.
TEST_F(BoletoNf, MarksJoinTheHostsTransaction) {
    dataset();
    base.db.StartTransaction();
    ImprimeBoletos(dados, rd, LeiauteReal());
    EXPECT_TRUE(base.db.InTransaction());
    base.db.Rollback();
    EXPECT_EQ(marcas(), "1||;2||");
}

// The dataset has only two columns. The error has to name the missing one in quotes, and it has to
// come before the printer opens.
TEST_F(BoletoNf, MissingColumnNamedBeforeAnythingPrints) {
    dados.SQL().Add("SELECT 500 numero_primeiro_boleto, 1 sequencial_titulo_receber FROM DUAL");
    try {
        ImprimeBoletos(dados, rd, LeiauteBancoDoBrasil());
        // FAIL() returns from the test, so the checks after the catch block are reached only when
        // the exception was thrown.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("\"DATA_VENCIMENTO\""), std::string::npos) << e.Message();
    }
    EXPECT_TRUE(sink->jobs.empty());
    EXPECT_FALSE(rd.Aberto());
}

TEST_F(BoletoNf, EmptyDatasetPrintsNoBlankPageAndMarksNothing) {
    dataset();
    // The false condition drops the rows but keeps all the columns, so the run gets past a missing
    // column and only the lack of rows is tested.
    dados.SQL().SetText("SELECT * FROM (" + dados.SQL().joined() + ") WHERE 1 = 0");
    ImprimeBoletos(dados, rd, LeiauteCredinosp());
    EXPECT_TRUE(sink->jobs.empty());
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(marcas(), "1||;2||");
}

TEST_F(BoletoNf, InvoiceNoteOnlyWithACooperativeCode) {
    // Two rows for title 1 show that the numbers are joined by a slash. Title 2 gets none, so its
    // note line stays blank whatever the code is.
    base.sql(
        "INSERT INTO ZORVA_FIN.TITULO_RECEBER_OBSERVACAO (SEQUENCIAL_TITULO_RECEBER, OBSERVACAO2)"
        " VALUES (1, '000123'), (1, '000124')");
    struct Caso {
        const char* codigo;
        bool nota;
    };
    // Only the last code brings the note. Titles marked in the first pass are printed again in the
    // later ones, so the question is answered there.
    for (const Caso c :
         {Caso{"NULL", false}, Caso{"''", false}, Caso{"'0'", false}, Caso{"'15'", true}}) {
        SCOPED_TRACE(c.codigo);
        base.sql(std::string("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_COOPERATIVA = ") + c.codigo);
        dataset();
        sink->jobs.clear();
        HeadlessScreen s;
        reimprime(s);
        ImprimeBoletos(dados, rd, LeiauteCredinosp());
        ASSERT_TRUE(s.Failures().empty()) << s.Failures().front();
        const TTextPage& p = sink->jobs[0].pages[0];
        EXPECT_EQ(p.Linha(15), c.nota ? "Nota Fiscal: 000123/000124" : "");
        // The second title has no observation rows.
        EXPECT_EQ(sink->jobs[0].pages[1].Linha(15), "");
    }
}

// The cut falls right after a slash here: 13 characters of label plus six numbers with their
// slashes, 6 × 7 = 42, make 55. The remaining 13 characters go on the following line.
TEST_F(BoletoNf, InvoiceNoteSplitAtCharacterFiftyFive) {
    base.sql("UPDATE ZORVA.CONFIG_ZORVA SET CODIGO_COOPERATIVA = '3'");
    for (int i = 0; i < 8; ++i)
        base.sql(
            "INSERT INTO ZORVA_FIN.TITULO_RECEBER_OBSERVACAO (SEQUENCIAL_TITULO_RECEBER,"
            " OBSERVACAO2) VALUES (1, '10000" +
            std::to_string(i) + "')");
    // "Nota Fiscal: " (13) + 8 numbers of 6 + 7 slashes = 68 characters.
    EXPECT_EQ(NotaFiscalBoleto(1),
              "Nota Fiscal: 100000/100001/100002/100003/100004/100005/"
              "100006/100007");
    dataset();
    ImprimeBoletos(dados, rd, LeiauteReal());
    const TTextPage& p = sink->jobs[0].pages[0];
    EXPECT_EQ(p.Linha(12), "Nota Fiscal: 100000/100001/100002/100003/100004/100005/");
    EXPECT_EQ(p.Linha(13), "100006/100007");
    EXPECT_EQ(sink->jobs[0].setup.Linhas, 24);
}

TEST_F(BoletoNf, OvestraKeepsTheHostsPageAndPrintsTheInterest) {
    dataset();
    // Set by the host before the run. This form has to leave both values alone, whereas the Banco
    // do Brasil page comes out as 24 by 82.
    rd.TamanhoQteLinhas = 30;
    rd.TamanhoQteColunas = 90;
    ImprimeBoletos(dados, rd, LeiauteOvestra());
    EXPECT_EQ(sink->jobs[0].setup.Linhas, 30);
    EXPECT_EQ(sink->jobs[0].setup.Colunas, 90);
    const TTextPage& p = sink->jobs[0].pages[0];
    // Ten characters and 51 spaces put the due date at column 62.
    EXPECT_EQ(p.Linha(2), " SAO PAULO" + sp(51) + "10/04/2026");
    EXPECT_EQ(p.Linha(7), sp(63) + "1.234,50");
    // 1.234,50 × 0,02 = 24,69.
    EXPECT_EQ(p.Linha(9), sp(35) + "R$ 24,69");
}

}  // namespace
}  // namespace zv

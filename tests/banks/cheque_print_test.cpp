/*
 * Checks how cheques are laid out as text pages: the fronts, the backs that list the titles paid,
 * and the copies that go out as a file. Builders supply a valid set of positions and small
 * cheques, the print functions compose pages from them, and a recording sink keeps what would have
 * reached the printer. Expected lines are written as runs of spaces and stars, so each assertion
 * fixes exact columns. Other tests cover refusals, which must come before anything reaches the
 * sink, and the moment at which each printed sheet is reported to the caller.
 */
#include "banks/cheque_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>

#include "platform/report/print_sink.h"
#include "platform/report/text_printer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/banks/recording_sink.h"

namespace zv {
namespace {

std::string sp(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string st(int n) {
    return std::string(static_cast<std::size_t>(n), '*');
}
// L characters: L - 1 'A' and a final 'Z', so that every cut shows where it fell.
std::string palavras(int L) {
    // L has to be at least 1, as L - 1 is used as a length.
    return std::string(static_cast<std::size_t>(L - 1), 'A') + "Z";
}
std::string as(int n) {
    return std::string(static_cast<std::size_t>(n), 'A');
}

// What the two lines should hold for words L characters long, with or without the figure printed
// in front of them.
struct CasoExtenso {
    int L;
    bool comValor;
    std::string linha1;
    std::string linha2;
};

// Without the figure each line holds up to 55 characters of words, 110 in all. With it, the prefix
// takes n + 3 = 11 characters, leaving 55 - 11 = 44 on the first line and the other 66 on the
// second.
TEST(ChequeWordsLines, FollowTheLayoutTable) {
    const std::string v = "1.234,56";  // n = 8
    const std::string p = "(" + v + ")(";
    // Stars fill what the words leave free. When the words run over, the second line is filled to
    // 53 characters before its parenthesis: of 56 with the figure, 44 go first, then 12 and 41
    // stars. At 110 there is no room for a closing parenthesis.
    const CasoExtenso casos[] = {
        {52, false, "(" + palavras(52) + st(1) + ")", "(" + st(54) + ")"},
        {53, false, "(" + palavras(53) + ")", "(" + st(55) + ")"},
        {54, false, "(" + palavras(54), st(53) + ")"},
        {56, false, "(" + as(55), "Z" + st(52) + ")"},
        {108, false, "(" + as(55), as(52) + "Z" + ")"},
        {110, false, "(" + as(55), as(54) + "Z"},
        {41, true, p + palavras(41) + st(1) + ")", "(" + st(57) + ")"},
        {42, true, p + palavras(42) + ")", "(" + st(58) + ")"},
        {43, true, p + palavras(43), st(53) + ")"},
        {52, true, p + as(44), as(7) + "Z" + st(45) + ")"},
        {53, true, p + as(44), as(8) + "Z" + st(44) + ")"},
        {54, true, p + as(44), as(9) + "Z" + st(43) + ")"},
        {56, true, p + as(44), as(11) + "Z" + st(41) + ")"},
        {108, true, p + as(44), as(63) + "Z" + ")"},
        {110, true, p + as(44), as(65) + "Z"},
    };
    for (const CasoExtenso& c : casos) {
        SCOPED_TRACE("L = " + std::to_string(c.L) + (c.comValor ? " com valor" : ""));
        const auto [l1, l2] = LinhasExtensoFrente(palavras(c.L), v, c.comValor);
        EXPECT_EQ(l1, c.linha1);
        EXPECT_EQ(l2, c.linha2);
    }
    // One character past the capacity of 110 is refused in both modes.
    for (bool comValor : {false, true})
        EXPECT_THROW(LinhasExtensoFrente(palavras(111), v, comValor), EConvertError);
}

// A valid layout that tests alter one setting at a time: a cheque of 20 lines by 60 columns, two
// side by side, so a sheet is 120 columns wide. Positions count from 1, so column 40 means 39
// spaces before the text.
TPosicoesCheque posicoes() {
    TPosicoesCheque p;
    p.QUANTIDADE_LINHAS = 20;
    p.LARGURA = 60;
    p.QUANTIDADE_CHEQUES = 2;
    p.LINHA_VALOR = 2;
    p.COLUNA_VALOR = 40;
    p.LINHA_EXTENSO1 = 4;
    p.COLUNA_EXTENSO1 = 5;
    p.LINHA_EXTENSO2 = 5;
    p.COLUNA_EXTENSO2 = 1;
    p.LINHA_NOMINAL = 7;
    p.COLUNA_NOMINAL = 10;
    p.LINHA_DATA = 9;
    p.COLUNA_DATA = 20;
    p.LINHA_ANO = 9;
    p.COLUNA_ANO = 50;
    return p;
}

TChequeFrente cheque(const std::string& doc, const std::string& nominal, Currency valor) {
    TChequeFrente c;
    c.Documento = doc;
    c.Nominal = nominal;
    c.Valor = valor;
    c.Data = EncodeDate(2026, 3, 5);
    return c;
}

// A printer with its recording sink, for tests that need no database. The set-up callback captures
// this, so the object has to stay where it was built.
struct Impressora {
    Impressora() {
        auto s = std::make_unique<test::RecordingSink>();
        sink = s.get();
        rd.setSink(std::move(s));
        rd.OnSetup = [this] { return confirma; };
    }
    TTextPrinter rd;
    test::RecordingSink* sink;
    bool confirma = true;
};

// Three cheques at two a sheet give two jobs, the second with its right-hand place empty.
TEST(ChequeFronts, SheetsOfTwoShiftTheSecondByTheWidthAndStartAPageForTheThird) {
    Impressora imp;
    const std::string nominal40(40, 'N');
    ASSERT_TRUE(ImprimeFrentesCheque(
        imp.rd, posicoes(),
        {cheque("100", "ALFA LTDA", Currency(10)), cheque("101", nominal40, Currency(5)),
         cheque("102", "BETA", Currency(10))},
        "SAO PAULO"));
    // A job a sheet, each on the page the bank's row sets.
    ASSERT_EQ(imp.sink->jobs.size(), 2u);
    for (const auto& job : imp.sink->jobs) {
        EXPECT_EQ(job.setup.Colunas, 120);
        EXPECT_EQ(job.setup.Linhas, 20);
        EXPECT_EQ(job.setup.Espacamento, TEspacamento::Seis);
        ASSERT_EQ(job.pages.size(), 1u);
    }
    const TTextPage& p1 = imp.sink->jobs[0].pages[0];
    // The first figure fills columns 40 to 46. The second cheque's starts at 40 + 60 = 100, which
    // leaves 53 columns between them.
    EXPECT_EQ(p1.Linha(2), sp(39) + "(10,00)" + sp(53) + "(5,00)");
    // Each words field is 55 wide: "DEZ REAIS" has 9 characters and gets 44 stars, "CINCO REAIS"
    // has 11 and gets 42. The field starts at column 5 and its twin at 65, so the gap is 5.
    EXPECT_EQ(p1.Linha(4), sp(4) + "(DEZ REAIS" + st(44) + ")" + sp(65 - 5 - 55) + "(CINCO REAIS" +
                               st(42) + ")");
    EXPECT_EQ(p1.Linha(5), "(" + st(54) + ")" + sp(60 - 56) + "(" + st(54) + ")");
    // The payee is filled with stars to 55 characters: 9 + 46 for the first cheque, 40 + 15 for
    // the second.
    EXPECT_EQ(p1.Linha(7), sp(9) + "ALFA LTDA" + st(46) + sp(69 - 64) + nominal40 + st(15));
    // The place and date take 22 columns from column 20, so 8 spaces bring the year to its own
    // column, 50. The second date starts at 80, 26 columns after the year ends at 53.
    EXPECT_EQ(p1.Linha(9), sp(19) + "SAO PAULO, 05    Março" + sp(8) + "2026" + sp(26) +
                               "SAO PAULO, 05    Março" + sp(8) + "2026");
    const TTextPage& p2 = imp.sink->jobs[1].pages[0];
    EXPECT_EQ(p2.Linha(2), sp(39) + "(10,00)");
    EXPECT_EQ(p2.Linha(7), sp(9) + "BETA" + st(51));
}

// Takes the first `aceitos` jobs, then fails as a print command would.
class SinkQueFalha : public test::RecordingSink {
  public:
    explicit SinkQueFalha(std::size_t aceitos) : aceitos_(aceitos) {}
    void print(const std::vector<TTextPage>& pages, const TTextSetup& setup,
               const std::string& title) override {
        // The check comes before the recording, so a refused job never shows up in jobs. With a
        // limit of 1 the first sheet is kept and the second throws.
        if (jobs.size() == aceitos_) throw EInOutError("a impressora parou");
        RecordingSink::print(pages, setup, title);
    }

  private:
    std::size_t aceitos_;
};

std::vector<std::string> documentos(std::span<const TChequeFrente> cheques) {
    std::vector<std::string> out;
    for (const TChequeFrente& c : cheques) out.push_back(c.Documento);
    return out;
}

// Each sheet is heard of once the printer took it, the one the printer failed on never, the set-up
// is asked once; a preview is one job of every sheet and none is heard of.
TEST(ChequeFronts, SheetsAreHeardOfAsThePrinterTakesThem) {
    // Five cheques at two a sheet make three sheets, the last with one cheque.
    const std::vector<TChequeFrente> cinco = {
        cheque("100", "A", Currency(1)), cheque("101", "B", Currency(2)),
        cheque("102", "C", Currency(3)), cheque("103", "D", Currency(4)),
        cheque("104", "E", Currency(5))};
    TTextPrinter rd;
    auto s = std::make_unique<SinkQueFalha>(1);
    SinkQueFalha* sink = s.get();
    rd.setSink(std::move(s));
    int setups = 0;
    // Counts the calls and confirms each time, as the incremented value is above zero.
    rd.OnSetup = [&] { return ++setups > 0; };
    std::vector<std::vector<std::string>> ouvidas;
    // The callback itself triggers the hand-over. If entrega throws, the line after it is skipped,
    // so a sheet is noted only once the printer has accepted it.
    auto ouve = [&](std::span<const TChequeFrente> folha, const std::function<void()>& entrega) {
        entrega();
        ouvidas.push_back(documentos(folha));
    };
    EXPECT_THROW(ImprimeFrentesCheque(rd, posicoes(), cinco, "X", ouve), EInOutError);
    EXPECT_EQ(setups, 1);
    ASSERT_EQ(sink->jobs.size(), 1u);
    EXPECT_EQ(ouvidas, (std::vector<std::vector<std::string>>{{"100", "101"}}));
    EXPECT_FALSE(rd.Aberto());

    ouvidas.clear();
    // From here on the failing sink is no longer the printer's, and its raw pointer is not used
    // again.
    rd.setSink(std::make_unique<test::RecordingSink>());
    ASSERT_TRUE(ImprimeFrentesCheque(rd, posicoes(), cinco, "X", ouve));
    EXPECT_EQ(ouvidas,
              (std::vector<std::vector<std::string>>{{"100", "101"}, {"102", "103"}, {"104"}}));

    ouvidas.clear();
    rd.Preview = true;
    std::size_t paginas = 0;
    // The pages are counted inside the callback, while the preview is being shown: three pages for
    // the three sheets.
    rd.OnPreview = [&](const Document&) { paginas = rd.Paginas().size(); };
    ASSERT_TRUE(ImprimeFrentesCheque(rd, posicoes(), cinco, "X", ouve));
    EXPECT_EQ(paginas, 3u);
    EXPECT_TRUE(ouvidas.empty());
}

TEST(ChequeFronts, EighthsOfAnInchWhenTheBankAsks) {
    Impressora imp;
    TPosicoesCheque p = posicoes();
    p.IMPRESSAO_OITAVOS = 1;
    ASSERT_TRUE(ImprimeFrentesCheque(imp.rd, p, {cheque("1", "A", Currency(1))}, "X"));
    EXPECT_EQ(imp.sink->jobs.at(0).setup.Espacamento, TEspacamento::Oito);
}

// A cancelled set-up is an ordinary outcome, reported by a false result and not by an exception.
TEST(ChequeFronts, CancelledSetUpAbandonsTheJob) {
    Impressora imp;
    imp.confirma = false;
    EXPECT_FALSE(ImprimeFrentesCheque(imp.rd, posicoes(), {cheque("1", "A", Currency(1))}, "X"));
    EXPECT_TRUE(imp.sink->jobs.empty());
    EXPECT_FALSE(imp.rd.Aberto());
}

// The words for 777.777.777,77 need more than the 110 characters available. The first cheque is
// fine, yet it must not print either, so the whole batch has to be checked before the job opens.
TEST(ChequeFronts, WordsThatDoNotFitAreRefusedNamingTheChequeBeforeTheJobOpens) {
    Impressora imp;
    bool setup = false;
    // The assignment's value is returned, so the callback would confirm the set-up and also leave
    // a trace that it was asked.
    imp.rd.OnSetup = [&] { return setup = true; };
    try {
        ImprimeFrentesCheque(imp.rd, posicoes(),
                             {cheque("100", "ALFA", Currency(10)),
                              cheque("101", "GAMA", Currency::parse("777777777.77"))},
                             "X");
        FAIL() << "no refusal";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("O cheque 101 (GAMA)"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(setup);
    EXPECT_TRUE(imp.sink->jobs.empty());
}

TEST(ChequeSettings, ZeroOrOffTheChequeIsRefusedNamingTheSetting) {
    struct Caso {
        void (*muda)(TPosicoesCheque&);
        const char* nome;
    } casos[] = {
        {[](TPosicoesCheque& p) { p.QUANTIDADE_LINHAS = 0; }, "Quantidade Linhas"},
        {[](TPosicoesCheque& p) { p.LARGURA = 0; }, "Largura"},
        {[](TPosicoesCheque& p) { p.QUANTIDADE_CHEQUES = 0; }, "Quantidade Cheques"},
        {[](TPosicoesCheque& p) { p.LINHA_VALOR = 0; }, "Linha Valor"},
        {[](TPosicoesCheque& p) { p.COLUNA_NOMINAL = 61; }, "Nominal"},
        {[](TPosicoesCheque& p) { p.LINHA_ANO = 21; }, "Ano"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TPosicoesCheque p = posicoes();
        c.muda(p);
        Impressora imp;
        try {
            ImprimeFrentesCheque(imp.rd, p, {cheque("1", "A", Currency(1))}, "X");
            // Unlike FAIL(), this records the failure and lets the loop go on to the remaining
            // settings.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.nome), std::string::npos) << e.Message();
        }
        EXPECT_TRUE(imp.sink->jobs.empty());
    }
    TPosicoesCheque p = posicoes();
    p.LINHA_EXTENSO1 = 16;  // the back's five further lines end past line 20
    Impressora imp;
    EXPECT_THROW(ImprimeVersosCheque(imp.rd, p, {{"1", "NF-1"}}), Exception);
}

// The backs share one job of two pages, where the fronts take a job for each sheet. Cheque 101 has
// no titles, so 102 moves into the second place of the first page and 103 opens the next one.
TEST(ChequeBacks, TitlesWrapAtTheirColumnsAndChequesWithoutTitlesTakeNoPlace) {
    Impressora imp;
    TPosicoesCheque p = posicoes();
    p.LINHA_EXTENSO1 = 3;
    p.IMPRESSAO_OITAVOS = 1;
    // The letters mark the cuts: 20 characters fit after the phrase, 60 on each further line, and
    // the last 5 go on a third.
    const std::string longo = std::string(20, 'a') + std::string(60, 'b') + "ccccc";
    ASSERT_TRUE(ImprimeVersosCheque(
        imp.rd, p, {{"100", "NF-123, NF-124"}, {"101", ""}, {"102", longo}, {"103", "DP-9"}}));
    const auto& job = imp.sink->jobs.at(0);
    EXPECT_EQ(job.setup.Espacamento, TEspacamento::Oito);
    ASSERT_EQ(job.pages.size(), 2u);
    const std::string frase = "Este cheque destina-se ao pagamento de: ";
    const TTextPage& p1 = job.pages[0];
    EXPECT_EQ(p1.Linha(3),
              sp(4) + frase + " NF-123, NF-124" + sp(5) + frase + " " + std::string(20, 'a'));
    EXPECT_EQ(p1.Linha(4), sp(64) + std::string(60, 'b'));
    EXPECT_EQ(p1.Linha(5), sp(64) + "ccccc");
    EXPECT_EQ(job.pages[1].Linha(3), sp(4) + frase + " DP-9");

    Impressora outra;
    // The capacity is 20 + 5 × 60 = 320 characters, so 321 are refused and nothing reaches the
    // sink.
    EXPECT_THROW(ImprimeVersosCheque(outra.rd, p, {{"104", std::string(321, 'x')}}), Exception);
    EXPECT_TRUE(outra.sink->jobs.empty());
}

// The detail fields arrive padded: the number is left-aligned in 10 characters and the name is
// filled to 40. The amount is always 0,50.
TCopiaCheque copia(int detalhes) {
    TCopiaCheque c;
    c.Documento = "100";
    c.Nominal = "ALFA LTDA";
    c.NomeBanco = "BANCO DEMO";
    c.Data = EncodeDate(2026, 3, 5);
    c.Valor = Currency(10);
    for (int i = 1; i <= detalhes; ++i)
        c.Detalhes.push_back({"NF",
                              std::to_string(i) + std::string(10 - std::to_string(i).size(), ' '),
                              "ALFA LTDA" + sp(31), Currency::parse("0.50")});
    return c;
}

// The line expected for the i-th title of copia(). The number loses its padding and is
// right-aligned in 8 characters, and the amount is right-aligned in 12.
std::string detalhe(int i) {
    const std::string n = std::to_string(i);
    return sp(3) + "   NF" + " " + sp(8 - static_cast<int>(n.size())) + n + " " + "ALFA LTDA" +
           sp(31) + " " + sp(8) + "0,50";
}

// A page takes at most 14 titles. The first has 12 heading lines, 14 titles and 8 closing lines,
// 34 in all; the second has 13 heading lines, the other 6 titles and 15 blanks, again 34.
TEST(ChequeCopies, TwentyTitlesTakeTwoPagesOfThirtyFourLines) {
    const std::string banco = sp(12) + "BANCO DEMO";
    const std::string agencia = sp(12) + "0001" + sp(44) + "05/03/2026";
    const std::string nominal = sp(29) + "ALFA LTDA";
    const std::string regua = sp(5) + std::string(69, '=');
    std::vector<std::string> esperado = {sp(46) + "Copia: 7/1",
                                         banco,
                                         agencia,
                                         "",
                                         "",
                                         sp(8) + "       100" + sp(30) + "10,00",
                                         "",
                                         sp(7) + "DEZ REAIS",
                                         sp(7),
                                         "",
                                         nominal,
                                         regua};
    for (int i = 1; i <= 14; ++i) esperado.push_back(detalhe(i));
    for (const char* l : {"", "", "", "", "       CONTINUA NA PROXIMA COPIA", "", "", ""})
        esperado.push_back(l);
    // A continuation repeats the bank, agency and payee but leaves the amount and its words blank.
    // The copy number stays 7 and only the page after the slash goes up.
    esperado.push_back("       CONTINUACAO DA COPIA ANTERIOR         Copia: 7/2");
    esperado.push_back(banco);
    esperado.push_back(agencia);
    esperado.insert(esperado.end(), 8, "");
    esperado.push_back(nominal);
    esperado.push_back(regua);
    for (int i = 15; i <= 20; ++i) esperado.push_back(detalhe(i));
    esperado.insert(esperado.end(), 15, "");
    ASSERT_EQ(esperado.size(), 68u);
    EXPECT_EQ(LinhasCopiaCheque(copia(20), 7, "0001"), esperado);
}

TEST(ChequeCopies, AShortCopyIsPaddedToOnePage) {
    const auto linhas = LinhasCopiaCheque(copia(3), 1, "0001");
    ASSERT_EQ(linhas.size(), 34u);
    // Twelve heading lines and three titles make 15, so the last title is at index 14 and the
    // padding starts at 15.
    EXPECT_EQ(linhas[14], detalhe(3));
    EXPECT_EQ(linhas[15], "");
}

// The cheque without details uses up no number either: the copies are 5 and 6, and the result is
// 2.
TEST(ChequeCopies, FileReachesTheSinkAndChequesWithoutDetailMakeNoCopy) {
    test::RecordingSink sink;
    TCopiaCheque vazio = copia(0);
    EXPECT_EQ(ImprimeCopiasCheque(sink, {copia(1), vazio, copia(2)}, 5, "0001"), 2);
    ASSERT_EQ(sink.files.size(), 1u);
    const std::string& f = sink.files[0];
    EXPECT_EQ(f.find(sp(46) + "Copia: 5/1\r\n"), 0u);
    EXPECT_NE(f.find(sp(46) + "Copia: 6/1\r\n"), std::string::npos);
    // Two copies of one page each: 2 × 34 = 68 lines.
    EXPECT_EQ(std::count(f.begin(), f.end(), '\n'), 68);
    EXPECT_NE(sink.fileNames[0].find("/Cheque.txt"), std::string::npos);
    // The contents were checked from the sink's own record, as the file is gone by the time the
    // call returns.
    EXPECT_FALSE(std::filesystem::exists(sink.fileNames[0])) << "the job's folder stays behind";
    ASSERT_EQ(sink.jobs.size(), 1u);
    EXPECT_EQ(sink.jobs[0].pages.size(), 2u);
}

TEST(ChequeCopies, SinkFailureIsReportedWithTheCommandAndItsStatus) {
    // The standard command "false" does nothing but exit with status 1, which gives a print
    // failure with a known code.
    TPrintCommandSink falha({"false"});
    try {
        ImprimeCopiasCheque(falha, {copia(1)}, 1, "0001");
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("\"false\""), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("código 1"), std::string::npos) << e.Message();
    }
}

}  // namespace
}  // namespace zv

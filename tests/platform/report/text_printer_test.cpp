/*
 * Tests a printer that collects text items by line and column into pages, and the ways those pages
 * leave it. A job runs from Abrir through Imp, ImpF and Novapagina to Fechar, which hands pages
 * and setup to the installed sink, or to OnPreview as a Document when Preview is set. Further
 * tests feed hand-built pages straight to the byte and document conversions, so a fault there
 * shows apart from the printer. The command tests start real processes and rely on a POSIX shell
 * and on /proc.
 */
#include "platform/report/text_printer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/report/document.h"
#include "platform/report/print_sink.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// ZV_SOURCE_DIR has to come from the build as a string literal. The trailing slash matters, since
// the tests append bare fixture names to this.
const std::string kFixtures = std::string(ZV_SOURCE_DIR) + "/tests/platform/report/fixtures/";

std::string tempPath(const std::string& name) {
    return zv::test::uniqueTempPath("zv-text-printer-" + name).string();
}

// Stands in for a real output and keeps what Fechar delivers. It copies into objects owned by the
// test, which must outlive the printer, so the tests declare them first. Assignment replaces the
// earlier content, so after two jobs only the second is left to look at.
class RecordingSink : public TPrintSink {
  public:
    std::vector<TTextPage>* pages;
    TTextSetup* setup;
    RecordingSink(std::vector<TTextPage>* p, TTextSetup* s) : pages(p), setup(s) {}
    void print(const std::vector<TTextPage>& p, const TTextSetup& s, const std::string&) override {
        *pages = p;
        *setup = s;
    }
};

TEST(TextPrinter, ItemsLandAtTheirLineAndColumn) {
    TTextPrinter printer;
    printer.TamanhoQteColunas = 82;
    printer.TamanhoQteLinhas = 24;
    printer.Abrir();
    // Lines and columns count from 1. The ten characters take columns 5 to 14 and the date starts
    // at 20, so Linha(3) shows four blanks before the word and five between the two texts.
    printer.Imp(3, 5, "Vencimento");
    printer.Imp(3, 20, "15/03/2026");
    printer.ImpF(24, 1, "São Paulo", Comp17);
    printer.Novapagina();
    // "Fim" fills columns 80 to 82, the last three of the 82 set above, hence the 79 blanks
    // expected before it.
    printer.Imp(1, 80, "Fim");

    const auto& pages = printer.Paginas();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Linha(3), "    Vencimento     15/03/2026");
    EXPECT_EQ(pages[0].Linha(24), "São Paulo");
    EXPECT_EQ(pages[0].Linha(1), "");
    EXPECT_EQ(pages[1].Linha(1), std::string(79, ' ') + "Fim");
}

// A text printed over another would cut it on paper: refused, naming both; the widths are the
// printed ones (a compressed text is narrower, an expanded one twice as wide), and blanks cut
// nothing.
TEST(TextPrinter, ATextOverAnotherIsRefusedNamingBoth) {
    TTextPrinter printer;
    printer.Titulo = "Duplicata";
    printer.Abrir();
    printer.Imp(3, 5, "Vencimento");
    try {
        // Column 10 lies inside columns 5 to 14 of the first text. The refusal must come from Imp
        // itself, while the job is still open, and not wait for Fechar.
        printer.Imp(3, 10, "X");
        FAIL() << "printed over";
    } catch (const Exception& e) {
        // The whole message is compared because it has to let a user find the clash: the
        // document's Titulo, the line, and both texts with their columns.
        EXPECT_EQ(e.Message(),
                  "Impressão recusada: Duplicata, linha 3: \"X\" (coluna 10) seria impresso sobre "
                  "\"Vencimento\" (coluna 5); nada deste documento foi impresso.");
    }
    // Five characters from column 1 reach column 5, where "Vencimento" starts; four stop at column
    // 4 and fit. Column 15 is the first free one on the other side. The refused texts must leave
    // nothing behind, or the accepted ones after them could clash.
    EXPECT_THROW(printer.Imp(3, 1, "12345"), Exception);
    EXPECT_NO_THROW(printer.Imp(3, 1, "1234"));
    EXPECT_NO_THROW(printer.Imp(3, 15, "x"));
    EXPECT_NO_THROW(printer.Imp(3, 5, "   "));
    // 17 compressed characters take 10 columns of 10 cpi; 5 expanded ones take 10.
    printer.ImpF(5, 1, std::string(17, 'c'), Comp17);
    EXPECT_NO_THROW(printer.Imp(5, 11, "depois"));
    printer.ImpF(6, 1, "abcde", Expandido);
    EXPECT_THROW(printer.Imp(6, 10, "x"), Exception);
    EXPECT_NO_THROW(printer.Imp(6, 11, "x"));
    // Another line, another page: nothing in the way.
    EXPECT_NO_THROW(printer.Imp(4, 5, "Vencimento"));
    printer.Novapagina();
    EXPECT_NO_THROW(printer.Imp(3, 10, "X"));
}

TEST(TextPrinter, RefusesPositionsOffThePageAndUseBeforeAbrir) {
    TTextPrinter printer;
    // With no job open, printing, changing page and closing all raise, so a forgotten Abrir can't
    // lose text silently.
    EXPECT_THROW(printer.Imp(1, 1, "a"), Exception);
    EXPECT_THROW(printer.Novapagina(), Exception);
    EXPECT_THROW(printer.Fechar(), Exception);
    printer.TamanhoQteLinhas = 24;
    printer.Abrir();
    EXPECT_THROW(printer.Imp(25, 1, "a"), Exception);
    EXPECT_THROW(printer.Imp(0, 1, "a"), Exception);
    EXPECT_THROW(printer.Imp(1, 0, "a"), Exception);
    EXPECT_NO_THROW(printer.Imp(24, 82, "a"));
}

TEST(TextPrinter, FecharSendsTheJobToTheSinkWithTheSetupInForce) {
    std::vector<TTextPage> got;
    TTextSetup setup;
    TTextPrinter printer;
    printer.setSink(std::make_unique<RecordingSink>(&got, &setup));
    printer.Abrir();
    printer.Imp(1, 1, "primeiro");
    printer.Fechar();
    EXPECT_FALSE(printer.Aberto());

    // A new job starts empty; set-up changed after Abrir counts.
    printer.Abrir();
    // These are set while the job is open, and the sink must still receive them: the setup is the
    // one in force at Fechar, not a copy taken by Abrir.
    printer.TamanhoQteColunas = 136;
    printer.TamanhoQteLPP = TEspacamento::Oito;
    printer.Imp(2, 1, "segundo");
    printer.Fechar();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Linha(1), "");
    EXPECT_EQ(got[0].Linha(2), "segundo");
    EXPECT_EQ(setup.Colunas, 136);
    EXPECT_EQ(setup.Espacamento, TEspacamento::Oito);
}

TEST(TextPrinter, PreviewShowsThePagesInsteadOfPrinting) {
    std::vector<TTextPage> got;
    TTextSetup setup;
    TTextPrinter printer;
    printer.setSink(std::make_unique<RecordingSink>(&got, &setup));
    printer.Preview = true;
    std::size_t shown = 0;
    // The callback only counts pages. Two are expected, the second one blank, since Novapagina was
    // called and nothing was printed after it. The sink's vector must stay empty, because a
    // preview replaces the printing.
    printer.OnPreview = [&](const Document& doc) { shown = doc.pageCount(); };
    printer.Abrir();
    printer.Imp(1, 1, "a");
    printer.Novapagina();
    printer.Fechar();
    EXPECT_EQ(shown, 2u);
    EXPECT_TRUE(got.empty());
}

TEST(TextPrinter, SetupAnswersThroughTheDialog) {
    TTextPrinter printer;
    // The callback takes the place of the dialog, and its false, as from a cancelled one, must
    // come back unchanged from Setup.
    printer.OnSetup = [] { return false; };
    EXPECT_FALSE(printer.Setup());
}

// Hand-written from the ESC/P codes: reset, 1/8" spacing, 24-line page, 12 cpi; items by column at
// their 1/60" position with attribute codes around them; CR LF a line, FF a page.
TEST(PrinterBytes, AttributesProduceTheirCodes) {
    TTextPrinter printer;
    printer.TamanhoQteLinhas = 24;
    printer.TamanhoQteColunas = 82;
    printer.FonteTamanhoPadrao = TFonteTamanho::S12cpp;
    printer.TamanhoQteLPP = TEspacamento::Oito;
    printer.Abrir();
    // Column 3 is printed before column 1 on purpose: the expected bytes have "A" first, so items
    // are put in column order whatever the order of the calls. The accents are dropped too, "Ação"
    // leaving as "Acao".
    printer.ImpF(1, 3, "Ação", Negrito);
    printer.Imp(1, 1, "A");
    printer.Novapagina();
    printer.ImpF(2, 11, "X", Comp17);
    // Literals are split after \x1B where the next character is a hexadecimal digit, such as 0, C,
    // E or F, which the escape would otherwise swallow. Strings holding a zero byte are built with
    // an explicit length, as the plain constructor would stop there. Positions are in 1/60 inch,
    // low byte first: at 12 cpi a column is 5 units, so column 3 gives 10 (0x0A) and column 11
    // gives 50 (0x32).
    const std::string expected = std::string(
                                     "\x1B@\x1B"
                                     "0\x1B"
                                     "C\x18\x1BM") +
                                 "\x1B$" + std::string("\0\0", 2) + "A" + "\x1B$\x0A" +
                                 std::string("\0", 1) +
                                 "\x1B"
                                 "EAcao\x1B"
                                 "F" +
                                 "\r\n\f" + "\r\n" + "\x1B$\x32" + std::string("\0", 1) +
                                 "\x12\x1BP\x0FX\x12\x1BM" + "\r\n\f";
    // After the compressed "X" the stream goes back to 12 cpi, the pitch of this page, and not to
    // the printer's own default.
    EXPECT_EQ(escpBytes(printer.Paginas(), printer.setup()), expected);
}

TEST(PrinterBytes, EachAttributeSwitchesOnAndOff) {
    // The on and off strings are the exact bytes expected around a single "z". The off forms of
    // Sublinhado and Expandido end in a zero byte and so need their length of 3 spelled out.
    struct Case {
        TFonteAtributos attr;
        std::string on, off;
    } cases[] = {
        {Negrito,
         "\x1B"
         "E",
         "\x1B"
         "F"},
        {Italico,
         "\x1B"
         "4",
         "\x1B"
         "5"},
        {Sublinhado, std::string("\x1B-\x01"), std::string("\x1B-\x00", 3)},
        {Expandido, std::string("\x1BW\x01"), std::string("\x1BW\x00", 3)},
        {Comp12, "\x12\x1BM", "\x12\x1BP"},
        {Comp17, "\x12\x1BP\x0F", "\x12\x1BP"},
        {Comp20, "\x12\x1BM\x0F", "\x12\x1BP"},
    };
    for (const Case& c : cases) {
        TTextPage page;
        page.Itens.push_back(TTextItem{1, 1, "z", c.attr});
        // With a 10 cpi setup the compressed attributes must all switch off to the same pair,
        // which cancels condensed print and selects 10 cpi again.
        TTextSetup setup;  // 66 lines, 10 cpi, 1/6"
        // The page length is 0x42, that is 66 lines. This header opens the job once, before the
        // first page.
        const std::string header = std::string(
            "\x1B@\x1B"
            "2\x1B"
            "C\x42\x1BP");
        EXPECT_EQ(escpBytes({page}, setup),
                  header + "\x1B$" + std::string("\0\0", 2) + c.on + "z" + c.off + "\r\n\f")
            << "attribute " << c.attr;
    }
}

TEST(PrintSinks, SpoolFileIsWindows1252WithFormFeeds) {
    const std::string path = tempPath("spool.txt");
    TTextPrinter printer;
    printer.setSink(std::make_unique<TSpoolFileSink>(path));
    printer.Abrir();
    printer.Imp(2, 3, "Não");
    printer.Novapagina();
    printer.Imp(1, 1, "b");
    printer.Fechar();
    // The empty first line still gives its CR LF, and column 3 becomes two blanks. Each page ends
    // right after its last printed line with a form feed, without blank lines to fill it. The "ã"
    // is the single byte E3.
    EXPECT_EQ(zv::test::readFile(path), "\r\n  N\xE3o\r\n\fb\r\n\f");
    std::remove(path.c_str());
}

TEST(PrintSinks, PrintCommandReceivesThePrinterBytes) {
    const std::string out = tempPath("captured.prn");
    // A file left by an earlier run could make the comparison pass without the command having run.
    std::remove(out.c_str());
    TTextPrinter printer;
    printer.setSink(std::make_unique<TPrintCommandSink>(
        std::vector<std::string>{kFixtures + "capture-print", out}));
    printer.Abrir();
    printer.Imp(1, 1, "ok");
    printer.Fechar();
    // Pages and setup are read after Fechar, so closing a job must leave both in place.
    EXPECT_EQ(zv::test::readFile(out), escpBytes(printer.Paginas(), printer.setup()));
    std::remove(out.c_str());
}

TEST(PrintSinks, FailingPrintCommandIsReported) {
    const std::string file = tempPath("job.prn");
    std::ofstream(file) << "x";
    try {
        // The message has to carry the exit code of the command and the text it wrote, so that the
        // user learns why nothing was printed.
        runPrintCommand({kFixtures + "failing-print"}, file);
        FAIL() << "the failure was swallowed";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("código 3"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("impressora matricial indisponível"), std::string::npos)
            << e.Message();
    }
    // A program that can't be started and an empty command raise the same error type as a failing
    // one, so callers have one thing to catch.
    EXPECT_THROW(runPrintCommand({"zorvafin-no-such-print-command"}, file), EInOutError);
    EXPECT_THROW(runPrintCommand({}, file), EInOutError);
    // Arguments reach the command as they are, never through a shell.
    EXPECT_THROW(runPrintCommand({"test", "-f", file + "; true"}, file), EInOutError);
    EXPECT_NO_THROW(runPrintCommand({"test", "-f"}, file));
    // A command that outlives its time-out is killed, even one that keeps its output open.
    try {
        // "x" becomes $0 of the script. The background sleep inherits the output and holds it
        // open, so waiting for end of file alone would never finish; the last argument limits the
        // wait to one second.
        runPrintCommand({"sh", "-c", "sleep 100000 & sleep 100000", "x"}, file, 1);
        FAIL() << "the command was waited for";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("\"sh\" não terminou em 1 segundos"), std::string::npos)
            << e.Message();
    }
    // One that closes its error output first (a wrapper logging to a file) is held to the time-out
    // as well, and ended with what it started.
    const std::string child = tempPath("print-child.pid");
    try {
        // Here the error output reaches end of file at once, while the process goes on, so that
        // end must not be taken for the end of the command. $1 is the path in child, where the
        // script leaves the process number of its background sleep for the check below.
        runPrintCommand(
            {"sh", "-c", "exec 2>&-; sleep 100000 & echo $! > \"$1\"; exec sleep 100000", "x",
             child},
            file, 1);
        FAIL() << "the command was waited for";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message().find("não terminou em 1 segundos"), std::string::npos) << e.Message();
    }
    // The echo ends in a line break, which has to be trimmed before the number can form part of a
    // path.
    const std::string stat = "/proc/" + Trim(zv::test::readFile(child)) + "/stat";
    // The first three fields of the stat file are process number, name and state. A missing file
    // makes the read fail and counts as ended, and so does Z, a process that has ended but was not
    // yet collected by its parent.
    auto alive = [&] {
        std::ifstream in(stat);
        std::string pid, name, state;
        return in >> pid >> name >> state && state != "Z";
    };
    // Killing takes effect a little later, so the check is repeated up to 100 times at 20 ms,
    // about two seconds, before the test gives up.
    for (int i = 0; i < 100 && alive(); ++i) ::usleep(20000);
    EXPECT_FALSE(alive()) << "the command's child outlived it";
    std::remove(child.c_str());
    std::remove(file.c_str());

    TTextPrinter printer;
    printer.setSink(
        std::make_unique<TPrintCommandSink>(std::vector<std::string>{kFixtures + "failing-print"}));
    printer.Abrir();
    printer.Imp(1, 1, "x");
    // The error of the sink comes out of Fechar, yet the job must count as closed, so that the
    // printer can start another.
    EXPECT_THROW(printer.Fechar(), EInOutError);
    EXPECT_FALSE(printer.Aberto());
}

// A page set up narrower or shorter than what was printed on it grows to hold it all: nothing is
// cut off the PDF that the page dump shows.
TEST(PrintSinks, APageGrowsToHoldEveryItem) {
    TTextSetup setup = textFileSetup(36, TFonteTamanho::S17cpp, 80);
    TTextPage page;
    page.Itens.push_back(TTextItem{40, 48, std::string(90, 'X'), Normal});
    page.Itens.push_back(TTextItem{2, 1, "AB", Expandido});
    const Document doc = textPagesToDocument({page}, setup, "t");
    ASSERT_EQ(doc.pageCount(), 1u);
    // columns 48 to 137 at 17 cpi; 40 lines at 6 lpi; 5 mm margins
    EXPECT_NEAR(doc.Pages[0].Width, 137 * 25.4 / 17 + 10, 0.01);
    EXPECT_NEAR(doc.Pages[0].Height, 40 * 25.4 / 6 + 10, 0.01);
}

TEST(PrintSinks, PagesBecomeAFixedPitchDocument) {
    TTextSetup setup;
    setup.Linhas = 24;
    setup.Colunas = 80;
    TTextPage page;
    page.Itens.push_back(TTextItem{3, 11, "Valor", Negrito});
    page.Itens.push_back(TTextItem{4, 1, "AB", Expandido});
    const Document doc = textPagesToDocument({page}, setup, "t");
    ASSERT_EQ(doc.pageCount(), 1u);
    // 80 columns at 10 cpi, 24 lines at 6 lpi, 5 mm margins
    EXPECT_NEAR(doc.Pages[0].Width, 203.2 + 10, 0.01);
    EXPECT_NEAR(doc.Pages[0].Height, 101.6 + 10, 0.01);
    ASSERT_EQ(doc.Pages[0].Elements.size(), 2u);
    const auto& valor = std::get<DocText>(doc.Pages[0].Elements[0]);
    EXPECT_NEAR(valor.Left, 5 + 10 * 2.54, 0.01);
    EXPECT_NEAR(valor.Top, 5 + 2 * 25.4 / 6, 0.01);
    EXPECT_TRUE(valor.Font.Bold);
    const auto& ab = std::get<DocText>(doc.Pages[0].Elements[1]);
    EXPECT_NEAR(ab.Font.Stretch, 2, 1e-9) << "expanded: two columns a character";

    // At eight lines an inch the face is smaller than the pitch asks, and widened back to it.
    setup.Espacamento = TEspacamento::Oito;
    setup.Fonte = TFonteTamanho::S10cpp;
    for (TFonteAtributos a : {Normal, Comp12, Comp17, Comp20}) {
        TTextPage p;
        p.Itens.push_back(TTextItem{1, 1, "x", a});
        const Document d = textPagesToDocument({p}, setup, "t");
        const auto& t = std::get<DocText>(d.Pages[0].Elements[0]);
        const double pitch = 25.4 / (a == Comp12 ? 12 : a == Comp17 ? 17 : a == Comp20 ? 20 : 10);
        // Ten characters are measured together, and must fill ten columns of the pitch: 25.4 mm at
        // 10 cpi, 12.7 mm at 20 cpi. If they didn't, columns would drift apart along a line.
        EXPECT_NEAR(textWidthMm("0123456789", t.Font), 10 * pitch, 0.01) << a;
    }
}

}  // namespace
}  // namespace zv

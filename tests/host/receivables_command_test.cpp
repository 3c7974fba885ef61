// zorvafin-host boleto-nf and duplicata on the demo database, through the built library: the spool
// folder's page dumps and PDF pages, Graulmon's file through a recording print command, the titles'
// marks afterwards, and print commands that fail part way or never end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Returns `n` blanks, so the expected print lines state the column where each text starts. `n`
// must not be negative: the cast would turn it into a huge size and the string constructor would
// throw.
std::string sp(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Gives each test a folder of its own with the settings file, the demo database, the answer files,
// the scripts and the spool. The host runs as a separate process through `host()`, and `sql()` and
// `titulos()` reach the same database file through sqlite3 between runs. A check on the titles'
// marks therefore sees what the run really left on disk, not the state of some object in memory.
class ReceivablesCommand : public ::testing::Test {
  protected:
    // The folder is emptied first, so nothing of an earlier run can pass for a result. The fatal
    // assertion on the demo database comes last: when it fails, gtest does not run the test body.
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_receber_cmd");
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings("pasta = " + (dir / "spool").string());
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
    }
    void TearDown() override { fs::remove_all(dir); }
    // Rewrites the whole file, so a later call replaces the settings of an earlier one, those of
    // `SetUp` included. `linha` may hold several keys parted by line breaks, and an empty one
    // leaves the section without keys. The stream is a temporary closed at the end of the
    // statement, so the host finds the file complete.
    void settings(const std::string& linha) {
        std::ofstream(dir / "zorvafin.ini") << "[impressao]\n" << linha << "\n";
    }
    // The settings path goes in as an environment assignment ahead of the command, and `args` is
    // pasted into a shell line as it stands, so callers put their own quotes around paths. The
    // pair is the exit status and the output. The tests expect status 0 for success, 1 for nothing
    // printed and 2 for an error.
    std::pair<int, std::string> host(const std::string& args) {
        const zv::test::CommandRun r =
            zv::test::runCommand("ZORVAFIN_CONFIG='" + (dir / "zorvafin.ini").string() + "' " +
                                 zv::test::hostCommand("--db '" + (dir / "demo.db").string() +
                                                       "' --out '" + dir.string() + "' " + args));
        return {r.status, r.output};
    }
    // The statement sits between double quotes for the shell. Text values in it can use SQL's
    // single quotes, but a double quote, a dollar sign or a backtick would be taken by the shell.
    void sql(const std::string& comando) {
        zv::test::run("sqlite3 '" + (dir / "demo.db").string() + "' \"" + comando + "\"");
    }
    // Uses sqlite3's default list form: columns parted by `|`, NULL as nothing, one row a line. A
    // title without a bank number and with SITUACAO A reads `2004||A`. Rows are sorted by the
    // first column asked for, so the key must come first when a test compares rows by position.
    std::string titulos(const char* colunas) {
        return zv::test::run("sqlite3 '" + (dir / "demo.db").string() + "' \"SELECT " + colunas +
                             " FROM ZORVA_FIN__TITULO_RECEBER ORDER BY 1\"");
    }
    // The titles of invoices 1003 to 1007, each followed by `resto`.
    static std::string intocados(const std::string& resto) {
        std::string out;
        // `resto` brings its own separators: `||A` gives `2007||A`, an empty number followed by
        // the mark. Each invoice has three titles, so five invoices make the fifteen rows 2007 to
        // 2021.
        for (int t = 2007; t <= 2021; ++t) out += std::to_string(t) + resto + "\n";
        return out;
    }
    fs::path dir;
};

// The bank numbers follow the order of the titles on the command line: from 500, title 2001 takes
// 500, 2002 takes 501 and 2003 takes 502. All three go out as pages of one job.
TEST_F(ReceivablesCommand, BradescoBoletosNumberedFromFiveHundred) {
    auto r = host("boleto-nf bradesco 500 2001 2002 2003");
    ASSERT_EQ(r.first, 0) << r.second;
    const std::string pagina1 =
        "--- página 1 ---\n" + sp(67) + "10/04/2026\n" + "SAO PAULO\n" + "\n\n" +
        "10/03/2026  1001-1" + sp(24) + "10/03/2026\n" + sp(69) + "1.234,50\n" + "\n" + "R$ 10,00" +
        sp(14) + "05/04/2026" + sp(2) + "R$ 4,07\n" + "\n" + "500\n" +
        "CNPJ cedente: 11.222.333/0001-81\n" + "PROTESTAR 05 DIAS APÓS O VENCIMENTO\n" + "\n" +
        "DUPLICATA MERCANTIL POR INDICACAO\n" + sp(4) + "COMERCIAL ALFA LTDA - 11222333000144\n" +
        sp(4) + "RUA DAS FLORES 100 - CENTRO\n" + sp(4) + "01010-000 - SAO PAULO - SP" + sp(42) +
        "501/3\n";
    const std::string dump = zv::test::readFile(dir / "spool" / "0001-Boleto.txt");
    // The page is compared character by character from the start of the dump, blanks included,
    // because a shifted column would print outside its box on the form.
    EXPECT_EQ(dump.substr(0, pagina1.size()), pagina1);
    // The third title is below the minimum of 100.
    const std::string pagina3 = dump.substr(dump.find("--- página 3 ---"));
    // The line breaks around the number make it match as a whole line, so the same digits inside
    // another number or an amount do not count.
    EXPECT_NE(pagina3.find("\n502\n"), std::string::npos) << pagina3;
    EXPECT_NE(pagina3.find("\nTaxa Adicional: 2,50\n"), std::string::npos) << pagina3;
    const std::string pdf = zv::test::pdfText(dir / "spool" / "0001-Boleto.pdf");
    EXPECT_NE(pdf.find("1.234,50"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("Taxa Adicional: 2,50"), std::string::npos) << pdf;
    // The whole table is compared, so a mark or a number put on a title that was not asked for
    // fails here too.
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO"),
              "2001|500|I\n2002|501|I\n2003|502|I\n2004||A\n2005||A\n2006||A\n" + intocados("||A"));
}

// The runs share one database and one spool folder. The table at the end thus shows that the marks
// add up and that no run disturbs those of another, even with each form numbering from 500 again.
TEST_F(ReceivablesCommand, EachFormPrintsItsOwnInvoiceAndMarksOnlyItsTitles) {
    const struct {
        const char* comando;
        const char* marcas;  // the three titles afterwards
    } casos[] = {
        {"boleto-nf ovestra 500 2007 2008 2009", "2007|500|I\n2008|501|I\n2009|502|I\n"},
        {"boleto-nf banco_do_brasil 500 2010 2011 2012", "2010|500|I\n2011|501|I\n2012|502|I\n"},
        {"boleto-nf real 500 2016 2017 2018", "2016|500|I\n2017|501|I\n2018|502|I\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        auto r = host(c.comando);
        ASSERT_EQ(r.first, 0) << r.second;
        EXPECT_NE(
            titulos("SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO").find(c.marcas),
            std::string::npos);
    }
    auto r = host("duplicata graulmon 1007");
    ASSERT_EQ(r.first, 0) << r.second;
    // The spool's job number carries on from one host process to the next: the three boleto runs
    // took 0001 to 0003, so the duplicatas are job 0004.
    EXPECT_TRUE(fs::exists(dir / "spool" / "0004-Dup.prn"));
    EXPECT_EQ(
        titulos("SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO, SITUACAO, SITUACAO_DUPLICATA"),
        "2001||A|G\n2002||A|G\n2003||A|G\n2004||A|G\n2005||A|G\n2006||A|G\n"
        "2007|500|I|G\n2008|501|I|G\n2009|502|I|G\n2010|500|I|G\n2011|501|I|G\n"
        "2012|502|I|G\n2013||A|G\n2014||A|G\n2015||A|G\n2016|500|I|G\n2017|501|I|G\n"
        "2018|502|I|G\n2019||A|I\n2020||A|I\n2021||A|I\n");
}

TEST_F(ReceivablesCommand, TaxaAdicionalOnlyBelowTheMinimum) {
    // The company's minimum is 100,00.
    const struct {
        const char* valor;
        bool taxa;
    } casos[] = {{"99.99", true}, {"100", false}, {"100.01", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // With the folder gone the job is numbered 0001 again. Otherwise the second round would
        // write another file and the test would read the first round's dump.
        fs::remove_all(dir / "spool");
        // SITUACAO goes back to A along with the new amount, because the round before marked the
        // title as printed and the host would stop to ask whether to print it again.
        sql(std::string("UPDATE ZORVA_FIN__TITULO_RECEBER SET VALOR = ") + c.valor +
            ", SITUACAO = 'A' WHERE SEQUENCIAL_TITULO_RECEBER = 2003");
        auto r = host("boleto-nf bradesco 500 2003");
        ASSERT_EQ(r.first, 0) << r.second;
        const std::string dump = zv::test::readFile(dir / "spool" / "0001-Boleto.txt");
        // Presence is compared with the expected flag, so one line checks both sides of the limit:
        // 99.99 carries the fee, while 100 and 100.01 must not show it.
        EXPECT_EQ(dump.find("Taxa Adicional: 2,50") != std::string::npos, c.taxa) << dump;
    }
}

TEST_F(ReceivablesCommand, CredinospPrintsTheInvoiceNoteAndStoresTheNumber) {
    // Title 2002 is left out on purpose. The numbers count the titles chosen, not their keys, so
    // 2003 takes 701 and 2002 keeps an empty number.
    auto r = host("boleto-nf credinosp 700 2001 2003");
    ASSERT_EQ(r.first, 0) << r.second;
    const std::string dump = zv::test::readFile(dir / "spool" / "0001-Boleto.txt");
    EXPECT_NE(dump.find("\nNota Fiscal: 1001\n"), std::string::npos) << dump;
    // This form stores the number without printing it. The digits are looked for in the whole
    // dump, so they must not turn up inside any other text of the page either.
    EXPECT_EQ(dump.find("700"), std::string::npos) << dump;
    // The 29 characters are three whole rows of 9, 6 and 9 plus the `2004|` that starts the next,
    // which shows that nothing was added after 701.
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO_BANCO").substr(0, 29),
              "2001|700\n2002|\n2003|701\n2004|");
    EXPECT_EQ(host("boleto-nf itau 1 2001").first, 2);
}

TEST_F(ReceivablesCommand, GraulmonFileHandedToThePrintCommandThenMarked) {
    const fs::path script = dir / "imprime.sh";
    // The script writes each argument on a line of its own and copies `$2`. The settings give `-d`
    // as the first argument and the host adds the file after it, so `$2` is the printer file. It
    // is copied while the script runs, so the test does not need the file to outlast the job.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "argv").string()
                          << "'\ncp \"$2\" '" << (dir / "copia").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    settings("comando = " + script.string() + " -d");
    auto r = host("duplicata graulmon 1001");
    ASSERT_EQ(r.first, 0) << r.second;
    const std::string argv = zv::test::readFile(dir / "argv");
    EXPECT_EQ(argv.substr(0, 3), "-d\n");
    EXPECT_NE(argv.find("/Dup.txt\n"), std::string::npos) << argv;
    const std::string f = zv::test::readFile(dir / "copia");
    // Three forms of 36 lines and the closing ESC DC2.
    std::size_t linhas = 0;
    // The assignment inside the condition moves `p` to each CR LF found, and the step of 2 passes
    // over the pair. Three forms of 36 lines and the closing line make 109.
    for (std::size_t p = 0; (p = f.find("\r\n", p)) != std::string::npos; p += 2) ++linhas;
    EXPECT_EQ(linhas, 3u * 36u + 1u);
    // ESC SI turns condensed print on and the ESC DC2 checked below turns it off again, so the
    // printer is not left condensed for the next job.
    EXPECT_EQ(f.substr(0, 4), "\x1b\x0f\r\n");
    // The invoice number is padded to six digits, 1001 becoming 001001. It starts after 38 blanks,
    // the amount after 61 characters and the due date after 101. The leading CR LF pins the text
    // to the start of a line.
    const std::string linha10 = "\r\n" + sp(38) + "001001" + sp(17) + "1.234,50" + sp(17) +
                                "1001-1" + sp(9) + "10/04/2026\r\n";
    EXPECT_NE(f.find(linha10), std::string::npos);
    EXPECT_EQ(f.substr(f.size() - 4), "\x1b\x12\r\n");
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA"),
              "2001|I\n2002|I\n2003|I\n2004|G\n2005|G\n2006|G\n" + intocados("|G"));
}

// `/bin/false` takes the job and exits with a failure. The titles must stay G, or duplicatas that
// never came out would be skipped by the next run.
TEST_F(ReceivablesCommand, GraulmonCommandFailureMarksNothing) {
    settings("comando = /bin/false");
    auto r = host("duplicata graulmon 1001");
    EXPECT_EQ(r.first, 2) << r.second;
    EXPECT_NE(r.second.find("/bin/false"), std::string::npos) << r.second;
    // A row of key, separator, mark and line break takes 7 characters, so 21 cover the three
    // titles of invoice 1001. Later checks use the same width to skip these rows.
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").substr(0, 21),
              "2001|G\n2002|G\n2003|G\n");
}

TEST_F(ReceivablesCommand, FernoldaAmountWithoutRoomOnTheFormIsRefusedNamingTheTitle) {
    // The answers are used in order, one line for each question. Fernolda takes the text once and
    // then one button for each title it sets up.
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\nok\n";
    const std::string respostas = "--answers '" + (dir / "respostas.txt").string() + "' ";
    // Amounts whose words fill the three lines need more room than the form's value field has:
    // refused naming the title and the field, before any job opens; nothing marked.
    sql("UPDATE ZORVA_FIN__TITULO_RECEBER SET VALOR = 777777777.77"
        " WHERE SEQUENCIAL_TITULO_RECEBER = 2005");
    // Title 2004 would fit and comes first, yet it must not be printed either: the amounts of the
    // whole selection are checked before the first job.
    auto r = host(respostas + "duplicata fernolda 2004 2005");
    EXPECT_EQ(r.first, 2) << r.second;
    // 777.777.777,77 has nine digits, two points, a comma and two decimals, 14 characters in all.
    // The 12 of the form hold amounts up to 9.999.999,99.
    EXPECT_NE(r.second.find("Impressão recusada: duplicata Fernolda, título 1002-2: o campo "
                            "\"valor\" (\"777.777.777,77\") tem 14 caracteres e o formulário leva "
                            "12"),
              std::string::npos)
        << r.second;
    EXPECT_FALSE(fs::exists(dir / "spool" / "0001-Duplicata.txt"));
    EXPECT_FALSE(fs::exists(dir / "spool" / "0002-Duplicata.txt"));
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").substr(21, 14),
              "2004|G\n2005|G\n");
}

TEST_F(ReceivablesCommand, BoletosAndFernoldaGoToThePrintCommandOfTheSettings) {
    const fs::path script = dir / "imprime.sh";
    // The script appends to its record instead of replacing it, since two runs of the host share
    // it and both jobs are counted afterwards.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (dir / "argv").string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    settings("comando = " + script.string() + " -o raw");
    auto r = host("boleto-nf real 900 2001");
    ASSERT_EQ(r.first, 0) << r.second;
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\nok\n";
    r = host("--answers '" + (dir / "respostas.txt").string() + "' duplicata fernolda 2004");
    ASSERT_EQ(r.first, 0) << r.second;
    // Two jobs, each handed over as "-o raw FILE"; no spool folder.
    const std::string argv = zv::test::readFile(dir / "argv");
    std::size_t jobs = 0;
    // The arguments were written one to a line, so this pattern also proves their order. The slash
    // at its end shows that the file is handed over by its absolute path.
    for (std::size_t p = 0; (p = argv.find("-o\nraw\n/", p)) != std::string::npos; ++p) ++jobs;
    EXPECT_EQ(jobs, 2u) << argv;
    EXPECT_FALSE(fs::exists(dir / "spool"));
    // Title 2001 had its boleto printed but not its duplicata, so only the first of its two marks
    // changes.
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO, SITUACAO_DUPLICATA").substr(0, 11),
              "2001|I|G\n20");
    EXPECT_NE(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").find("2004|I\n"),
              std::string::npos);
}

TEST_F(ReceivablesCommand, FernoldaCancelledSetUpKeepsG) {
    // After the text come ok, cancel and ok for titles 2004, 2005 and 2006. Cancelling one title
    // leaves it at G while the run goes on to the next and still ends with status 0.
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\nok\ncancel\nok\n";
    auto r = host("--answers '" + (dir / "respostas.txt").string() +
                  "' duplicata fernolda 2004 2005 2006");
    ASSERT_EQ(r.first, 0) << r.second;
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").substr(21),
              "2004|I\n2005|G\n2006|I\n" + intocados("|G"));
    // Each title is a job of its own and the cancelled one opens none, so file 0001 is the first
    // title and 0002 the third.
    const std::string dump = zv::test::readFile(dir / "spool" / "0001-Duplicata.txt");
    EXPECT_NE(dump.find(sp(28) + "1002-1   R$     300,00  1002-1   C/Apresen.\n"),
              std::string::npos)
        << dump;
    // The words are filled with asterisks to the end of their line, so nothing can be written in
    // after them: 16 characters of text and 27 asterisks make 43.
    EXPECT_NE(dump.find(sp(37) + "TREZENTOS REAIS " + std::string(27, '*') + "\n"),
              std::string::npos);
    // The third title: abatement with the agreement, before its discount.
    EXPECT_NE(zv::test::readFile(dir / "spool" / "0002-Duplicata.txt")
                  .find("\n" + sp(35) + "R$ 12,00 REF. ACORDO COMERCIAL\n"),
              std::string::npos);
}

// Run again on an invoice whose duplicatas are all printed, Graulmon finds none of its own: the
// titles of the other invoices of the same order are neither printed under its number nor marked.
TEST_F(ReceivablesCommand, GraulmonRunAgainPrintsOnlyTheInvoicesOwnTitles) {
    settings("");
    auto r = host("duplicata graulmon 1001");
    ASSERT_EQ(r.first, 0) << r.second;
    r = host("duplicata graulmon 1001");
    // Finding nothing to print is told apart from an error: status 1 here, against 2 for a failed
    // run.
    EXPECT_EQ(r.first, 1) << r.second;
    EXPECT_NE(r.second.find("nada impresso"), std::string::npos) << r.second;
    EXPECT_FALSE(fs::exists(dir / "spool" / "0002-Dup.prn"));
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA"),
              "2001|I\n2002|I\n2003|I\n2004|G\n2005|G\n2006|G\n" + intocados("|G"));
    // A title tied to the order alone still comes with the invoice.
    sql("UPDATE ZORVA_FIN__RELACIONAMENTO_TITULO_RECEBER SET SEQUENCIAL_NOTA_SAIDA = NULL"
        " WHERE SEQUENCIAL_TITULO_RECEBER = 2019");
    // Title 2019 has just lost its link to invoice 1007 and keeps the one to the order, so invoice
    // 1001 now takes it in. Title 2020 is still tied to its own invoice and must stay at G, hence
    // the count of 1.
    r = host("duplicata graulmon 1001");
    ASSERT_EQ(r.first, 0) << r.second;
    EXPECT_NE(r.second.find("duplicatas enviadas à impressão: 1"), std::string::npos) << r.second;
    EXPECT_NE(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").find("2019|I\n2020|G\n"),
              std::string::npos);
}

// Every line of Graulmon's page dump, its blanks aside, is a line of the text read back from its
// PDF page: the condensed forms' page is wide enough for the due date, title, CEP and words.
TEST_F(ReceivablesCommand, GraulmonPdfPageHoldsEveryTextOfItsDump) {
    settings("");
    sql("UPDATE ZORVA_FIN__TITULO_RECEBER SET VALOR = 777777777.77"
        " WHERE SEQUENCIAL_TITULO_RECEBER = 2001");
    auto r = host("duplicata graulmon 1001");
    ASSERT_EQ(r.first, 0) << r.second;
    // Brings the dump and the PDF text to one spacing, since pdftotext lays out blanks its own
    // way. Runs of blanks, tabs and form feeds become one blank, then blanks beside a line break
    // go: `A   B ` before a break becomes `A B`.
    auto compacta = [](const std::string& s) {
        return std::regex_replace(std::regex_replace(s, std::regex("[ \t\f]+"), " "),
                                  std::regex(" ?\n ?"), "\n");
    };
    // The line breaks put around the text let its first and last lines be found as whole lines
    // like the others.
    const std::string pdf =
        "\n" +
        compacta(zv::test::run("pdftotext -layout '" + (dir / "spool" / "0001-Dup.pdf").string() +
                               "' -")) +
        "\n";
    std::istringstream dump(zv::test::readFile(dir / "spool" / "0001-Dup.txt"));
    int linhas = 0;
    for (std::string linha; std::getline(dump, linha);) {
        // The page headings belong to the dump alone and are not printed on the PDF page.
        if (linha.rfind("--- página", 0) == 0) continue;
        std::string texto = compacta(linha);
        // `getline` has already removed the line break, so `compacta` has nothing to trim the
        // leading blank against and it must be taken off here.
        if (!texto.empty() && texto.front() == ' ') texto.erase(0, 1);
        if (texto.empty()) continue;
        ++linhas;
        EXPECT_NE(pdf.find("\n" + texto + "\n"), std::string::npos) << texto << "\n" << pdf;
    }
    // Nine lines of text a form, and the second line of words of the first title's long amount.
    EXPECT_EQ(linhas, 3 * 9 + 1);
    EXPECT_NE(pdf.find("001001 777.777.777,77 1001-1 10/04/2026\n"), std::string::npos) << pdf;
    EXPECT_NE(pdf.find("SAO PAULO - SP 01010-000\n"), std::string::npos) << pdf;
}

// The print command takes the first duplicata and fails on the second: the run says which went
// out (marked) and which did not, and ends with the error.
TEST_F(ReceivablesCommand, FailingPrintCommandAfterOneDocumentSaysWhichWerePrinted) {
    const fs::path script = dir / "imprime.sh";
    const std::string marca = (dir / "primeira").string();
    // The first call leaves the marker file and succeeds. Each later call finds the marker,
    // complains on stderr and exits with 4.
    std::ofstream(script) << "#!/bin/sh\nif [ -e '" << marca
                          << "' ]; then echo 'impressora sem papel' >&2; exit 4; fi\ntouch '"
                          << marca << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    settings("comando = " + script.string());
    // Two ok answers are enough for three titles: each title is set up and printed before the next
    // one, and the run ends when the second job fails.
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\nok\nok\n";
    auto r = host("--answers '" + (dir / "respostas.txt").string() +
                  "' duplicata fernolda 2004 2005 2006");
    EXPECT_EQ(r.first, 2) << r.second;
    EXPECT_NE(r.second.find("impressora sem papel"), std::string::npos) << r.second;
    EXPECT_NE(r.second.find("Duplicatas impressas: 1002-1; não impressas: 1002-2, 1002-3."),
              std::string::npos)
        << r.second;
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").substr(21, 21),
              "2004|I\n2005|G\n2006|G\n");

    // A single job that fails prints none of its documents.
    fs::remove(marca);
    // With the marker in place the script refuses the very first job. The two boletos are pages of
    // that one job, so neither may be marked.
    std::ofstream(marca) << "";
    r = host("boleto-nf real 900 2007 2008");
    EXPECT_EQ(r.first, 2) << r.second;
    EXPECT_NE(r.second.find("Nenhum boleto foi impresso; não impressos: 900, 901."),
              std::string::npos)
        << r.second;
    EXPECT_NE(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO").find("2007|A\n2008|A\n"),
              std::string::npos);
}

// A print command that never ends is killed, with what it started, when the settings' time-out
// runs out; the job fails saying so and marks nothing.
TEST_F(ReceivablesCommand, PrintCommandThatNeverEndsIsKilledAtTheTimeOut) {
    const fs::path script = dir / "imprime.sh";
    const fs::path pid = dir / "pid";
    // The shell starts a child in the background, records its process id and waits. Killing the
    // shell alone would leave that child running, which is what the check on its process below
    // would show.
    std::ofstream(script) << "#!/bin/sh\nsleep 100000 &\necho $! > '" << pid.string()
                          << "'\nwait\n";
    fs::permissions(script, fs::perms::owner_all);
    settings("comando = " + script.string() + "\ntempo_limite = 1");
    auto r = host("boleto-nf real 900 2001");
    EXPECT_EQ(r.first, 2) << r.second;
    EXPECT_NE(r.second.find("não terminou em 1 segundos e foi encerrado"), std::string::npos)
        << r.second;
    EXPECT_NE(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO").find("2001|A\n"), std::string::npos);
    // The command's own child is gone too (or only waits to be reaped).
    const std::string filho = zv::test::readFile(pid);
    // An empty file would mean that the script never got as far as starting its child. It would
    // also make the `size() - 1` below, which drops the line break, wrap around.
    ASSERT_FALSE(filho.empty());
    // The third field of the process's stat file is its state. A process that is gone gives no
    // text, and Z is one that has ended but has not been reaped.
    const std::string estado = zv::test::run("cat /proc/" + filho.substr(0, filho.size() - 1) +
                                             "/stat 2>/dev/null | cut -d' ' -f3");
    EXPECT_TRUE(estado.empty() || estado == "Z\n") << estado;

    // A time-out that is not a number is refused with the section, the key and the value in the
    // message, rather than replaced by a default without a word.
    settings("comando = " + script.string() + "\ntempo_limite = logo");
    r = host("boleto-nf real 900 2001");
    EXPECT_EQ(r.first, 2) << r.second;
    EXPECT_NE(r.second.find("[impressao] tempo_limite inválida: \"logo\""), std::string::npos)
        << r.second;
}

// Returns the permission bits with the set-id and sticky ones. When `stat` fails it returns 0, so
// a missing file cannot pass the comparison with 0600.
unsigned modo(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(ReceivablesCommand, WithoutPrintSettingsEveryPrinterSpoolsOwnerOnlyUnderOut) {
    // Clears the folder that `SetUp` had set, so the spool found below `--out` is the host's own
    // choice.
    settings("");
    auto r = host("duplicata graulmon 1001");
    ASSERT_EQ(r.first, 0) << r.second;
    EXPECT_NE(r.second.find("duplicatas enviadas à impressão: 3"), std::string::npos) << r.second;
    // Each run says where its files went.
    const std::string pasta =
        "arquivos na pasta de impressão " + (dir / "spool").lexically_normal().string() + ": ";
    EXPECT_NE(r.second.find(pasta + "0001-Dup.pdf, 0001-Dup.prn, 0001-Dup.txt\n"),
              std::string::npos)
        << r.second;
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\nok\n";
    r = host("--answers '" + (dir / "respostas.txt").string() + "' duplicata fernolda 2004");
    ASSERT_EQ(r.first, 0) << r.second;
    EXPECT_NE(r.second.find("duplicatas impressas: 1"), std::string::npos) << r.second;
    // The line break right after the name shows that the list ends there: for this job the run
    // names the PDF alone, though its text dump is in the folder too, as the loop below checks.
    EXPECT_NE(r.second.find(pasta + "0002-Duplicata.pdf\n"), std::string::npos) << r.second;
    r = host("boleto-nf real 900 2007 2008");
    ASSERT_EQ(r.first, 0) << r.second;
    EXPECT_NE(r.second.find("boletos impressos: 2"), std::string::npos) << r.second;
    EXPECT_NE(r.second.find(pasta + "0003-Boleto.pdf\n"), std::string::npos) << r.second;

    const fs::path spool = dir / "spool";
    for (const char* nome : {"0001-Dup.prn", "0001-Dup.txt", "0001-Dup.pdf", "0002-Duplicata.txt",
                             "0002-Duplicata.pdf", "0003-Boleto.txt", "0003-Boleto.pdf"}) {
        SCOPED_TRACE(nome);
        // Only the owner may read or write the files, since they carry customers' names, addresses
        // and amounts.
        EXPECT_EQ(modo(spool / nome), 0600u);
    }
    // Graulmon's file as it went to the printer, and its forms paged by their 36 lines.
    EXPECT_EQ(zv::test::readFile(spool / "0001-Dup.prn").substr(0, 4), "\x1b\x0f\r\n");
    const std::string dump = zv::test::readFile(spool / "0001-Dup.txt");
    EXPECT_NE(dump.find("--- página 3 ---"), std::string::npos) << dump;
    EXPECT_NE(dump.find(sp(38) + "001001" + sp(17) + "1.234,50"), std::string::npos) << dump;
    // The 28 characters are four rows: three titles marked by Graulmon's run and 2004 by
    // Fernolda's.
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO_DUPLICATA").substr(0, 28),
              "2001|I\n2002|I\n2003|I\n2004|I\n");
}

TEST_F(ReceivablesCommand, NothingPrintedEndsAsCancelledAndAMissingKeyIsAnError) {
    settings("");
    // Both marks of every title are kept here and compared at the end, so none of the runs in this
    // test may change a single one.
    const std::string antes = titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO, SITUACAO_DUPLICATA");
    std::ofstream(dir / "respostas.txt") << "text: 5,00%\ncancel\n";
    auto r = host("--answers '" + (dir / "respostas.txt").string() + "' duplicata fernolda 2004");
    EXPECT_EQ(r.first, 1) << r.second;
    EXPECT_NE(r.second.find("nada impresso"), std::string::npos) << r.second;
    EXPECT_EQ(r.second.find("impressas"), std::string::npos) << r.second;

    // One unknown key stops the whole run, even beside valid ones such as 2001. Fernolda's case
    // has two unknown keys around a valid one and must name both in a single message.
    const struct {
        const char* comando;
        const char* erro;
    } ausentes[] = {
        {"boleto-nf real 900 2001 9999", "título não encontrado: 9999"},
        {"boleto-nf bradesco 900 9998", "título não encontrado: 9998"},
        {"duplicata graulmon 1001 9998", "nota de saída não encontrada: 9998"},
        {"duplicata fernolda 9997 2004 9999", "título não encontrado: 9997, 9999"},
    };
    for (const auto& c : ausentes) {
        SCOPED_TRACE(c.comando);
        r = host(c.comando);
        EXPECT_EQ(r.first, 2) << r.second;
        EXPECT_NE(r.second.find(c.erro), std::string::npos) << r.second;
    }
    // The folder must not even exist: a cancelled set-up and an unknown key both end the run
    // before a job is opened.
    EXPECT_FALSE(fs::exists(dir / "spool"));
    EXPECT_EQ(titulos("SEQUENCIAL_TITULO_RECEBER, SITUACAO, SITUACAO_DUPLICATA"), antes);
}

}  // namespace

namespace {

// The host killed by the print command right after it took the first job, before its titles were
// marked. The rerun names what was being printed and, not told whether it came out, prints
// nothing and ends with status 2; told it did not, prints it again and marks it once; told it
// did, marks it and prints nothing of it again.
TEST_F(ReceivablesCommand, AKillAfterThePrinterTookTheJobIsAskedAboutOnTheRerun) {
    // `nome` is the start of how the question names the document, `coluna` the column that the
    // command marks, and `marcados` the rows expected in it once the question has been answered.
    struct Caso {
        const char* comando;
        const char* antes;   // answers before the question
        const char* depois;  // answers after it, for a run that prints
        const char* nome;
        const char* coluna;
        const char* marcados;
    };
    const Caso casos[] = {
        {"boleto-nf real 900 2007 2008", "", "", "boleto 900 do título ", "SITUACAO",
         "2007|I\n2008|I\n"},
        {"duplicata graulmon 1001", "", "", "duplicata do título 1001-1, ", "SITUACAO_DUPLICATA",
         "2001|I\n2002|I\n2003|I\n"},
        {"duplicata fernolda 2004 2005", "text: 5,00%\n", "ok\nok\n",
         "duplicata do título 1002-1, ", "SITUACAO_DUPLICATA", "2004|I\n2005|I\n"},
    };
    for (const Caso& caso : casos) {
        for (const char* resposta : {"no", "yes"}) {
            SCOPED_TRACE(std::string(caso.comando) + " " + resposta);
            fs::remove_all(dir / "impresso");
            // This folder stands for the printer's tray: the script copies each file it is handed
            // into it, so the number of files is the number of jobs that came out.
            fs::create_directories(dir / "impresso");
            // A new database for each command and answer, so no mark or pending job of the round
            // before is carried over.
            fs::remove(dir / "demo.db");
            settings("pasta = " + (dir / "spool").string());
            ASSERT_EQ(host("init").first, 0);
            const fs::path script = dir / "imprime.sh";
            // The loop leaves the last argument, the file, in `f`. The copy is named after the
            // number of files already there, 0 and then 1, so none overwrites another. The first
            // call alone leaves the `morto` marker and kills its parent process, and the sleep
            // keeps the script from returning before the kill takes effect.
            std::ofstream(script) << "#!/bin/sh\nfor a; do f=$a; done\ncp \"$f\" \""
                                  << (dir / "impresso").string() << "/$(ls '"
                                  << (dir / "impresso").string() << "' | wc -l)\"\nif [ ! -e '"
                                  << (dir / "morto").string() << "' ]; then touch '"
                                  << (dir / "morto").string() << "'; kill -9 $PPID; sleep 5; fi\n";
            fs::permissions(script, fs::perms::owner_all);
            fs::remove(dir / "morto");
            settings("comando = " + script.string());
            std::ofstream(dir / "r1.txt") << caso.antes << "ok\nok\nok\n";
            auto r = host("--answers '" + (dir / "r1.txt").string() + "' " + caso.comando);
            EXPECT_NE(r.first, 0) << r.second;
            EXPECT_NE(r.first, 2) << r.second;  // killed, not failed
            const std::string marcas =
                titulos(("SEQUENCIAL_TITULO_RECEBER, " + std::string(caso.coluna)).c_str());
            // The page is in the tray but no title is marked, because the marks are written only
            // after the print command returns. From the marks alone the rerun could not tell that
            // these were printed.
            EXPECT_EQ(marcas.find("|I\n"), std::string::npos) << marcas;

            // The answers stop short of the question, as with a script that does not expect it.
            // The run must then refuse rather than guess: printing could repeat documents and
            // marking could lose them.
            std::ofstream(dir / "r2.txt") << caso.antes;
            r = host("--answers '" + (dir / "r2.txt").string() + "' " + caso.comando);
            EXPECT_EQ(r.first, 2) << r.second;
            EXPECT_NE(r.second.find(caso.nome), std::string::npos) << r.second;
            EXPECT_NE(r.second.find("Eles saíram da impressora?"), std::string::npos) << r.second;
            EXPECT_NE(r.second.find("Nada foi impresso"), std::string::npos) << r.second;

            std::ofstream(dir / "r3.txt") << caso.antes << resposta << "\n" << caso.depois;
            r = host("--answers '" + (dir / "r3.txt").string() + "' " + caso.comando);
            const std::string depois =
                titulos(("SEQUENCIAL_TITULO_RECEBER, " + std::string(caso.coluna)).c_str());
            // Cuts `marcados` into rows, `n` being the start of one and `p` its line break. Each
            // row is looked for with its break, for instance `2007|I`. Both answers must end with
            // these marks, whether by printing again or by marking alone.
            for (std::size_t p = 0, n = 0;
                 (p = std::string(caso.marcados).find('\n', n)) != std::string::npos; n = p + 1)
                EXPECT_NE(depois.find(std::string(caso.marcados).substr(n, p - n + 1)),
                          std::string::npos)
                    << depois;
            std::size_t impressos = 0;
            for (const auto& e : fs::directory_iterator(dir / "impresso")) {
                (void)e;
                ++impressos;
            }
            // Fernolda prints a job a title: the killed run handed over the first one only.
            const bool fernolda = std::string(caso.comando).find("fernolda") != std::string::npos;
            // One copy is left from the killed run. After "no", a single job printed again makes
            // 2, and Fernolda's two titles make 3. After "yes" nothing is added, except that
            // Fernolda still prints the second title, which had not been handed over, and so has
            // 2.
            if (std::string(resposta) == "no") {
                EXPECT_EQ(r.first, 0) << r.second;
                EXPECT_EQ(impressos, fernolda ? 3u : 2u);
            } else {
                EXPECT_EQ(impressos, fernolda ? 2u : 1u) << r.second;
            }
            // Either answer must settle the pending job. A row left in this table would show that
            // it is still held as being printed.
            EXPECT_EQ(zv::test::run("sqlite3 '" + (dir / "demo.db").string() +
                                    "' 'SELECT COUNT(*) FROM ZORVA_FIN__DOCUMENTO_EM_IMPRESSAO'"),
                      "0\n");
        }
    }
}

}  // namespace

namespace {

// A title the database already marks as printed is named on the next run and printed again only
// when the operator says so: a script that was not told prints nothing and ends with status 2,
// "no" leaves it out, "yes" prints it once more. Graulmon's statements find only duplicatas
// still to print, so its second run asks nothing and prints nothing.
TEST_F(ReceivablesCommand, ATitleMarkedPrintedIsNamedAndPrintedAgainOnlyWhenTold) {
    struct Caso {
        const char* comando;
        const char* antes;   // answers before the question
        const char* depois;  // answers after it, for a run that prints
        const char* nome;    // how the question names the title; empty: nothing is asked
    };
    const Caso casos[] = {
        {"boleto-nf credinosp 10 2013", "", "", "boleto do título "},
        {"duplicata fernolda 2004", "text: 5,00%\n", "ok\n", "duplicata do título 1002-1, "},
        {"duplicata graulmon 1001", "", "", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.comando);
        fs::remove_all(dir / "impresso");
        fs::create_directories(dir / "impresso");
        fs::remove(dir / "demo.db");
        settings("pasta = " + (dir / "spool").string());
        ASSERT_EQ(host("init").first, 0);
        const fs::path script = dir / "imprime.sh";
        std::ofstream(script) << "#!/bin/sh\nfor a; do f=$a; done\ncp \"$f\" \""
                              << (dir / "impresso").string() << "/$(ls '"
                              << (dir / "impresso").string() << "' | wc -l)\"\n";
        fs::permissions(script, fs::perms::owner_all);
        settings("comando = " + script.string());
        // Counts the jobs that reached the tray. It reads the folder again at each call, so it can
        // be compared before and after a run.
        auto impressos = [&] {
            std::size_t n = 0;
            for (const auto& e : fs::directory_iterator(dir / "impresso")) {
                (void)e;
                ++n;
            }
            return n;
        };
        // Runs the same command with a new set of answers. The file is written over each time, so
        // no answer left from the run before can reply to the question.
        auto roda = [&](const std::string& respostas) {
            std::ofstream(dir / "r.txt") << respostas;
            return host("--answers '" + (dir / "r.txt").string() + "' " + caso.comando);
        };
        auto r = roda(std::string(caso.antes) + caso.depois);
        ASSERT_EQ(r.first, 0) << r.second;
        // The later checks compare with this count. It must not be 0, or the doubling expected
        // after "yes" would hold with nothing printed at all.
        const std::size_t primeira = impressos();
        ASSERT_GT(primeira, 0u);
        // Without the key the rows are sorted by SITUACAO, and the comparison covers the marks of
        // the whole table rather than those of the titles chosen.
        const std::string marcas = titulos("SITUACAO, SITUACAO_DUPLICATA");

        r = roda(caso.antes);
        EXPECT_EQ(impressos(), primeira) << r.second;
        // An empty `nome` is Graulmon's case: the repeated run must add nothing to the tray and
        // ask nothing, so there is no answer left to try.
        if (!*caso.nome) {
            EXPECT_EQ(r.second.find("já estão marcados"), std::string::npos) << r.second;
            continue;
        }
        EXPECT_EQ(r.first, 2) << r.second;
        EXPECT_NE(r.second.find("já estão marcados como impressos:\n" + std::string(caso.nome)),
                  std::string::npos)
            << r.second;
        EXPECT_NE(r.second.find("Nada foi impresso"), std::string::npos) << r.second;

        r = roda(std::string(caso.antes) + "no\n");
        EXPECT_EQ(impressos(), primeira) << r.second;
        EXPECT_EQ(titulos("SITUACAO, SITUACAO_DUPLICATA"), marcas);

        // "yes" prints the whole selection once more, which doubles the count, while the marks
        // stay as they were because the titles already had them.
        r = roda(std::string(caso.antes) + "yes\n" + caso.depois);
        EXPECT_EQ(r.first, 0) << r.second;
        EXPECT_EQ(impressos(), 2 * primeira) << r.second;
        EXPECT_EQ(titulos("SITUACAO, SITUACAO_DUPLICATA"), marcas);
    }
}

}  // namespace

// zorvafin-host retorno and cobranca retorno on files no bank would send: each is refused with
// exit 2, no row shown, naming its line (or what the path is), and a huge bad file is refused at
// its first line. How fast and how small is measured in bench/returns.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/demo_folder_fixture.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// Reads a demo file into lines without their CR or LF, which `write` puts back later. The tests
// take such a list, pass it through the helpers below, each of which returns a changed copy, and
// hand the result to `write` and `refused`. Indexes of lines count from 0 while positions and the
// line numbers in messages count from 1, hence the many + 1 and - 1. Callers compute size() - 1,
// so the file must exist and hold lines.
Lines demoLines(const char* name) {
    std::ifstream in(fs::path(ZV_SOURCE_DIR) / "db" / "demo" / name, std::ios::binary);
    Lines lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The first line of `lines` whose record type at 1-based `at` is `type`, 0-based.
size_t firstOfType(const Lines& lines, size_t at, char type) {
    // Starts at 1 to pass over the file header. Every line reached must have at least `at`
    // characters, as the index is not checked.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i][at - 1] == type) return i;
    // Records the failure without stopping the test; the 0 returned only gives the caller a valid
    // index to go on with.
    ADD_FAILURE() << "no record of type " << type;
    return 0;
}

// A six-digit count at 1-based `at` of line `i`, moved by `by`.
// The zero-filled number of `width` digits at `at` of line `i`, raised by `by`.
Lines recount(Lines lines, size_t i, size_t at, int by, size_t width = 6) {
    // The list was taken by value, so the caller's demo stays intact and can serve the next case.
    // With "000038" and -1, stoll gives 38, the text becomes "37", and four zeros in front restore
    // six digits. The result must not be negative or outgrow `width`, since the number of zeros is
    // an unsigned difference.
    std::string& l = lines.at(i);
    const long long n = std::stoll(l.substr(at - 1, width)) + by;
    std::string t = std::to_string(n);
    l.replace(at - 1, width, std::string(width - t.size(), '0') + t);
    return lines;
}

// Removing the last line is how the cases drop a trailer; the index must be that of an existing
// line.
Lines without(Lines lines, size_t i) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    return lines;
}

// The line goes in before index `i`, so it becomes line i + 1 in the messages. An index equal to
// the size is allowed and appends.
Lines inserted(Lines lines, size_t i, const std::string& line) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), line);
    return lines;
}

// One character is overwritten and the length stays the same, so a refusal can't come from the
// line's size. NUL works as well, because strings are written by their length and not up to a
// terminator.
Lines withByte(Lines lines, size_t i, size_t at, char byte) {
    lines.at(i)[at - 1] = byte;
    return lines;
}

class ReturnRefusals : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_return_refusals");
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = "--db '" + (dir / "demo.db").string() + "' ";
        // A fatal failure in SetUp keeps the test body from running, while TearDown still removes
        // the folder.
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each call takes a new number, f1.ret, f2.ret and so on, so no case overwrites another's
    // file. The ending also follows the last line. The stream closes on return, before the caller
    // can start the host on the path.
    std::string write(const Lines& lines, const std::string& ending = "\r\n") {
        const fs::path p = dir / ("f" + std::to_string(++files) + ".ret");
        std::ofstream out(p, std::ios::binary);
        for (const auto& l : lines) out << l << ending;
        return p.string();
    }

    // `command` on `path`: refused with exit 2, no row listed, its message holding `names`.
    void refused(const std::string& command, const std::string& path, const std::string& names,
                 const std::string& what) {
        // The path goes to the shell in single quotes, so it may hold spaces but no single quote.
        const auto run = zv::test::runHost(db + command + " '" + path + "'");
        EXPECT_EQ(run.status, 2) << what << "\n" << run.output;
        // The two texts mark the listings of the payment and the collection commands; both are
        // looked for whichever command ran. These are EXPECT checks, so one wrong case reports
        // everything and the remaining cases still run.
        EXPECT_EQ(run.output.find("ID|SITUACAO"), std::string::npos) << what << "\n" << run.output;
        EXPECT_EQ(run.output.find("Tipo ocorrência"), std::string::npos) << what;
        EXPECT_NE(run.output.find(names), std::string::npos)
            << what << ": expected \"" << names << "\" in\n"
            << run.output;
    }

    // 100 MB of line feeds, of two-character lines and of one line without a break: each is
    // refused at its first line by every command.
    void hugeFiles(const std::vector<std::string>& commands) {
        // This is 104,857,600 bytes. The short lines are two bytes each, so that file has
        // 52,428,800 of them. The lambdas need no capture because the constant is known at compile
        // time and only its value is used.
        constexpr size_t kSize = 100u << 20;
        struct Big {
            const char* what;
            std::function<void(std::ofstream&)> fill;
        } bigs[] = {
            {"line feeds", [](std::ofstream& o) { o << std::string(kSize, '\n'); }},
            {"short lines",
             [](std::ofstream& o) {
                 std::string s;
                 for (size_t i = 0; i < kSize / 2; ++i) s += "x\n";
                 o << s;
             }},
            {"no line break", [](std::ofstream& o) { o << std::string(kSize, '0'); }},
        };
        // The files are made one at a time and removed after the last command, so no more than one
        // of them takes up disk space.
        for (const Big& b : bigs) {
            const fs::path p = dir / "big.ret";
            {
                // The inner block closes the stream, which flushes the whole file before the first
                // command reads it.
                std::ofstream out(p, std::ios::binary);
                b.fill(out);
            }
            for (const auto& c : commands) refused(c, p.string(), ", linha 1", c + ": " + b.what);
            fs::remove(p);
        }
    }

    // A folder, a named pipe nobody writes to and two devices: named at once, never waited on.
    void notRegularFiles(const std::vector<std::string>& commands) {
        // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never
        // reaches an end. A host that opened and read these paths like ordinary files would hang
        // the test instead of failing it.
        const fs::path fifo = dir / "pipe.ret";
        // This ASSERT leaves only the helper, not the test that called it.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        for (const auto& c : commands) {
            refused(c, dir.string(), "é uma pasta", c + ": folder");
            refused(c, fifo.string(), "é um pipe", c + ": pipe");
            refused(c, "/dev/null", "é um dispositivo", c + ": /dev/null");
            refused(c, "/dev/zero", "é um dispositivo", c + ": /dev/zero");
        }
    }

    fs::path dir;
    std::string db;
    int files = 0;
};

// The text in `names` is searched for as a part of the output, so it may stop early: ", linha 3,
// posição 8" accepts any explanation after it.
struct Case {
    const char* what;
    Lines lines;
    std::string names;  // in the message: the line and what is wrong
};

TEST_F(ReturnRefusals, PaymentReturns) {
    hugeFiles({"retorno itau", "retorno bradesco", "retorno unibanco", "retorno safra"});
    notRegularFiles({"retorno itau", "retorno bradesco"});

    // CNAB 240: the demo of Itaú (38 lines: two lots, counts at 18 and 24).
    const Lines itau = demoLines("retorno_itau.ret");
    const size_t last = itau.size() - 1;
    // The file has two lots, and this finds the trailer of the first one. Changing its count
    // leaves the number of lines and the file trailer alone, so only the lot's own count is wrong.
    const size_t lotTrailer = firstOfType(itau, 8, '5');
    const std::string line = ", linha ";
    const std::string lt = line + std::to_string(lotTrailer + 1) + ", posições 18-23";
    const std::string ft = line + std::to_string(last + 1) + ", posições ";
    const std::vector<Case> cnab = {
        {"lot count one too many", recount(itau, lotTrailer, 18, +1), lt},
        {"lot count one too few", recount(itau, lotTrailer, 18, -1), lt},
        {"file record count one too many", recount(itau, last, 24, +1), ft + "24-29"},
        {"file record count one too few", recount(itau, last, 24, -1), ft + "24-29"},
        {"file lot count one too many", recount(itau, last, 18, +1), ft + "18-23"},
        {"file lot count one too few", recount(itau, last, 18, -1), ft + "18-23"},
        {"no trailer", without(itau, last), line + std::to_string(last) + ": o arquivo termina"},
        {"only its header", {itau[0]}, line + "1: o arquivo termina sem o trailer"},
        {"a file header inside a lot", inserted(itau, 2, itau[0]),
         line + "3, posição 8: header de arquivo fora do lugar"},
        {"a file trailer inside a lot", inserted(itau, 2, itau[last]), line + "3, posição 8"},
        {"NUL in a name", withByte(itau, 2, 45, '\0'),
         line + "3, posição 45: caractere de controle NUL"},
        {"TAB in a name", withByte(itau, 2, 45, '\t'),
         line + "3, posição 45: caractere de controle TAB"},
        {"a blank line inside", inserted(itau, 3, ""), line + "4: linha em branco"},
    };
    // Every case is written to its own file and run on the same database.
    for (const Case& c : cnab) refused("retorno itau", write(c.lines), c.names, c.what);

    // Bradesco 500: its trailer counts every record at 2-7 and sums the paid amounts at 8-24.
    const Lines bradesco = demoLines("retorno_bradesco.ret");
    const size_t bl = bradesco.size() - 1;
    const std::string bt = line + std::to_string(bl + 1) + ", posições 2-7";
    Lines badSum = bradesco;
    // Index 23 is position 24, the last digit of the total at 8-24. The case depends on that digit
    // of the demo not being 1 already.
    badSum[bl][23] = '1';
    // Safra 400: the trailer's record number at 395-400 is the file's count, and both its totals
    // (125-139, 365-379) sum the document amounts of the details: 1.200,00 + 345,67 + 500,00.
    const Lines safra = demoLines("retorno_safra.ret");
    // The record number is the file's count as well, so moving it by one in either direction is
    // expected to be reported at the same positions.
    const size_t sl = safra.size() - 1;
    const std::string st = line + std::to_string(sl + 1) + ", posições 395-400";
    const std::string sums = "; os registros de detalhe somam 2.045,67.";
    // The totals are kept in cents: 2.045,67 is 204567 filled with zeros to 15 digits, and recount
    // by +1 makes it 2.045,68. When a detail is raised instead, the trailer keeps 2.045,67 and the
    // details add up to 2.045,68. Both totals then disagree, and the message expected is the one
    // for positions 125-139.
    const std::string total = line + std::to_string(sl + 1) + ", posições 125-139 (valor_total): ";
    const std::string total2 =
        line + std::to_string(sl + 1) + ", posições 365-379 (valor_total_2): ";
    // Unibanco 500: its trailer closes the file.
    const Lines unibanco = demoLines("retorno_unibanco.ret");
    // For this layout the cases cover a missing trailer, a misplaced header and a control
    // character; none of them touches a count or a total.
    const size_t ul = unibanco.size() - 1;
    // Pairs a case with its layout word, so that three layouts can share one table and one loop.
    struct Fixed {
        const char* layout;
        Case c;
    } fixed[] = {
        {"bradesco", {"record count one too many", recount(bradesco, bl, 2, +1), bt}},
        {"bradesco", {"record count one too few", recount(bradesco, bl, 2, -1), bt}},
        {"bradesco",
         {"total one too many", badSum, line + std::to_string(bl + 1) + ", posições 8-24"}},
        {"bradesco",
         {"no trailer", without(bradesco, bl), line + std::to_string(bl) + ": falta o trailer"}},
        {"bradesco", {"only its header", {bradesco[0]}, line + "1: falta o trailer"}},
        {"bradesco",
         {"a header among the records", inserted(bradesco, 2, bradesco[0]),
          line + "3, posição 1: header de arquivo fora do lugar"}},
        {"bradesco",
         {"NUL in a name", withByte(bradesco, 1, 20, '\0'),
          line + "2, posição 20: caractere de controle NUL"}},
        {"bradesco",
         {"TAB in a name", withByte(bradesco, 1, 20, '\t'),
          line + "2, posição 20: caractere de controle TAB"}},
        {"safra", {"record count one too many", recount(safra, sl, 395, +1), st}},
        {"safra", {"record count one too few", recount(safra, sl, 395, -1), st}},
        {"safra",
         {"total one cent more", recount(safra, sl, 125, +1, 15),
          total + "o trailer soma 2.045,68" + sums}},
        {"safra",
         {"total one cent less", recount(safra, sl, 125, -1, 15),
          total + "o trailer soma 2.045,66" + sums}},
        {"safra",
         {"second total one cent more", recount(safra, sl, 365, +1, 15),
          total2 + "o trailer soma 2.045,68" + sums}},
        {"safra",
         {"second total one cent less", recount(safra, sl, 365, -1, 15),
          total2 + "o trailer soma 2.045,66" + sums}},
        {"safra",
         {"a detail's amount one cent more", recount(safra, 1, 153, +1, 13),
          total + "o trailer soma 2.045,67; os registros de detalhe somam 2.045,68."}},
        {"safra",
         {"no trailer", without(safra, sl), line + std::to_string(sl) + ": falta o trailer"}},
        {"safra",
         {"a header among the records", inserted(safra, 1, safra[0]),
          line + "2, posição 1: header de arquivo fora do lugar"}},
        {"safra",
         {"TAB in a name", withByte(safra, 1, 300, '\t'),
          line + "2, posição 300: caractere de controle TAB"}},
        {"unibanco",
         {"cut at a line boundary", without(unibanco, ul),
          line + std::to_string(ul) + ": falta o trailer"}},
        {"unibanco", {"only its header", {unibanco[0]}, line + "1: falta o trailer"}},
        {"unibanco",
         {"a header among the records", inserted(unibanco, 2, unibanco[0]),
          line + "3, posição 1: header de arquivo fora do lugar"}},
        {"unibanco",
         {"NUL in a name", withByte(unibanco, 1, 110, '\0'),
          line + "2, posição 110: caractere de controle NUL"}},
    };
    // The layout is put before the description as well, since texts such as "no trailer" occur
    // under more than one layout.
    for (const Fixed& f : fixed)
        refused(std::string("retorno ") + f.layout, write(f.c.lines), f.c.names,
                std::string(f.layout) + ": " + f.c.what);
}

TEST_F(ReturnRefusals, CollectionReturns) {
    // The collection reader gets the same huge files and special paths as the payment readers,
    // under its single command without a layout word.
    hugeFiles({"cobranca retorno"});
    notRegularFiles({"cobranca retorno"});
    const std::string retorno = "cobranca retorno";
    const std::string line = ", linha ";

    // Caixa 240 (8 lines: one lot of two titles).
    const Lines caixa = demoLines("retorno_cobranca_104.ret");
    const size_t last = caixa.size() - 1;
    const std::string lt = line + std::to_string(last) + ", posições 18-23";
    const std::string ft = line + std::to_string(last + 1) + ", posições ";
    // Itaú 400 (4 lines).
    const Lines itau = demoLines("retorno_cobranca_341.ret");
    const std::vector<Case> cases = {
        {"lot count one too many", recount(caixa, last - 1, 18, +1), lt},
        {"lot count one too few", recount(caixa, last - 1, 18, -1), lt},
        {"file record count one too many", recount(caixa, last, 24, +1), ft + "24-29"},
        {"file record count one too few", recount(caixa, last, 24, -1), ft + "24-29"},
        {"file lot count one too many", recount(caixa, last, 18, +1), ft + "18-23"},
        {"file lot count one too few", recount(caixa, last, 18, -1), ft + "18-23"},
        {"no trailer", without(caixa, last), line + std::to_string(last) + ": o arquivo termina"},
        {"only its header", {caixa[0], ""}, line + "1: o arquivo termina sem o trailer"},
        {"a file header inside a lot", inserted(caixa, 3, caixa[0]),
         line + "4, posição 8: header de arquivo fora do lugar"},
        {"NUL in a name", withByte(caixa, 2, 150, '\0'),
         line + "3, posição 150: caractere de controle NUL"},
        {"TAB in a name", withByte(caixa, 2, 150, '\t'),
         line + "3, posição 150: caractere de controle TAB"},
        {"400 without its trailer", without(itau, itau.size() - 1),
         line + std::to_string(itau.size() - 1) + ": o arquivo termina sem o trailer"},
        {"400 only its header", {itau[0]}, line + "1: o arquivo termina sem o trailer"},
        {"400 header among the details", inserted(itau, 2, itau[0]),
         line + "3, posição 1: header de arquivo fora do lugar"},
        {"400 TAB in a name", withByte(itau, 1, 330, '\t'),
         line + "2, posição 330: caractere de controle TAB"},
        {"two blank lines at the end", inserted(inserted(itau, itau.size(), ""), itau.size(), ""),
         line + std::to_string(itau.size() + 1) + ": linha em branco"},
        {"a line of another length", inserted(itau, 2, itau[1] + "X"),
         line + "3: tamanho 401, esperado 400"},
    };
    for (const Case& c : cases) refused(retorno, write(c.lines), c.names, c.what);

    // A byte-order mark and a trailing blank line, as the payment readers take them; a name in
    // UTF-8 read as its characters.
    Lines utf8 = itau;
    // Index 324 is position 325, and 30 characters reach position 354. "JOSÉ DA SILVA" has 13
    // characters but 14 bytes, because É takes two in UTF-8; with 17 spaces that is 30 characters
    // in 31 bytes. The line is therefore one byte longer than before, and is accepted only if its
    // length is counted in characters.
    utf8[1].replace(324, 30, "JOSÉ DA SILVA" + std::string(17, ' '));  // 30 characters
    Lines bom = utf8;
    // The mark puts three bytes before the header. Unless the reader drops it, every position of
    // that line is shifted.
    bom[0] = "\xEF\xBB\xBF" + bom[0];
    bom.push_back("");
    const auto read = zv::test::runHost(db + retorno + " '" + write(bom) + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_NE(read.output.find("JOSÉ DA SILVA"), std::string::npos) << read.output;
    // The same records with LF alone must be read too; CR is not required at the end of a line.
    const auto lf = zv::test::runHost(db + retorno + " '" + write(itau, "\n") + "'");
    EXPECT_EQ(lf.status, 0) << lf.output;

    // A missing file is the only one "não foi localizado".
    refused(retorno, (dir / "nada.ret").string(), "não foi localizado", "missing");
}

// The counterpart of the refusals: unchanged demo files are read with exit 0, two of them being
// those altered in the test above, so a refusal there comes from the alteration and not from the
// file itself.
TEST_F(ReturnRefusals, DemoCollectionReturnsAreRead) {
    // The three files are read one after another into the same database, and an exit code other
    // than 0 ends the test before the next one.
    for (const char* bank : {"341", "653", "104"}) {
        const std::string file = std::string("retorno_cobranca_") + bank + ".ret";
        const auto run =
            zv::test::runHost(db + "cobranca retorno '" +
                              (fs::path(ZV_SOURCE_DIR) / "db" / "demo" / file).string() + "'");
        ASSERT_EQ(run.status, 0) << bank << "\n" << run.output;
        // The spaces before the colon are part of the text searched for, so a change in the column
        // width of the listing fails here. All three files must show both amounts, 1.500,50 and
        // 800,00.
        EXPECT_NE(run.output.find("Tipo ocorrência  : O título foi liquidado"), std::string::npos)
            << bank << "\n"
            << run.output;
        EXPECT_NE(run.output.find("Valor documento  : 1.500,50"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Valor documento  : 800,00"), std::string::npos) << run.output;
    }
}

}  // namespace

// The one reading of a return file keeps every proved line exactly, whatever its line ends, its
// encoding or where the reading's buffers fall, and keeps nothing of a refused one.

#include "core/return_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Lines of any length after a header "0...": the check only counts what it is told.
class Counting final : public ReturnLineCheck {
  public:
    void line(const ReturnFile&, const std::string& text, size_t characters, int64_t n) override {
        seen.push_back(text);
        chars.push_back(characters);
        last = n;
    }
    void end(const ReturnFile&, int64_t count) override { ended = count; }
    int64_t mostRecords() const override { return most; }
    int64_t most = kMostRecordsSixDigits;
    std::vector<std::string> seen;
    std::vector<size_t> chars;
    int64_t last = 0, ended = 0;
};

class ReturnLinesTest : public ::testing::Test {
  protected:
    fs::path write(const std::string& bytes) {
        const fs::path p = dir_ / ("f" + std::to_string(++n_) + ".ret");
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_ = [] {
        const fs::path d = test::uniqueTempPath("zv_return_lines");
        fs::create_directories(d);
        return d;
    }();
    int n_ = 0;
};

std::vector<std::string> linesOf(const ReturnFile& f) {
    std::vector<std::string> out;
    for (size_t i = 0; i < f.lineCount(); ++i) out.emplace_back(f.line(i));
    return out;
}

TEST_F(ReturnLinesTest, KeepsEveryLineAsTheCheckSawIt) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"CR LF and LF mixed, no end after the last", "0AB\r\n1CD\n1EF", {"0AB", "1CD", "1EF"}},
        {"one blank line closing the file", "0AB\r\n1CD\r\n\r\n", {"0AB", "1CD"}},
        {"the end-of-file byte closing it", "0AB\r\n1CD\r\n\x1a", {"0AB", "1CD"}},
        {"byte-order mark dropped, UTF-8 kept",
         "\xEF\xBB\xBF"
         "0A\r\n1\xC3\x87X\r\n",
         {"0A", "1\xC3\x87X"}},
        {"Windows-1252 turned into UTF-8",
         "0A\r\n1\xC7X\r\n1\xE3Y\r\n",
         {"0A", "1\xC3\x87X", "1\xC3\xA3Y"}},
    };
    for (const Case& c : cases) {
        Counting check;
        const ReturnFile f = readReturnLines(write(c.bytes).string(), 10, check);
        EXPECT_EQ(linesOf(f), c.lines) << c.name;
        EXPECT_EQ(check.seen, c.lines) << c.name;
        EXPECT_EQ(check.ended, static_cast<int64_t>(c.lines.size())) << c.name;
    }
}

// Lines of 240 crossing every boundary of the reading's 64 KiB buffer, and a line in the middle
// that differs, all kept in place.
TEST_F(ReturnLinesTest, LinesAcrossTheReadingsBuffersStayWhole) {
    std::string bytes;
    std::vector<std::string> expected;
    for (int i = 0; i < 2000; ++i) {
        std::string l(240, static_cast<char>('A' + i % 26));
        l[0] = i == 0 ? '0' : '1';
        l.replace(1, std::to_string(i).size(), std::to_string(i));
        bytes += l + (i % 3 ? "\r\n" : "\n");
        expected.push_back(l);
    }
    Counting check;
    const ReturnFile f = readReturnLines(write(bytes).string(), 240, check);
    ASSERT_EQ(f.lineCount(), expected.size());
    EXPECT_EQ(linesOf(f), expected);
    EXPECT_TRUE(f.ascii);
}

// Refused at the bad line: the check saw the lines before it and the caller gets nothing.
TEST_F(ReturnLinesTest, RefusedAtTheFirstBadLine) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"0A\r\n1B\r\n\r\n1C\r\n", "linha 3: linha em branco antes do fim do arquivo."},
        // One blank line may close a file, a second may not.
        {"0A\r\n9B\r\n\r\n\r\n", "linha 3: linha em branco antes do fim do arquivo."},
        {"0A\n9B\n\n\n", "linha 3: linha em branco antes do fim do arquivo."},
        {"0A\r\n1B\tX\r\n", "linha 2, posição 3: caractere de controle TAB dentro do registro."},
        {"0A\r\n1B\x7fX\r\n", "linha 2, posição 3: caractere de controle DEL dentro do registro."},
        {"0A\r\n" + std::string(13, '1') + "\r\n", "linha 2: a linha passa de 10 caracteres."},
        {"", "linha 1: arquivo vazio, sem header de arquivo."},
    };
    for (const Case& c : cases) {
        Counting check;
        const std::string path = write(c.bytes).string();
        try {
            readReturnLines(path, 10, check);
            ADD_FAILURE() << c.message;
        } catch (const EReturnFileError& e) {
            EXPECT_EQ(e.Message(), "Arquivo " + path + ", " + c.message);
        }
    }
}

// No file is held past the most records its format can count: the first record beyond is
// refused before the check sees it.
TEST_F(ReturnLinesTest, RefusedAtTheFirstRecordPastTheFormatsCount) {
    Counting check;
    check.most = 3;
    const std::string path = write("0A\r\n1B\r\n1C\r\n").string();
    EXPECT_EQ(readReturnLines(path, 10, check).lineCount(), 3u);
    Counting fresh;
    fresh.most = 3;
    const std::string longer = write("0A\r\n1B\r\n1C\r\n1D\r\n1E\r\n").string();
    try {
        readReturnLines(longer, 10, fresh);
        ADD_FAILURE() << "a fourth record read";
    } catch (const EReturnFileError& e) {
        EXPECT_EQ(e.Message(), "Arquivo " + longer +
                                   ", linha 4: o arquivo passa de 3 registros, o mais que o seu "
                                   "leiaute conta.");
    }
    EXPECT_EQ(fresh.last, 3);
    EXPECT_EQ(largestCount(6), 999'999);
}

}  // namespace
}  // namespace zv

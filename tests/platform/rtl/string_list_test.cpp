/*
 * Checks TStringList from the outside: splitting and joining text, edits with their change notices
 * and index errors, Name=Value lookup, delimited text, and files on disk. Each test builds its own
 * lists and shares nothing with the others; the file test works in a folder under ZV_BINARY_DIR,
 * which it empties first so that files of an earlier run cannot get in the way of its saves.
 */
#include "platform/rtl/string_list.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

TEST(TStringList, TextSplitsAnyLineBreakAndJoinsWithCrLf) {
    TStringList l;
    // The doubled CR LF before "e" gives the empty line at index 4. Text() ends every line with CR
    // LF, the last one too, so a closing break adds no line: "x\r\n" is one line, not two.
    l.setText("a\r\nb\nc\rd\r\n\r\ne");
    ASSERT_EQ(l.Count(), 6);
    EXPECT_EQ(l[3], "d");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    l.setText("x\r\n");
    EXPECT_EQ(l.Count(), 1);
    l.setText("");
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.Text(), "");
}

TEST(TStringList, EditingAndIndexErrors) {
    TStringList l{"um", "dois"};
    int changes = 0;
    l.OnChange = [&] { ++changes; };
    EXPECT_EQ(l.Add("três"), 2);
    l.Insert(0, "zero");
    l.Delete(1);
    l.setString(0, "ZERO");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(l.Text(), "ZERO\r\ndois\r\ntrês\r\n");
    EXPECT_EQ(l.IndexOf("DOIS"), 1);
    EXPECT_EQ(l.IndexOf("TRÊS"), 2);
    l.CaseSensitive = true;
    EXPECT_EQ(l.IndexOf("DOIS"), -1);
    // Three lines are left, so 3 is one past the last index.
    EXPECT_THROW(l[3], EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    EXPECT_THROW(l.Insert(5, "x"), EListError);
    // The fifth counted change: the refused edits and the CaseSensitive switch raise none.
    l.Sort();
    EXPECT_EQ(l[0], "ZERO");  // case-sensitive: upper case first
    // A copy keeps the lines but not the owner's change handler.
    TStringList copy = l;
    copy.Add("quatro");
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(copy.Count(), 4);
}

TEST(TStringList, NameValuePairs) {
    TStringList l{"Banco=341", "Agencia=0001", "semvalor", "Conta=12=3"};
    // Names are matched whatever their case, and the value starts after the first '=', so
    // "Conta=12=3" gives "12=3".
    EXPECT_EQ(l.Values("banco"), "341");
    EXPECT_EQ(l.Values("Conta"), "12=3");
    EXPECT_EQ(l.Values("nada"), "");
    EXPECT_EQ(l.Names(1), "Agencia");
    EXPECT_EQ(l.Names(2), "");
    EXPECT_EQ(l.ValueFromIndex(3), "12=3");
    // A known name is rewritten in place, a new one goes to the end, and an empty value removes
    // the line.
    l.setValue("Agencia", "0002");
    l.setValue("Novo", "x");
    l.setValue("Banco", "");
    EXPECT_EQ(l.Text(), "Agencia=0002\r\nsemvalor\r\nConta=12=3\r\nNovo=x\r\n");
}

TEST(TStringList, CommaTextQuotesAndSplits) {
    TStringList l{"a", "b c", "d\"e", "", "f,g"};
    // A space, a quote or a comma puts an item in quotes, with inner quotes doubled; an empty item
    // is just nothing between two commas.
    EXPECT_EQ(l.CommaText(), "a,\"b c\",\"d\"\"e\",,\"f,g\"");
    TStringList back;
    back.setCommaText(l.CommaText());
    EXPECT_EQ(back.lines(), l.lines());
    // A bare space separates as a comma does, the space after a comma adds no item, and a closing
    // comma adds an empty one.
    back.setCommaText("x y, z,");
    EXPECT_EQ(back.lines(), (std::vector<std::string>{"x", "y", "z", ""}));
    back.setCommaText("\"\"");
    EXPECT_EQ(back.lines(), (std::vector<std::string>{""}));
    TStringList pipe;
    pipe.Delimiter = '|';
    // The single quote is not the quoting character here, so '3' keeps its quotes both ways.
    pipe.setDelimitedText("1|2|'3'");
    EXPECT_EQ(pipe.Count(), 3);
    EXPECT_EQ(pipe.DelimitedText(), "1|2|'3'");
}

TEST(TStringList, FilesAreWindows1252AndNeverReplaced) {
    const auto dir = std::filesystem::path(ZV_BINARY_DIR) / "rtl_string_list_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    const std::string path = (dir / "saida.txt").string();
    TStringList l{"Ação", "€ 1,00"};
    l.SaveToFile(path);
    const std::string bytes = zv::test::readFile(path);
    // In Windows-1252 ç, ã and € take one byte each: E7, E3 and 80.
    EXPECT_EQ(bytes, "A\xE7\xE3o\r\n\x80 1,00\r\n");
    TStringList read;
    read.LoadFromFile(path);
    EXPECT_EQ(read.lines(), l.lines());
    read.LoadFromFile(path, TextEncoding::Utf8);
    // E7 E3 is not a valid UTF-8 sequence, so the wrong encoding cannot give the word back.
    EXPECT_NE(read[0], "Ação");
    // A file already there stays as it was.
    EXPECT_THROW(l.SaveToFile(path, TextEncoding::Utf8), EInOutError);
    EXPECT_EQ(zv::test::readFile(path), bytes);
    l.SaveToFile((dir / "utf8.txt").string(), TextEncoding::Utf8);
    read.LoadFromFile((dir / "utf8.txt").string(), TextEncoding::Utf8);
    EXPECT_EQ(read[0], "Ação");
    // Nothing but the files themselves is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);
    EXPECT_THROW(read.LoadFromFile((dir / "nao-existe.txt").string()), EFOpenError);
    // The folder "nao" does not exist, and saving does not create it.
    EXPECT_THROW(l.SaveToFile((dir / "nao" / "existe.txt").string()), EInOutError);
}

}  // namespace
}  // namespace zv

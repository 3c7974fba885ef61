/*
 * Writes small remittance files to disk, runs checkRemittanceFile over them and compares the exact
 * messages that come back. The input is of three kinds: hand-built lines for the rules picked by
 * bank and layout name, the demo batch's golden lines for reconciling a file with its batch, and
 * file system objects that must be refused by path. Cases are made by copying good lines and
 * spoiling a chosen spot. The lines go through writeFile to a path, the path into a CheckRequest,
 * and the outcome's failed flag must agree with whether it holds messages.
 */
#include "remittance/file_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "demo_batch.h"
#include "remittance/bradesco_cnab240.h"

namespace zv::remessa {
namespace {

using namespace testing;

// Messages are compared as whole strings, so the \r inside them and the accents are part of what
// is tested. The line number is fixed at 5 to suit the case that shortens the fifth line; cases
// failing elsewhere spell out their own text.
const std::string kLength =
    "Arquivo com erro na linha 5 (Tamanho inválido).\rTente gerá-lo novamente!";
const std::string kTotal =
    "O Valor Total a Pagar não confere com a soma \rdos valores de pagamento de cada título!";
const std::string kCount =
    "A quantidade de títulos que deveriam ser enviados ao banco,\rnão confere com a quantidade "
    "gerada!";
const std::string kFinal =
    "Problemas com o final do arquivo, faltando o registro Trailler! Tente gerá-lo novamente!";
const std::string kMissing = "Faltando linhas no arquivo, tente gerá-lo novamente!";

// Every line, the last included, ends in CR LF, which is not counted in a record's length; binary
// mode keeps those two bytes as written. An existing file of the same name is truncated, so only
// files needed side by side must differ in name. The stream closes on return, before a check opens
// the path.
std::string writeFile(const std::vector<std::string>& lines, const std::string& name) {
    const auto dir = std::filesystem::path(ZV_BINARY_DIR) / "remittance_check";
    std::filesystem::create_directories(dir);
    const auto path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
    return path;
}

// Seven lines of bank 341: header, lot header, three segments, lot trailer, trailer.
std::vector<std::string> itau7() {
    auto rec = [](const char* head, const std::string& rest) {
        // The bank takes columns 1-3 and `head` columns 4-8: four digits of lot number, then the
        // record type. "00013" is thus a type 3 record of lot 0001. The resize pads with blanks to
        // 240 and would cut anything longer.
        std::string l = std::string("341") + head + rest;
        l.resize(240, ' ');
        return l;
    };
    // The trailers' counts must fit the lines around them. sp(9) fills columns 9-17, so the lot
    // trailer has 000005 in columns 18-23 (lot header, three segments and itself), and the file
    // trailer has 000001 lot in 18-23 and 000007 lines in 24-29. A line added here changes these
    // counts and the counters in BankRules.
    return {rec("00000", ""),
            rec("00011", ""),
            rec("00013", ""),
            rec("00013", ""),
            rec("00013", ""),
            rec("00015", sp(9) + "000005"),
            rec("99999", sp(9) + "000001" + "000007")};
}

// `pos` counts from 1, as the layouts and messages do. Text that fits inside the line overwrites
// as many characters as it has, so the length stays valid and only the content is wrong. A
// position of 0 or one beyond the line's end plus one makes replace throw std::out_of_range.
std::string withAt(std::string line, size_t pos, const std::string& text) {
    line.replace(pos - 1, text.size(), text);
    return line;
}

struct CheckCase {
    const char* what;
    int64_t bank;
    const char* layout;
    std::vector<std::string> lines;
    RunCounters counters;
    std::vector<std::string> messages;
};

TEST(FileCheck, BankRules) {
    auto cut = itau7();
    cut[4].pop_back();
    auto noTrailer = itau7();
    noTrailer.pop_back();
    auto badLot = itau7();
    // Column 8 is the record type, so the second line stops being a type 1 lot header while its
    // length stays right.
    badLot[1] = withAt(badLot[1], 8, "2");
    auto letters = itau7();
    letters[0] = withAt(letters[0], 1, "3A1");
    auto hsbc = itau7();
    for (auto& x : hsbc) x.replace(0, 3, "399");
    std::vector<std::string> citi(5, "PAY" + std::string(597, '0'));
    citi.push_back("TRL" + std::string("000000000000005") + std::string(82, ' '));
    auto citiShort = citi;
    citiShort.back() = withAt(citiShort.back(), 4, "000000000000004");
    // Each record is 500 characters: the type in column 1, 493 blanks and a running number in
    // columns 495-500.
    std::vector<std::string> pagfor500 = {"0" + std::string(493, ' ') + "000001",
                                          "1" + std::string(493, ' ') + "000002",
                                          "9" + std::string(493, ' ') + "000003"};

    // In order: records in the file, header and trailer records, detail records, then the two
    // amounts that must agree. Here 4 + 3 = 7; with 2 details the sum is 6 and kCount is expected.
    const RunCounters ok{7, 4, 3, 0, 0};
    // Several cases depend on the counters as well as the lines. The wrong lot header comes with
    // amounts 5 and 1, which would add kTotal if the check went on. The amounts are compared
    // rounded to cents: 100.004 becomes 100.00 and passes, 100.006 becomes 100.01 and fails.
    // Messages must also come in the listed order.
    const CheckCase cases[] = {
        {"correct file", 341, "CNAB 240", itau7(), ok, {}},
        {"short line: the other rules still run",
         341,
         "CNAB 240",
         cut,
         {7, 4, 2, 1, 0},
         {kLength, kCount, kTotal}},
        {"file trailer missing, bank 341",
         341,
         "CNAB 240",
         noTrailer,
         {6, 3, 3, 0, 0},
         {"Problemas com o registro Trailler(linha 6)! Tente gerá-lo novamente!"}},
        {"file trailer missing, bank 399",
         399,
         "CNAB 240",
         [&] {
             // The same six lines as in the case before, under another bank code: bank 399 reports
             // the missing trailer with kFinal, which names no line.
             auto l = noTrailer;
             for (auto& x : l) x.replace(0, 3, "399");
             return l;
         }(),
         {6, 3, 3, 0, 0},
         {kFinal}},
        {"bank 399 counts the file's records less the checked ones", 399, "CNAB 240", hsbc, ok, {}},
        {"bank 399 counts disagree", 399, "CNAB 240", hsbc, {7, 4, 2, 0, 0}, {kCount}},
        {"wrong lot header ends the check",
         341,
         "CNAB 240",
         badLot,
         {7, 4, 3, 5, 1},
         {"Problemas com o Header do Lote, tente gerá-lo novamente!"}},
        {"counts disagree", 341, "CNAB 240", itau7(), {7, 4, 2, 0, 0}, {kCount}},
        {"totals agree when both round to 100.00",
         341,
         "CNAB 240",
         itau7(),
         {7, 4, 3, Currency::parse("100.004"), Currency::parse("100.0")},
         {}},
        {"totals differ",
         341,
         "CNAB 240",
         itau7(),
         {7, 4, 3, Currency::parse("100.006"), Currency::parse("100.0")},
         {kTotal}},
        {"no layout known: first line fails",
         999,
         "XYZ",
         itau7(),
         ok,
         {"Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"}},
        {"Citibank PAY/TRL", 745, "", citi, {}, {}},
        {"Citibank trailer count short", 745, "", citiShort, {}, {kMissing}},
        {"bank 745 with CNAB 240 measures every line at 240",
         745,
         "CNAB 240",
         citi,
         {},
         {"Arquivo com erro na linha 1 (Tamanho inválido).\rTente gerá-lo novamente!"}},
        {"PAGFOR 500", 237, "CNAB 500", pagfor500, {0, 0, 1, 0, 0}, {}},
        {"letters where the bank code belongs fail the check, not the run",
         341,
         "CNAB 240",
         letters,
         ok,
         {"Arquivo com erro na linha 1, posições 1-3: '3A1' não é um número.\rTente gerá-lo "
          "novamente!"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        CheckRequest req;
        // `batch` and `layout` keep their defaults here, so these cases exercise the rules that
        // need only bank, layout name and counters.
        req.bankCode = c.bank;
        req.layoutName = c.layout;
        req.path = writeFile(c.lines, "case" + std::to_string(++n) + ".REM");
        req.counters = c.counters;
        const CheckOutcome out = checkRemittanceFile(req);
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_EQ(out.failed, !c.messages.empty()) << c.what;
    }
}

// The check of `lines`, written as `name`, as the Bradesco CNAB 240 run of the demo batch (7 lots)
// asks it, against `batch`.
CheckOutcome checkDemoCnab240(const std::vector<std::string>& lines, const std::string& name,
                              BatchTotals batch, CodePage codePage = CodePage::Windows1252) {
    // The request holds a pointer obtained through this writer, so the writer has to live until
    // the check has returned.
    const BradescoCnab240Writer writer;
    CheckRequest req;
    req.bankCode = 237;
    req.layoutName = "CNAB 240";
    req.path = writeFile(lines, name);
    req.codePage = codePage;
    const int64_t count = static_cast<int64_t>(lines.size());
    const int64_t lots = 7;
    // Built to add up for whatever lines are passed: 32 golden lines give 2 + 2 * 7 = 16 headers
    // and trailers and 16 details, and 34 lines give 16 and 18. The counter rule therefore stays
    // quiet, and the messages come from the file's own content and the batch.
    req.counters = {count, 2 + 2 * lots, count - 2 - 2 * lots, {}, {}};
    req.batch = batch;
    req.layout = &writer.fileLayout();
    return checkRemittanceFile(req);
}

struct BatchCase {
    const char* what;
    std::vector<std::string> lines;
    BatchTotals batch;
    std::vector<std::string> messages;
};

// A file named by its path is opened as a trusted file: a link to it, a FIFO or a file others can
// write is refused naming the path, never read (nor waited on).
TEST(FileCheck, ByPathOnlyTheFileItselfIsRead) {
    namespace fs = std::filesystem;
    const std::string real = writeFile(itau7(), "door.REM");
    // A new file's mode depends on the process's umask; setting it outright makes sure this one is
    // not refused for being writable by others.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path dir = fs::path(real).parent_path();
    // Links and FIFOs survive from an earlier run, and both create_symlink and mkfifo fail on a
    // name already taken. Removing the link does not touch its target.
    fs::remove(dir / "door-link.REM");
    fs::create_symlink(real, dir / "door-link.REM");
    fs::remove(dir / "door-fifo.REM");
    ASSERT_EQ(::mkfifo((dir / "door-fifo.REM").c_str(), 0600), 0);
    const std::string shared = writeFile(itau7(), "door-shared.REM");
    fs::permissions(shared, fs::perms::others_write, fs::perm_options::add);
    // No counters are given, so for the real file only the lack of an exception is tested, not the
    // messages.
    auto check = [](const std::string& path) {
        CheckRequest req;
        req.bankCode = 341;
        req.layoutName = "CNAB 240";
        req.path = path;
        return checkRemittanceFile(req);
    };
    EXPECT_NO_THROW(check(real));
    for (const fs::path& p : {dir / "door-link.REM", dir / "door-fifo.REM", fs::path(shared)}) {
        try {
            check(p.string());
            ADD_FAILURE() << p << " was read";
        } catch (const FileWriteError& e) {
            // rfind with position 0 looks only at the start of the string, making this a prefix
            // test; the reason after the colon is left open.
            EXPECT_EQ(e.Message().rfind("Erro ao ler o arquivo de remessa " + p.string() + ": ", 0),
                      0u)
                << e.Message();
        }
    }
}

TEST(FileCheck, FileAgainstTheBatch) {
    const auto golden = demoGoldenLines();
    // In the golden lines, index 1 is lot 1's header, 2 and 3 its payment's A and B records, and 4
    // its trailer, so the true count is 4.
    auto lotCount = golden;
    lotCount[4] = withAt(lotCount[4], 18, "000005");
    auto fileCount = golden;
    fileCount.back() = withAt(fileCount.back(), 24, "000031");
    auto twice = golden;  // lot 1's A and B written twice, trailers fixed up to match
    twice.insert(twice.begin() + 4, {golden[2], golden[3]});
    // The two inserted lines push the trailer from index 4 to 6. Its count goes from 4 to 6 and
    // the file's from 32 to 34, leaving only the payment itself to be reported. Its 1500,50
    // counted twice raises the file's sum from 5254,96 to 6755,46.
    twice[6] = withAt(twice[6], 18, "000006");
    twice.back() = withAt(twice.back(), 24, "000034");
    auto lotSum = golden;
    lotSum[4] = withAt(lotSum[4], 24, "000000000000150051");
    auto badAmount = golden;
    badAmount[2] = withAt(badAmount[2], 120, "00000000015005X");

    // Seven payments and their sum in cents, 5254,96.
    const BatchTotals demo{7, 525496};
    const BatchCase cases[] = {
        {"demo file", golden, demo, {}},
        {"lot trailer count",
         lotCount,
         demo,
         {"O registro Trailler do lote (linha 5) informa 5 registros, mas o lote tem 4! Tente "
          "gerá-lo novamente!"}},
        {"file trailer count",
         fileCount,
         demo,
         {"O registro Trailler do arquivo (linha 32) informa 31 registros, mas o arquivo tem 32 "
          "até ele! Tente gerá-lo novamente!"}},
        {"lot trailer sum",
         lotSum,
         demo,
         {"O registro Trailler do lote (linha 5) soma 1500,51, mas os pagamentos que ele fecha "
          "somam 1500,50! Tente gerá-lo novamente!"}},
        {"batch has an item the file lacks",
         golden,
         {8, 525496},
         {"O arquivo contém 7 pagamento(s), mas o lote de pagamento tem 8! Tente gerá-lo "
          "novamente!"}},
        {"amounts differ by a cent",
         golden,
         {7, 525497},
         {"A soma dos pagamentos gravados no arquivo (5254,96)\rnão confere com o valor total do "
          "pagamento (5254,97)! Tente gerá-lo novamente!"}},
        {"an item written twice",
         twice,
         demo,
         {"O pagamento D1 está gravado mais de uma vez no arquivo (linha 5)! Tente gerá-lo "
          "novamente!",
          "O registro Trailler do lote (linha 7) soma 1500,50, mas os pagamentos que ele fecha "
          "somam 3001,00! Tente gerá-lo novamente!",
          "O arquivo contém 8 pagamento(s), mas o lote de pagamento tem 7! Tente gerá-lo "
          "novamente!",
          "A soma dos pagamentos gravados no arquivo (6755,46)\rnão confere com o valor total do "
          "pagamento (5254,96)! Tente gerá-lo novamente!"}},
        {"amount that is no number",
         badAmount,
         demo,
         {"Arquivo com erro na linha 3, campo valor_pagamento (posições 120-134): "
          "'00000000015005X' não é um número."}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const CheckOutcome out =
            checkDemoCnab240(c.lines, "batch" + std::to_string(++n) + ".REM", c.batch);
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_EQ(out.failed, !c.messages.empty()) << c.what;
    }
}

// A byte past ASCII in a line is read as the character its code page makes of it: positions
// count characters, and a message shows the character.
TEST(FileCheck, LinesThatAreNotAscii) {
    const auto golden = demoGoldenLines();
    auto amount = golden;
    amount[2] = withAt(amount[2], 134, "\xC9");
    auto nameAndAmount = golden;
    // É takes two bytes in UTF-8. If columns were counted in bytes after conversion, the amount
    // would be read one place off and the message would show other digits.
    nameAndAmount[2] = withAt(withAt(nameAndAmount[2], 44, "\xC9"), 134, "X");
    auto lotCount = golden;
    lotCount[4] = withAt(lotCount[4], 23, "\xC9");
    auto twoBytes = golden;  // one character in UTF-8
    // Index 43 is column 44. One byte gives way to two, so the line has 241 bytes but still 240
    // characters and must pass.
    twoBytes[2].replace(43, 1, "\xC3\x89");
    auto oneMore = golden;
    // Nothing is removed here, so the line has 241 characters. A line of the wrong length is left
    // out of the payments: 6 remain, lot 1 sums to 0,00 and the file to 5254,96 - 1500,50 =
    // 3754,46.
    oneMore[2].insert(43, "\xC3\x89");

    struct Case {
        const char* what;
        CodePage codePage;
        std::vector<std::string> lines;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"a letter of the code page in an amount",
         CodePage::Windows1252,
         amount,
         {"Arquivo com erro na linha 3, campo valor_pagamento (posições 120-134): "
          "'00000000015005É' não é um número."}},
        {"an accent before a field moves no position",
         CodePage::Windows1252,
         nameAndAmount,
         {"Arquivo com erro na linha 3, campo valor_pagamento (posições 120-134): "
          "'00000000015005X' não é um número."}},
        {"a letter of the code page in a trailer's count",
         CodePage::Latin1,
         lotCount,
         {"Arquivo com erro na linha 5, posições 18-23: '00000É' não é um número.\rTente gerá-lo "
          "novamente!"}},
        {"a UTF-8 file: two bytes, one character", CodePage::Utf8, twoBytes, {}},
        {"a UTF-8 file: one character too many",
         CodePage::Utf8,
         oneMore,
         {"Arquivo com erro na linha 3 (Tamanho inválido).\rTente gerá-lo novamente!",
          "O registro Trailler do lote (linha 5) soma 1500,50, mas os pagamentos que ele fecha "
          "somam 0,00! Tente gerá-lo novamente!",
          "O arquivo contém 6 pagamento(s), mas o lote de pagamento tem 7! Tente gerá-lo "
          "novamente!",
          "A soma dos pagamentos gravados no arquivo (3754,46)\rnão confere com o valor total do "
          "pagamento (5254,96)! Tente gerá-lo novamente!"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const CheckOutcome out = checkDemoCnab240(c.lines, "ascii" + std::to_string(++n) + ".REM",
                                                  BatchTotals{7, 525496}, c.codePage);
        EXPECT_EQ(out.messages, c.messages) << c.what;
        EXPECT_EQ(out.failed, !c.messages.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zv::remessa

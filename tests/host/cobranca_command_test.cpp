// zorvafin-host cobranca: a remittance of the demonstration titles and the report of a return.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

using zv::test::CommandRun;
using zv::test::runHost;

namespace fs = std::filesystem;

class CobrancaCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_cobranca");
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = "--db '" + (dir / "demo.db").string() + "' ";
        ASSERT_EQ(runHost(db + "init").status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string db;
};

TEST_F(CobrancaCommand, RemittanceOfTheDemoTitlesAndTheReportOfItsReturn) {
    const fs::path rem = dir / "COB104.REM";
    CommandRun r = runHost(db + "cobranca remessa '" + rem.string() + "' 104 cnab240");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("(2 títulos do banco 104)"), std::string::npos) << r.output;
    const std::string bytes = zv::test::readFile(rem);
    ASSERT_EQ(bytes.size(), 8u * 242u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(bytes.substr(i * 242 + 240, 2), "\r\n");
    EXPECT_EQ(bytes.substr(242 * 2, 14), "1040001300001P");

    // The bank's return of it: a header marked as a return, the batch as "T01", one T.
    std::string header = bytes.substr(0, 240);
    header[142] = '2';
    std::string lote = bytes.substr(242, 240);
    lote.replace(8, 3, "T01");
    std::string t(240, ' ');
    t.replace(0, 17, "1040001300001T 06");
    t.replace(46, 10, "1234567890");
    t.replace(73, 23, "31122026000000000150050");
    t.replace(132, 16, "1000012345678909");
    t.replace(198, 15, std::string(15, '0'));
    // Its trailers count the return's own records: three in the lot, five in the file.
    std::string loteFim = bytes.substr(242 * 6, 240);
    loteFim.replace(17, 6, "000003");
    std::string arquivoFim = bytes.substr(242 * 7, 240);
    arquivoFim.replace(23, 6, "000005");
    const fs::path ret = dir / "COB104.RET";
    {
        std::ofstream out(ret, std::ios::binary);
        out << header << "\r\n"
            << lote << "\r\n"
            << t << "\r\n"
            << loteFim << "\r\n"
            << arquivoFim << "\r\n";
    }
    r = runHost(db + "cobranca retorno '" + ret.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Layout do arquivo: CNAB240\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Tipo ocorrência  : O título foi liquidado\n"), std::string::npos);
    EXPECT_NE(r.output.find("Data vencimento  : 31/12/2026\n"), std::string::npos);
    EXPECT_NE(r.output.find("Valor documento  : 1.500,50\n"), std::string::npos);
}

TEST_F(CobrancaCommand, RefusalsEndWithAMessage) {
    CommandRun r = runHost(db + "cobranca retorno '" + (dir / "nada.ret").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("não foi localizado"), std::string::npos) << r.output;
    r = runHost(db + "cobranca remessa '" + (dir / "x.rem").string() + "' 237");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("Não há títulos de demonstração para o banco 237"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(dir / "x.rem"));
    r = runHost(db + "cobranca envia x");
    EXPECT_EQ(r.status, 2);
}

// The files carry payers' names and tax numbers: only their owner reads them, an older file
// readable by others included.
TEST_F(CobrancaCommand, RemittanceFilesAreOwnerOnly) {
    const fs::path antigo = dir / "COB341.REM";
    std::ofstream(antigo) << "antigo";
    fs::permissions(antigo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const struct {
        const char* args;
        fs::path arquivo;
    } casos[] = {{"341", antigo},
                 {"653", dir / "COB653.REM"},
                 {"104 cnab240", dir / "C240.REM"},
                 {"104 cnab400", dir / "C400.REM"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args);
        CommandRun r = runHost(db + "cobranca remessa '" + c.arquivo.string() + "' " + c.args);
        ASSERT_EQ(r.status, 0) << r.output;
        struct stat st {};
        ASSERT_EQ(::stat(c.arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_NE(zv::test::readFile(antigo).substr(0, 6), "antigo");
}

// A layout the bank does not write is refused naming the one it writes; no file is made.
TEST_F(CobrancaCommand, ALayoutTheBankDoesNotWriteIsRefused) {
    for (const char* banco : {"341", "653"}) {
        SCOPED_TRACE(banco);
        const fs::path rem = dir / (std::string(banco) + ".REM");
        CommandRun r =
            runHost(db + "cobranca remessa '" + rem.string() + "' " + banco + " cnab240");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("gera a remessa de cobrança só no layout CNAB400 (pedido: "
                                "CNAB240)"),
                  std::string::npos)
            << r.output;
        EXPECT_FALSE(fs::exists(rem));
    }
}

}  // namespace

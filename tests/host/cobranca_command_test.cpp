// zorvafin-host cobranca: a remittance of the demonstration titles and the report of a return.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/demo_folder_fixture.h"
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
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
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

// A payer's name with accents, as the bank writes it in UTF-8 or in Windows-1252.
TEST_F(CobrancaCommand, ReturnWithAnAccentedPayerName) {
    for (const std::string& name : {std::string("JOS\xC3\x89 DA CONCEI\xC3\x87\xC3\x83O"),
                                    std::string("JOS\xC9 DA CONCEI\xC7\xC3O")}) {
        std::string bytes = zv::test::readFile(fs::path(ZV_SOURCE_DIR) / "db" / "demo" /
                                               "retorno_cobranca_341.ret");
        // The payer's name: 325-354 of the first detail, the file's second line.
        bytes.replace(402 + 324, 30, name + std::string(13, ' '));
        const fs::path ret = dir / "acentos.ret";
        std::ofstream(ret, std::ios::binary) << bytes;
        const CommandRun r = runHost(db + "cobranca retorno '" + ret.string() + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(" Nome / Inscrição: JOS\xC3\x89 DA CONCEI\xC3\x87\xC3\x83O" +
                                std::string(13, ' ') + " / \n"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("Valor do crédito : 1.498,50\n"), std::string::npos);
    }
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
// Whatever the umask the files are their owner's only, and a file already there is never
// replaced.
TEST_F(CobrancaCommand, RemittanceFilesAreOwnerOnlyAndNeverReplaceOne) {
    const fs::path antigo = dir / "COB341.REM";
    std::ofstream(antigo) << "antigo";
    CommandRun r = runHost(db + "cobranca remessa '" + antigo.string() + "' 341");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("já existe"), std::string::npos) << r.output;
    EXPECT_EQ(zv::test::readFile(antigo), "antigo");
    const struct {
        const char* args;
        fs::path arquivo;
    } casos[] = {{"341", dir / "COB341-2.REM"},
                 {"653", dir / "COB653.REM"},
                 {"104 cnab240", dir / "C240.REM"},
                 {"104 cnab400", dir / "C400.REM"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args);
        r = zv::test::runCommand(
            "umask 000; " +
            zv::test::hostCommand(db + "cobranca remessa '" + c.arquivo.string() + "' " + c.args));
        ASSERT_EQ(r.status, 0) << r.output;
        struct stat st {};
        ASSERT_EQ(::stat(c.arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    // Nothing else is left in the folder: no staged copy.
    std::size_t hidden = 0;
    for (const auto& e : fs::directory_iterator(dir))
        hidden += e.path().filename().string().starts_with(".");
    EXPECT_EQ(hidden, 0u);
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

// zorvafin-host boleto: every demonstration title becomes a one-page A4 PDF whose bar code reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

using HostRun = zv::test::CommandRun;

class BoletoCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_boleto_cmd");
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(host("init").status, 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The boleto is drawn by the library the command loads, on its own database.
    HostRun host(const std::string& args) {
        return zv::test::runHost("--db '" + (dir / "demo.db").string() + "' " + args);
    }
    fs::path dir;
};

TEST_F(BoletoCommand, EveryDemoTitleIsOneA4PageWithItsCodeAndBars) {
    // the bank code with its digit and a caption of the form each title uses
    const struct {
        const char* titulo;
        const char* codigo;
        const char* legenda;
    } casos[] = {
        {"001", "001-9", "Local de Pagamento"},
        {"021", "021-3", "CHAVE ASBACE: "},
        {"104", "104-0", "SAC CAIXA"},
        {"237", "237-2", "Agência BRADESCO S.A.)"},
        {"341", "341-7", "PREFERENCIALMENTE NO ITAU"},
        {"341-pix", "341-7", "Recibo Pagador"},
        {"399", "399-9", "agência do HSBC"},
        {"399-sr", "399-9", "CNR - COBRANÇA NÃO REGISTRADA"},
        {"748", "748-X", "Agência SICREDI)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        const std::string pdf = (dir / (std::string(c.titulo) + ".pdf")).string();
        HostRun r = host(std::string("boleto ") + c.titulo + " --pdf '" + pdf + "'");
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string info = zv::test::run("pdfinfo '" + pdf + "'");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        const std::string texto = zv::test::pdfText(pdf);
        EXPECT_NE(texto.find(c.codigo), std::string::npos);
        EXPECT_NE(texto.find("1.234,56"), std::string::npos);
        EXPECT_NE(texto.find(c.legenda), std::string::npos) << texto;
        const std::string png = (dir / c.titulo).string();
        zv::test::run("pdftoppm -r 300 -png '" + pdf + "' '" + png + "'");
        const std::string barras = zv::test::run("zbarimg -q --raw -Sdisable -Si25.enable '" + png +
                                                 "-1.png' 2>/dev/null");
        ASSERT_EQ(barras.size(), 45u) << barras;
        EXPECT_EQ(barras.substr(0, 3), std::string(c.codigo).substr(0, 3));
        // the digitable line carries the same code: bank, currency and the free field's start
        EXPECT_NE(texto.find(barras.substr(0, 4) + barras.substr(19, 1)), std::string::npos);
    }
}

// A boleto names its payer: its PDF is the owner's only, also over an older file others could read.
TEST_F(BoletoCommand, PdfIsOwnerOnly) {
    const fs::path pdf = dir / "antigo.pdf";
    std::ofstream(pdf) << "antigo";
    fs::permissions(pdf, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
    const HostRun r = host("boleto 237 --pdf '" + pdf.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    struct stat st {};
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_GT(st.st_size, 1000);
}

// Without --pdf, and with a relative one, the PDF goes under --out, never the system's temp folder.
TEST_F(BoletoCommand, PdfIsWrittenUnderOut) {
    HostRun r = host("--out '" + dir.string() + "' boleto 341");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("boleto: " + (dir / "boleto-341.pdf").string() + "\n"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(zv::test::readFile(dir / "boleto-341.pdf").rfind("%PDF", 0), 0u);
    r = host("--out '" + dir.string() + "' boleto 237 --pdf b237.pdf");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "b237.pdf"));
}

TEST_F(BoletoCommand, UnknownTitlesAndMixedOptionsAreRefused) {
    HostRun r = host("boleto 999");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("título de demonstração desconhecido: 999"), std::string::npos)
        << r.output;
    r = host("boleto 341 --pdf x.pdf --print");
    EXPECT_EQ(r.status, 2);
    r = host("boleto --pdf x.pdf 341");
    EXPECT_EQ(r.status, 2);
}

}  // namespace

// zorvafin-host boleto: every demonstration title becomes a one-page A4 PDF whose bar code reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/demo_folder_fixture.h"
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
        ASSERT_TRUE(zv::test::demoFolder(dir / "demo.db"));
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

// A boleto names its payer: its PDF is the owner's only, whatever the umask.
TEST_F(BoletoCommand, PdfIsOwnerOnly) {
    const fs::path pdf = dir / "boleto.pdf";
    const HostRun r = zv::test::runCommand(
        "umask 000; " + zv::test::hostCommand("--db '" + (dir / "demo.db").string() +
                                              "' boleto 237 --pdf '" + pdf.string() + "'"));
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

unsigned modo(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// --out is made as every job makes it (0700 whatever the umask), a preview's PDF goes there and
// nowhere else, a printed boleto says where it was kept, and an existing file is never replaced.
TEST_F(BoletoCommand, EveryFileGoesUnderOutAndTheJobSaysWhere) {
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    const fs::path out = dir / "nova" / "saida";
    const std::string em = "TMPDIR='" + tmp.string() + "' ";
    for (const char* umask : {"000", "022"}) {
        SCOPED_TRACE(umask);
        fs::remove_all(dir / "nova");
        HostRun r = zv::test::runCommand(
            std::string("umask ") + umask + "; " + em +
            zv::test::hostCommand("--db '" + (dir / "demo.db").string() + "' --out '" +
                                  out.string() + "' boleto 341 --preview"));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(modo(dir / "nova"), 0700u);
        EXPECT_EQ(modo(out), 0700u);
        const auto linha = r.output.find("boleto: " + out.string() + "/Tit");
        ASSERT_NE(linha, std::string::npos) << r.output;
        const std::string pdf = r.output.substr(linha + 8, r.output.find('\n', linha) - linha - 8);
        EXPECT_EQ(modo(pdf), 0600u) << pdf;
        EXPECT_NE(r.output.find("salva em " + (out / "visualizacao-1.pdf").string()),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(modo(out / "visualizacao-1.pdf"), 0600u);
        EXPECT_TRUE(fs::is_empty(tmp));

        r = zv::test::runCommand(std::string("umask ") + umask + "; " + em +
                                 zv::test::hostCommand("--db '" + (dir / "demo.db").string() +
                                                       "' --out '" + out.string() +
                                                       "' boleto 341 --print"));
        ASSERT_EQ(r.status, 0) << r.output;
        const auto impresso =
            r.output.find("boleto impresso: " + (out / "spool").string() + "/0001-");
        ASSERT_NE(impresso, std::string::npos) << r.output;
        const std::string kept =
            r.output.substr(impresso + 17, r.output.find('\n', impresso) - impresso - 17);
        EXPECT_EQ(zv::test::readFile(kept).rfind("%PDF", 0), 0u) << kept;
        EXPECT_EQ(modo(out / "spool"), 0700u);
        EXPECT_EQ(modo(kept), 0600u);
        EXPECT_TRUE(fs::is_empty(tmp));
    }
    // A file already there stays as it was.
    std::ofstream(out / "b.pdf") << "meu";
    HostRun r = host("--out '" + out.string() + "' boleto 341 --pdf b.pdf");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(zv::test::readFile(out / "b.pdf"), "meu");
    // A folder other users can write is refused, naming the remedy.
    fs::permissions(out, fs::perms::all);
    r = host("--out '" + out.string() + "' boleto 341");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("chmod go-w"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(out / "boleto-341.pdf"));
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

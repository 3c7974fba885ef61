/*
 * Builds payment slips and judges them from outside: PDF files are read back with pdfinfo, a text
 * extractor, pdftoppm and zbarimg, and pictures are checked by size and black pixels. Each test
 * fills a TcbTitulo, through titulo() or by hand where just the file name matters, turns it into a
 * form, a file or a picture, and compares names, modes, page counts, texts and decoded codes. The
 * fixture points TMPDIR at a folder of its own and freezes the time, so the per-user folder and
 * the time in file names are predictable. The PDF tests need those command-line tools installed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cobranca/boleto_output.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_list.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"
#include "tests/support/titulo_boleto.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// These fields are set after the shared helper, so they win over whatever it wrote. A test that
// needs another value, such as a different NumeroDocumento, changes it after this call.
void titulo(TcbTitulo& t, const std::string& banco, const std::string& nn,
            const std::string& carteira) {
    test::preencherTituloBoleto(t, banco, nn, carteira);
    t.Cedente.Nome = "Zorva Ltda";
    t.Sacado.Nome = "Maria Souza";
    t.Sacado.NumeroCPFCGC = "12345678909";
    t.NumeroDocumento = "77";
}

// CRC-16/CCITT-FALSE of a BR Code up to and including "6304".
std::string crcBrCode(const std::string& s) {
    // The register starts at 0xFFFF and each byte enters at bits 8 to 15, most significant bit
    // first, with polynomial 0x1021.
    unsigned crc = 0xFFFF;
    for (unsigned char c : s) {
        crc ^= static_cast<unsigned>(c) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) : (crc << 1);
        // unsigned is wider than 16 bits here, so the shifts push old bits above bit 15. They
        // never come back down, and clearing them once per byte is enough.
        crc &= 0xFFFF;
    }
    // Four hex digits and the closing NUL. The zero fill matters: 0xA3 must be written as 00A3.
    char buf[5];
    std::snprintf(buf, sizeof buf, "%04X", crc);
    return buf;
}

// Gives each test an empty folder that also serves as the temporary directory, and puts the
// environment back afterwards, since a changed TMPDIR would leak into the tests that follow.
class BoletoOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = zv::test::uniqueTempPath("zv_boleto");
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // hadTmp keeps an unset variable apart from an empty one.
        const char* old = std::getenv("TMPDIR");
        oldTmp = old ? old : "";
        hadTmp = old != nullptr;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp)
            setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(dir);
    }
    // Writes the filled form into the test folder and returns the path for the command-line
    // readers.
    std::string pdf(TcbTitulo& t, const std::string& nome) {
        const std::string path = (dir / nome).string();
        auto form = FormularioBoleto(t);
        GravarPDFBoleto(*form, path);
        return path;
    }

    // Built with the fixture, so the time already stands at 15/12/2026 09:30:00 when SetUp runs.
    ScopedClock relogio{EncodeDateTime(2026, 12, 15, 9, 30, 0)};
    fs::path dir;
    std::string oldTmp;
    bool hadTmp = false;
};

// The form depends on the bank and, for 399, on the registration flag: unregistered gives
// SemRegistro, registered falls to Geral. For 104 the flag makes no difference, so that bank
// appears with both values.
TEST_F(BoletoOutput, TheFormFollowsTheBank) {
    struct {
        const char* banco;
        const char* nn;
        int registrada;
        TVarianteBoleto variante;
    } casos[] = {{"399", "12345678901234", 0, TVarianteBoleto::SemRegistro},
                 {"399", "1234567890", 1, TVarianteBoleto::Geral},
                 {"104", "12345678901234567", 1, TVarianteBoleto::Banco104},
                 {"104", "12345678901234567", 0, TVarianteBoleto::Banco104},
                 {"021", "12345678", 1, TVarianteBoleto::Banco021},
                 {"237", "12345678901", 0, TVarianteBoleto::Geral}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + std::to_string(c.registrada));
        TcbTitulo t;
        titulo(t, c.banco, c.nn, "09");
        t.CobrancaRegistrada = c.registrada;
        t.DataJuliana = "0605";
        EXPECT_EQ(FormularioBoleto(t)->Variante(), c.variante);
    }
}

// The name is Tit, the our-number, the document number and ddmmyyyyhhmmss, with anything but
// letters and digits dropped from the two numbers. So 00123-4 and ../../etc/NF 9/1 become 001234
// and etcNF91, and no separator is left to lead the path elsewhere. A date without a time gives
// 000000.
TEST_F(BoletoOutput, FileNameKeepsLettersAndDigitsAndAlwaysTheTime) {
    struct {
        const char* nn;
        const char* doc;
        TDateTime quando;
        const char* nome;
    } casos[] = {
        {"123", "45", EncodeDateTime(2026, 12, 14, 5, 3, 41), "Tit1234514122026050341.pdf"},
        {"123", "45", EncodeDate(2026, 12, 14), "Tit1234514122026000000.pdf"},
        {"00123-4", "../../etc/NF 9/1", EncodeDateTime(2026, 1, 2, 23, 59, 59),
         "Tit001234etcNF9102012026235959.pdf"},
        {"", "", EncodeDateTime(2026, 1, 2, 3, 4, 5), "Tit02012026030405.pdf"},
    };
    for (const auto& c : casos) {
        TcbTitulo t;
        t.NossoNumero = c.nn;
        t.NumeroDocumento = c.doc;
        EXPECT_EQ(NomeArquivoPDFBoleto(t, c.quando), c.nome);
    }
}

TEST_F(BoletoOutput, GerarPdfWritesAnOwnerOnlyFileInThePerUserFolder) {
    TcbTitulo t;
    titulo(t, "237", "12345678901", "09");
    t.NumeroDocumento = "9/../1";
    // Shrinks to 91 in the file name, which then reads 12345678901, 91, 15122026, 093000.
    TStringList linhas;
    // An old line that must be gone afterwards: GerarPDF leaves its own single text in the list.
    linhas.Add("antiga");
    const std::string path = GerarPDF(t, "X", "B", linhas);
    const std::string pasta = PastaPDFBoleto();
    EXPECT_EQ(fs::path(path).filename(), "Tit123456789019115122026093000.pdf");
    // pasta ends in a separator, so its parent_path is the per-user folder itself, and one more
    // step up is the TMPDIR folder.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(pasta).parent_path());
    EXPECT_EQ(fs::path(pasta).parent_path().parent_path(), dir);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode carries besides the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(pasta.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(linhas.Count(), 1);
    EXPECT_EQ(linhas[0], "Não receber após o vencimento.");
}

TEST_F(BoletoOutput, AFolderOfSomeoneElseOrALinkIsRefused) {
    // The link takes the name that the per-user folder has for the current user id. Its target
    // then becomes a real directory, so the refusal comes from the link and not from a dangling
    // target.
    fs::create_directory_symlink(dir / "alvo",
                                 dir / ("zorvafin-boletos-" + std::to_string(::getuid())));
    fs::create_directories(dir / "alvo");
    EXPECT_THROW(PastaPDFBoleto(), EFCreateError);
}

TEST_F(BoletoOutput, AFailedWriteLeavesNoFile) {
    TcbTitulo t;
    titulo(t, "237", "12345678901", "09");
    auto form = FormularioBoleto(t);
    // The folder nao does not exist, so the file cannot be opened, and that failure must reach the
    // caller.
    EXPECT_THROW(GravarPDFBoleto(*form, (dir / "nao" / "existe.pdf").string()), Exception);
    // a fill error leaves no file either and names the our-number
    TcbTitulo vazio;
    titulo(vazio, "237", "", "09");
    TStringList linhas;
    try {
        GerarPDF(vazio, "", "A", linhas);
        // FAIL returns from the test, so a GerarPDF that does not raise is reported instead of
        // passing.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Nosso Número em branco ou Inválido ()!");
    }
    EXPECT_TRUE(fs::is_empty(PastaPDFBoleto()));
}

TEST_F(BoletoOutput, PdfPagesTextBarCodeAndQr) {
    struct Caso {
        const char* banco;
        const char* nn;
        const char* carteira;
        std::vector<std::string> textos;
        bool pix;
    } casos[] = {
        {"341",
         "12345678",
         "109",
         {"341-7", "1.234,56",
          "Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)",
          "Autenticação mecânica - Ficha de Compensação"},
         true},
        {"104",
         "12345678901234567",
         "09",
         {"104-0", "1.234,56", "SAC CAIXA: 0800 726 0101", "(+) Mora/Multa/Juros"},
         false},
        {"021",
         "12345678",
         "09",
         {"021-3", "1.234,56", "CHAVE ASBACE: 1234567800000678901402181"},
         false},
        {"399",
         "12345678901234",
         "09",
         {"399-9", "1.234,56", "CNR - COBRANÇA NÃO REGISTRADA", "Recibo do Sacado", "REAL"},
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        TcbTitulo t;
        titulo(t, c.banco, c.nn, c.carteira);
        // The texts expected for 399 belong to its unregistered form, so the flag is cleared to
        // select it.
        if (std::string(c.banco) == "399") {
            t.CobrancaRegistrada = 0;
            t.DataJuliana = "0605";
        }
        // the registration section fits beside the general layouts only
        if (std::string(c.banco) == "341" || std::string(c.banco) == "021")
            t.ImprimeFichaRegistro = tSim;
        if (c.pix) {
            t.EmissaoQrCode.Gerar = 1;
            t.QRCodePix->QrCode = test::kBrCodeCobV;
        }
        const std::string path = pdf(t, std::string("b") + c.banco + ".pdf");
        const std::string info = test::run("pdfinfo '" + path + "'");
        EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        const std::string texto = test::pdfText(path);
        // Line and code are expected from the title's own bar code object, so the page must agree
        // with the data behind it.
        auto barras = t.CodigoBarra();
        EXPECT_NE(texto.find(barras->LinhaDigitavel()), std::string::npos) << texto;
        for (const std::string& x : c.textos) EXPECT_NE(texto.find(x), std::string::npos) << x;

        // pdftoppm takes a prefix without extension and adds -1.png for the single page.
        const std::string png = (dir / (std::string("p") + c.banco)).string();
        test::run("pdftoppm -r 300 -png '" + path + "' '" + png + "'");
        const std::string lido = test::run("zbarimg -q --raw '" + png + "-1.png' 2>/dev/null");
        EXPECT_NE(lido.find(barras->Codigo + "\n"), std::string::npos) << lido;
        if (c.pix) {
            // The symbologies are first switched off and then QR alone switched on, in that order,
            // so the slip's bar code cannot come out as the first line.
            const std::string qr = test::run("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + png +
                                             "-1.png' 2>/dev/null");
            const std::string primeiro = qr.substr(0, qr.find('\n'));
            EXPECT_EQ(primeiro, test::kBrCodeCobV);
            // Guards the substr calls below, where size() - 4 would wrap around on a shorter text.
            ASSERT_GT(primeiro.size(), 8u);
            EXPECT_EQ(primeiro.substr(0, 6), "000201");
            EXPECT_EQ(primeiro.substr(primeiro.size() - 4),
                      crcBrCode(primeiro.substr(0, primeiro.size() - 4)));
        }
    }
}

TEST_F(BoletoOutput, EveryPageIsA4OnePdfPagePerReportPage) {
    // all four sections are taller than a page: the report runs onto a second one
    TcbTitulo t;
    titulo(t, "237", "12345678901", "09");
    t.ImprimeComprovanteEntrega = aSim;
    t.ImprimeFichaRegistro = tSim;
    auto form = FormularioBoleto(t);
    const std::string path = (dir / "a4.pdf").string();
    GravarPDFBoleto(*form, path);
    ASSERT_EQ(form->PageCount(), 2);
    // With -f and -l pdfinfo lists a size per page; 9 lies beyond the last page and so takes in
    // the pages that exist. A4, 210 x 297 mm at 72 points per 25.4 mm, is 595.276 x 841.89.
    const std::string info = test::run("pdfinfo -f 1 -l 9 '" + path + "'");
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST_F(BoletoOutput, ManyBoletosInOneFileAndNoneLeftWhenNotClosed) {
    const std::string path = (dir / "lote.pdf").string();
    {
        TArquivoPDFBoletos pdf(path);
        for (const char* nn : {"12345678901", "12345678902", "12345678903"}) {
            // The title dies at the end of each turn, before Fechar, so Adicionar must not rely on
            // it living longer.
            TcbTitulo t;
            titulo(t, "237", nn, "09");
            pdf.Adicionar(t);
        }
        EXPECT_EQ(pdf.Paginas(), 3);
        pdf.Fechar();
    }
    const std::string info = test::run("pdfinfo -f 1 -l 3 '" + path + "'");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    3 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string falho = (dir / "falho.pdf").string();
    {
        // This scope ends without Fechar, so the destructor has to leave no file behind.
        TArquivoPDFBoletos pdf(falho);
        TcbTitulo t;
        titulo(t, "237", "0", "09");
        EXPECT_THROW(pdf.Adicionar(t), Exception);
    }
    EXPECT_FALSE(fs::exists(falho));
}

TEST_F(BoletoOutput, PagePictureAndCompensationSection) {
    TcbTitulo t;
    titulo(t, "104", "12345678901234567", "09");
    auto pagina = ImagemBoleto(t);
    // A4 at 96 dpi: 210 / 25.4 x 96 = 793.7 and 297 / 25.4 x 96 = 1122.5, rounded up.
    EXPECT_EQ(pagina->Width(), 794);
    EXPECT_EQ(pagina->Height(), 1123);
    auto ficha = ImagemFichaCompensacao(t);
    EXPECT_EQ(ficha->Width(), 794);
    // The section has the page's width and the height left below row 719, which is 404 rows.
    EXPECT_EQ(ficha->Height(), 1123 - 719);
    int pretos = 0;
    for (int y = 0; y < ficha->Height(); ++y)
        for (int x = 0; x < ficha->Width(); ++x) pretos += ficha->Black(x, y);
    EXPECT_GT(pretos, 1000);  // the bars at least
}

}  // namespace
}  // namespace zv

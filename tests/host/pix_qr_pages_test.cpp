// Every PIX code the system prints, read back by zbarimg from the rendered page, passes the
// system's own BR Code reader: the demo boleto, a location made at the PSP, and stored locations
// of receivers with accented names, offline.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cobranca/boleto_output.h"
#include "cobranca/titulo.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_types.h"
#include "tests/pix/fake_psp.h"
#include "tests/support/br_code_reader.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"
#include "tests/support/titulo_boleto.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

std::string campo(const std::string& saida, const std::string& nome) {
    std::istringstream in(saida);
    for (std::string linha; std::getline(in, linha);)
        if (linha.rfind(nome + ": ", 0) == 0) return linha.substr(nome.size() + 2);
    return {};
}

// The QR code on the first page of `pdf`, as a phone's camera would take it.
std::string qrDaPagina(const fs::path& pdf) {
    const std::string png = (pdf.parent_path() / pdf.stem()).string();
    test::run("pdftoppm -r 300 -f 1 -l 1 -png '" + pdf.string() + "' '" + png + "'");
    const std::string lido =
        test::run("zbarimg -q --raw -Sdisable -Sqrcode.enable '" + png + "-1.png' 2>/dev/null");
    return lido.substr(0, lido.find('\n'));
}

// A title's boleto carrying `codigo` as its PIX QR code.
fs::path boletoCom(const fs::path& dir, const std::string& nome, const std::string& codigo) {
    TcbTitulo t;
    test::preencherTituloBoleto(t, "341", "12345679", "109");
    t.NumeroDocumento = nome;
    t.EmissaoQrCode.Gerar = 1;
    t.QRCodePix->QrCode = codigo;
    const fs::path pdf = dir / (nome + ".pdf");
    GravarPDFBoleto(*FormularioBoleto(t), pdf.string());
    return pdf;
}

TEST(PixQrPages, EveryPrintedCodeReadsFromThePageAndPassesTheReader) {
    const fs::path dir = test::uniqueTempPath("zv_pix_qr");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string db = "--db '" + (dir / "demo.db").string() + "' ";
    ASSERT_EQ(test::runHost(db + "init").status, 0);

    std::vector<std::pair<std::string, fs::path>> paginas;  // the code printed, its page
    const fs::path demo = dir / "demo341pix.pdf";
    const test::CommandRun boleto =
        test::runHost(db + "boleto 341-pix --pdf '" + demo.string() + "'");
    ASSERT_EQ(boleto.status, 0) << boleto.output;
    paginas.emplace_back(test::kBrCodeCobV, demo);

    test::FakeItau psp;
    test::PixSettings cfg(psp.host());
    const std::string recebedor = "chave=fulano@example.com uf=PE ";
    const test::CommandRun loc =
        test::runHost("pix loc " + recebedor + "nome='Panificadora Ação' cidade='Maceió'");
    ASSERT_EQ(loc.status, 0) << loc.output;
    paginas.emplace_back(campo(loc.output, "qrcode"),
                         boletoCom(dir, "loc", campo(loc.output, "qrcode")));

    const test::CommandRun guardada = test::runHost(
        "pix loc " + recebedor + "idloc=" + campo(loc.output, "idLocation") +
        " location=" + campo(loc.output, "location") + " txid=" + campo(loc.output, "txid") +
        " nome='Padaria São João Confeitaria Ltda' cidade='São José do Rio Preto'");
    ASSERT_EQ(guardada.status, 0) << guardada.output;
    paginas.emplace_back(campo(guardada.output, "qrcode"),
                         boletoCom(dir, "guardada", campo(guardada.output, "qrcode")));

    // The title's own operation with its stored location, as a boleto run prints it.
    TcbTitulo titulo;
    test::preencherTituloBoleto(titulo, "341", "12345680", "109");
    titulo.NumeroDocumento = "titulo";
    TEmissaoQrCode& e = titulo.EmissaoQrCode;
    e.Gerar = 1;
    e.CodigoBanco = 341;
    e.ChavePIX = "fulano@example.com";
    e.RecebedorNome = "Açougue e Mercearia Irmãos Gonçalves";
    e.RecebedorCidade = "Florianópolis";
    e.idLocation = "55";
    e.Location = "pix.example.com/qr/v2/guardada";
    e.TXID = "TXGUARDADA01";
    titulo.GerarLocationPix();
    const fs::path pagina = dir / "titulo.pdf";
    GravarPDFBoleto(*FormularioBoleto(titulo), pagina.string());
    paginas.emplace_back(titulo.QRCodePix->QrCode, pagina);

    for (const auto& [impresso, pdf] : paginas) {
        SCOPED_TRACE(pdf.filename().string());
        ASSERT_FALSE(impresso.empty());
        const std::string lido = qrDaPagina(pdf);
        EXPECT_EQ(lido, impresso);
        EXPECT_NO_THROW(lerBRCode(lido)) << lido;
        EXPECT_EQ(test::lerBRCode(lido).erro, "") << lido;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zv

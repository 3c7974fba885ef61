// The title's PIX operations against the loopback PSP over TLS.

#include <gtest/gtest.h>

#include "cobranca/titulo.h"
#include "pix/u_qr_code.h"
#include "tests/pix/fake_psp.h"

namespace zv {
namespace {

using test::FakeItau;
using test::FakeReply;
using test::PixSettings;

// A test gets its own server, settings and title, so journals and charges do not carry over. psp
// has to be declared before cfg: members are initialised in declaration order, and cfg takes the
// server's host.
struct TituloPix : ::testing::Test {
    FakeItau psp;
    PixSettings cfg{psp.host()};
    TcbTitulo titulo;

    TituloPix() {
        TEmissaoQrCode& e = titulo.EmissaoQrCode;
        e.Gerar = 1;
        e.ChavePIX = "fulano@example.com";
        e.RecebedorNome = "Loja Teste";
        e.RecebedorCidade = "Recife";
        e.RecebedorUF = "PE";
        e.CodigoBanco = 341;
        e.TimeOut = 5000;
        e.Vencimento = EncodeDate(2024, 5, 31);
        e.ValorOriginal = Currency::parse("150.10");
        e.CompradorNome = "Maria Souza";
        e.CompradorDocumento = "52998224725";
    }

    // Lists the requests as method and short path, in the order received. Token requests to
    // /api/jwt are dropped, and the path is cut after /v2, so a charge request reads like PUT
    // /cobv/ followed by its txid. The other paths are expected to contain /v2.
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& r : psp.journal())
            if (r.path != "/api/jwt")
                out.push_back(r.method + " " + r.path.substr(r.path.find("/v2") + 3));
        return out;
    }
};

// With Gerar at 0 the calls differ in what they leave behind: GerarCobrancaPix clears the old QR
// data and returns the title's own object, while ConsultarLocation keeps what is there. The
// journal is checked unfiltered, so not even a token may be requested.
TEST_F(TituloPix, GerarZeroAsksNothing) {
    titulo.EmissaoQrCode.Gerar = 0;
    titulo.QRCodePix->QrCode = "antigo";
    titulo.QRCodePix->IdTX = "T";
    const auto qr = titulo.GerarCobrancaPix();
    EXPECT_EQ(qr, titulo.QRCodePix);
    EXPECT_EQ(qr->QrCode, "");
    EXPECT_EQ(qr->IdTX, "");
    titulo.QRCodePix->QrCode = "fica";
    EXPECT_EQ(titulo.ConsultarLocation()->QrCode, "fica");
    EXPECT_EQ(titulo.ConsultarCobrancaImediataTXId()->ConsultaJson, "");
    EXPECT_TRUE(psp.journal().empty());
}

TEST_F(TituloPix, SecondDueDateChargeCancelsTheFirstBeforeCreating) {
    const std::string primeiro = titulo.GerarCobrancaPix()->IdTX;
    ASSERT_EQ(primeiro.size(), 32u);
    EXPECT_EQ(titulo.EmissaoQrCode.TXID, "");  // the caller stores the new TXID itself
    EXPECT_NE(psp.journal().back().body.find(R"("original":"150.10")"), std::string::npos);

    // A stored TXID is what makes the next call cancel first. Clearing the journal then leaves
    // just the second round to compare.
    titulo.EmissaoQrCode.TXID = primeiro;
    psp.clearJournal();
    const std::string segundo = titulo.GerarCobrancaPix()->IdTX;
    // The order is the point: the old charge is removed before the new one exists, so a buyer is
    // not left with two payable charges for one title.
    ASSERT_EQ(calls(),
              (std::vector<std::string>{"PATCH /cobv/" + primeiro, "PUT /cobv/" + segundo}));
    EXPECT_EQ(psp.cobvStatus(primeiro), "REMOVIDA_PELO_USUARIO_RECEBEDOR");
    EXPECT_EQ(titulo.QRCodePix->QrCode, FakeItau::copiaECola(titulo.QRCodePix->Location));
}

TEST_F(TituloPix, FailedCancellationCreatesNothing) {
    titulo.GerarCobrancaPix();
    const std::string primeiro = titulo.QRCodePix->IdTX;
    titulo.EmissaoQrCode.TXID = primeiro;
    // The failure hits the PATCH, the first request to /cobv/ after this line. No PUT may follow,
    // or the old charge would stay active beside a new one.
    psp.failNext(
        "/cobv/",
        FakeReply(503, R"({"title":"Indisponível","status":503,"detail":"tente depois"})"));
    psp.clearJournal();
    EXPECT_THROW(titulo.GerarCobrancaPix(), EZvPixRequisicaoException);
    EXPECT_EQ(calls(), std::vector<std::string>{"PATCH /cobv/" + primeiro});
    EXPECT_EQ(psp.cobvStatus(primeiro), "ATIVA");
    EXPECT_EQ(titulo.EmissaoQrCode.TXID, primeiro);  // still there for the next try
}

TEST_F(TituloPix, FailedCreationKeepsOnlyItsTxid) {
    titulo.QRCodePix->QrCode = "velho";
    psp.failNext("/cob/",
                 FakeReply(400, R"({"title":"Cobrança inválida.","status":400,"detail":"x"})"));
    EXPECT_THROW(titulo.GerarCobrancaImediataPix(), EZvPixRequisicaoException);
    EXPECT_EQ(titulo.QRCodePix->QrCode, "");
    EXPECT_EQ(titulo.QRCodePix->Location, "");
    // The QR text and location are cleared, but IdTX still names the charge that was attempted,
    // matching the PUT that failed.
    EXPECT_EQ(calls().at(0), "PUT /cob/" + titulo.QRCodePix->IdTX);
}

TEST_F(TituloPix, ImmediateChargeReusedWhileActive) {
    // Copied by value, because the method returns the title's own QR object and the second call
    // below writes to that same object.
    const TQrCodePIX primeiro = *titulo.GerarCobrancaImediataPix();
    titulo.EmissaoQrCode.TXID = primeiro.IdTX;
    titulo.EmissaoQrCode.idLocation = primeiro.idLocation;
    titulo.EmissaoQrCode.Location = primeiro.Location;
    psp.clearJournal();
    const auto again = titulo.GerarCobrancaImediataPix();
    // One GET finds the charge still active, so no second one is created.
    EXPECT_EQ(calls(), std::vector<std::string>{"GET /cob/" + primeiro.IdTX});
    EXPECT_EQ(again->IdTX, primeiro.IdTX);
    EXPECT_EQ(again->Location, primeiro.Location);
}

TEST_F(TituloPix, LocationStoredIsBuiltOfflineOtherwiseCreated) {
    titulo.EmissaoQrCode.idLocation = "55";
    titulo.EmissaoQrCode.Location = "pix.example.com/qr/v2/guardada";
    titulo.EmissaoQrCode.TXID = "TXGUARDADO";
    const auto qr = titulo.GerarLocationPix();
    EXPECT_TRUE(psp.journal().empty());
    EXPECT_EQ(qr->idLocation, "55");
    EXPECT_EQ(qr->IdTX, "TXGUARDADO");
    EXPECT_NE(qr->QrCode.find("pix.example.com/qr/v2/guardada"), std::string::npos);

    // A blank id counts as no location, even though Location still holds the old text, so a new
    // one is requested and its IdTX replaces TXGUARDADO.
    titulo.EmissaoQrCode.idLocation = " ";
    titulo.GerarLocationPix();
    EXPECT_EQ(calls(), std::vector<std::string>{"POST /loc"});
    EXPECT_EQ(titulo.QRCodePix->IdTX, "LOCTX" + titulo.QRCodePix->idLocation);
}

TEST_F(TituloPix, LocationQueryNeedsANumericId) {
    for (const char* id : {"", "abc"}) {
        titulo.EmissaoQrCode.idLocation = id;
        // The leftover text proves that the query clears the QR data when the id is unusable,
        // unlike the Gerar = 0 case, where it stays.
        titulo.QRCodePix->QrCode = "x";
        EXPECT_EQ(titulo.ConsultarLocation()->QrCode, "") << id;
    }
    EXPECT_TRUE(psp.journal().empty());
}

TEST_F(TituloPix, QueryOfAPaidImmediateCharge) {
    const TQrCodePIX criada = *titulo.GerarCobrancaImediataPix();
    psp.pay(criada.IdTX, "150.10", "E2E-1", "2024-05-10T10:00:00Z");
    // The test hands over the location id alone; after the query, EmissaoQrCode.TXID holds the
    // charge's txid.
    titulo.EmissaoQrCode.idLocation = criada.idLocation;
    std::unique_ptr<TConsultaImediata> consulta = titulo.ConsultarCobrancaImediataTXId();
    EXPECT_EQ(consulta->ConsultaJson, criada.IdTX);
    EXPECT_EQ(consulta->DadosPagamento->Status, stcCONCLUIDA);
    // Valor is in whole cents: 150.10 becomes 15010.
    EXPECT_EQ(consulta->DadosPagamento->Valor, 15010);
    EXPECT_EQ(consulta->DadosPagamento->endToEndId, "E2E-1");
    EXPECT_EQ(consulta->CobCompleta->txid, criada.IdTX);
    EXPECT_NE(consulta->RetornoJson.find("CONCLUIDA"), std::string::npos);
    EXPECT_EQ(titulo.EmissaoQrCode.TXID, criada.IdTX);
    EXPECT_NE(consulta->QrCodePIX.get(), titulo.QRCodePix.get());
    consulta.reset();
    EXPECT_EQ(titulo.QRCodePix->IdTX, criada.IdTX);
}

}  // namespace
}  // namespace zv

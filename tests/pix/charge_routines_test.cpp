// The charge routines against the loopback PSP over real TLS: each request's method, path,
// query, headers and body as the bank receives them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "pix/u_qr_code.h"
#include "tests/pix/fake_psp.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

using test::FakeItau;
using test::FakeReply;
using test::FakeRequest;
using test::PixSettings;
using test::ServerCert;
using test::testCertificates;

// Prefix of the API paths expected in the sandbox and in pre-production. Production requests go
// under /pix_recebimentos/v2 instead.
constexpr const char* kSandboxApi = "/sandboxapi/pix_recebimentos_ext_v2/v2";

// Settings shared by the tests. ambiente picks the addresses and headers: 0 is the sandbox, 1
// production, 2 pre-production. The receiver's name, city and state are also checked in the
// offline code and in the signing request, so changing them here breaks those expectations.
TConfiguracaoPix configuracao(int ambiente = 0) {
    TConfiguracaoPix p;
    p.ChavePIX = "fulano@example.com";
    p.RecebedorNome = "Loja Teste";
    p.RecebedorCidade = "Recife";
    p.RecebedorUF = "PE";
    p.RecebedorCEP = "50000-000";
    p.Ambiente = ambiente;
    p.TimeOut = 5000;
    // The bank code the routines act on. With 237 in its place they send nothing, as the test on
    // other banks shows.
    p.CodigoBanco = 341;
    return p;
}

// The requests that came after the first from ones. The journal is held in one local so that both
// iterators belong to the same vector, and the start is clamped to its size: a mark past the end
// gives an empty list, not an invalid iterator.
std::vector<FakeRequest> since(const FakeItau& psp, std::size_t from) {
    auto j = psp.journal();
    return {j.begin() + static_cast<long>(std::min(from, j.size())), j.end()};
}

// Matches both token addresses: /api/jwt in the sandbox and pre-production, /as/token.oauth2 in
// production.
bool isToken(const FakeRequest& r) {
    return r.path == "/api/jwt" || r.path == "/as/token.oauth2";
}

// The text after the last slash: ".../cob/ABC" gives "ABC". Without a slash, rfind returns npos,
// the addition wraps to 0 and the whole path comes back.
std::string txidOf(const FakeRequest& r) {
    return r.path.substr(r.path.rfind('/') + 1);
}

TEST(ChargeRoutinesTls, SandboxTokenThenLocation) {
    FakeItau psp;
    // The routines receive no host as an argument, so the settings that carry the fake bank's host
    // must be in place before the first call.
    PixSettings cfg(psp.host());
    const TDadosQrCode d = CriarLocationPix(configuracao(0), {});

    const auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    const FakeRequest& token = j[0];
    EXPECT_EQ(token.method, "POST");
    EXPECT_EQ(token.path, "/api/jwt");
    EXPECT_EQ(token.query, "");
    EXPECT_EQ(
        token.body,
        "grant_type=client_credentials&client_id=cid-segredo-41&client_secret=csec-segredo-97");
    EXPECT_EQ(token.header("content-type"), "application/x-www-form-urlencoded");
    // The credentials travel in the form body alone; no Authorization header goes with them.
    EXPECT_FALSE(token.hasHeader("authorization"));
    EXPECT_EQ(token.clientCertificateCN, "");

    const FakeRequest& loc = j[1];
    EXPECT_EQ(loc.method, "POST");
    EXPECT_EQ(loc.path, std::string(kSandboxApi) + "/loc");
    EXPECT_EQ(loc.body, R"({"tipoCob" : "cob"})");
    EXPECT_EQ(loc.header("content-type"), "application/json");
    EXPECT_EQ(loc.header("authorization"), "Bearer tok-segredo-1");
    // The sandbox wants the token twice, as the bearer and in this header. The other two
    // environments send only the bearer.
    EXPECT_EQ(loc.header("x-sandbox-token"), "tok-segredo-1");
    EXPECT_EQ(loc.header("accept-encoding"), "gzip, compress, deflate");
    EXPECT_EQ(loc.header("x-correlationid").size(), 38u);
    // Each of the two requests carries an identifier of its own, even though one call produced
    // both.
    EXPECT_NE(loc.header("x-correlationid"), token.header("x-correlationid"));
    EXPECT_EQ(loc.clientCertificateCN, "");

    EXPECT_EQ(d.idLocation, "7000");
    EXPECT_EQ(d.Location, "pix.example.com/qr/v2/loc7000");
    EXPECT_EQ(d.IdTX, "LOCTX7000");  // the PSP's, not the one generated for the log
    EXPECT_EQ(d.QrCode.rfind("000201010212", 0), 0u);
    // Field 25 with its length in front: "pix.example.com/qr/v2/loc7000" has 29 characters, hence
    // 2529. A location of another length changes these digits.
    EXPECT_NE(d.QrCode.find("2529pix.example.com/qr/v2/loc7000"), std::string::npos);
}

TEST(ChargeRoutinesTls, ProductionPresentsTheClientCertificateWithItsKeyPassword) {
    FakeItau psp;
    const auto& c = testCertificates();
    // The key file is encrypted, so the handshake can present the certificate only if the password
    // from the settings opens it.
    PixSettings cfg(psp.host(),
                    {"certificate_file=" + c.clientCert, "private_key_file=" + c.clientKeyEncrypted,
                     std::string("private_key_password=") + c.kKeyPassword});
    CriarLocationPix(configuracao(1), {});
    const auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].path, "/as/token.oauth2");
    // The certificate is needed from the token request on, not just for the API call that follows.
    EXPECT_EQ(j[0].clientCertificateCN, "zorva-client");
    EXPECT_EQ(j[1].path, "/pix_recebimentos/v2/loc");
    EXPECT_EQ(j[1].clientCertificateCN, "zorva-client");
    EXPECT_FALSE(j[1].hasHeader("x-sandbox-token"));
}

TEST(ChargeRoutinesTls, PreProductionUsesSandboxAddressesWithoutTokenHeaderOrCertificate) {
    FakeItau psp;
    const auto& c = testCertificates();
    // A certificate and its key are configured on purpose: their absence from the requests below
    // then comes from the environment, not from missing settings.
    PixSettings cfg(psp.host(),
                    {"certificate_file=" + c.clientCert, "private_key_file=" + c.clientKey});
    CriarLocationPix(configuracao(2), {});
    const auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].path, "/api/jwt");
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/loc");
    EXPECT_FALSE(j[1].hasHeader("x-sandbox-token"));
    EXPECT_EQ(j[1].clientCertificateCN, "");
}

// Unlike the separate certificate and key files, which only production presents, a PFX is sent
// even with environment 0, on the token request as well as on the API call.
TEST(ChargeRoutinesTls, PfxIsAlwaysPresented) {
    FakeItau psp;
    const auto& c = testCertificates();
    PixSettings cfg(psp.host(),
                    {"pfx_file=" + c.clientPfx, std::string("pfx_password=") + c.kPfxPassword});
    CriarLocationPix(configuracao(0), {});
    for (const auto& r : psp.journal()) EXPECT_EQ(r.clientCertificateCN, "zorva-client") << r.path;
}

TEST(ChargeRoutinesTls, UntrustedOrMismatchedServerIsRefused) {
    // Each pass starts a bank with another bad certificate, one from an issuer the client does not
    // trust and one for another host name, and settings that point to it.
    for (ServerCert which : {ServerCert::Untrusted, ServerCert::WrongHost}) {
        FakeItau psp(which);
        PixSettings cfg(psp.host());
        try {
            CriarLocationPix(configuracao(0), {});
            ADD_FAILURE() << "no error";
        } catch (const EZvPixHttpException& e) {
            const std::string m = e.Message();
            // The handshake fails before there is any HTTP answer, so the status in the message is
            // 0.
            EXPECT_NE(m.find("Erro HTTP: 0, Metodo: POST"), std::string::npos) << m;
            // The reason is worded by the TLS library, so either word is accepted.
            EXPECT_TRUE(m.find("certificate") != std::string::npos ||
                        m.find("SSL") != std::string::npos)
                << m;
        }
        // The connection ends before a request is written, so the client id and secret never reach
        // the wrong server.
        EXPECT_TRUE(psp.journal().empty());
    }
}

// Runs creation, payment query, due-date creation and cancellation in production with an encrypted
// key, so that credentials, tokens and the key password are all in use while the log is written at
// its most detailed level checked here.
TEST(ChargeRoutinesTls, LogAtLevelThreeHoldsNoSecret) {
    FakeItau psp;
    const auto& c = testCertificates();
    PixSettings cfg(psp.host(),
                    {"certificate_file=" + c.clientCert, "private_key_file=" + c.clientKeyEncrypted,
                     std::string("private_key_password=") + c.kKeyPassword, "log_level=3"});
    {
        // log_file after the fact: the folder exists only now.
        std::ofstream ini(cfg.dir() + "/zorvafin.ini", std::ios::app);
        ini << "log_file=" << cfg.logFile() << "\n";
    }
    TConfiguracaoPix pix = configuracao(1);
    TCobranca cob;
    cob.CompradorNome = "Maria Souza";
    cob.CompradorDocumento = "52998224725";
    cob.ValorOriginal = 1000;
    const TDadosQrCode imediata = CriarCobrancaImediata(pix, cob);
    cob.QR_TXID = imediata.IdTX;
    TDadosPagamento pagamento;
    TZvPIXCobCompleta lida;
    ConsultarPagamentoCobrancaImediata(pix, cob, pagamento, lida);
    // Emptied so that the due-date charge starts without the TXID of the immediate one.
    cob.QR_TXID.clear();
    cob.Vencimento = EncodeDate(2024, 5, 31);
    const TDadosQrCode cobv = CriarCobrancaComVencimento(pix, cob);
    cob.QR_TXID = cobv.IdTX;
    CancelarCobrancaComVencimento(pix, cob);

    const std::string log = zv::test::readFile(cfg.logFile());
    // These two come first and stop the test when they fail: the search for secrets below would
    // also pass on an empty log, or on one without request bodies.
    ASSERT_NE(log.find("TransmitirHttp( POST"), std::string::npos);
    ASSERT_NE(log.find("Req.Body:"), std::string::npos);
    // Tokens are searched for by their prefix, so one that leaks is found whatever number follows
    // it.
    for (const char* secret : {PixSettings::kClientID, PixSettings::kClientSecret, "tok-segredo-",
                               "ref-segredo-", c.kKeyPassword})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// With a stored TXID the routine first reads that charge. If it is still active with the same
// amount and payer it is kept, otherwise a new one is created. The request count tells the cases
// apart: token and PUT when created, token and GET when reused, token, GET and PUT when replaced.
TEST(ChargeRoutinesTls, ImmediateChargeIsCreatedReusedOrReplaced) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    const TConfiguracaoPix pix = configuracao(0);
    TCobranca cob;
    // The blanks around the name and the punctuation in the document are there to be removed: the
    // body below has "Maria Souza" and digits only.
    cob.CompradorNome = " Maria Souza ";
    cob.CompradorDocumento = "529.982.247-25";
    // Amounts are whole hundredths: 12345 becomes "123.45" in the body.
    cob.ValorOriginal = 12345;
    cob.TempoExpiracao = 3600;

    const TDadosQrCode d1 = CriarCobrancaImediata(pix, cob);
    auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_TRUE(isToken(j[0]));
    EXPECT_EQ(j[1].method, "PUT");
    // The TXID is generated inside the routine, so the test reads it from the path of the PUT and
    // compares everything else with it.
    const std::string txid = txidOf(j[1]);
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/cob/" + txid);
    EXPECT_EQ(txid.size(), 32u);
    EXPECT_EQ(
        j[1].body,
        R"({"calendario":{"expiracao":3600},"devedor":{"cpf":"52998224725","nome":"Maria Souza"},)"
        R"("valor":{"original":"123.45"},"chave":"fulano@example.com"})");
    EXPECT_EQ(d1.IdTX, txid);
    EXPECT_EQ(d1.Location, "pix.example.com/qr/v2/" + txid.substr(0, 8) + "7000");
    EXPECT_EQ(d1.idLocation, "7000");
    EXPECT_NE(d1.QrCode.find(d1.Location), std::string::npos);

    // Same amount and payer, still active: reused, nothing created.
    cob.QR_TXID = d1.IdTX;
    // The TXID is enough to look the charge up, but the location must be handed back too, since
    // the code of a reused charge is rebuilt from it.
    cob.QR_IDLOCATION = d1.idLocation;
    cob.QR_LOCATION = d1.Location;
    // The journal keeps growing through this test. Its size before the call marks where the call's
    // own requests begin.
    std::size_t mark = psp.journal().size();
    const TDadosQrCode d2 = CriarCobrancaImediata(pix, cob);
    j = since(psp, mark);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_TRUE(isToken(j[0]));
    EXPECT_EQ(j[1].method, "GET");
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/cob/" + txid);
    EXPECT_EQ(d2.IdTX, txid);
    EXPECT_EQ(d2.Location, d1.Location);
    // Rebuilt at the stored location; a 32-character TXID does not fit field 05, which a reader
    // takes up to 25: the location names the charge.
    EXPECT_NE(d2.QrCode.find(d1.Location), std::string::npos) << d2.QrCode;
    // Field 62 is 7 characters long: inner field 05, its length 03 and the placeholder "***" make
    // 2 + 2 + 3.
    EXPECT_NE(d2.QrCode.find("62070503***"), std::string::npos) << d2.QrCode;

    // Another amount: a new charge replaces it.
    cob.ValorOriginal = 20000;
    mark = psp.journal().size();
    const TDadosQrCode d3 = CriarCobrancaImediata(pix, cob);
    j = since(psp, mark);
    // Token, GET of the stored charge, PUT of the new one. cob keeps the first TXID, because the
    // result in d3 is not copied back, so the next step looks up the first charge again.
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[2].method, "PUT");
    EXPECT_NE(d3.IdTX, txid);

    // Paid: replaced too.
    cob.ValorOriginal = 12345;
    psp.pay(txid, "123.45", "E123", "2024-05-10T10:00:00Z");
    mark = psp.journal().size();
    const TDadosQrCode d4 = CriarCobrancaImediata(pix, cob);
    j = since(psp, mark);
    ASSERT_EQ(j.size(), 3u);
    EXPECT_NE(d4.IdTX, txid);
    // The GET and the PUT of one call share a single token.
    EXPECT_EQ(std::count_if(j.begin(), j.end(), isToken), 1);
}

TEST(ChargeRoutinesTls, PayerDocumentRules) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    // Three outcomes share one table. A blank name leaves the payer out even with a valid CPF. The
    // refused rows have no digits at all, a wrong last check digit (26 where 25 is valid), and 13
    // digits, which is neither the 11 of a CPF nor the 14 of a CNPJ.
    const struct {
        const char* nome;
        const char* documento;
        const char* devedor;  // expected JSON, empty: none; nullptr: refused
    } cases[] = {
        {"Maria", "52998224725", R"("devedor":{"cpf":"52998224725","nome":"Maria"})"},
        {"ACME", "11.222.333/0001-81", R"("devedor":{"cnpj":"11222333000181","nome":"ACME"})"},
        {"  ", "52998224725", ""},
        {"Maria", "sem dígitos", nullptr},
        {"Maria", "52998224726", nullptr},
        {"Maria", "1234567890123", nullptr},
    };
    for (const auto& c : cases) {
        TCobranca cob;
        cob.CompradorNome = c.nome;
        cob.CompradorDocumento = c.documento;
        cob.ValorOriginal = 100;
        // The bank is shared by the cases, so the journal is emptied to make j[0] and j[1] belong
        // to the current one.
        psp.clearJournal();
        if (!c.devedor) {
            EXPECT_THROW(CriarCobrancaImediata(configuracao(), cob), Exception) << c.documento;
            // The document is checked before the token is requested, so a refused payer costs no
            // traffic.
            EXPECT_TRUE(psp.journal().empty()) << c.documento;
            continue;
        }
        CriarCobrancaImediata(configuracao(), cob);
        const auto j = psp.journal();
        ASSERT_EQ(j.size(), 2u);
        // An empty expectation means the word "devedor" must not appear anywhere in the body.
        if (*c.devedor)
            EXPECT_NE(j[1].body.find(c.devedor), std::string::npos) << j[1].body;
        else
            EXPECT_EQ(j[1].body.find("devedor"), std::string::npos) << j[1].body;
    }
    TCobranca semDigitos;
    semDigitos.CompradorNome = "Maria";
    try {
        CriarCobrancaImediata(configuracao(), semDigitos);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
    }
}

// Percentages are in hundredths like the amounts: a fine of 200 goes out as "2.00", a discount of
// 500 as "5.00", and 150000 as "1500.00".
TEST(ChargeRoutinesTls, DueDateChargeBodyAndDiscountModalities) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    TCobranca cob;
    cob.CompradorNome = "ACME";
    cob.CompradorDocumento = "11222333000181";
    cob.Vencimento = EncodeDate(2024, 5, 31);
    cob.DiasPagarAposVenc = 30;
    cob.ValorOriginal = 150000;
    cob.MultaModaliade = 2;
    cob.MultaValorPerc = 200;
    cob.JurosModaliade = 2;
    cob.JurosValorPerc = 100;
    // Modality 2 is sent as a list of dated discounts. No discount date is set here, and the entry
    // takes the due date, 2024-05-31.
    cob.DescontoModaliade = 2;
    cob.DescontoValorPerc = 500;
    const TDadosQrCode d = CriarCobrancaComVencimento(configuracao(), cob);
    auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "PUT");
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/cobv/" + d.IdTX);
    EXPECT_EQ(
        j[1].body,
        R"({"calendario":{"dataDeVencimento":"2024-05-31","validadeAposVencimento":30},)"
        R"("devedor":{"cnpj":"11222333000181","nome":"ACME"},"valor":{"original":"1500.00",)"
        R"("multa":{"modalidade":2,"valorPerc":"2.00"},"juros":{"modalidade":2,"valorPerc":"1.00"},)"
        R"("desconto":{"modalidade":2,"descontoDataFixa":[{"data":"2024-05-31","valorPerc":"5.00"}]}},)"
        R"("chave":"fulano@example.com"})");
    EXPECT_EQ(d.QrCode, FakeItau::copiaECola(d.Location));  // the PSP's copy-and-paste code wins

    // Modality 3 has no date: the percentage sits directly in the discount object instead of in a
    // list.
    cob.DescontoModaliade = 3;
    psp.clearJournal();
    CriarCobrancaComVencimento(configuracao(), cob);
    j = psp.journal();
    // at() throws when the second request is absent, where [] would read past the end; there is no
    // size assertion before it here.
    EXPECT_NE(j.at(1).body.find(R"("desconto":{"modalidade":3,"valorPerc":"5.00"})"),
              std::string::npos)
        << j.at(1).body;
}

TEST(ChargeRoutinesTls, CancellationAndItsFailure) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    TCobranca cob;
    cob.Vencimento = EncodeDate(2024, 5, 31);
    cob.ValorOriginal = 100;
    const TDadosQrCode d = CriarCobrancaComVencimento(configuracao(), cob);
    cob.QR_TXID = d.IdTX;
    psp.clearJournal();
    // Cancelling is a PATCH of the charge's status, not a deletion: the charge stays at the bank
    // as removed by the receiver.
    EXPECT_TRUE(CancelarCobrancaComVencimento(configuracao(), cob));
    const auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "PATCH");
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/cobv/" + d.IdTX);
    EXPECT_EQ(j[1].body, R"({"status":"REMOVIDA_PELO_USUARIO_RECEBEDOR"})");
    EXPECT_EQ(psp.cobvStatus(d.IdTX), "REMOVIDA_PELO_USUARIO_RECEBEDOR");

    // A TXID the bank does not know. The answer becomes an exception that carries the HTTP status
    // and the TXID, so the caller can tell which charge failed.
    cob.QR_TXID = "DESCONHECIDO0000000000000000000A";
    try {
        CancelarCobrancaComVencimento(configuracao(), cob);
        ADD_FAILURE();
    } catch (const EZvPixRequisicaoException& e) {
        EXPECT_EQ(e.ResultCode, 404);
        EXPECT_EQ(e.IdTX, cob.QR_TXID);
        EXPECT_NE(e.Message().find("Cobrança não encontrada"), std::string::npos) << e.Message();
    }
    // Without a TXID there is nothing to cancel. That counts as success and sends nothing, not
    // even the token request.
    cob.QR_TXID.clear();
    psp.clearJournal();
    EXPECT_TRUE(CancelarCobrancaComVencimento(configuracao(), cob));
    EXPECT_TRUE(psp.journal().empty());
}

TEST(ChargeRoutinesTls, PaymentQuery) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    TCobranca cob;
    cob.ValorOriginal = 12345;
    const TDadosQrCode d = CriarCobrancaImediata(configuracao(), cob);
    cob.QR_TXID = d.IdTX;

    TDadosPagamento pg;
    TZvPIXCobCompleta lida;
    // True means that the charge was read, not that it was paid: here it is still active, with
    // value 0 and no end-to-end id. Callers must look at Status.
    ASSERT_TRUE(ConsultarPagamentoCobrancaImediata(configuracao(), cob, pg, lida));
    EXPECT_EQ(pg.Status, stcATIVA);
    EXPECT_EQ(pg.Valor, 0);
    EXPECT_EQ(pg.endToEndId, "");
    EXPECT_EQ(lida.txid, d.IdTX);

    psp.pay(d.IdTX, "123.45", "E9999", "2024-05-10T13:03:33.902Z");
    ASSERT_TRUE(ConsultarPagamentoCobrancaImediata(configuracao(), cob, pg, lida));
    EXPECT_EQ(pg.Status, stcCONCLUIDA);
    // The bank's "123.45" comes back as 12345, the same unit as ValorOriginal.
    EXPECT_EQ(pg.Valor, 12345);
    EXPECT_EQ(pg.endToEndId, "E9999");
    TDateTime esperado;
    // The expected time goes through the library's own parser, so the comparison covers the
    // fraction of a second and the Z suffix in the same way as the routine.
    ASSERT_TRUE(tryParseRFC3339("2024-05-10T13:03:33.902Z", esperado));
    EXPECT_EQ(pg.DataHora, esperado);
    EXPECT_NE(pg.Retorno.find("\"status\":\"CONCLUIDA\""), std::string::npos);

    cob.QR_TXID.clear();
    psp.clearJournal();
    // Without a TXID the query returns false, whereas the cancellation returns true in that case.
    EXPECT_FALSE(ConsultarPagamentoCobrancaImediata(configuracao(), cob, pg, lida));
    EXPECT_TRUE(psp.journal().empty());
}

TEST(ChargeRoutinesTls, FailedCreationRaisesWithItsTxid) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    // Only the request with /cob/ in its path fails. The token request before it succeeds, which
    // is why the journal below has two entries.
    psp.failNext(
        "/cob/",
        {400, R"({"title":"Cobrança inválida.","status":400,"detail":"valor.original ausente"})"});
    TCobranca cob;
    try {
        CriarCobrancaImediata(configuracao(), cob);
        ADD_FAILURE();
    } catch (const EZvPixRequisicaoException& e) {
        const auto j = psp.journal();
        ASSERT_EQ(j.size(), 2u);
        // The TXID was generated in the call that failed, so the exception is the caller's way to
        // learn it. The refused PUT is still in the journal, and its path gives the value to
        // compare.
        EXPECT_EQ(e.IdTX, txidOf(j[1]));
        EXPECT_EQ(e.Problema.detail, "valor.original ausente");
        EXPECT_NE(e.Message().find("HTTP 400 Cobrança inválida. - valor.original ausente"),
                  std::string::npos)
            << e.Message();
    }
}

TEST(ChargeRoutinesTls, LocationReadAndOfflineCode) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    const TDadosQrCode criada = CriarLocationPix(configuracao(), {});
    TCobranca cob;
    cob.QR_IDLOCATION = criada.idLocation;
    // Drops the creation's requests, so that j[1] below is the read.
    psp.clearJournal();
    const TDadosQrCode lida = ConsultarLocationPix(configuracao(), cob);
    const auto j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[1].method, "GET");
    EXPECT_EQ(j[1].path, std::string(kSandboxApi) + "/loc/" + criada.idLocation);
    EXPECT_EQ(lida.Location, criada.Location);
    EXPECT_EQ(lida.IdTX, criada.IdTX);
    EXPECT_EQ(lida.QrCode, criada.QrCode);

    psp.clearJournal();
    cob.QR_LOCATION = criada.Location;
    // Three characters fit in field 05, so this TXID appears in the code itself: 62070503ABC,
    // where the 32-character one gave "***".
    cob.QR_TXID = "ABC";
    // Builds the code from the stored location and the receiver's settings alone. The name "Loja
    // Teste" is 10 characters long and the city "Recife" 6, which gives 5910 and 6006 in front of
    // them.
    const TDadosQrCode offline = MontarQrCodeLocation(configuracao(), cob);
    EXPECT_TRUE(psp.journal().empty());
    EXPECT_EQ(offline.IdTX, "ABC");
    EXPECT_NE(offline.QrCode.find("62070503ABC"), std::string::npos);
    // The record's receiver as it stands: no 25/15-character cut, no accent folding.
    EXPECT_NE(offline.QrCode.find("5910Loja Teste6006Recife"), std::string::npos) << offline.QrCode;
    // The location id is required although no request uses it: without it the code is empty, even
    // with QR_LOCATION still set.
    cob.QR_IDLOCATION.clear();
    EXPECT_EQ(MontarQrCodeLocation(configuracao(), cob).QrCode, "");
}

// For a bank other than 341 the routines raise nothing: creation and reading return an empty code,
// cancellation and payment query return false.
TEST(ChargeRoutinesTls, OtherBanksMakeNoRequest) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    TConfiguracaoPix pix = configuracao();
    pix.CodigoBanco = 237;
    TCobranca cob;
    // Filled in so that the bank code decides the result: with an empty TXID the cancellation
    // would return true for bank 341.
    cob.QR_TXID = "T";
    cob.QR_IDLOCATION = "1";
    TDadosPagamento pg;
    TZvPIXCobCompleta lida;
    EXPECT_EQ(CriarCobrancaImediata(pix, cob).QrCode, "");
    EXPECT_EQ(CriarCobrancaComVencimento(pix, cob).QrCode, "");
    EXPECT_EQ(CriarLocationPix(pix, cob).QrCode, "");
    EXPECT_EQ(ConsultarLocationPix(pix, cob).QrCode, "");
    EXPECT_FALSE(CancelarCobrancaComVencimento(pix, cob));
    EXPECT_FALSE(ConsultarPagamentoCobrancaImediata(pix, cob, pg, lida));
    EXPECT_TRUE(psp.journal().empty());
}

TEST(ChargeRoutinesTls, SecretFilesMustBeOwnerOnly) {
    FakeItau psp;
    PixSettings cfg(psp.host());
    const std::string file = cfg.dir() + "/secret";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. The newline must not become part of the secret; the token body checked below ends
    // right after it.
    std::ofstream(file) << "csec-arquivo\n";
    {
        // The inner block closes the file, and so flushes it, before the routine reads it. Opening
        // without append replaces the settings that were there.
        std::ofstream ini(cfg.dir() + "/zorvafin.ini");
        ini << "[pix_arquivo]\ntoken_host=" << psp.host() << "\nportal_host=" << psp.host()
            << "\nca_file=" << testCertificates().caCert
            << "\nclient_id=x\nclient_secret_file=" << file << "\n";
    }
    TConfiguracaoPix pix = configuracao();
    // Selects the section of the ini file that holds the bank's settings.
    pix.ConfiguracaoPSP = "pix_arquivo";
    // The mode is set explicitly, so the outcome does not depend on the umask. Read permission for
    // others is enough for a refusal.
    chmod(file.c_str(), 0644);
    try {
        CriarLocationPix(pix, {});
        ADD_FAILURE() << "a secret file others can read was used";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("client_secret_file \"" + file + "\" guarda segredos"),
                  std::string::npos)
            << e.Message();
        EXPECT_NE(e.Message().find("chmod 600 \"" + file + "\""), std::string::npos);
    }
    // The same file and settings are accepted once only the owner can read the secret.
    chmod(file.c_str(), 0600);
    CriarLocationPix(pix, {});
    EXPECT_EQ(psp.journal().at(0).body,
              "grant_type=client_credentials&client_id=x&client_secret=csec-arquivo");

    // The certificates the settings name may be read by others, never changed by them.
    const std::string ca = cfg.dir() + "/ca.pem";
    // A copy, so that its mode can be changed without touching the certificate the other tests
    // share.
    std::ofstream(ca) << std::ifstream(testCertificates().caCert).rdbuf();
    // Both entries point to the same copy in turn. While certificate_file is tested, ca_file goes
    // back to the untouched certificate, so the error can only come from the entry named in the
    // trace.
    for (const char* entrada : {"ca_file", "certificate_file"}) {
        SCOPED_TRACE(entrada);
        {
            std::ofstream ini(cfg.dir() + "/zorvafin.ini");
            ini << "[pix_arquivo]\ntoken_host=" << psp.host() << "\nportal_host=" << psp.host()
                << "\nclient_id=x\nclient_secret_file=" << file << "\nca_file="
                << (std::string(entrada) == "ca_file" ? ca : testCertificates().caCert) << "\n";
            if (std::string(entrada) == "certificate_file")
                ini << "certificate_file=" << ca << "\n";
        }
        chmod(ca.c_str(), 0666);
        // Earlier calls have already left requests in the journal, so the check is that the count
        // does not grow.
        const std::size_t antes = psp.journal().size();
        try {
            CriarLocationPix(pix, {});
            ADD_FAILURE() << "a certificate others can change was used";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("O arquivo de certificado \"" + ca +
                                       "\" pode ser alterado por outros usuários (modo 666): "
                                       "ajuste com chmod 644 \"" +
                                       ca + "\""),
                      std::string::npos)
                << e.Message();
        }
        EXPECT_EQ(psp.journal().size(), antes);
    }
    // Mode 644, refused above for the secret, is fine for a certificate, which is public: only
    // writing by others matters.
    chmod(ca.c_str(), 0644);
    {
        // Written again without certificate_file, which the last pass of the loop left in the
        // settings.
        std::ofstream ini(cfg.dir() + "/zorvafin.ini");
        ini << "[pix_arquivo]\ntoken_host=" << psp.host() << "\nportal_host=" << psp.host()
            << "\nclient_id=x\nclient_secret_file=" << file << "\nca_file=" << ca << "\n";
    }
    EXPECT_NO_THROW(CriarLocationPix(pix, {}));
}

// The first certificate is requested with a temporary token given by the caller and no client
// certificate. The renewal obtains its own token and presents the current certificate.
TEST(ItauCertificates, RequestAndRenewal) {
    FakeItau psp;
    const auto& c = testCertificates();
    PixSettings cfg(psp.host(),
                    {"certificate_file=" + c.clientCert, "private_key_file=" + c.clientKey});
    TPixCDLoc pix;
    TPixCDPSPItau itau;
    // Fills both objects from the settings and ties them together: the application name set on pix
    // afterwards is seen by itau. pix is declared first, so it is destroyed after itau.
    ASSERT_TRUE(ConfigurarPixLocItau(configuracao(1), pix, itau));
    EXPECT_THROW(itau.SolicitarCertificado("tmp"), EZvPSPException);  // no application name
    EXPECT_TRUE(psp.journal().empty());
    pix.DadosAutomacao.NomeAplicacao = "Zorvafin";

    const std::string cert = itau.SolicitarCertificado("tmp-segredo-5");
    EXPECT_NE(cert.find("BEGIN CERTIFICATE"), std::string::npos);
    auto j = psp.journal();
    // One request only: the temporary token is used as it is, without asking for another.
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].path, "/seguranca/v1/certificado/solicitacao");
    EXPECT_EQ(j[0].header("authorization"), "Bearer tmp-segredo-5");
    EXPECT_EQ(j[0].header("content-type"), "text/plain");
    EXPECT_EQ(j[0].clientCertificateCN, "");  // never on a certificate request
    EXPECT_EQ(j[0].body.rfind("-----BEGIN CERTIFICATE REQUEST-----", 0), 0u);

    const std::string csrFile = cfg.dir() + "/req.csr";
    std::ofstream(csrFile) << j[0].body;
    // openssl reads the request independently of the library. -verify checks its signature against
    // the public key inside it, and the text shows where each subject field comes from: client id,
    // receiver's name, application name and state.
    const std::string text =
        test::run("openssl req -in '" + csrFile + "' -noout -text -verify 2>&1");
    EXPECT_NE(text.find("CN = cid-segredo-41"), std::string::npos) << text;
    EXPECT_NE(text.find("O = Loja Teste"), std::string::npos) << text;
    EXPECT_NE(text.find("OU = Zorvafin"), std::string::npos) << text;
    EXPECT_NE(text.find("ST = PE"), std::string::npos) << text;
    EXPECT_NE(text.find("ecdsa-with-SHA512"), std::string::npos) << text;
    EXPECT_NE(text.find("verify OK"), std::string::npos) << text;

    psp.clearJournal();
    itau.RenovarCertificado();
    j = psp.journal();
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0].path, "/as/token.oauth2");
    EXPECT_EQ(j[1].path, "/seguranca/v1/certificado/renovacao");
    EXPECT_EQ(j[1].clientCertificateCN, "zorva-client");
    // Number 1 again: this is the first token the bank has issued in the test, since the
    // certificate request did not ask for one.
    EXPECT_EQ(j[1].header("authorization"), "Bearer tok-segredo-1");
}

TEST(ItauCertificates, SigningRequestWithAPasswordProtectedKey) {
    FakeItau psp;
    const auto& c = testCertificates();
    PixSettings cfg(psp.host(), {"private_key_file=" + c.clientKeyEncrypted,
                                 std::string("private_key_password=") + c.kKeyPassword});
    TPixCDLoc pix;
    TPixCDPSPItau itau;
    ASSERT_TRUE(ConfigurarPixLocItau(configuracao(1), pix, itau));
    pix.DadosAutomacao.NomeAplicacao = "Zorvafin";
    EXPECT_EQ(itau.GerarCertificadoCSR().rfind("-----BEGIN CERTIFICATE REQUEST-----", 0), 0u);
    // Replaces the password taken from the settings. Despite the method's name it also applies to
    // the separate key file, which can no longer be opened, so no request can be signed.
    itau.SetSenhaPFX("errada");
    EXPECT_THROW(itau.GerarCertificadoCSR(), Exception);
}

}  // namespace
}  // namespace zv

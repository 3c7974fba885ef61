/*
 * Drives the PSP component's HTTP cycle without a network: URL building, headers, redirects,
 * decompression, error records, token renewal, logging and TLS settings. The Cycle fixture links a
 * PSP with a fixed base URL to a component and to a ScriptedTransport. A test queues answers,
 * calls PrepararHTTP, where authentication takes place, then AcessarEndPoint, and checks what was
 * recorded in net->sent. Answers are used up in order, and a request beyond the script gets a 500.
 * The tests outside the fixture cover URL encoding, receiver rules, BR Codes and the real
 * transport's deadline check.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>

#include "pix/pix_cd_loc.h"
#include "pix/psp.h"
#include "tests/pix/scripted_transport.h"

namespace zv {
namespace {

using test::ScriptedTransport;

// A PSP with a fixed base URL whose Autenticar hands out numbered tokens.
class PspDeTeste : public TZvPSPCertificate {
  public:
    std::string base = "https://api.example.com/v2/";
    int autenticacoes = 0;
    // Token validity in days, the unit of TDateTime: 300.0 / 86400 is five minutes. 0 gives a
    // token without an expiry.
    double validadeDias = 0;

    std::string ObterURLAmbiente(TZvPixCDAmbienteLoc) override { return base; }
    // Makes a token locally instead of asking a server, so net->sent holds API requests only. The
    // counter is part of the token, so "token-2" in a header shows that a second authentication
    // took place.
    void Autenticar() override {
        ++autenticacoes;
        setToken("token-" + std::to_string(autenticacoes), {},
                 validadeDias == 0 ? TDateTime() : Now() + validadeDias);
        setAutenticado(true);
    }
};

// Members go in reverse order of declaration: psp is destroyed before pix, while the component it
// is linked to still exists.
struct Cycle : ::testing::Test {
    std::vector<std::string> log;  // first: the PSP still logs while it goes
    TPixCDLoc pix;
    PspDeTeste psp;
    // Shared with the HTTP client, so a test can go on queueing answers and reading requests after
    // handing it over.
    std::shared_ptr<ScriptedTransport> net = std::make_shared<ScriptedTransport>();

    Cycle() {
        pix.SetPSP(&psp);
        psp.Http().setTransport(net);
        pix.QuandoGravarLog = [this](const std::string& l, bool&) { log.push_back(l); };
    }

    // Runs one complete POST and returns AcessarEndPoint's own result. Body and type are filled in
    // between preparing and sending, the order the other tests follow too.
    bool post(const std::string& endpoint, const std::string& body, int& code, std::string& resp) {
        psp.PrepararHTTP();
        psp.Http().Request.body = body;
        psp.Http().Request.mimeType = "application/json";
        return psp.AcessarEndPoint("POST", endpoint, code, resp);
    }

    std::string logText() const {
        std::string s;
        for (const auto& l : log) s += l + "\n";
        return s;
    }
};

// Encoding works on UTF-8 bytes: "ç" is C3 A7 and becomes %C3%A7. A space becomes %20, not a plus
// sign, and !$'()*, pass unchanged although RFC 3986 counts them as reserved.
TEST(UrlEncoding, ReservedAndUnreservedCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b", "a%20b"},
        {"\"#%&+/:;<=>?@[\\]^`{|}",
         "%22%23%25%26%2B%2F%3A%3B%3C%3D%3E%3F%40%5B%5C%5D%5E%60%7B%7C%7D"},
        {"!$'()*,-._~AZaz09", "!$'()*,-._~AZaz09"},
        {"ç", "%C3%A7"},
        {"\x7f\t", "%7F%09"},
    };
    for (const auto& c : cases) EXPECT_EQ(pixURLEncode(c.in), c.out) << c.in;
}

// An entry with no name before its "=" is left out of the URL, and values are encoded on the way
// out.
TEST(QueryParams, AsUrlReadAndWrite) {
    TZvQueryParams q;
    q.Add("a=1");
    q.Add("=sem nome");
    q.Add("b=x y");
    EXPECT_EQ(q.AsURL(), "a=1&b=x%20y");
    q.Add("a=2");  // a second entry renders the first one's value
    EXPECT_EQ(q.AsURL(), "a=1&b=x%20y&a=1");

    // Reading replaces the earlier entries, after dropping the outer blanks and the leading
    // question mark; an empty text leaves nothing.
    q.SetAsURL("  ?a=1&b=2 ");
    ASSERT_EQ(q.Count(), 2);
    EXPECT_EQ(q[0], "a=1");
    EXPECT_EQ(q[1], "b=2");
    q.SetAsURL("");
    EXPECT_EQ(q.AsURL(), "");
}

// Each path parameter becomes an encoded segment after the endpoint. The base ends in a slash and
// the endpoint starts with one, yet the URL has a single slash there; blanks around the endpoint
// are dropped.
TEST_F(Cycle, UrlFromBasePathParametersAndQuery) {
    psp.ParametrosCaminho().push_back("12 3");
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", "/loc"), "https://api.example.com/v2/loc/12%203");
    psp.ParametrosConsulta().setValue("status_code", "422");
    EXPECT_EQ(psp.CalcularURLEndPoint("GET", " /loc "),
              "https://api.example.com/v2/loc/12%203?status_code=422");
}

// Headers are checked by position and exact text, including the missing blank after
// "Authorization:". The test sets no TimeOut, so 90000 ms is what the cycle uses by default.
TEST_F(Cycle, RequestCarriesTokenFirstAndAcceptEncoding) {
    net->answer(200, "{}");
    int code = 0;
    std::string resp;
    ASSERT_TRUE(post("/loc", "{\"tipoCob\":\"cob\"}", code, resp));
    ASSERT_EQ(net->sent.size(), 1u);
    const THttpRequest& r = net->sent[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "https://api.example.com/v2/loc");
    ASSERT_EQ(r.headers.size(), 2u);
    EXPECT_EQ(r.headers[0], "Authorization:Bearer token-1");
    EXPECT_EQ(r.headers[1], "Accept-Encoding: gzip, compress, deflate");
    EXPECT_EQ(r.body, "{\"tipoCob\":\"cob\"}");
    EXPECT_EQ(r.mimeType, "application/json");
    EXPECT_EQ(r.timeoutMs, 90000);
}

// A TimeOut of 0 does not mean an unlimited wait: the request goes out with kHttpTimeoutMs.
TEST_F(Cycle, TimeoutZeroKeepsTheClientsDefault) {
    pix.TimeOut = 0;
    net->answer(200);
    int code;
    std::string resp;
    post("/loc", "{}", code, resp);
    EXPECT_EQ(net->sent.at(0).timeoutMs, kHttpTimeoutMs);
}

// Only the first three of the token's seven characters fit in the excerpt. Masking looks for the
// whole token, so it has to run before the cut; afterwards only "tok" would be left to compare.
TEST_F(Cycle, LogKeepsAnExcerptOfEachBodyWithItsSecretsMaskedBeforeTheCut) {
    pix.NivelLog = 3;
    // The token straddles the point where the excerpt ends.
    const std::string corpo =
        std::string(kTrechoCorpoLog - 3, 'a') + "token-1" + std::string(200000, 'b');
    net->answer(200, corpo);
    int code = 0;
    std::string resp;
    ASSERT_TRUE(post("/loc", std::string(300000, 'c'), code, resp));
    // The cut concerns the log alone: the caller still receives the whole answer.
    EXPECT_EQ(resp, corpo);
    const std::string texto = logText();
    EXPECT_EQ(texto.find("token-"), std::string::npos);
    EXPECT_EQ(texto.find(std::string(kTrechoCorpoLog + 1, 'c')), std::string::npos);
    EXPECT_NE(texto.find(std::string(kTrechoCorpoLog, 'c') + "... (300000 bytes)"),
              std::string::npos);
    // The two bodies together exceed 500000 bytes, so this bound fails if either of them is logged
    // whole.
    EXPECT_LT(texto.size(), 8 * kTrechoCorpoLog);
}

// One redirect answer and the request that must follow it. With keepsBody false the second request
// must have an empty body.
struct RedirectCase {
    const char* name;
    const char* method;
    int code;
    const char* location;
    const char* expectedMethod;
    const char* expectedUrl;
    bool keepsBody;
};

class Redirects : public Cycle, public ::testing::WithParamInterface<RedirectCase> {};

// A POST answered by 301 or 302 becomes a GET without a body, and 303 does the same to a PUT. A
// PUT after 301 and a POST after 307 keep method and body. Relative targets replace the last path
// segment: "outra" against /v2/cob/abc gives /v2/cob/outra.
TEST_P(Redirects, FollowsWithMethodRule) {
    const RedirectCase& c = GetParam();
    // The text from the semicolon on must be cut from the target, as no expected URL contains it.
    net->answer(c.code, {}, {"Location: " + std::string(c.location) + "; x=1"});
    net->answer(200, "fim");
    psp.PrepararHTTP();
    psp.Http().Request.body = "corpo";
    psp.Http().Request.mimeType = "application/json";
    int code = 0;
    std::string resp;
    ASSERT_TRUE(psp.AcessarEndPoint(c.method, "/cob/abc", code, resp));
    EXPECT_EQ(code, 200);
    EXPECT_EQ(resp, "fim");
    ASSERT_EQ(net->sent.size(), 2u);
    const THttpRequest& again = net->sent[1];
    EXPECT_EQ(again.method, c.expectedMethod);
    EXPECT_EQ(again.url, c.expectedUrl);
    EXPECT_EQ(again.body, c.keepsBody ? "corpo" : "");
    // Same origin: the bearer goes along.
    EXPECT_EQ(again.headers.at(0), "Authorization:Bearer token-1");
}

// The post307 case is still the same origin: host names compare without regard to case and 443 is
// the default port of https. The URL is nevertheless requested as the server spelled it.
INSTANTIATE_TEST_SUITE_P(
    Cycle, Redirects,
    ::testing::Values(RedirectCase{"post302relative", "POST", 302, "outra", "GET",
                                   "https://api.example.com/v2/cob/outra", false},
                      RedirectCase{"post301absolute", "POST", 301, "https://api.example.com/v3/x",
                                   "GET", "https://api.example.com/v3/x", false},
                      RedirectCase{"put301", "PUT", 301, "https://api.example.com/v2/cob/y", "PUT",
                                   "https://api.example.com/v2/cob/y", true},
                      RedirectCase{"put303", "PUT", 303, "z", "GET",
                                   "https://api.example.com/v2/cob/z", false},
                      RedirectCase{"post307", "POST", 307, "https://API.example.com:443/v2/cob/w",
                                   "POST", "https://API.example.com:443/v2/cob/w", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirteen answers are queued and twelve are used: the redirect at the limit is handed to the
// caller as code 302 instead of being followed, and the final 200 stays in the script.
TEST_F(Cycle, ElevenRedirectsAtMost) {
    for (int i = 0; i < 12; ++i) net->answer(302, {}, {"Location: passo" + std::to_string(i)});
    net->answer(200);
    int code = 0;
    std::string resp;
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    EXPECT_EQ(net->sent.size(), 12u);  // the first request and eleven redirects
    EXPECT_EQ(code, 302);
}

// The targets differ from the base in host, scheme or port; the last one has no scheme, so it
// takes https but names another host. The exception must come before a second request, or the
// token and the body would leave for the other origin. The lower-case header name must be
// recognised as well.
TEST_F(Cycle, RedirectToAnotherOriginOrPlainHttpIsRefused) {
    for (const char* destino : {"https://evil.example.com/v2/loc", "http://api.example.com/v2/loc",
                                "https://api.example.com:8443/v2/loc", "//evil.example.com/x"}) {
        // The transport is shared by all rounds, so its record is emptied for the count of one
        // request below to hold for each target.
        net->sent.clear();
        net->answers.clear();
        net->answer(307, {}, {std::string("location: ") + destino});
        int code = 0;
        std::string resp;
        psp.PrepararHTTP();
        psp.Http().Request.body = "segredo-do-corpo";
        EXPECT_THROW(psp.AcessarEndPoint("POST", "/loc", code, resp), EZvPixHttpException)
            << destino;
        EXPECT_EQ(net->sent.size(), 1u) << destino;
    }
}

// The https rule holds for the configured base too, not just for redirects, and is applied before
// the transport is called, so no token travels in clear text.
TEST_F(Cycle, PlainHttpBaseIsRefused) {
    psp.base = "http://api.example.com/v2";
    int code = 0;
    std::string resp;
    psp.PrepararHTTP();
    EXPECT_THROW(psp.AcessarEndPoint("GET", "/loc", code, resp), EZvPixHttpException);
    EXPECT_TRUE(net->sent.empty());
}

// windowBits selects the zlib format: 15 writes a zlib header, 15 + 16 a gzip one and -15 a raw
// stream with none. The single Z_FINISH call needs room for the whole result, hence the 64 spare
// bytes for short texts that hardly shrink.
std::string compress(const std::string& text, int windowBits) {
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(text.size() + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The name "deflate" is used in practice for both zlib-wrapped and raw streams, so both must be
// inflated; the header alone does not tell them apart.
TEST_F(Cycle, CompressedAnswersAreInflated) {
    const std::string json = R"({"id":7,"location":"pix.example.com/qr/1"})";
    const struct {
        const char* encoding;
        int windowBits;
    } cases[] = {{"gzip", 15 + 16}, {"deflate", 15}, {"deflate", -15}, {"x-compress", 15}};
    for (const auto& c : cases) {
        net->answer(200, compress(json, c.windowBits),
                    {std::string("Content-Encoding: ") + c.encoding});
        int code = 0;
        std::string resp;
        psp.PrepararHTTP();
        psp.AcessarEndPoint("GET", "/loc", code, resp);
        EXPECT_EQ(resp, json) << c.encoding << " " << c.windowBits;
    }
    // Without a Content-Encoding header the body must come through unchanged.
    net->answer(200, "texto puro", {"Content-Type: text/plain"});
    int code = 0;
    std::string resp;
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    EXPECT_EQ(resp, "texto puro");
}

// The same record is filled three times, so each answer must replace what the one before left. An
// empty body leaves the HTTP status text as title, and a body that is not JSON becomes the detail.
TEST_F(Cycle, ProblemRecords) {
    TZvPIXProblema p;
    net->answer(503, "", {}, "Service Unavailable");
    int code;
    std::string resp;
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    psp.TratarRetornoComErro(code, resp, p);
    EXPECT_EQ(p.status, 503);
    EXPECT_EQ(p.title, "Service Unavailable");
    EXPECT_EQ(p.detail, "");

    net->answer(502, "<html>bad gateway</html>", {}, "Bad Gateway");
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    psp.TratarRetornoComErro(code, resp, p);
    EXPECT_EQ(p.status, 502);
    EXPECT_EQ(p.detail, "<html>bad gateway</html>");

    // A JSON problem supplies its own texts: the title is the one in the body, not "Bad Request",
    // and each entry of violacoes becomes an element of the list.
    net->answer(
        400,
        R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida.","status":400,"detail":"A requisição não respeita o schema.","violacoes":[{"razao":"valor negativo","propriedade":"cob.valor.original"}]})",
        {}, "Bad Request");
    psp.PrepararHTTP();
    psp.AcessarEndPoint("PUT", "/cob/x", code, resp);
    psp.TratarRetornoComErro(code, resp, p);
    EXPECT_EQ(p.type_uri, "https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida");
    EXPECT_EQ(p.title, "Cobrança inválida.");
    EXPECT_EQ(p.detail, "A requisição não respeita o schema.");
    ASSERT_EQ(p.violacoes.size(), 1u);
    EXPECT_EQ(p.violacoes[0].propriedade, "cob.valor.original");
}

// Once TratarRetornoComErro has handled the 401, the PSP no longer counts as authenticated. The
// next PrepararHTTP therefore fetches a new token before the second request, which would otherwise
// repeat the rejected one.
TEST_F(Cycle, Answer401AuthenticatesAgain) {
    net->answer(401, "", {}, "Unauthorized");
    net->answer(200, "{}");
    int code;
    std::string resp;
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    TZvPIXProblema p;
    psp.TratarRetornoComErro(code, resp, p);
    EXPECT_FALSE(psp.Autenticado());
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    EXPECT_EQ(psp.autenticacoes, 2);
    EXPECT_EQ(net->sent.at(1).headers.at(0), "Authorization:Bearer token-2");
}

// The clock reads agora by reference, so assigning to it moves the time. 300 seconds from 10:00:00
// end at 10:05:00; at that very second the token still serves, and one second later it is renewed.
TEST_F(Cycle, ExpiredTokenIsRenewedAndZeroValidityNever) {
    TDateTime agora = EncodeDateTime(2024, 5, 10, 10, 0, 0);
    ScopedClock clock([&] { return agora; });
    psp.validadeDias = 300.0 / 86400;
    psp.PrepararHTTP();
    EXPECT_EQ(psp.ValidadeToken(), EncodeDateTime(2024, 5, 10, 10, 5, 0));
    agora = EncodeDateTime(2024, 5, 10, 10, 5, 0);
    psp.PrepararHTTP();
    EXPECT_EQ(psp.autenticacoes, 1);  // renewed only after it has expired
    agora = EncodeDateTime(2024, 5, 10, 10, 5, 1);
    psp.PrepararHTTP();
    EXPECT_EQ(psp.autenticacoes, 2);

    // A second PSP with validadeDias left at 0 keeps its first token even when the clock jumps to
    // 2030.
    PspDeTeste semValidade;
    TPixCDLoc outro;
    outro.SetPSP(&semValidade);
    semValidade.PrepararHTTP();
    agora = EncodeDateTime(2030, 1, 1, 0, 0, 0);
    semValidade.PrepararHTTP();
    EXPECT_EQ(semValidade.autenticacoes, 1);
}

// A token supplied by the event without a validity is not accepted, so the PSP authenticates by
// itself. With a validity one day ahead, as in the second half, Autenticar is not called.
TEST_F(Cycle, ManualAuthenticationNeedsTokenAndValidity) {
    psp.OnAntesAutenticar = [](std::string& token, TDateTime& validade) {
        token = "manual";
        validade = TDateTime();
    };
    psp.PrepararHTTP();
    EXPECT_EQ(psp.autenticacoes, 1);

    PspDeTeste outro;
    TPixCDLoc c2;
    c2.SetPSP(&outro);
    outro.OnAntesAutenticar = [](std::string& token, TDateTime& validade) {
        token = "manual";
        validade = Now() + 1.0;
    };
    std::string informado;
    outro.OnDepoisAutenticar = [&](const std::string& t, const TDateTime&) { informado = t; };
    outro.PrepararHTTP();
    EXPECT_EQ(outro.autenticacoes, 0);
    EXPECT_TRUE(outro.Autenticado());
    EXPECT_EQ(informado, "");  // told only after its own authentication
}

// Secrets are masked by value wherever they appear: the server echoes the client secret inside a
// JSON body, and it must be missing from the log just like the bearer token.
TEST_F(Cycle, LogLevelsAndMaskedSecrets) {
    psp.SetClientSecret("cs-0xdead");
    pix.NivelLog = 1;
    net->answer(200, "{}");
    int code;
    std::string resp;
    post("/loc", "{}", code, resp);
    EXPECT_EQ(logText().find("AcessarEndPoint"), std::string::npos);

    // Emptied so that the checks below see only what level 4 writes.
    log.clear();
    pix.NivelLog = 4;
    net->answer(200, "{\"eco\":\"cs-0xdead\"}");
    post("/loc", "{}", code, resp);
    const std::string t = logText();
    EXPECT_NE(t.find("AcessarEndPoint( POST, /loc )"), std::string::npos);
    EXPECT_NE(t.find("  ResultCode:200"), std::string::npos);
    EXPECT_NE(t.find("Authorization:Bearer ****"), std::string::npos);
    EXPECT_EQ(t.find("token-1"), std::string::npos);
    EXPECT_EQ(t.find("cs-0xdead"), std::string::npos);
}

// Blanks around a path are dropped before it reaches the transport, and the PFX password also
// serves as the password of a separate key file.
TEST_F(Cycle, TlsMaterialFollowsTheSettings) {
    psp.SetArquivoCertificado(" /etc/cert.pem ");
    psp.SetArquivoChavePrivada("/etc/key.pem");
    psp.SetSenhaPFX("senha");
    psp.ArquivoCA = "/etc/ca.pem";
    net->answer(200);
    int code;
    std::string resp;
    post("/loc", "{}", code, resp);
    const THttpTlsSettings& tls = net->sent.at(0).tls;
    EXPECT_EQ(tls.certificateFile, "/etc/cert.pem");
    EXPECT_EQ(tls.privateKeyFile, "/etc/key.pem");
    EXPECT_EQ(tls.keyPassword, "senha");
    EXPECT_EQ(tls.caFile, "/etc/ca.pem");

    psp.SetPFX("bytes-do-pfx");  // a PFX wins over certificate and key
    net->answer(200);
    post("/loc", "{}", code, resp);
    const THttpTlsSettings& pfx = net->sent.at(1).tls;
    EXPECT_EQ(pfx.pfx, "bytes-do-pfx");
    EXPECT_EQ(pfx.certificateFile, "");
    psp.SetCertificado("conteudo");
    EXPECT_EQ(psp.ArquivoCertificado(), "");
}

// The txid given to CriarLocation does not reach the request, whose body is compared character by
// character, blanks included. Receiver name and city are set first because a BR Code contains
// both, and CopiaECola must equal the code built from the returned location.
TEST_F(Cycle, LocationEndpoint) {
    TZvPixEndPointLoc& loc = psp.epLoc();
    net->answer(201, R"({"id":7768,"location":"pix.example.com/qr/v2/9d36","tipoCob":"cob"})");
    pix.Recebedor.SetNome("Loja");
    pix.Recebedor.SetCidade("Recife");
    ASSERT_TRUE(loc.CriarLocation("TXIGNORADO"));
    EXPECT_EQ(net->sent.at(0).body, R"({"tipoCob" : "cob"})");
    EXPECT_EQ(net->sent.at(0).url, "https://api.example.com/v2/loc");
    EXPECT_EQ(loc.LocCompleta.id, 7768);
    EXPECT_EQ(loc.CopiaECola, pix.GerarQRCodeDinamico("pix.example.com/qr/v2/9d36"));

    net->answer(200, R"({"id":1})");  // a creation must answer 201
    EXPECT_FALSE(loc.CriarLocation(""));
    EXPECT_EQ(loc.Problema.status, 200);

    net->answer(200, R"({"id":7768,"location":"pix.example.com/qr/v2/9d36","txid":"T1"})");
    ASSERT_TRUE(loc.ConsultarLocation("7768"));
    EXPECT_EQ(net->sent.back().method, "GET");
    EXPECT_EQ(net->sent.back().url, "https://api.example.com/v2/loc/7768");
    // An empty id is refused before anything is sent, so the request count stays the same and the
    // earlier result remains readable.
    const auto antes = net->sent.size();
    EXPECT_FALSE(loc.ConsultarLocation(""));
    EXPECT_EQ(net->sent.size(), antes);
    EXPECT_EQ(loc.LocCompleta.txId, "T1");  // nothing cleared
}

// Accents are removed, outer blanks dropped and the texts cut to the BR Code limits: "Joao da
// Silva Comercio de" has exactly 25 characters and "Sao Jose dos Ca" exactly 15.
TEST(PixComponent, ReceiverRulesAndLinks) {
    TZvPixRecebedor r;
    r.SetNome("  João da Silva Comércio de Tecidos Ltda ");
    EXPECT_EQ(r.Nome(), "Joao da Silva Comercio de");
    r.SetCidade("São José dos Campos Leste");
    EXPECT_EQ(r.Cidade(), "Sao Jose dos Ca");
    // 0 is accepted although 99 is too low: the lower limit of 100 applies only to a code that is
    // not zero.
    EXPECT_THROW(r.SetCodCategoriaComerciante(99), EZvPixException);
    r.SetCodCategoriaComerciante(100);
    r.SetCodCategoriaComerciante(0);
    EXPECT_THROW(r.SetUF("XX"), EZvPixException);
    r.SetUF(" PE ");
    EXPECT_EQ(r.UF(), "PE");
    r.SetCEP("50.000-000");
    EXPECT_EQ(r.CEP(), "50000000");

    // The link is one to one and kept on both sides: giving the PSP to b takes it away from a.
    // Both components are declared outside the block so that they outlive the PSP.
    TPixCDLoc a, b;
    {
        PspDeTeste psp;
        a.SetPSP(&psp);
        EXPECT_EQ(psp.ZvPixCD(), &a);
        b.SetPSP(&psp);
        EXPECT_EQ(a.PSP(), nullptr);
        EXPECT_EQ(psp.ZvPixCD(), &b);
        EXPECT_THROW(psp.SetChavePIX("nao e chave"), EZvPixException);
        psp.SetChavePIX(" fulano@example.com ");
        EXPECT_EQ(psp.TipoChave(), tchEmail);
    }
    EXPECT_EQ(b.PSP(), nullptr);  // the PSP's end clears the link
}

// All problems are gathered into one message instead of stopping at the first; the empty key alone
// adds two lines, one for being absent and one for being invalid.
TEST(PixComponent, BRCodeProblemsAndLogLevelZero) {
    TPixCDLoc pix;
    pix.NivelLog = 0;
    std::vector<std::string> linhas;
    pix.QuandoGravarLog = [&](const std::string& l, bool&) { linhas.push_back(l); };
    try {
        pix.GerarQRCodeEstatico("", Currency(), "", "");
        FAIL();
    } catch (const EZvPixException& e) {
        EXPECT_EQ(e.Message(),
                  "Nome do Recebedor não informado\r\nCidade do Recebedor não informada\r\n"
                  "Chave Pix não informada\r\nChave Pix inválida\r\n");
    }
    EXPECT_FALSE(linhas.empty());  // the event hears lines without a level condition
    pix.Recebedor.SetNome("LOJA");
    pix.Recebedor.SetCidade("RECIFE");
    // A dynamic code with amount 0 carries no amount field; a static one with 0 neither.
    EXPECT_EQ(pix.GerarQRCodeDinamico("pix.example.com/x")
                  .find("5303986"
                        "54"),
              std::string::npos);
    // Reads as field 54, length 04, value 5.00.
    EXPECT_NE(pix.GerarQRCodeDinamico("pix.example.com/x", "", Currency(5)).find("54045.00"),
              std::string::npos);
    EXPECT_THROW(pix.GerarQRCodeEstatico(Currency(1)), EZvPixException);  // no PSP linked
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// One deadline for the whole operation: the first request and every redirect after it carry the
// same end, the component's TimeOut from the operation's start, and a new operation starts anew.
TEST_F(Cycle, RedirectsShareTheOperationsOneDeadline) {
    // The three redirects and the final answer make four requests. The operation starts between
    // antes and depois, so its deadline must lie between those two moments plus 30000 ms.
    pix.TimeOut = 30000;
    for (int i = 0; i < 3; ++i) net->answer(307, {}, {"Location: passo" + std::to_string(i)});
    net->answer(200);
    const auto antes = THttpRequest::Clock::now();
    int code = 0;
    std::string resp;
    psp.PrepararHTTP();
    psp.AcessarEndPoint("GET", "/loc", code, resp);
    const auto depois = THttpRequest::Clock::now();
    ASSERT_EQ(net->sent.size(), 4u);
    const auto prazo = net->sent.front().deadline;
    EXPECT_GE(prazo, antes + std::chrono::milliseconds(30000));
    EXPECT_LE(prazo, depois + std::chrono::milliseconds(30000));
    for (const auto& r : net->sent) EXPECT_EQ(r.deadline, prazo);
    // A deadline that AcessarEndPoint started by itself must not outlast the operation, or the
    // next one would inherit an expired limit.
    EXPECT_FALSE(psp.PrazoIniciado());

    // An operation the caller starts bounds its requests, token included, until it ends.
    psp.IniciarPrazo();
    // Runs one whole exchange and returns its deadline; the record is emptied first so that the
    // request at index 0 is the one just sent.
    const auto daOperacao = [&] {
        net->sent.clear();
        net->answer(200);
        psp.PrepararHTTP();
        psp.AcessarEndPoint("GET", "/loc", code, resp);
        return net->sent.at(0).deadline;
    };
    // Equal deadlines across two separate exchanges show that the second did not start a limit of
    // its own.
    const auto primeiro = daOperacao();
    EXPECT_EQ(daOperacao(), primeiro);
    psp.EncerrarPrazo();
    EXPECT_FALSE(psp.PrazoIniciado());
}

// An exchange that would start after its operation's deadline is never sent.
TEST(HttpDeadline, AnExchangePastItsDeadlineIsNotSent) {
    // Uses the real curl transport with a deadline already one millisecond past. The exact error
    // text matters: a failed connection would also leave ok false, but with another message.
    THttpRequest r;
    r.url = "https://127.0.0.1:9/";
    r.deadline = THttpRequest::Clock::now() - std::chrono::milliseconds(1);
    const THttpResponse resposta = TCurlTransport().perform(r);
    EXPECT_FALSE(resposta.ok);
    EXPECT_EQ(resposta.lastError, "prazo da operação esgotado antes desta troca");
}

}  // namespace
}  // namespace zv

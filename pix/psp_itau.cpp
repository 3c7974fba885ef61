/*
 * Connects a PSP client to Itaú's token, PIX and certificate services, with hosts and paths chosen
 * by the component's environment. Autenticar posts the client credentials, checks the JSON answer
 * and stores the token with its validity, which the header code then reads. The certificate
 * methods build a signing request from a private key and the receiver's data, post it as plain
 * text and return the answer's body. Token and certificate exchanges share the request in Http(),
 * so it is cleared before it is filled. Failures are raised as logged exceptions, and mascarar
 * hides the tokens in logged text.
 */
#include "pix/psp_itau.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// A JSON field's string value replaced by the mask ("access_token": "****").
void maskJsonField(std::string& line, std::string_view key) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    for (auto at = line.find(quoted); at != std::string::npos; at = line.find(quoted, at + 1)) {
        // The quoted key may also occur as a value or before a non-string such as null; those
        // occurrences are left as they are.
        auto colon = line.find_first_not_of(" \t\r\n", at + quoted.size());
        if (colon == std::string::npos || line[colon] != ':') continue;
        auto open = line.find_first_not_of(" \t\r\n", colon + 1);
        if (open == std::string::npos || line[open] != '"') continue;
        // A backslash steps over two characters, so in "ab\"c" the inner quote does not end the
        // value. Without a closing quote, the rest of the line is masked.
        auto close = open + 1;
        while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
        if (close >= line.size()) close = line.size();
        line.replace(open + 1, close - open - 1, "****");
    }
}

}  // namespace

TPixCDPSPItau::TPixCDPSPItau(TComponent* AOwner) : TZvPSPCertificate(AOwner) {}
TPixCDPSPItau::~TPixCDPSPItau() = default;

bool TPixCDPSPItau::producao() const {
    // Without a component this is false, so the portal's sandbox URLs apply.
    return ZvPixCD() && ZvPixCD()->Ambiente == ambProducao;
}

std::string TPixCDPSPItau::host(const std::string& value, const char* nome) const {
    // The property must hold a bare host, since the scheme is added here; surrounding blanks are
    // dropped and a blank value raises, naming the property.
    const std::string h = Trim(value);
    if (h.empty())
        DispararExcecao("EZvPSPException", EZvPSPException(Format("Propriedade %s não atribuida",
                                                                  {std::string(nome)})));
    return "https://" + h;
}

std::string TPixCDPSPItau::URLToken() const {
    // Only the chosen branch is evaluated, so just the host of the current environment has to be
    // set.
    return producao() ? host(HostToken, "HostToken") + "/as/token.oauth2"
                      : host(HostPortal, "HostPortal") + "/api/jwt";
}

std::string TPixCDPSPItau::URLSolicitacaoCertificado() const {
    // UsarCertificado and UsarChavePrivada recognise this request by "/solicitacao" in its URL; a
    // change to the path must be made there too.
    return producao() ? host(HostToken, "HostToken") + "/seguranca/v1/certificado/solicitacao"
                      : host(HostPortal, "HostPortal") +
                            "/sandboxapi/seguranca/v1/certificado/solicitacao";
}

std::string TPixCDPSPItau::URLRenovacaoCertificado() const {
    return producao()
               ? host(HostToken, "HostToken") + "/seguranca/v1/certificado/renovacao"
               : host(HostPortal, "HostPortal") + "/sandboxapi/seguranca/v1/certificado/renovacao";
}

std::string TPixCDPSPItau::ObterURLAmbiente(TZvPixCDAmbienteLoc Ambiente) {
    // Decides by the argument, not by producao(), so the caller can ask for either environment's
    // address.
    return Ambiente == ambProducao
               ? host(HostAPI, "HostAPI") + "/pix_recebimentos/v2"
               : host(HostPortal, "HostPortal") + "/sandboxapi/pix_recebimentos_ext_v2/v2";
}

void TPixCDPSPItau::ConfigurarHeaders(const std::string& Method, const std::string& URL) {
    TZvPSPCertificate::ConfigurarHeaders(Method, URL);
    std::string correlation = Trim(xCorrelationID);
    // A blank xCorrelationID gives each call a new GUID; a filled one is repeated in every
    // request.
    if (correlation.empty()) correlation = gerarGUID();
    Http().Request.headers.push_back("x-correlationID: " + correlation);
    if (ZvPixCD() && ZvPixCD()->Ambiente == ambTeste && !token().empty())
        Http().Request.headers.push_back("x-sandbox-token: " + token());
}

void TPixCDPSPItau::ConfigurarParametrosConsulta(const std::string& Method,
                                                 const std::string& EndPoint) {
    TZvPSPCertificate::ConfigurarParametrosConsulta(Method, EndPoint);
    if (!SandboxStatusCode.empty()) ParametrosConsulta().setValue("status_code", SandboxStatusCode);
}

bool TPixCDPSPItau::UsarCertificado(const std::string& Method, const std::string& URL) {
    // The request for a certificate goes out without one, while the renewal URL, lacking
    // "/solicitacao", still presents it in production.
    return TZvPSPCertificate::UsarCertificado(Method, URL) && producao() &&
           URL.find("/solicitacao") == std::string::npos;
}

bool TPixCDPSPItau::UsarChavePrivada(const std::string& Method, const std::string& URL) {
    return TZvPSPCertificate::UsarChavePrivada(Method, URL) && producao() &&
           URL.find("/solicitacao") == std::string::npos;
}

void TPixCDPSPItau::Autenticar() {
    LimparHTTP();
    const std::string url = URLToken();
    // Both credentials are percent-encoded because a raw "&" or "=" in them would split the form
    // fields.
    Http().Request.body = "grant_type=client_credentials&client_id=" + pixURLEncode(ClientID()) +
                          "&client_secret=" + pixURLEncode(ClientSecret());
    Http().Request.mimeType = "application/x-www-form-urlencoded";
    int code = 0;
    std::string resposta;
    TransmitirHttp("POST", url, code, resposta);
    // falhaHttp raises, so the parsing below sees only the body of a 200 answer.
    if (code != 200) falhaHttp(code, url);
    // Never returns normally, which is why the catch blocks and the expires_in check can call it
    // without leaving the method themselves.
    auto invalida = [this](const std::string& porque) {
        DispararExcecao("EZvPixException", EZvPixException(std::string(kRespostaInvalida) +
                                                           " na autenticação: " + porque));
    };
    nlohmann::json answer;
    std::string campo;
    // Remembers the last key read, so that a value the parser rejects can be named: for
    // "expires_in": 1e999 the number overflows and campo holds "expires_in". Returning true keeps
    // every element.
    const nlohmann::json::parser_callback_t anota =
        [&campo](int, nlohmann::json::parse_event_t evento, nlohmann::json& valor) {
            if (evento == nlohmann::json::parse_event_t::key && valor.is_string())
                campo = valor.get<std::string>();
            return true;
        };
    try {
        answer = nlohmann::json::parse(resposta, anota);
    } catch (const nlohmann::json::parse_error&) {
        invalida("não é um JSON válido");
    } catch (const nlohmann::json::exception&) {
        invalida("campo \"" + campo.substr(0, 64) + "\" com valor que não se pode ler");
    }
    // Gives an empty string when the answer is no object, the key is missing or its value is not a
    // string; an answer of [] therefore ends as an authentication error below.
    auto text = [&](const char* key) {
        auto it = answer.is_object() ? answer.find(key) : answer.end();
        return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string token = Trim(text("access_token"));
    if (token.empty())
        DispararExcecao("EZvPixHttpException", EZvPixHttpException("Erro de Autenticação"));
    // Stays 0 when expires_in is missing or not a number, making the validity end at once. 300
    // gives five minutes from now, 300.0 is refused as a non-integer, and 31622400 (366 days) is
    // the largest value accepted.
    std::int64_t expira = 0;
    if (auto it = answer.find("expires_in"); it != answer.end() && it->is_number()) {
        // A validity of more than a year is no token's.
        if (!it->is_number_integer() ||
            (it->is_number_unsigned() && it->get<std::uint64_t>() > 366ull * 86400) ||
            it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 366ll * 86400)
            invalida("campo \"expires_in\" " + it->dump().substr(0, 40) +
                     " não é um prazo em segundos");
        expira = it->get<std::int64_t>();
    }
    // Reached only after every check has passed, so a refused answer stores no token here.
    setToken(token, text("refresh_token"), IncSecond(Now(), expira));
    setAutenticado(true);
}

void TPixCDPSPItau::falhaHttp(int code, const std::string& url) const {
    // The method is fixed as POST because both callers, Autenticar and enviarCSR, send nothing
    // else.
    std::string msg =
        Format("Erro HTTP: %d, Metodo: %s, URL: %s", {code, std::string("POST"), url});
    // An exchange that never took place (TLS refused, no route) says why.
    if (!Http().Response.ok && !Http().Response.lastError.empty())
        msg += " (" + Http().Response.lastError + ")";
    DispararExcecao("EZvPixHttpException", EZvPixHttpException(msg));
}

std::string TPixCDPSPItau::GerarCertificadoCSR() {
    VerificarComponentePix();
    // The first source available wins: an existing file, then the key held as text, then the event
    // handler. A file name that does not exist falls through to the next, and SenhaPFX serves as
    // the password for each.
    if (!ArquivoChavePrivada().empty() && std::filesystem::exists(ArquivoChavePrivada())) {
        openSSL_.LoadPrivateKeyFromFile(ArquivoChavePrivada(), SenhaPFX());
    } else if (!ChavePrivada().empty()) {
        openSSL_.LoadPrivateKeyFromString(ChavePrivada(), SenhaPFX());
    } else if (QuandoNecessitarCredenciais) {
        std::string resposta;
        QuandoNecessitarCredenciais(crePrivKey, resposta);
        if (!Trim(resposta).empty()) openSSL_.LoadPrivateKeyFromString(resposta, SenhaPFX());
    }
    // ZvPixCD() can be null, so this dereference depends on the component check at the top.
    const TZvPixCDBase& pix = *ZvPixCD();
    const std::pair<std::string, std::string> exigidos[] = {
        {ClientID(), "ClientID"},
        {pix.Recebedor.Nome(), "ZvPixCD.Recebedor.Nome"},
        {pix.Recebedor.Cidade(), "ZvPixCD.Recebedor.Cidade"},
        {pix.Recebedor.UF(), "ZvPixCD.Recebedor.UF"},
        {pix.DadosAutomacao.NomeAplicacao, "ZvPixCD.DadosAutomacao.NomeAplicacao"},
    };
    // Stops at the first blank value, in the order listed, so the exception names one property at
    // a time.
    for (const auto& [valor, nome] : exigidos)
        if (Trim(valor).empty())
            DispararExcecao("EZvPSPException",
                            EZvPSPException(Format("Propriedade %s não atribuida", {nome})));
    return openSSL_.CreateCertificateSignRequest(ClientID(), pix.Recebedor.Nome(),
                                                 pix.DadosAutomacao.NomeAplicacao,
                                                 pix.Recebedor.Cidade(), pix.Recebedor.UF(), "BR");
}

std::string TPixCDPSPItau::enviarCSR(const std::string& url, const std::string& csr) {
    // Leaves the headers alone: the caller must already have cleared the request and added its
    // authorization.
    Http().Request.body = csr;
    Http().Request.mimeType = "text/plain";
    int code = 0;
    std::string resposta;
    TransmitirHttp("POST", url, code, resposta);
    if (code != 200) falhaHttp(code, url);
    return resposta;
}

std::string TPixCDPSPItau::SolicitarCertificado(const std::string& TokenTemporario) {
    VerificarComponentePix();
    // Comes before LimparHTTP because authenticating may fill the same Http() request with the
    // token exchange.
    if (!producao()) VerificarAutenticacao();
    const std::string url = URLSolicitacaoCertificado();
    const std::string csr = GerarCertificadoCSR();
    LimparHTTP();
    // A blank temporary token falls back to the one from Autenticar; with neither, no
    // authorization header is sent.
    const std::string bearer = Trim(TokenTemporario).empty() ? token() : TokenTemporario;
    if (!bearer.empty())
        Http().Request.headers.insert(Http().Request.headers.begin(),
                                      "Authorization:Bearer " + bearer);
    // Held before sending so that mascarar can hide it in the lines logged during the exchange.
    temporario_ = TokenTemporario;
    // The destructor clears the temporary token even when enviarCSR raises, and only after the
    // failure has been logged with it masked.
    struct Limpa {
        std::string& s;
        ~Limpa() { s.clear(); }
    } limpa{temporario_};
    return enviarCSR(url, csr);
}

std::string TPixCDPSPItau::RenovarCertificado() {
    VerificarComponentePix();
    if (!producao()) VerificarAutenticacao();
    const std::string url = URLRenovacaoCertificado();
    const std::string csr = GerarCertificadoCSR();
    // Clearing must precede the two configuration calls, or it would wipe what they put in the
    // request.
    LimparHTTP();
    PrepararHTTP();
    ConfigurarAutenticacao("POST", "/renovacao");
    return enviarCSR(url, csr);
}

std::string TPixCDPSPItau::mascarar(std::string line) const {
    line = TZvPSPCertificate::mascarar(std::move(line));
    // An empty token would match at every position and make the loop below grow the line without
    // end.
    if (!Trim(temporario_).empty()) {
        const std::string t = temporario_;
        // Resuming at + 4 skips the mask just written, so a token made of asterisks cannot match
        // it again.
        for (auto at = line.find(t); at != std::string::npos; at = line.find(t, at + 4))
            line.replace(at, t.size(), "****");
    }
    // Tokens in a fresh answer are not yet stored by setToken, so they are found by field name
    // rather than by value.
    maskJsonField(line, "access_token");
    maskJsonField(line, "refresh_token");
    return line;
}

}  // namespace zv

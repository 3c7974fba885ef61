/*
 * Carries a PIX request from an endpoint object to the PSP over HTTPS and brings the answer back.
 * An endpoint calls PrepararHTTP, which authenticates if needed and wipes the previous request,
 * then adds parameters and body and calls AcessarEndPoint. That builds the URL and hands over to
 * TransmitirHttp for sending, redirects and decompression. These steps share the one http_ object
 * and the path and query lists, so a PSP handles one request at a time and the order of calls
 * matters. Log lines pass through mascarar on their way to the component.
 */
#include "pix/psp.h"

#include <cstdio>

#include "platform/net/decompress.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

EZvPixHttpException::~EZvPixHttpException() = default;
EZvPSPException::~EZvPSPException() = default;

namespace {

constexpr std::string_view kMascara = "****";

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

std::string stripTrailingSlashes(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// The search goes on after the inserted mask, so a secret made of asterisks cannot match its own
// mask for ever. An empty secret is skipped, as find would match it at every position.
void replaceAll(std::string& line, const std::string& secret) {
    if (secret.empty()) return;
    for (std::size_t at = line.find(secret); at != std::string::npos;
         at = line.find(secret, at + kMascara.size()))
        line.replace(at, secret.size(), kMascara);
}

// Scheme, host and port of an absolute URL, lower case; empty when the URL has none.
std::string origin(std::string_view url) {
    // The origin ends at the first slash, question mark or hash after the host. Text without a
    // scheme gives an empty origin, and so does a URL with nothing between the scheme and the
    // path.
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    std::string o = LowerCase(url.substr(0, end));
    if (o.size() == scheme + 3) return {};
    // The default port names the same origin as no port.
    if (o.size() > 4 && o.compare(o.size() - 4, 4, ":443") == 0 && o.rfind("https://", 0) == 0)
        o.resize(o.size() - 4);
    return o;
}

bool isHttps(std::string_view url) {
    return startsWithNoCase(url, "https://");
}

std::string headerValue(const std::vector<std::string>& headers, std::string_view name) {
    for (const auto& h : headers)
        if (startsWithNoCase(h, name)) return Trim(std::string_view(h).substr(name.size()));
    return {};
}

}  // namespace

std::string trechoCorpo(std::string_view corpo, std::size_t limite) {
    if (corpo.size() <= limite) return std::string(corpo);
    // With a limit of 5 and a longer text starting "abcdé", the two bytes of é lie at 4 and 5. The
    // byte at 5 is a continuation byte (10xxxxxx), so the cut moves back to 4 and "abcd" is kept.
    // Reading corpo[fim] is in range because the text is longer than the limit.
    std::size_t fim = limite;
    // Never inside a UTF-8 character.
    while (fim > 0 && (static_cast<unsigned char>(corpo[fim]) & 0xC0) == 0x80) --fim;
    return std::string(corpo.substr(0, fim)) + "... (" + std::to_string(corpo.size()) + " bytes)";
}

// ---- URL encoding ------------------------------------------------------------------------------

std::string pixURLEncode(std::string_view text) {
    static constexpr std::string_view reservados = "\"#%&+/:;<=>?@[\\]^`{|}";
    std::string out;
    // Goes byte by byte, so é (C3 A9 in UTF-8) becomes %C3%A9 and a blank %20. The unsigned type
    // matters: a negative char would be sign-extended and print more than the two hex digits that
    // fit in `hex`.
    for (unsigned char c : text) {
        if (c <= 32 || c >= 127 ||
            reservados.find(static_cast<char>(c)) != std::string_view::npos) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string pixURLDecode(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the sign; otherwise the percent sign is kept as it
        // stands, as in "5%" or "%zz". For %2F the value is 2 * 16 + 15 = 47, the slash. A plus
        // sign is not turned into a blank.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string TZvQueryParams::AsURL() const {
    std::string url;
    for (int i = 0; i < Count(); ++i) {
        const std::string name = Names(i);
        if (name.empty()) continue;
        if (!url.empty()) url += "&";
        url += pixURLEncode(name) + "=" + pixURLEncode(Values(name));
    }
    return url;
}

void TZvQueryParams::SetAsURL(std::string_view text) {
    Clear();
    std::string s = Trim(text);
    if (!s.empty() && s.front() == '?') s.erase(0, 1);
    s = pixURLDecode(s);
    if (s.empty()) return;
    std::size_t start = 0;
    while (true) {
        const auto amp = s.find('&', start);
        Add(s.substr(start, amp == std::string::npos ? std::string::npos : amp - start));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
}

// ---- HTTP client state -------------------------------------------------------------------------

void TZvHttpSend::Clear() {
    // Proxy, limits, TLS settings, user name and password stay in Request; LimparHTTP clears the
    // last two itself.
    Request.headers.clear();
    Request.body.clear();
    Request.mimeType.clear();
    Response = THttpResponse();
}

bool TZvHttpSend::HTTPMethod(const std::string& method, const std::string& url) {
    Request.method = method;
    Request.url = url;
    Response = transport_->perform(Request);
    return Response.ok;
}

// ---- endpoint base -----------------------------------------------------------------------------

TZvPixEndPoint::TZvPixEndPoint(TPixCDPSP* AOwner) : psp_(AOwner) {
    // Later calls use psp_ without testing it, so a null owner is refused here.
    if (!psp_) throw EZvPixException("Componente ZvPSP não atribuido");
}

TZvPixEndPoint::~TZvPixEndPoint() = default;

void TZvPixEndPoint::log(const std::string& line, int level) const {
    psp_->registrarLog(line, level);
}

// ---- location endpoint -------------------------------------------------------------------------

TZvPixEndPointLoc::TZvPixEndPointLoc(TPixCDPSP* AOwner) : TZvPixEndPoint(AOwner) {
    EndPoint = "/loc";
}

void TZvPixEndPointLoc::Clear() {
    TZvPixEndPoint::Clear();
    LocSolicitada.Clear();
    LocCompleta.Clear();
    CopiaECola.clear();
}

bool TZvPixEndPointLoc::CriarLocation(const std::string& TxId) {
    TPixCDPSP& psp = *PSP();
    if (psp.nivelLog() > 1) log("CriarLocation( " + TxId + " )", 1);
    // Serialised now because the Clear further down empties LocSolicitada too; a caller has to
    // fill the record again before asking for another location of the same kind.
    std::string body = Trim(LocSolicitada.AsJSON());
    // A record with no field set yields nothing but braces and blanks. Taking the braces out shows
    // that, and an immediate charge is then asked for by default.
    std::string semChaves;
    for (char c : body)
        if (c != '{' && c != '}') semChaves += c;
    if (Trim(semChaves).empty()) body = R"({"tipoCob" : "cob"})";
    psp.PrepararHTTP();
    const std::string method = "POST";
    psp.ConfigurarCorpo(method, EndPoint, body);
    psp.Http().Request.body = body;
    psp.Http().Request.mimeType = "application/json";
    // The body is already in http_, which this call does not touch. CopiaECola has to be emptied
    // here, or prepararCopiaECola would keep the previous location's code.
    Clear();
    int code = 0;
    std::string resposta;
    psp.AcessarEndPoint(method, EndPoint, code, resposta);
    if (code == 201) {
        if (!lerResposta(LocCompleta, resposta, code)) return false;
        prepararCopiaECola();
        return true;
    }
    psp.TratarRetornoComErro(code, resposta, Problema);
    return false;
}

bool TZvPixEndPointLoc::ConsultarLocation(const std::string& idLocation) {
    // An empty id would leave the path as /loc/, naming no location; nothing is cleared or sent.
    if (idLocation.empty()) return false;
    TPixCDPSP& psp = *PSP();
    if (psp.nivelLog() > 1) log("ConsultarLocation( " + idLocation + " )", 1);
    Clear();
    psp.PrepararHTTP();
    psp.ParametrosCaminho().push_back(idLocation);
    int code = 0;
    std::string resposta;
    psp.AcessarEndPoint("GET", EndPoint, code, resposta);
    if (code == 200) return lerResposta(LocCompleta, resposta, code);
    psp.TratarRetornoComErro(code, resposta, Problema);
    return false;
}

void TZvPixEndPointLoc::prepararCopiaECola() {
    TZvPixCDBase* pix = PSP()->ZvPixCD();
    // Receiver data is tested beforehand because GerarQRCodeDinamico throws when the name or the
    // city is missing.
    if (!Trim(CopiaECola).empty() || !pix || LocCompleta.location.empty() ||
        pix->Recebedor.Nome().empty() || pix->Recebedor.Cidade().empty())
        return;
    // The location already exists at the PSP by now, so a failure to build its code is swallowed:
    // CriarLocation still returns true and CopiaECola stays empty.
    try {
        CopiaECola = pix->GerarQRCodeDinamico(LocCompleta.location, "", Currency());
    } catch (const Exception&) {
    }
}

// ---- PSP ---------------------------------------------------------------------------------------

TPixCDPSP::TPixCDPSP(TComponent* AOwner)
    : TComponent(AOwner), epLoc_(std::make_unique<TZvPixEndPointLoc>(this)) {}

TPixCDPSP::~TPixCDPSP() {
    // The component keeps a plain pointer to this PSP, which has to go before the object does.
    if (pixCD_) pixCD_->pspLiberado(this);
}

void TPixCDPSP::SetZvPixCD(TZvPixCDBase* value) {
    if (value == pixCD_) return;
    TZvPixCDBase* antigo = pixCD_;
    // pixCD_ is null while the old component is unlinked, so its SetPSP(nullptr) sees a PSP
    // without a component and does not call back here. Likewise value->SetPSP(this) may call
    // SetZvPixCD(value) again, which returns at the first test because pixCD_ is already set.
    pixCD_ = nullptr;
    if (antigo && antigo->psp_ == this) antigo->SetPSP(nullptr);
    pixCD_ = value;
    if (value) value->SetPSP(this);
}

void TPixCDPSP::SetChavePIX(const std::string& value) {
    const std::string chave = Trim(value);
    // Detected before anything is stored, so a refused key leaves the former key and its type as
    // they were.
    const TZvPIXTipoChave tipo = detectarTipoChave(chave);
    if (tipo == tchNenhuma) throw EZvPixException("Chave Inválida: " + value);
    chavePIX_ = chave;
    tipoChave_ = tipo;
}

int TPixCDPSP::nivelLog() const {
    return pixCD_ ? pixCD_->NivelLog : 1;
}

void TPixCDPSP::registrarLog(const std::string& line, int level) const {
    // The level is settled here; the line then goes on as level 1, so that the component's own
    // test does not filter it a second time.
    if (!pixCD_ || pixCD_->NivelLog < level) return;
    pixCD_->RegistrarLog(mascarar(line), 1);
}

void TPixCDPSP::registrarCorpo(const std::string& rotulo, const std::string& corpo,
                               int level) const {
    if (!pixCD_ || pixCD_->NivelLog < level) return;
    // Masked whole first, so that no cut leaves part of a secret behind.
    pixCD_->RegistrarLog(rotulo + trechoCorpo(mascarar(corpo), kTrechoCorpoLog), 1);
}

std::string TPixCDPSP::mascarar(std::string line) const {
    // Tokens are replaced wherever they occur, the Authorization header included. A class holding
    // more secrets adds its own, as TZvPSPCertificate does.
    replaceAll(line, token_);
    replaceAll(line, refreshToken_);
    return line;
}

void TPixCDPSP::VerificarComponentePix() const {
    if (!pixCD_) throw EZvPixException("Componente ZvPSP não atribuido");
}

std::string TPixCDPSP::ObterURLAmbiente(TZvPixCDAmbienteLoc) {
    DispararExcecao("EZvPixHttpException",
                    EZvPixHttpException(Format("Método %s não implementado na Classe %s",
                                               {std::string("ObterURLAmbiente"), ClassName()})));
}

void TPixCDPSP::ConfigurarHTTP() {
    registrarLog("ConfigurarHTTP", 3);
    // enviar runs this for each transmission, redirects included, so a changed proxy or time limit
    // counts from the next one.
    ConfigurarProxy();
    ConfigurarTimeOut();
}

void TPixCDPSP::ConfigurarProxy() {
    registrarLog("ConfigurarProxy", 4);
    VerificarComponentePix();
    http_.Request.proxy = {pixCD_->Proxy.Host, pixCD_->Proxy.Port, pixCD_->Proxy.User,
                           pixCD_->Proxy.Pass};
}

void TPixCDPSP::ConfigurarTimeOut() {
    registrarLog("ConfigurarTimeOut", 4);
    VerificarComponentePix();
    // 0 keeps the value the request already holds.
    if (pixCD_->TimeOut != 0) http_.Request.timeoutMs = pixCD_->TimeOut;
    if (pixCD_->TamanhoMaximoResposta != 0)
        http_.Request.maxResponseBytes = pixCD_->TamanhoMaximoResposta;
}

void TPixCDPSP::IniciarPrazo() {
    VerificarComponentePix();
    // The deadline is one fixed instant, shared by the transmissions made until it is ended, so a
    // redirect does not start a new count. With TimeOut at 90000 it lies 90 seconds ahead; 0 or
    // less takes kHttpTimeoutMs.
    const int ms = pixCD_->TimeOut > 0 ? pixCD_->TimeOut : kHttpTimeoutMs;
    prazo_ = THttpRequest::Clock::now() + std::chrono::milliseconds(ms);
}

void TPixCDPSP::ConfigurarHeaders(const std::string& Method, const std::string& URL) {
    registrarLog("ConfigurarHeaders( " + Method + ", " + URL + " )", 3);
    // TransmitirHttp undoes these encodings. The line is appended at each call, which is why
    // TransmitirHttp goes back to its saved headers before following a redirect.
    http_.Request.headers.push_back("Accept-Encoding: gzip, compress, deflate");
}

void TPixCDPSP::ConfigurarAutenticacao(const std::string& Method, const std::string& EndPoint) {
    registrarLog("ConfigurarAutenticacao( " + Method + ", " + EndPoint + " )", 3);
    if (!token_.empty())
        http_.Request.headers.insert(http_.Request.headers.begin(),
                                     "Authorization:Bearer " + token_);
}

// Empty hooks for PSP classes. CalcularURLEndPoint calls the first two before it reads the lists,
// so parameters added there reach the URL; endpoints call ConfigurarCorpo before they copy the
// body into the request.
void TPixCDPSP::ConfigurarParametrosCaminho(const std::string&, const std::string&) {}
void TPixCDPSP::ConfigurarParametrosConsulta(const std::string&, const std::string&) {}
void TPixCDPSP::ConfigurarCorpo(const std::string&, const std::string&, std::string&) {}

void TPixCDPSP::LimparHTTP() {
    registrarLog("LimparHTTP", 3);
    http_.Clear();
    pathParams_.clear();
    queryParams_.Clear();
    // http_.Clear leaves these two, so credentials set for one request would otherwise go along
    // with the next.
    http_.Request.userName.clear();
    http_.Request.password.clear();
}

void TPixCDPSP::PrepararHTTP() {
    registrarLog("PrepararHTTP", 3);
    VerificarComponentePix();
    // Authentication comes before the wipe: an Autenticar that uses this same HTTP client leaves
    // its headers and body behind, and they must not reach the next request. Because of the wipe,
    // parameters and body can be set only after PrepararHTTP returns.
    VerificarAutenticacao();
    LimparHTTP();
}

bool TPixCDPSP::AcessarEndPoint(const std::string& Method, const std::string& EndPoint,
                                int& ResultCode, std::string& RespostaHttp) {
    RespostaHttp.clear();
    registrarLog("AcessarEndPoint( " + Method + ", " + EndPoint + " )", 2);
    ConfigurarAutenticacao(Method, EndPoint);
    std::string url = CalcularURLEndPoint(Method, EndPoint);
    std::string method = Method;
    // The token and the URL are in place by now, so a handler sees the request as it is about to
    // go, and the URL and method it leaves are the ones sent.
    ChamarEventoQuandoAcessarEndPoint(EndPoint, url, method);
    const bool ok = TransmitirHttp(method, url, ResultCode, RespostaHttp);
    // The endpoints judge the exchange by ResultCode after this event, so a handler that changes
    // the code also changes whether they report success.
    ChamarEventoQuandoReceberRespostaEndPoint(EndPoint, url, method, ResultCode, RespostaHttp);
    registrarLog("  ResultCode:" + std::to_string(ResultCode), 2);
    registrarCorpo("  RespostaHttp: ", RespostaHttp, 3);
    return ok;
}

std::string TPixCDPSP::CalcularURLEndPoint(const std::string& Method, const std::string& EndPoint) {
    registrarLog("CalcularURLEndPoint( " + Method + ", " + EndPoint + " )", 4);
    const std::string path = CalcularCaminhoEndPoint(Method, EndPoint);
    // Trailing slashes go because paths such as /cob bring their own. A base ending in /v2/ with
    // /cob, the path parameter abc and revisao 2 ends as /v2/cob/abc?revisao=2.
    std::string url =
        stripTrailingSlashes(Trim(ObterURLAmbiente(pixCD_ ? pixCD_->Ambiente : ambTeste)));
    if (!path.empty()) url += path;
    ConfigurarParametrosCaminho(Method, EndPoint);
    ConfigurarParametrosConsulta(Method, EndPoint);
    for (const auto& p : pathParams_) {
        url = Trim(url);
        if (url.empty() || url.back() != '/') url += "/";
        // Each parameter is encoded by itself, so a slash inside one becomes %2F and cannot open a
        // new path segment.
        url += stripTrailingSlashes(pixURLEncode(p));
    }
    const std::string query = queryParams_.AsURL();
    if (!query.empty()) url += "?" + query;
    registrarLog("  " + url, 4);
    return url;
}

std::string TPixCDPSP::CalcularCaminhoEndPoint(const std::string&, const std::string& EndPoint) {
    return Trim(EndPoint);
}

std::string TPixCDPSP::EscopoParaTexto(TZvPSPScope Scope) {
    switch (Scope) {
        case scCobWrite:
            return "cob.write";
        case scCobRead:
            return "cob.read";
        case scCobVWrite:
            return "cobv.write";
        case scCobVRead:
            return "cobv.read";
        case scLoteCobVWrite:
            return "lotecobv.write";
        case scLoteCobVRead:
            return "lotecobv.read";
        case scPixWrite:
            return "pix.write";
        case scPixRead:
            return "pix.read";
        case scWebhookWrite:
            return "webhook.write";
        case scWebhookRead:
            return "webhook.read";
        case scPayloadLocationWrite:
            return "payloadlocation.write";
        case scPayloadLocationRead:
            return "payloadlocation.read";
    }
    return {};
}

// Tells the log which of these TLS settings are in use without their content: key and certificate
// data appear as the mask, file paths as they are. The result is empty when none of them is set,
// and enviar then logs nothing.
std::string TPixCDPSP::resumoTLS() const {
    const auto& tls = http_.Request.tls;
    std::string s;
    if (!tls.pfx.empty()) s += "Http.Sock.SSL.PFX: " + std::string(kMascara) + "\r\n";
    if (!tls.privateKey.empty()) s += "Http.Sock.SSL.PrivateKey: " + std::string(kMascara) + "\r\n";
    if (!tls.certificate.empty())
        s += "Http.Sock.SSL.Certificate: " + std::string(kMascara) + "\r\n";
    if (!tls.privateKeyFile.empty())
        s += "Http.Sock.SSL.PrivateKeyFile: " + tls.privateKeyFile + "\r\n";
    if (!tls.certificateFile.empty())
        s += "Http.Sock.SSL.CertificateFile: " + tls.certificateFile + "\r\n";
    return s.empty() ? s : "\r\n" + s;
}

bool TPixCDPSP::enviar(const std::string& method, const std::string& url, int& resultCode) {
    std::string m = method, u = url;
    ConfigurarHTTP();
    ConfigurarHeaders(m, u);
    // Runs before the https test and the logging, so that both look at the address and headers the
    // handler left.
    ChamarEventoQuandoTransmitirHttp(u, m);
    // Credentials, bodies and client certificates travel only over TLS.
    if (!isHttps(u))
        DispararExcecao("EZvPixHttpException",
                        EZvPixHttpException("Endereço recusado (só https é aceito): " + u));
    registrarLog("  Req.Headers:\r\n" + joinLines(http_.Request.headers), 3);
    registrarCorpo("  Req.Body:\r\n", http_.Request.body, 3);
    if (const std::string tls = resumoTLS(); !tls.empty() && pixCD_)
        pixCD_->RegistrarLog(mascarar(tls), 4);
    http_.Request.deadline = prazo_;
    const bool ok = http_.HTTPMethod(m, u);
    resultCode = http_.Response.resultCode;
    registrarLog("  ResultCode: " + std::to_string(resultCode) + " - " + http_.Response.resultText,
                 2);
    if (!ok) registrarLog("  Sock.LastError: " + http_.Response.lastError, 4);
    registrarLog("  Resp.Headers:\r\n" + joinLines(http_.Response.headers), 4);
    return ok;
}

bool TPixCDPSP::TransmitirHttp(const std::string& Method, const std::string& URL, int& ResultCode,
                               std::string& RespostaHttp) {
    RespostaHttp.clear();
    VerificarComponentePix();
    registrarLog("TransmitirHttp( " + Method + ", " + URL + " )", 2);
    // Outside an operation, the redirect chain of this transmission is its operation.
    struct PrazoProprio {
        TPixCDPSP& psp;
        bool meu;
        // `meu` records who started the deadline. One opened by the caller for several requests is
        // kept, while one started here ends on every way out, exceptions included; otherwise the
        // next operation would inherit an old deadline.
        explicit PrazoProprio(TPixCDPSP& p) : psp(p), meu(!p.PrazoIniciado()) {
            if (meu) psp.IniciarPrazo();
        }
        ~PrazoProprio() {
            if (meu) psp.EncerrarPrazo();
        }
    } prazo(*this);
    std::string method = Method, url = URL;
    // Saved before enviar, which adds headers and lets a handler edit the request; a redirect
    // built on the edited list would carry Accept-Encoding twice.
    const std::vector<std::string> headers = http_.Request.headers;
    const std::string body = http_.Request.body;
    const std::string mime = http_.Request.mimeType;
    const std::string origem = origin(URL);

    bool ok = enviar(method, url, ResultCode);
    // The counter is tested before it is raised, so up to eleven redirects are followed; one more
    // is returned to the caller as the answer. Other codes, 308 among them, end the loop too.
    for (int redirects = 0;
         ok && redirects <= 10 &&
         (ResultCode == 301 || ResultCode == 302 || ResultCode == 303 || ResultCode == 307);) {
        ++redirects;
        registrarLog("  Redirect: " + std::to_string(redirects), 3);
        std::string location = headerValue(http_.Response.headers, "Location:");
        location = Trim(location.substr(0, location.find(';')));
        const bool absoluto =
            location.rfind("//", 0) == 0 ||
            (!(location.size() >= 1 && location[0] == '/') &&
             (startsWithNoCase(location, "http://") || startsWithNoCase(location, "https://") ||
              startsWithNoCase(location, "ftp://") || startsWithNoCase(location, "www.")));
        const std::string destino =
            absoluto ? location : url.substr(0, url.rfind('/') + 1) + location;
        // The saved headers, token included, go along to the new address. It must therefore have
        // the scheme, host and port of the first URL, and a chain of redirects cannot drift away
        // from it step by step.
        if (!isHttps(destino) || origin(destino) != origem)
            DispararExcecao("EZvPixHttpException",
                            EZvPixHttpException("Redirecionamento recusado para " + destino +
                                                ": só se segue para a mesma origem em https"));
        url = destino;
        http_.Clear();
        http_.Request.headers = headers;
        // 303 turns any method into GET, while 301 and 302 do so for POST only. A PUT answered
        // with 301, 302 or 307 is thus sent again as a PUT with its body, but after a 303 the new
        // address is read with GET.
        const bool paraGet = ResultCode == 303 ||
                             ((ResultCode == 301 || ResultCode == 302) && SameText(method, "POST"));
        if (paraGet) {
            method = "GET";
        } else {
            http_.Request.body = body;
            http_.Request.mimeType = mime;
        }
        ok = enviar(method, url, ResultCode);
    }

    const std::string encoding =
        LowerCase(headerValue(http_.Response.headers, "Content-Encoding:"));
    RespostaHttp = http_.Response.body;
    if (!RespostaHttp.empty() && (encoding.find("gzip") != std::string::npos ||
                                  encoding.find("compress") != std::string::npos ||
                                  encoding.find("deflate") != std::string::npos)) {
        registrarLog("    Decompress Content", 3);
        // The size limit of the download is passed on as well, since a small compressed body can
        // unpack to a very large one.
        RespostaHttp = decompressBody(http_.Response.body, http_.Request.maxResponseBytes);
    }
    registrarCorpo("Resp.Body:\r\n", RespostaHttp, 3);
    ChamarEventoQuandoReceberRespostaHttp(url, method, ResultCode, RespostaHttp);
    return ok;
}

void TPixCDPSP::TratarRetornoComErro(int ResultCode, const std::string& RespostaHttp,
                                     TZvPIXProblema& Problema) {
    registrarLog("TratarRetornoComErro( " + std::to_string(ResultCode) + " )", 3);
    // Makes the next PrepararHTTP authenticate again; the refused request itself is not repeated.
    if (ResultCode == 401) autenticado_ = false;
    Problema.Clear();
    if (Trim(RespostaHttp).empty()) {
        PreencherProblemaHttp(Problema);
        return;
    }
    try {
        Problema.LoadFromJSON(RespostaHttp);
    } catch (const EZvPixException&) {
        // An answer that is not a valid problem record may have filled some fields before the
        // exception, so they are dropped and the HTTP data takes their place.
        Problema.Clear();
    }
    if (Problema.detail.empty()) PreencherProblemaHttp(Problema);
}

void TPixCDPSP::PreencherProblemaHttp(TZvPIXProblema& Problema) {
    // Only gaps are filled, so what the PSP reported stays.
    if (Problema.status == 0) Problema.status = http_.Response.resultCode;
    if (Problema.title.empty()) Problema.title = http_.Response.resultText;
    if (Problema.detail.empty()) Problema.detail = http_.Response.body;
}

void TPixCDPSP::Clear() {
    http_.Clear();
    queryParams_.Clear();
    epLoc_->Clear();
}

void TPixCDPSP::Autenticar() {
    // The base only marks the session as authenticated and obtains no token;
    // ConfigurarAutenticacao then sends no Authorization header unless a token was set some other
    // way.
    autenticado_ = true;
}

void TPixCDPSP::setToken(std::string token, std::string refresh, TDateTime validade) {
    if (!token.empty() || !refresh.empty()) keepSecretsOutOfDumps();
    token_ = std::move(token);
    refreshToken_ = std::move(refresh);
    validadeToken_ = validade;
}

bool TPixCDPSP::autenticacaoManual() {
    if (!OnAntesAutenticar) return false;
    std::string token;
    TDateTime validade;
    OnAntesAutenticar(token, validade);
    // Both a token and an expiry are required. A handler that gives only one leaves the PSP
    // unauthenticated, and VerificarAutenticacao goes on to Autenticar.
    autenticado_ = !token.empty() && validade != TDateTime();
    if (autenticado_) {
        keepSecretsOutOfDumps();
        token_ = token;
        validadeToken_ = validade;
        registrarLog("Efetuada autenticação manual\r\n - Token: " + std::string(kMascara) +
                         "\r\n - Validade: " + FormatDateTime("dd/mm/yyyy hh:nn:ss", validade),
                     2);
    }
    return autenticado_;
}

void TPixCDPSP::VerificarAutenticacao() {
    // The handler is asked first; Autenticar runs only when there is none or it gives no usable
    // token. The expiry test follows in either case, so a token that arrives already expired is
    // renewed at once.
    if (!autenticado_ && !autenticacaoManual()) {
        registrarLog("Autenticar", 3);
        Autenticar();
        if (OnDepoisAutenticar) OnDepoisAutenticar(token_, validadeToken_);
    }
    VerificarValidadeToken();
}

void TPixCDPSP::VerificarValidadeToken() {
    // A zero expiry is taken as a token without one and never triggers a renewal.
    if (validadeToken_ != TDateTime() && Now() > validadeToken_) {
        registrarLog("RenovarToken", 3);
        RenovarToken();
    }
}

void TPixCDPSP::RenovarToken() {
    Autenticar();
    if (OnDepoisAutenticar) OnDepoisAutenticar(token_, validadeToken_);
}

// ---- event callers -----------------------------------------------------------------------------

void TPixCDPSP::registrarUrlMethodModificados(const std::string& url, const std::string& novaUrl,
                                              const std::string& method,
                                              const std::string& novoMethod) const {
    if (novaUrl != url) registrarLog("  URL modificada: " + url + " -> " + novaUrl, 3);
    if (novoMethod != method)
        registrarLog("  Method modificado: " + method + " -> " + novoMethod, 3);
}

void TPixCDPSP::registrarCorpoModificado(const std::string& rotuloOriginal,
                                         const std::string& original,
                                         const std::string& aviso) const {
    // The original text is logged from level 4 up; at level 3 only a notice says that it was
    // changed.
    if (nivelLog() >= 4)
        registrarCorpo(rotuloOriginal, original, 4);
    else
        registrarLog(aviso, 3);
}

void TPixCDPSP::registrarRespostaModificada(int code, int novoCode, const std::string& resposta,
                                            const std::string& novaResposta,
                                            const std::string& aviso) const {
    if (novoCode != code)
        registrarLog(
            "  ResultCode modificado: " + std::to_string(code) + " -> " + std::to_string(novoCode),
            3);
    if (novaResposta != resposta)
        registrarCorpoModificado("  RespostaHttp Original:\r\n", resposta, aviso);
}

void TPixCDPSP::ChamarEventoQuandoAcessarEndPoint(const std::string& EndPoint, std::string& URL,
                                                  std::string& Method) {
    if (!QuandoAcessarEndPoint) return;
    registrarLog(
        "ChamarEventoQuandoAcessarEndPoint( " + EndPoint + ", " + URL + ", " + Method + " )", 3);
    std::string url = URL, method = Method;
    // The body is not an argument of this event, but a handler can change it through Http(); the
    // copy shows whether it did.
    const std::string body = http_.Request.body;
    QuandoAcessarEndPoint(EndPoint, url, method);
    registrarUrlMethodModificados(URL, url, Method, method);
    if (http_.Request.body != body)
        registrarCorpoModificado("  Body Original:\r\n", body, "  Body Modificado");
    URL = url;
    Method = method;
}

void TPixCDPSP::ChamarEventoQuandoReceberRespostaEndPoint(const std::string& EndPoint,
                                                          const std::string& URL,
                                                          const std::string& Method,
                                                          int& ResultCode,
                                                          std::string& RespostaHttp) {
    if (!QuandoReceberRespostaEndPoint) return;
    registrarLog("ChamarEventoQuandoReceberRespostaEndPoint( " + EndPoint + ", " + Method + " )",
                 3);
    // The handler works on copies, so its changes can be logged against the values received before
    // they replace them.
    int code = ResultCode;
    std::string resposta = RespostaHttp;
    QuandoReceberRespostaEndPoint(EndPoint, URL, Method, code, resposta);
    registrarRespostaModificada(ResultCode, code, RespostaHttp, resposta,
                                "  RespostaHTTP Modificada:");
    ResultCode = code;
    RespostaHttp = resposta;
}

void TPixCDPSP::ChamarEventoQuandoTransmitirHttp(std::string& URL, std::string& Method) {
    if (!QuandoTransmitirHttp) return;
    registrarLog("ChamarEventoQuandoTransmitirHttp( " + URL + ", " + Method + " )", 3);
    std::string url = URL, method = Method;
    QuandoTransmitirHttp(url, method, http_.Request.headers, http_.Request.body);
    registrarUrlMethodModificados(URL, url, Method, method);
    URL = url;
    Method = method;
}

void TPixCDPSP::ChamarEventoQuandoReceberRespostaHttp(const std::string& URL,
                                                      const std::string& Method, int& ResultCode,
                                                      std::string& RespostaHttp) {
    if (!QuandoReceberRespostaHttp) return;
    registrarLog("ChamarEventoQuandoReceberRespostaHttp( " + URL + ", " + Method + " )", 3);
    int code = ResultCode;
    std::string resposta = RespostaHttp;
    QuandoReceberRespostaHttp(URL, Method, http_.Response.headers, code, resposta);
    registrarRespostaModificada(ResultCode, code, RespostaHttp, resposta,
                                "  RespostaHttp Modificada:");
    ResultCode = code;
    RespostaHttp = resposta;
}

// ---- PSP with certificate ----------------------------------------------------------------------

TZvPSPCertificate::TZvPSPCertificate(TComponent* AOwner) : TPixCDPSP(AOwner) {}
TZvPSPCertificate::~TZvPSPCertificate() = default;

void TZvPSPCertificate::SetClientID(const std::string& value) {
    if (value == clientID_) return;
    clientID_ = value;
    // A token obtained for the former client no longer fits, so the next PrepararHTTP has to
    // authenticate again.
    setAutenticado(false);
}

void TZvPSPCertificate::SetClientSecret(const std::string& value) {
    if (value == clientSecret_) return;
    if (!value.empty()) keepSecretsOutOfDumps();
    clientSecret_ = value;
    setAutenticado(false);
}

// Path and content exclude each other: the setter called last wins, and even an empty value clears
// the other one. The private key and the PFX follow the same rule.
void TZvPSPCertificate::SetArquivoCertificado(const std::string& value) {
    arquivoCertificado_ = Trim(value);
    certificado_.clear();
}
void TZvPSPCertificate::SetArquivoChavePrivada(const std::string& value) {
    arquivoChavePrivada_ = Trim(value);
    chavePrivada_.clear();
}
void TZvPSPCertificate::SetArquivoPFX(const std::string& value) {
    arquivoPFX_ = Trim(value);
    pfx_.clear();
}
void TZvPSPCertificate::SetCertificado(const std::string& value) {
    certificado_ = value;
    arquivoCertificado_.clear();
}
void TZvPSPCertificate::SetChavePrivada(const std::string& value) {
    chavePrivada_ = value;
    arquivoChavePrivada_.clear();
}
void TZvPSPCertificate::SetPFX(const std::string& value) {
    pfx_ = value;
    arquivoPFX_.clear();
}

bool TZvPSPCertificate::UsarPFX(const std::string&, const std::string&) {
    return !pfx_.empty() || !arquivoPFX_.empty();
}
bool TZvPSPCertificate::UsarCertificado(const std::string&, const std::string&) {
    return !certificado_.empty() || !arquivoCertificado_.empty();
}
bool TZvPSPCertificate::UsarChavePrivada(const std::string&, const std::string&) {
    return !chavePrivada_.empty() || !arquivoChavePrivada_.empty();
}

void TZvPSPCertificate::ConfigurarHeaders(const std::string& Method, const std::string& URL) {
    TPixCDPSP::ConfigurarHeaders(Method, URL);
    THttpTlsSettings& tls = Http().Request.tls;
    // Starts from empty settings on each transmission, so that a switch from PFX to certificate
    // and key leaves nothing of the former choice behind.
    tls = THttpTlsSettings();
    tls.caFile = ArquivoCA;
    if (UsarPFX(Method, URL)) {
        if (!pfx_.empty())
            tls.pfx = pfx_;
        else
            tls.pfxFile = arquivoPFX_;
        tls.keyPassword = senhaPFX_;
        // With a PFX in use, a separate certificate and key are ignored even when set.
        return;
    }
    // PEM or DER content goes to the transport as it stands: it reads both.
    if (UsarCertificado(Method, URL)) {
        if (!certificado_.empty())
            tls.certificate = certificado_;
        else
            tls.certificateFile = arquivoCertificado_;
    }
    if (UsarChavePrivada(Method, URL)) {
        if (!chavePrivada_.empty())
            tls.privateKey = chavePrivada_;
        else
            tls.privateKeyFile = arquivoChavePrivada_;
        // The PFX password serves for the separate private key too.
        tls.keyPassword = senhaPFX_;
    }
}

std::string TZvPSPCertificate::mascarar(std::string line) const {
    line = TPixCDPSP::mascarar(std::move(line));
    for (const std::string* s : {&clientSecret_, &senhaPFX_, &clientID_}) {
        // A secret may be logged in its encoded form, as within a URL: a&b stands there as a%26b,
        // which a search for the plain text would miss.
        replaceAll(line, pixURLEncode(*s));
        replaceAll(line, *s);
    }
    return line;
}

}  // namespace zv

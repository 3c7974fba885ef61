/*
 * Turns charge data into PIX requests to the bank's PSP and hands back QR code data, payment data
 * or a yes/no result. A routine that talks to the bank builds a Familia, which loads and checks
 * the settings and links component and PSP; it then fills an endpoint's request, sends it and
 * compares the answer field by field with what was asked. A refused request or an answer that does
 * not match ends in EZvPixRequisicaoException. A bank code other than 341 is not an error: the
 * routine returns false or an empty TDadosQrCode, so callers must test the result as well as
 * catch.
 */
#include "pix/u_qr_code.h"

#include <cerrno>

#include "core/data_module.h"
#include "core/rotinas.h"
#include "pix/conferencia.h"
#include "platform/rtl/check_cpf_cgc.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/trusted_file.h"

namespace zv {

// Carries the HTTP status, the PSP's problem details and the TXID next to the text, so a caller
// can react to the failure without parsing the message. ResultCode is 0 when no HTTP answer was
// obtained.
EZvPixRequisicaoException::EZvPixRequisicaoException(std::string message, int resultCode,
                                                     TZvPIXProblema problema, std::string idTX)
    : EZvPixHttpException(std::move(message)),
      ResultCode(resultCode),
      Problema(std::move(problema)),
      IdTX(std::move(idTX)) {}

EZvPixRequisicaoException::~EZvPixRequisicaoException() = default;

namespace {

// The most of a PSP's words a failure message quotes.
constexpr std::size_t kTrechoMensagem = 500;

// An inline setting wins; otherwise the entry named chave + "_file" gives the path of a file
// holding the secret, so "client_secret" falls back to "client_secret_file". With neither set the
// result is empty and the caller decides whether that matters.
std::string segredo(const std::string& secao, const std::string& chave) {
    std::string valor = settingValue(secao, chave);
    if (!valor.empty()) return valor;
    const std::string arquivo = settingValue(secao, chave + "_file");
    if (arquivo.empty()) return {};
    TrustedFileOptions o;
    o.what = "o arquivo de segredo de [" + secao + "] " + chave + "_file";
    o.secret = true;
    o.maxBytes = 64 * 1024;
    try {
        valor = readTrustedFile(arquivo, o).bytes;
    } catch (const ETrustedFileError& e) {
        // A file that does not exist is reported by its settings entry; other read failures keep
        // the reader's own message.
        if (e.error() == ENOENT)
            throw EZvPixException("Arquivo de segredo não encontrado: [" + secao + "] " + chave +
                                  "_file");
        throw EZvPixException(e.Message());
    }
    // Runs before the secret is handed on. The loop after it drops line ends at the end of the
    // file, so "abc\r\n" yields "abc"; spaces stay, since they may belong to a password.
    keepSecretsOutOfDumps();
    while (!valor.empty() && (valor.back() == '\n' || valor.back() == '\r')) valor.pop_back();
    return valor;
}

// Without a buyer name the charge goes out with no payer at all, even if a document was given.
// With a name, a valid document is mandatory: 11 digits are checked as CPF and 14 as CNPJ, and
// anything else throws before a request is sent.
template <class Solicitacao>
void preencherDevedor(const TCobranca& Cob, Solicitacao& sol) {
    const std::string nome = Trim(Cob.CompradorNome);
    if (nome.empty()) return;
    sol.devedor.nome = nome;
    const std::string doc = SomenteDigitos(Cob.CompradorDocumento);
    if (doc.empty())
        throw Exception("Caso o Nome do Devedor seja Informado, é necessário informar CPF ou CNPJ");
    if (doc.size() == 11 && CPFValido(doc))
        sol.devedor.cpf = doc;
    else if (doc.size() == 14 && CNPJValido(doc))
        sol.devedor.cnpj = doc;
    else
        throw Exception("CPF ou CNPJ do Devedor inválido: " + Cob.CompradorDocumento);
}

// `verbo` says how a request that did not succeed failed ("recusada"); an answer that came with a
// success code but could not be used needs none.
[[noreturn]] void falha(TPixCDPSP& psp, const TZvPixEndPoint& ep, const std::string& oque,
                        const std::string& verbo, const std::string& txid) {
    // A reference, not a copy: respostaInvalida rewrites ep.Problema just before calling here, and
    // the message must show that rewritten state.
    const TZvPIXProblema& p = ep.Problema;
    const bool sucesso = p.status >= 200 && p.status < 300;
    std::string msg = (sucesso || verbo.empty() ? oque : oque + " " + verbo) + ": ";
    // Status 0 means no HTTP status to report, so the transport's error is quoted instead.
    // overLimit separates an answer that was dropped for its size from silence.
    if (p.status == 0) {
        const std::string erro = psp.Http().Response.lastError;
        msg += psp.Http().Response.overLimit ? "resposta do PSP não aceita" : "sem resposta do PSP";
        if (!erro.empty()) msg += " (" + erro + ")";
    } else {
        msg += "HTTP " + std::to_string(p.status);
        if (!p.title.empty()) msg += " " + p.title;
        if (!p.detail.empty()) msg += " - " + trechoCorpo(p.detail, kTrechoMensagem);
    }
    // The mask is applied to the finished message, because the PSP's title, detail or transport
    // error may repeat something sent in the request.
    throw EZvPixRequisicaoException(psp.mascarar(msg), p.status, p, txid);
}

// A success answer the routine cannot use fails as a refused one would: nothing of it is kept.
[[noreturn]] void respostaInvalida(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                                   const std::string& porque, const std::string& txid) {
    // Clearing first removes details left in Problema. The real status is then put back, so a 200
    // answer is reported as "HTTP 200" followed by the reason, and falha leaves out the verb
    // because the request itself succeeded.
    ep.Problema.Clear();
    ep.Problema.status = psp.Http().Response.resultCode;
    ep.Problema.title = kRespostaInvalida;
    ep.Problema.detail = porque;
    falha(psp, ep, oque, {}, txid);
}

// The answer must carry back every field asked as it was asked.
void conferirCampos(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                    const TCamposPix& pedidos, const TCamposPix& respondidos,
                    const std::string& txid) {
    // An empty motivo means no difference was found; otherwise its text becomes the detail of the
    // failure.
    if (const std::string motivo = motivoDiferenca(diferencas(pedidos, respondidos));
        !motivo.empty())
        respostaInvalida(psp, ep, oque, motivo, txid);
}

// A charge answer must be about the TXID asked for.
void conferirTxid(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                  const std::string& pedido, const std::string& respondido) {
    conferirCampos(psp, ep, oque, {{"txid", pedido}}, {{"txid", respondido}}, pedido);
}

// A payer can only use a charge whose answer carries its BR Code or a location to build it from.
void conferirLocation(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                      const std::string& copiaECola, const TZvPIXLocationCompleta& loc,
                      const std::string& txid) {
    // Either a copy-and-paste text or a complete location is enough, and complete means both a
    // non-blank address and an id above zero. Callers that pass an empty copiaECola therefore
    // demand the location.
    if (!Trim(copiaECola).empty() || (!Trim(loc.location).empty() && loc.id > 0)) return;
    respostaInvalida(psp, ep, oque, "sem pixCopiaECola e sem loc.location e loc.id", txid);
}

// The location id as the caller stores it; none when the answer gave none.
std::string idLocationTexto(std::int64_t id) {
    return id > 0 ? std::to_string(id) : std::string();
}

// The QR data of a location: the answer's copy-and-paste text, else the dynamic BR Code of it.
TDadosQrCode dadosLocation(TPixCDLoc& pix, const std::string& copiaECola,
                           const TZvPIXLocationCompleta& loc, const std::string& txid) {
    TDadosQrCode r;
    r.QrCode = Trim(copiaECola);
    // The dynamic code is built with no amount and no TXID of its own, as the payer's app gets the
    // charge from the location. Callers check the location beforehand, since this step needs one
    // when copiaECola is blank.
    if (r.QrCode.empty()) r.QrCode = pix.GerarQRCodeDinamico(loc.location, "", Currency());
    r.idLocation = idLocationTexto(loc.id);
    r.Location = loc.location;
    r.IdTX = txid;
    return r;
}

// A location of an answer must fit a BR Code before one is built from it or compared with it.
std::string locationConferida(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                              const std::string& location, const std::string& txid) {
    // Returns the location in the form locationBRCode gives it, which is what field 25 of a BR
    // Code is compared with; comparing the raw text could report a difference that is only one of
    // form.
    try {
        return locationBRCode(location);
    } catch (const EZvPixException& e) {
        respostaInvalida(psp, ep, oque, "loc.location: " + e.Message(), txid);
    }
}

// The BR Code a PSP answers is what the payer's app will pay: it must read, point at the
// answer's own location and carry no amount other than the one asked.
void conferirCopiaECola(TPixCDPSP& psp, TZvPixEndPoint& ep, const std::string& oque,
                        const std::string& copiaECola, const std::string& location, Currency pedido,
                        const std::string& txid) {
    TZvPixBRCodeLido lido;
    try {
        lido = lerBRCode(copiaECola);
    } catch (const EZvPixException& e) {
        respostaInvalida(psp, ep, oque, "pixCopiaECola: " + e.Message(), txid);
    }
    // Without a location in the answer there is nothing to hold the code against, so it is refused
    // rather than accepted unchecked.
    if (Trim(location).empty())
        respostaInvalida(psp, ep, oque, "pixCopiaECola sem a location da cobrança para conferir",
                         txid);
    const std::string esperada = locationConferida(psp, ep, oque, location, txid);
    // A missing field 25 becomes an empty string, which fails the comparison below like a wrong
    // address would.
    const std::string campo25 = lido.conta.count("25") ? lido.conta.at("25") : std::string();
    if (campo25 != esperada)
        respostaInvalida(psp, ep, oque,
                         "o pixCopiaECola aponta para \"" + trechoCorpo(campo25, 120) +
                             "\", não para a location da cobrança \"" + esperada + "\"",
                         txid);
    // Field 54, the amount, may be absent from a dynamic code, and that passes. When present it is
    // compared as text, so it must be written just as formatPIXAmount writes the expected amount.
    if (auto v = lido.campos.find("54");
        v != lido.campos.end() && v->second != formatPIXAmount(pedido))
        respostaInvalida(psp, ep, oque,
                         "o pixCopiaECola cobra " + trechoCorpo(v->second, 20) + ", não os " +
                             formatPIXAmount(pedido) + " pedidos",
                         txid);
}

// The QR code of a charge just created, once its answer proves to be the one asked for: every
// field asked, its TXID, an active status, one location, and a BR Code that reads and points there.
template <class Gerada>
TDadosQrCode cobrancaCriada(TPixCDPSP& psp, TPixCDLoc& pix, TZvPixEndPoint& ep,
                            const std::string& oque, const std::string& txid, TCamposPix pedidos,
                            const Gerada& g) {
    // pedidos is this function's own copy, so adding the TXID and the ACTIVE status to the
    // expected fields does not alter the caller's list.
    pedidos.push_back({"txid", txid});
    pedidos.push_back({"status", pixStatusCobrancaToString(stcATIVA)});
    conferirCampos(psp, ep, oque, pedidos, camposRespondidos(g), txid);
    conferirLocation(psp, ep, oque, g.pixCopiaECola, g.loc, txid);
    // The answer can state the location twice. Two filled values must agree, or the id stored from
    // loc could belong to another address than the one the code is checked against; one blank
    // value is accepted.
    if (!Trim(g.loc.location).empty() && !Trim(g.location).empty() &&
        Trim(g.loc.location) != Trim(g.location))
        respostaInvalida(psp, ep, oque,
                         "loc.location \"" + trechoCorpo(g.loc.location, 120) + "\" e location \"" +
                             trechoCorpo(g.location, 120) + "\" diferem",
                         txid);
    const std::string copiaECola = Trim(g.pixCopiaECola);
    if (!copiaECola.empty()) {
        conferirCopiaECola(psp, ep, oque, copiaECola,
                           Trim(g.loc.location).empty() ? g.location : g.loc.location,
                           g.valor.original, txid);
    } else {
        // No copy-and-paste text came back, so conferirLocation has already ensured that
        // loc.location is filled. It is checked here because dadosLocation is about to build the
        // code from it.
        locationConferida(psp, ep, oque, g.loc.location, txid);
    }
    return dadosLocation(pix, copiaECola, g.loc, txid);
}

// A PSP is only reached with its hosts and credentials, and in production with the client
// certificate and its key: a missing one is named as the settings entry to fill.
void exigirConfiguracao(const TConfiguracaoPix& Pix, const TConfiguracaoPSP& cfg) {
    // Production needs the token and API hosts, while other environments need just the portal
    // host.
    const bool producao = Pix.Ambiente == ambProducao;
    std::vector<std::string> faltam;
    // Missing entries are collected instead of thrown one at a time, so a single message lists
    // them all, for example "api_host, client_id". A value made of blanks counts as missing.
    auto exige = [&](const std::string& valor, const char* chave) {
        if (Trim(valor).empty()) faltam.push_back(chave);
    };
    if (producao) {
        exige(cfg.HostToken, "token_host");
        exige(cfg.HostAPI, "api_host");
    } else {
        exige(cfg.HostPortal, "portal_host");
    }
    // A value in Pix takes precedence over the settings file, here and in configurar. Both must
    // choose in the same way, or the check would pass on a value that is not the one used.
    exige(Pix.ClientID.empty() ? cfg.ClientID : Pix.ClientID, "client_id");
    exige(Pix.ClientSecret.empty() ? cfg.ClientSecret : Pix.ClientSecret, "client_secret");
    // A PFX file stands in for the separate certificate and key, so neither is required when one
    // is set.
    if (producao && cfg.ArquivoPFX.empty()) {
        exige(Pix.ArqCertificado.empty() ? cfg.ArqCertificado : Pix.ArqCertificado,
              "certificate_file");
        exige(Pix.ArqChavePrivada.empty() ? cfg.ArqChavePrivada : Pix.ArqChavePrivada,
              "private_key_file");
    }
    if (faltam.empty()) return;
    std::string lista;
    for (const auto& f : faltam) lista += (lista.empty() ? "" : ", ") + f;
    throw EZvPixException("PSP PIX não configurado: preencha em [" + Pix.ConfiguracaoPSP +
                          "] do arquivo de configurações (ZORVAFIN_CONFIG): " + lista);
}

// `chamada`: for a routine's own request, which needs every setting above; a caller configuring
// its own PSP (a certificate request needs neither the certificate nor the secret) checks its own.
template <class PixCD, class PSP>
bool configurar(const TConfiguracaoPix& Pix, PixCD& pix, PSP& psp, bool chamada = false) {
    pix.Recebedor.SetNome(Pix.RecebedorNome);
    pix.Recebedor.SetCEP(Pix.RecebedorCEP);
    pix.Recebedor.SetCidade(Pix.RecebedorCidade);
    pix.Recebedor.SetUF(Pix.RecebedorUF);
    bool ok = false;
    // 341 is the one bank code handled. For others the PSP is left unlinked and the result is
    // false, though receiver, environment and timeout are still filled in.
    if (Pix.CodigoBanco == 341) {
        const TConfiguracaoPSP cfg = lerConfiguracaoPSP(Pix.ConfiguracaoPSP);
        if (chamada) exigirConfiguracao(Pix, cfg);
        // File checks come before the PSP is linked or given any credential, so a file that fails
        // its check stops the setup early. Blank entries are skipped, as the files are optional at
        // this point.
        for (const std::string& chave :
             {Pix.ArqChavePrivada.empty() ? cfg.ArqChavePrivada : Pix.ArqChavePrivada,
              cfg.ArquivoPFX})
            if (!chave.empty()) checkPrivateFile(chave, true, "arquivo de chave");
        // Certificates are public, but one that others can replace would let them be trusted.
        for (const std::string& certificado :
             {cfg.ArquivoCA, Pix.ArqCertificado.empty() ? cfg.ArqCertificado : Pix.ArqCertificado})
            if (!certificado.empty())
                checkPrivateFile(certificado, false, "arquivo de certificado");
        pix.ArqLOG = cfg.ArqLOG;
        pix.NivelLog = cfg.NivelLog;
        pix.TamanhoMaximoResposta = cfg.TamanhoMaximoResposta;
        pix.SetPSP(&psp);
        psp.SetChavePIX(Pix.ChavePIX);
        psp.SetClientID(Pix.ClientID.empty() ? cfg.ClientID : Pix.ClientID);
        psp.SetClientSecret(Pix.ClientSecret.empty() ? cfg.ClientSecret : Pix.ClientSecret);
        psp.SetArquivoChavePrivada(Pix.ArqChavePrivada.empty() ? cfg.ArqChavePrivada
                                                               : Pix.ArqChavePrivada);
        psp.SetArquivoCertificado(Pix.ArqCertificado.empty() ? cfg.ArqCertificado
                                                             : Pix.ArqCertificado);
        // One password field serves both forms: it holds the PFX password when a PFX is set, and
        // otherwise the password of the private key file.
        if (!cfg.ArquivoPFX.empty()) {
            psp.SetArquivoPFX(cfg.ArquivoPFX);
            psp.SetSenhaPFX(cfg.SenhaPFX);
        } else {
            psp.SetSenhaPFX(cfg.SenhaChave);
        }
        psp.ArquivoCA = cfg.ArquivoCA;
        psp.HostToken = cfg.HostToken;
        psp.HostAPI = cfg.HostAPI;
        psp.HostPortal = cfg.HostPortal;
        // A caller may supply its own transport; when it does not, the PSP keeps the one it has.
        if (Pix.Transporte) psp.Http().setTransport(Pix.Transporte);
        ok = true;
    }
    // The cast maps by number, so both environment enums must keep the same values for the same
    // environments.
    pix.Ambiente = static_cast<TZvPixCDAmbienteLoc>(Pix.Ambiente);
    pix.TimeOut = Pix.TimeOut;
    return ok;
}

// The component and PSP of one routine call; unlinked and freed when the call ends.
template <class PixCD, class PSP>
struct Familia {
    // Declaration order matters: configurada is initialised by a call that uses pix and psp, so it
    // must stay after both. A failed check throws from the constructor, and no request is made.
    PixCD pix;
    PSP psp;
    bool configurada;
    // The routine is one operation: its requests share one deadline.
    explicit Familia(const TConfiguracaoPix& Pix) : configurada(configurar(Pix, pix, psp, true)) {
        if (configurada) psp.IniciarPrazo();
    }
};

}  // namespace

// Reads one settings section as it stands, without judging what is missing; that is left to
// exigirConfiguracao. Secrets are loaded at once, so an unreadable "_file" entry throws here even
// if the caller would not use that secret.
TConfiguracaoPSP lerConfiguracaoPSP(const std::string& secao) {
    TConfiguracaoPSP c;
    c.HostToken = settingValue(secao, "token_host");
    c.HostAPI = settingValue(secao, "api_host");
    c.HostPortal = settingValue(secao, "portal_host");
    c.ArquivoCA = settingValue(secao, "ca_file");
    c.ClientID = segredo(secao, "client_id");
    c.ClientSecret = segredo(secao, "client_secret");
    c.ArqChavePrivada = settingValue(secao, "private_key_file");
    c.ArqCertificado = settingValue(secao, "certificate_file");
    c.SenhaChave = segredo(secao, "private_key_password");
    c.ArquivoPFX = settingValue(secao, "pfx_file");
    c.SenhaPFX = segredo(secao, "pfx_password");
    c.ArqLOG = settingValue(secao, "log_file");
    if (const std::string limite = Trim(settingValue(secao, "max_response_bytes"));
        !limite.empty()) {
        unsigned long long n = 0;
        // The limit of 12 digits keeps stoull from overflowing. Text that is too long or not
        // numeric leaves n at 0 and is rejected together with a literal 0, while a blank entry
        // keeps the default.
        if (limite.size() <= 12 && allDigits(limite)) n = std::stoull(limite);
        if (n == 0)
            throw EZvPixException("Configuração [" + secao +
                                  "] max_response_bytes inválida: " + limite);
        c.TamanhoMaximoResposta = static_cast<std::size_t>(n);
    }
    const std::string nivel = settingValue(secao, "log_level");
    if (!nivel.empty()) {
        try {
            c.NivelLog = std::stoi(nivel);
        } catch (const std::exception&) {
            throw EZvPixException("Configuração [" + secao + "] log_level inválida: " + nivel);
        }
    }
    return c;
}

// For callers that drive their own PSP: required settings are not enforced and no deadline is
// started. False means the bank is not handled.
bool ConfigurarPixItau(const TConfiguracaoPix& Pix, TZvPixCD& PixCD, TZvPSPItau& PSP) {
    return configurar(Pix, PixCD, PSP);
}

bool ConfigurarPixLocItau(const TConfiguracaoPix& Pix, TPixCDLoc& PixCD, TPixCDPSPItau& PSP) {
    return configurar(Pix, PixCD, PSP);
}

// No TXID means nothing was registered, so there is nothing to cancel and the result is true.
// False means the bank is not handled; a refusal throws.
bool CancelarCobrancaComVencimento(const TConfiguracaoPix& Pix, const TCobranca& Cob) {
    if (Cob.QR_TXID.empty()) return true;
    Familia<TZvPixCD, TZvPSPItau> f(Pix);
    if (!f.configurada) return false;
    auto& ep = f.psp.epCobV;
    ep.CobVRevisada.Clear();
    ep.CobVRevisada.status = stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    const std::string oque = "Cancelamento da cobrança " + Cob.QR_TXID;
    if (!ep.RevisarCobranca(Cob.QR_TXID)) falha(f.psp, ep, oque, "recusado", Cob.QR_TXID);
    // A success code alone does not prove the cancellation: the answer must name this TXID and
    // show the removed status.
    conferirCampos(f.psp, ep, oque,
                   {{"txid", Cob.QR_TXID},
                    {"status", pixStatusCobrancaToString(stcREMOVIDA_PELO_USUARIO_RECEBEDOR)}},
                   camposRespondidos(ep.CobVGerada), Cob.QR_TXID);
    return true;
}

bool ConsultarPagamentoCobrancaImediata(const TConfiguracaoPix& Pix, const TCobranca& Cob,
                                        TDadosPagamento& Pagamento,
                                        TZvPIXCobCompleta& CobCompleta) {
    // Without a TXID there is no charge to read: that is no success.
    if (Cob.QR_TXID.empty()) return false;
    Familia<TZvPixCD, TZvPSPItau> f(Pix);
    if (!f.configurada) return false;
    auto& ep = f.psp.epCob;
    const std::string oque = "Consulta da cobrança " + Cob.QR_TXID;
    if (!ep.ConsultarCobrancaImediata(Cob.QR_TXID, 0))
        falha(f.psp, ep, oque, "falhou", Cob.QR_TXID);
    TCamposPix pedidos{{"txid", Cob.QR_TXID}};
    // The stored location is compared only if the caller has one, so charges saved without it can
    // still be read.
    if (!Trim(Cob.QR_LOCATION).empty()) pedidos.push_back({"loc.location", Trim(Cob.QR_LOCATION)});
    conferirCampos(f.psp, ep, oque, pedidos, camposRespondidos(ep.CobCompleta), Cob.QR_TXID);
    // The caller's objects are written only after the answer has passed its checks, so a failure
    // leaves them as they were.
    CobCompleta = ep.CobCompleta;
    Pagamento.Valor = 0;
    Pagamento.endToEndId.clear();
    Pagamento.Status = ep.CobCompleta.status;
    Pagamento.Retorno = ep.CobCompleta.AsJSON();
    // Money is reported only for a concluded charge that lists a payment, and it comes from the
    // first one, in cents: 12.34 becomes 1234. DataHora is written only here, so for an unpaid
    // charge it keeps the caller's value.
    if (ep.CobCompleta.status == stcCONCLUIDA && !ep.CobCompleta.pix.empty()) {
        const TZvPIXPix& pago = ep.CobCompleta.pix.front();
        Pagamento.Valor = pago.valor.cents();
        Pagamento.endToEndId = pago.endToEndId;
        Pagamento.DataHora = pago.horario;
    }
    return true;
}

TDadosQrCode ConsultarLocationPix(const TConfiguracaoPix& Pix, const TCobranca& Cob) {
    TDadosQrCode r;
    Familia<TPixCDLoc, TPixCDPSPItau> f(Pix);
    if (!f.configurada) return r;
    auto& ep = f.psp.epLoc();
    ep.LocSolicitada.Clear();
    if (Cob.QR_IDLOCATION.empty()) return r;
    const std::string oque = "Consulta da location " + Cob.QR_IDLOCATION;
    if (!ep.ConsultarLocation(Cob.QR_IDLOCATION)) falha(f.psp, ep, oque, "falhou", Cob.QR_TXID);
    // The id is compared as text, hence the Trim: stray blanks in the stored value would otherwise
    // count as a difference.
    TCamposPix pedidos{{"id", Trim(Cob.QR_IDLOCATION)}};
    if (!Trim(Cob.QR_LOCATION).empty()) pedidos.push_back({"location", Trim(Cob.QR_LOCATION)});
    conferirCampos(f.psp, ep, oque, pedidos, camposRespondidos(ep.LocCompleta), Cob.QR_TXID);
    conferirLocation(f.psp, ep, oque, {}, ep.LocCompleta, Cob.QR_TXID);
    locationConferida(f.psp, ep, oque, ep.LocCompleta.location, Cob.QR_TXID);
    return dadosLocation(f.pix, {}, ep.LocCompleta, ep.LocCompleta.txId);
}

TDadosQrCode CriarCobrancaComVencimento(const TConfiguracaoPix& Pix, const TCobranca& Cob) {
    TDadosQrCode r;
    Familia<TZvPixCD, TZvPSPItau> f(Pix);
    if (!f.configurada) return r;
    auto& ep = f.psp.epCobV;
    // The request is filled in place inside the endpoint, so Clear must come first to drop earlier
    // values, the discount list among them.
    TZvPIXCobVSolicitada& s = ep.CobVSolicitada;
    s.Clear();
    s.chave = f.psp.ChavePIX();
    s.calendario.dataDeVencimento = Cob.Vencimento;
    s.calendario.validadeAposVencimento = Cob.DiasPagarAposVenc;
    preencherDevedor(Cob, s);
    s.valor.original = Currency::fromCents(Cob.ValorOriginal);
    s.valor.multa.modalidade = Cob.MultaModaliade;
    // Percentages and amounts share the same scale of hundredths: a stored 200 is sent as 2.00.
    s.valor.multa.valorPerc = Currency::fromCents(Cob.MultaValorPerc);
    s.valor.juros.modalidade = Cob.JurosModaliade;
    s.valor.juros.valorPerc = Currency::fromCents(Cob.JurosValorPerc);
    s.valor.desconto.modalidade = Cob.DescontoModaliade;
    // Modalities 1 and 2 carry their value in a list of dates, here a single entry valid up to the
    // due date. The others use the plain valorPerc field.
    if (Cob.DescontoModaliade == 1 || Cob.DescontoModaliade == 2) {
        TZvPIXDescontoDataFixa d;
        d.data = Cob.Vencimento;
        d.valorPerc = Currency::fromCents(Cob.DescontoValorPerc);
        s.valor.desconto.descontosDataFixa.push_back(d);
    } else {
        s.valor.desconto.valorPerc = Currency::fromCents(Cob.DescontoValorPerc);
    }
    const std::string txid = gerarTXID();
    const std::string oque = "Criação da cobrança com vencimento " + txid;
    if (!ep.CriarCobranca(txid)) falha(f.psp, ep, oque, "recusada", txid);
    return cobrancaCriada(f.psp, f.pix, ep, oque, txid, camposPedidos(s), ep.CobVGerada);
}

TDadosQrCode CriarCobrancaImediata(const TConfiguracaoPix& Pix, const TCobranca& Cob) {
    TDadosQrCode r;
    Familia<TZvPixCD, TZvPSPItau> f(Pix);
    if (!f.configurada) return r;
    auto& ep = f.psp.epCob;
    // Kept apart from the endpoint and copied into it just before creation, so the same request
    // can first be compared with the stored charge.
    TZvPIXCobSolicitada s;
    s.chave = f.psp.ChavePIX();
    s.calendario.expiracao = Cob.TempoExpiracao;
    s.solicitacaoPagador = "";
    preencherDevedor(Cob, s);
    s.valor.original = Currency::fromCents(Cob.ValorOriginal);
    s.valor.modalidadeAlteracao = Cob.AlterarValor;

    // A stored charge is looked up first so that a repeated call can return its QR code. A 404
    // means the PSP does not know it, and the routine goes on to create one.
    if (!Cob.QR_TXID.empty()) {
        if (ep.ConsultarCobrancaImediata(Cob.QR_TXID, 0)) {
            conferirTxid(f.psp, ep, "Consulta da cobrança " + Cob.QR_TXID, Cob.QR_TXID,
                         ep.CobCompleta.txid);
            // An active charge that differs from this request in any field asked (another
            // amount, payer or key, another location than the stored one) is replaced.
            TCamposPix pedidos = camposPedidos(s);
            if (!Trim(Cob.QR_LOCATION).empty())
                pedidos.push_back({"loc.location", Trim(Cob.QR_LOCATION)});
            if (ep.CobCompleta.status == stcATIVA &&
                diferencas(pedidos, camposRespondidos(ep.CobCompleta)).empty())
                RecuperarQrCodeCobranca(Pix, Cob, r, f.pix);
        } else if (ep.Problema.status != 404) {
            // Unsure whether the stored charge is still payable: create nothing beside it.
            falha(f.psp, ep, "Consulta da cobrança " + Cob.QR_TXID, "falhou", Cob.QR_TXID);
        }
    }
    // A filled QrCode means the stored charge is reused. In the remaining cases a charge is
    // created below under a new TXID.
    if (!r.QrCode.empty()) return r;

    const std::string txid = gerarTXID();
    ep.CobSolicitada = s;
    const std::string oque = "Criação da cobrança imediata " + txid;
    if (!ep.CriarCobrancaImediata(txid)) falha(f.psp, ep, oque, "recusada", txid);
    return cobrancaCriada(f.psp, f.pix, ep, oque, txid, camposPedidos(s), ep.CobGerada);
}

// Works from the stored data alone and sends nothing. A failure to build the code does not throw:
// it leaves QrCode empty, which CriarCobrancaImediata tests to decide whether to create a charge.
void RecuperarQrCodeCobranca(const TConfiguracaoPix&, const TCobranca& Cob, TDadosQrCode& Dados,
                             TZvPixCD& PixCD) {
    if (Cob.QR_TXID.empty() || Cob.QR_LOCATION.empty()) {
        Dados = TDadosQrCode();
        return;
    }
    Dados.Location = Cob.QR_LOCATION;
    Dados.idLocation = Cob.QR_IDLOCATION;
    Dados.IdTX = Cob.QR_TXID;
    try {
        Dados.QrCode = PixCD.GerarQRCodeDinamico(Cob.QR_LOCATION, Cob.QR_TXID, Currency());
    } catch (const Exception&) {
        Dados.QrCode.clear();
    }
}

TDadosQrCode CriarLocationPix(const TConfiguracaoPix& Pix, const TCobranca&) {
    TDadosQrCode r;
    Familia<TPixCDLoc, TPixCDPSPItau> f(Pix);
    if (!f.configurada) return r;
    auto& ep = f.psp.epLoc();
    ep.LocSolicitada.Clear();
    const std::string txid = gerarTXID();
    // The generated TXID goes into the request, but failures carry none, and the TXID returned to
    // the caller is the one in the answer.
    if (!ep.CriarLocation(txid)) falha(f.psp, ep, "Criação da location", "recusada", {});
    conferirCampos(f.psp, ep, "Criação da location", {{"tipoCob", pixTipoCobrancaToString(tcoCOB)}},
                   camposRespondidos(ep.LocCompleta), {});
    // The copy-and-paste text is built from the location itself, so the location must be there.
    conferirLocation(f.psp, ep, "Criação da location", {}, ep.LocCompleta, {});
    locationConferida(f.psp, ep, "Criação da location", ep.LocCompleta.location, {});
    return dadosLocation(f.pix, ep.CopiaECola, ep.LocCompleta, ep.LocCompleta.txId);
}

// Builds the code offline from a stored location, with no PSP, credentials or bank code check. An
// empty result means the location or its id is missing. Unlike RecuperarQrCodeCobranca, it lets an
// exception raised while building reach the caller.
TDadosQrCode MontarQrCodeLocation(const TConfiguracaoPix& Pix, const TCobranca& Cob) {
    TDadosQrCode r;
    if (Cob.QR_IDLOCATION.empty() || Cob.QR_LOCATION.empty()) return r;
    r.Location = Cob.QR_LOCATION;
    r.idLocation = Cob.QR_IDLOCATION;
    r.IdTX = Cob.QR_TXID;
    TZvPixQRCodeDinamico qr;
    qr.NomeRecebedor = Pix.RecebedorNome;
    qr.CidadeRecebedor = Pix.RecebedorCidade;
    qr.CEPRecebedor = Pix.RecebedorCEP;
    qr.URL = Cob.QR_LOCATION;
    // Set only when known, so that without a TXID the object keeps its own default.
    if (!Cob.QR_TXID.empty()) qr.TxId = Cob.QR_TXID;
    r.QrCode = qr.AsString();
    return r;
}

}  // namespace zv

#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pix/pix_cd_base.h"
#include "platform/net/http_client.h"
#include "platform/pix/br_code.h"
#include "platform/pix/pix_schema.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/component.h"

namespace zv {

class TPixCDLoc;

enum TZvPIXAPIVersion { verNenhuma, ver262 };

enum TZvPSPScope {
    scCobWrite,
    scCobRead,
    scCobVWrite,
    scCobVRead,
    scLoteCobVWrite,
    scLoteCobVRead,
    scPixWrite,
    scPixRead,
    scWebhookWrite,
    scWebhookRead,
    scPayloadLocationWrite,
    scPayloadLocationRead
};
using TZvPSPScopes = std::set<TZvPSPScope>;

class EZvPixHttpException : public EZvPixException {
  public:
    using EZvPixException::EZvPixException;
    ~EZvPixHttpException() override;
};

class EZvPSPException : public EZvPixException {
  public:
    using EZvPixException::EZvPixException;
    ~EZvPSPException() override;
};

// Percent-encoding of URL names, values and path parameters: bytes 0-32 and 127-255 and the
// characters "#%&+/:;<=>?@[\]^`{|} become %XX; the text is taken as UTF-8 bytes.
std::string pixURLEncode(std::string_view text);
std::string pixURLDecode(std::string_view text);

// The first `limite` bytes of a body (never cutting a character), with its size when it is longer.
std::string trechoCorpo(std::string_view corpo, std::size_t limite);
// The most of each body the log writes.
constexpr std::size_t kTrechoCorpoLog = 4096;

// Name=value lines rendered as a URL query.
class TZvQueryParams : public TStringList {
  public:
    std::string AsURL() const;
    void SetAsURL(std::string_view text);
};

// The HTTP client state of a PSP: the request being built and the last answer.
class TZvHttpSend {
  public:
    THttpRequest Request;
    THttpResponse Response;

    // Empties the headers, the body and its type, and the answer.
    void Clear();
    // Sends the request as it stands with this method and URL; true when the exchange took place.
    bool HTTPMethod(const std::string& method, const std::string& url);

    void setTransport(std::shared_ptr<IHttpTransport> transport) {
        transport_ = std::move(transport);
    }

  private:
    std::shared_ptr<IHttpTransport> transport_ = std::make_shared<TCurlTransport>();
};

class TPixCDPSP;

// The title of the problem of a success answer that cannot be used.
inline constexpr const char* kRespostaInvalida = "Resposta inválida do PSP";

// Base of every endpoint of a PSP.
class TZvPixEndPoint {
  public:
    explicit TZvPixEndPoint(TPixCDPSP* AOwner);
    virtual ~TZvPixEndPoint();

    TPixCDPSP* PSP() const { return psp_; }
    TZvPIXProblema Problema;
    std::string EndPoint;

    virtual void Clear() { Problema.Clear(); }

  protected:
    void log(const std::string& line, int level) const;
    // Reads a success answer into `registro`. An answer that is no such record fails like a
    // refused request: `registro` emptied, `Problema` naming the code and what is wrong.
    template <class Registro>
    bool lerResposta(Registro& registro, const std::string& resposta, int resultCode) {
        try {
            registro.LoadFromJSON(resposta);
            return true;
        } catch (const EZvPixException& e) {
            registro.Clear();
            Problema.Clear();
            Problema.status = resultCode;
            Problema.title = kRespostaInvalida;
            Problema.detail = e.Message();
            return false;
        }
    }

  private:
    TPixCDPSP* psp_;
};

// The location endpoint: creates a payment location (POST /loc) or reads one (GET /loc/{id}).
class TZvPixEndPointLoc : public TZvPixEndPoint {
  public:
    explicit TZvPixEndPointLoc(TPixCDPSP* AOwner);

    TZvPIXLocationCobSolicitada LocSolicitada;
    TZvPIXLocationCompleta LocCompleta;
    std::string CopiaECola;

    void Clear() override;
    // `TxId` is only logged: the API gives the location its own.
    bool CriarLocation(const std::string& TxId);
    bool ConsultarLocation(const std::string& idLocation);

  private:
    void prepararCopiaECola();
};

// One bank's PIX API client: connection state and the fixed request cycle.
class TPixCDPSP : public TComponent {
  public:
    using TQuandoTransmitirHttp =
        std::function<void(std::string& url, std::string& method,
                           std::vector<std::string>& reqHeaders, const std::string& reqBody)>;
    using TQuandoReceberRespostaHttp = std::function<void(
        const std::string& url, const std::string& method,
        const std::vector<std::string>& respHeaders, int& resultCode, std::string& resposta)>;
    using TQuandoAcessarEndPoint =
        std::function<void(const std::string& endPoint, std::string& url, std::string& method)>;
    using TQuandoReceberRespostaEndPoint =
        std::function<void(const std::string& endPoint, const std::string& url,
                           const std::string& method, int& resultCode, std::string& resposta)>;
    using TOnAntesAutenticar = std::function<void(std::string& token, TDateTime& validade)>;
    using TOnDepoisAutenticar =
        std::function<void(const std::string& token, const TDateTime& validade)>;

    explicit TPixCDPSP(TComponent* AOwner = nullptr);
    ~TPixCDPSP() override;

    std::string ClassName() const override { return "TPixCDPSP"; }

    TZvPixCDBase* ZvPixCD() const { return pixCD_; }
    void SetZvPixCD(TZvPixCDBase* value);

    const std::string& ChavePIX() const { return chavePIX_; }
    void SetChavePIX(const std::string& value);
    TZvPIXTipoChave TipoChave() const { return tipoChave_; }

    TZvPSPScopes Scopes{scCobWrite, scCobRead, scPixWrite, scPixRead};
    TZvPIXAPIVersion APIVersion = ver262;

    TQuandoTransmitirHttp QuandoTransmitirHttp;
    TQuandoReceberRespostaHttp QuandoReceberRespostaHttp;
    TOnAntesAutenticar OnAntesAutenticar;
    TOnDepoisAutenticar OnDepoisAutenticar;

    bool Autenticado() const { return autenticado_; }
    TDateTime ValidadeToken() const { return validadeToken_; }
    TZvPixEndPointLoc& epLoc() { return *epLoc_; }
    TZvHttpSend& Http() { return http_; }
    const TZvHttpSend& Http() const { return http_; }
    bool IsBacen() const { return true; }

    virtual std::string ObterURLAmbiente(TZvPixCDAmbienteLoc Ambiente);
    virtual void ConfigurarHTTP();
    virtual void ConfigurarProxy();
    virtual void ConfigurarTimeOut();
    virtual void ConfigurarHeaders(const std::string& Method, const std::string& URL);
    virtual void ConfigurarAutenticacao(const std::string& Method, const std::string& EndPoint);
    virtual void ConfigurarParametrosCaminho(const std::string& Method,
                                             const std::string& EndPoint);
    virtual void ConfigurarParametrosConsulta(const std::string& Method,
                                              const std::string& EndPoint);
    virtual void ConfigurarCorpo(const std::string& Method, const std::string& EndPoint,
                                 std::string& Body);
    virtual void LimparHTTP();
    virtual void PrepararHTTP();
    virtual bool AcessarEndPoint(const std::string& Method, const std::string& EndPoint,
                                 int& ResultCode, std::string& RespostaHttp);
    virtual std::string CalcularURLEndPoint(const std::string& Method, const std::string& EndPoint);
    virtual std::string CalcularCaminhoEndPoint(const std::string& Method,
                                                const std::string& EndPoint);
    virtual std::string EscopoParaTexto(TZvPSPScope Scope);
    virtual bool TransmitirHttp(const std::string& Method, const std::string& URL, int& ResultCode,
                                std::string& RespostaHttp);
    virtual void TratarRetornoComErro(int ResultCode, const std::string& RespostaHttp,
                                      TZvPIXProblema& Problema);
    virtual void PreencherProblemaHttp(TZvPIXProblema& Problema);
    virtual void Clear();
    virtual void Autenticar();
    virtual void VerificarValidadeToken();
    virtual void RenovarToken();
    virtual void VerificarAutenticacao();

    void VerificarComponentePix() const;
    // Logs the failure at level 1 and raises it.
    template <class E>
    [[noreturn]] void DispararExcecao(const std::string& nomeClasse, const E& e) const {
        registrarLog(nomeClasse + ": " + e.Message(), 1);
        throw e;
    }

    // Writes a line through the component when its level reaches `level`, secrets masked.
    void registrarLog(const std::string& line, int level) const;
    // The same for a request or answer body: `rotulo`, then an excerpt of the masked body.
    void registrarCorpo(const std::string& rotulo, const std::string& corpo, int level) const;
    // What an event handler changed: the URL and method, a body (the original from level 4,
    // else `aviso`), the result code and answer.
    void registrarUrlMethodModificados(const std::string& url, const std::string& novaUrl,
                                       const std::string& method,
                                       const std::string& novoMethod) const;
    void registrarCorpoModificado(const std::string& rotuloOriginal, const std::string& original,
                                  const std::string& aviso) const;
    void registrarRespostaModificada(int code, int novoCode, const std::string& resposta,
                                     const std::string& novaResposta,
                                     const std::string& aviso) const;
    // The level the component logs at; 1 without a component.
    int nivelLog() const;
    // The line with every secret this PSP holds replaced by a mask.
    virtual std::string mascarar(std::string line) const;

    // One deadline for the whole operation that starts now: every exchange until EncerrarPrazo,
    // token requests, redirects and retries included, gets only what is left of the component's
    // TimeOut (the HTTP client's own when it is 0). A transmission outside an operation is
    // bounded the same way by itself.
    void IniciarPrazo();
    void EncerrarPrazo() { prazo_ = {}; }
    bool PrazoIniciado() const { return prazo_ != THttpRequest::Clock::time_point(); }

    std::vector<std::string>& ParametrosCaminho() { return pathParams_; }
    TZvQueryParams& ParametrosConsulta() { return queryParams_; }

  protected:
    TQuandoAcessarEndPoint QuandoAcessarEndPoint;
    TQuandoReceberRespostaEndPoint QuandoReceberRespostaEndPoint;

    // One sending of the request in Http() (the sending steps of a transmission).
    virtual bool enviar(const std::string& method, const std::string& url, int& resultCode);
    // The TLS items set in the HTTP client, masked; empty when none is.
    std::string resumoTLS() const;

    void ChamarEventoQuandoAcessarEndPoint(const std::string& EndPoint, std::string& URL,
                                           std::string& Method);
    void ChamarEventoQuandoReceberRespostaEndPoint(const std::string& EndPoint,
                                                   const std::string& URL,
                                                   const std::string& Method, int& ResultCode,
                                                   std::string& RespostaHttp);
    void ChamarEventoQuandoTransmitirHttp(std::string& URL, std::string& Method);
    void ChamarEventoQuandoReceberRespostaHttp(const std::string& URL, const std::string& Method,
                                               int& ResultCode, std::string& RespostaHttp);

    void setToken(std::string token, std::string refresh, TDateTime validade);
    void setAutenticado(bool value) { autenticado_ = value; }
    const std::string& token() const { return token_; }
    const std::string& refreshToken() const { return refreshToken_; }
    void componenteLiberado() { pixCD_ = nullptr; }
    friend class TPixCDLoc;

  private:
    bool autenticacaoManual();

    TZvPixCDBase* pixCD_ = nullptr;
    std::string chavePIX_;
    TZvPIXTipoChave tipoChave_ = tchNenhuma;
    bool autenticado_ = false;
    TDateTime validadeToken_;
    std::string token_;
    std::string refreshToken_;
    TZvHttpSend http_;
    THttpRequest::Clock::time_point prazo_;
    std::vector<std::string> pathParams_;
    TZvQueryParams queryParams_;
    std::unique_ptr<TZvPixEndPointLoc> epLoc_;
};

// A PSP with OAuth client credentials and TLS client material. The secrets are held as given, in
// memory only, and masked in every log line.
class TZvPSPCertificate : public TPixCDPSP {
  public:
    explicit TZvPSPCertificate(TComponent* AOwner = nullptr);
    ~TZvPSPCertificate() override;
    std::string ClassName() const override { return "TZvPSPCertificate"; }

    const std::string& ClientID() const { return clientID_; }
    void SetClientID(const std::string& value);
    const std::string& ClientSecret() const { return clientSecret_; }
    void SetClientSecret(const std::string& value);

    const std::string& ArquivoCertificado() const { return arquivoCertificado_; }
    void SetArquivoCertificado(const std::string& value);
    const std::string& ArquivoChavePrivada() const { return arquivoChavePrivada_; }
    void SetArquivoChavePrivada(const std::string& value);
    const std::string& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const std::string& value);
    const std::string& Certificado() const { return certificado_; }
    void SetCertificado(const std::string& value);
    const std::string& ChavePrivada() const { return chavePrivada_; }
    void SetChavePrivada(const std::string& value);
    const std::string& PFX() const { return pfx_; }
    void SetPFX(const std::string& value);
    const std::string& SenhaPFX() const { return senhaPFX_; }
    void SetSenhaPFX(const std::string& value) { senhaPFX_ = value; }

    // Trusted authorities of the PSP's servers; empty uses the system store.
    std::string ArquivoCA;

    void ConfigurarHeaders(const std::string& Method, const std::string& URL) override;
    virtual bool UsarPFX(const std::string& Method, const std::string& URL);
    virtual bool UsarCertificado(const std::string& Method, const std::string& URL);
    virtual bool UsarChavePrivada(const std::string& Method, const std::string& URL);

    std::string mascarar(std::string line) const override;

  private:
    std::string clientID_;
    std::string clientSecret_;
    std::string arquivoCertificado_;
    std::string arquivoChavePrivada_;
    std::string arquivoPFX_;
    std::string certificado_;
    std::string chavePrivada_;
    std::string pfx_;
    std::string senhaPFX_;
};

}  // namespace zv

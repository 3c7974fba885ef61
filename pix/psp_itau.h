#pragma once

#include <functional>
#include <string>

#include "pix/psp.h"
#include "platform/net/openssl_utils.h"

namespace zv {

// Banco Itaú's PSP: environment addresses, OAuth2 client-credentials token, the bank's headers,
// where the client certificate is presented, and certificate request and renewal.
class TPixCDPSPItau : public TZvPSPCertificate {
  public:
    using TQuandoNecessitarCredenciais =
        std::function<void(TZvOpenSSLCredential tipo, std::string& resposta)>;

    explicit TPixCDPSPItau(TComponent* AOwner = nullptr);
    ~TPixCDPSPItau() override;
    std::string ClassName() const override { return "TPixCDPSPItau"; }

    TQuandoNecessitarCredenciais QuandoNecessitarCredenciais;
    std::string xCorrelationID;
    std::string SandboxStatusCode;

    // The bank's hosts ("name" or "name:port", reached over https): settings, no built-in value.
    std::string HostToken;
    std::string HostAPI;
    std::string HostPortal;

    std::string ObterURLAmbiente(TZvPixCDAmbienteLoc Ambiente) override;
    void ConfigurarHeaders(const std::string& Method, const std::string& URL) override;
    void ConfigurarParametrosConsulta(const std::string& Method,
                                      const std::string& EndPoint) override;
    void Autenticar() override;
    bool UsarCertificado(const std::string& Method, const std::string& URL) override;
    bool UsarChavePrivada(const std::string& Method, const std::string& URL) override;

    std::string SolicitarCertificado(const std::string& TokenTemporario);
    std::string RenovarCertificado();
    std::string GerarCertificadoCSR();

    std::string URLToken() const;
    std::string URLSolicitacaoCertificado() const;
    std::string URLRenovacaoCertificado() const;

    std::string mascarar(std::string line) const override;

  private:
    bool producao() const;
    std::string host(const std::string& value, const char* nome) const;
    [[noreturn]] void falhaHttp(int code, const std::string& url) const;
    std::string enviarCSR(const std::string& url, const std::string& csr);

    TZvOpenSSLUtils openSSL_;
    std::string temporario_;  // the certificate request's one-time token, masked while it is sent
};

}  // namespace zv

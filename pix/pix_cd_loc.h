#pragma once

#include <functional>
#include <string>

#include "pix/psp.h"
#include "platform/pix/pix_schema.h"
#include "platform/rtl/currency.h"
#include "platform/ui/component.h"

namespace zv {

class TZvPixRecebedor {
  public:
    const std::string& Nome() const { return nome_; }
    // Trimmed, cut to 25 characters, accents removed.
    void SetNome(const std::string& value);
    const std::string& Cidade() const { return cidade_; }
    // Trimmed, cut to 15 characters, accents removed.
    void SetCidade(const std::string& value);
    const std::string& UF() const { return uf_; }
    // Trimmed; a non-empty value must be a state abbreviation (the old value stays otherwise).
    void SetUF(const std::string& value);
    const std::string& CEP() const { return cep_; }
    void SetCEP(const std::string& value);
    int CodCategoriaComerciante() const { return mcc_; }
    void SetCodCategoriaComerciante(int value);

    void Clear() { *this = TZvPixRecebedor(); }
    void Assign(const TZvPixRecebedor& source) { *this = source; }

  private:
    std::string nome_;
    std::string cidade_;
    std::string uf_;
    std::string cep_;
    int mcc_ = 0;
};

struct TZvPixDadosAutomacao {
    std::string NomeSoftwareHouse;
    std::string CNPJSoftwareHouse;
    std::string NomeAplicacao;
    std::string VersaoAplicacao;
    void Clear() { *this = TZvPixDadosAutomacao(); }
    void Assign(const TZvPixDadosAutomacao& source) { *this = source; }
};

struct TZvHttpProxy {
    std::string Host;
    std::string Port;
    std::string User;
    std::string Pass;
    void Clear() { *this = TZvHttpProxy(); }
    void Assign(const TZvHttpProxy& source) { *this = source; }
};

// The PIX component: receiver, automation data, proxy, timeout, environment, log settings and the
// link to one PSP; builds static and dynamic BR Codes.
class TPixCDLoc : public TComponent {
  public:
    using TQuandoGravarLog = std::function<void(const std::string& linha, bool& tratado)>;

    explicit TPixCDLoc(TComponent* AOwner = nullptr);
    ~TPixCDLoc() override;
    std::string ClassName() const override { return "TPixCDLoc"; }

    TZvPixRecebedor Recebedor;
    TZvPixDadosAutomacao DadosAutomacao;
    TZvHttpProxy Proxy;
    int TimeOut = 90000;
    // The largest answer taken from the PSP, in bytes; 0 leaves the HTTP client's own.
    std::size_t TamanhoMaximoResposta = 1024 * 1024;
    TZvPixCDAmbienteLoc Ambiente = ambTeste;
    std::string ArqLOG;
    int NivelLog = 1;
    TQuandoGravarLog QuandoGravarLog;

    TPixCDPSP* PSP() const { return psp_; }
    void SetPSP(TPixCDPSP* value);

    void RegistrarLog(const std::string& ALinha, int aNivelLog);

    std::string GerarQRCodeEstatico(Currency Valor, const std::string& infoAdicional = {},
                                    const std::string& TxId = {});
    std::string GerarQRCodeEstatico(const std::string& ChavePix, Currency Valor,
                                    const std::string& infoAdicional, const std::string& TxId);
    std::string GerarQRCodeDinamico(const std::string& Location, const std::string& TxID = {},
                                    Currency Valor = Currency());

  private:
    void pspLiberado(TPixCDPSP* psp);
    [[noreturn]] void dispararExcecao(const EZvPixException& e);
    friend class TPixCDPSP;

    TPixCDPSP* psp_ = nullptr;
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

}  // namespace zv

#pragma once

#include <cstddef>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/ui/component.h"

namespace zv {

class TPixCDPSP;

enum TZvPixCDAmbienteLoc { ambTeste, ambProducao, ambPreProducao };

class TZvPixRecebedor {
  public:
    const std::string& Nome() const { return nome_; }
    // As field 59 of a BR Code carries it (textoBRCode): accents removed, cut to 25 characters.
    void SetNome(const std::string& value);
    const std::string& Cidade() const { return cidade_; }
    // As field 60 carries it: accents removed, cut to 15 characters.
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

// The PIX component as its PSP sees it: the settings each exchange reads, the log, the dynamic
// BR Code and the link's other end. TPixCDLoc implements it, so the PSP needs nothing more.
class TZvPixCDBase : public TComponent {
  public:
    using TComponent::TComponent;
    ~TZvPixCDBase() override = default;

    TZvPixRecebedor Recebedor;
    TZvPixDadosAutomacao DadosAutomacao;
    TZvHttpProxy Proxy;
    int TimeOut = 90000;
    // The largest answer taken from the PSP, in bytes; 0 leaves the HTTP client's own.
    std::size_t TamanhoMaximoResposta = 1024 * 1024;
    TZvPixCDAmbienteLoc Ambiente = ambTeste;
    int NivelLog = 1;

    TPixCDPSP* PSP() const { return psp_; }
    virtual void SetPSP(TPixCDPSP* value) = 0;

    virtual void RegistrarLog(const std::string& ALinha, int aNivelLog) = 0;
    virtual std::string GerarQRCodeDinamico(const std::string& Location,
                                            const std::string& TxID = {},
                                            Currency Valor = Currency()) = 0;

  protected:
    // The linked PSP is being freed.
    virtual void pspLiberado(TPixCDPSP* psp) = 0;
    friend class TPixCDPSP;

    TPixCDPSP* psp_ = nullptr;
};

}  // namespace zv

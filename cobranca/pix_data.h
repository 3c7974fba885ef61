#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pix/pix_schema.h"
#include "platform/pix/pix_types.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

// A title's PIX settings and charge data, filled by its caller; all zero or empty when new, so
// `Gerar` is 0 and nothing is requested or printed.
class TEmissaoQrCode {
  public:
    int Gerar = 0;
    std::string ChavePIX;
    std::string RecebedorNome;
    std::string RecebedorCEP;
    std::string RecebedorCidade;
    std::string RecebedorUF;
    int Ambiente = 0;  // 0 test, 1 production, 2 pre-production
    int TimeOut = 0;   // milliseconds; 0 leaves the HTTP client's own
    int CodigoBanco = 0;
    // Leave the credentials empty: they then come from the settings section ConfiguracaoPSP
    // (with the PSP's hosts), so the title holds no secret. When set, they live in memory only.
    std::string ClientID;
    std::string ClientSecret;
    std::string ConfiguracaoPSP = "pix_itau";
    std::string ArqChavePrivada;
    std::string ArqCertificado;
    std::string CompradorDocumento;
    std::string CompradorNome;
    TDateTime Vencimento;
    int DiasPagarAposVenc = 0;
    // Reais (or percentages); the PIX requests carry them as whole cents (fine, interest and
    // discount values as hundredths).
    Currency ValorOriginal;
    Currency ValorAbatimento;
    int MultaModaliade = 0;
    Currency MultaValorPerc;
    int JurosModaliade = 0;
    Currency JurosValorPerc;
    int DescontoModaliade = 0;
    Currency DescontoValorPerc;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string TXID;
    std::string idLocation;
    std::string Location;
};

// The QR-code data a title's PIX operations obtain and the boleto prints.
class TQrCodePIX {
  public:
    std::string idLocation;
    std::string Location;
    std::string QrCode;
    std::string IdTX;
};

// Status and first payment of an immediate charge.
class TPagamentoPix {
  public:
    std::string endToEndId;
    std::int64_t Valor = 0;  // cents
    TDateTime DataHora;
    TZvPIXStatusCobranca Status = stcNENHUM;
    std::string Retorno;
};

// Result of an immediate-charge query; owns its copy of the QR data, the charge as read and its
// payment record.
class TConsultaImediata {
  public:
    TConsultaImediata();
    ~TConsultaImediata();
    TConsultaImediata(const TConsultaImediata&) = delete;
    TConsultaImediata& operator=(const TConsultaImediata&) = delete;

    const std::unique_ptr<TQrCodePIX> QrCodePIX;
    const std::unique_ptr<TZvPIXCobCompleta> CobCompleta;
    const std::unique_ptr<TPagamentoPix> DadosPagamento;
    std::string ConsultaJson;
    std::string RetornoJson;
};

}  // namespace zv

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pix/pix_cd_loc.h"
#include "pix/pix_cob.h"
#include "pix/psp_itau.h"
#include "platform/net/http_client.h"
#include "platform/pix/pix_schema.h"

namespace zv {

// How a PSP is reached, from the settings section named by `TConfiguracaoPix::ConfiguracaoPSP`
// (keys token_host, api_host, portal_host, ca_file, client_id, client_secret,
// private_key_file, certificate_file, private_key_password, pfx_file, pfx_password, log_file,
// log_level, max_response_bytes). A secret may instead name a file that only its owner can read
// (client_secret_file, private_key_password_file, pfx_password_file).
struct TConfiguracaoPSP {
    std::string HostToken;
    std::string HostAPI;
    std::string HostPortal;
    std::string ArquivoCA;
    std::string ClientID;
    std::string ClientSecret;
    std::string ArqChavePrivada;
    std::string ArqCertificado;
    std::string SenhaChave;
    std::string ArquivoPFX;
    std::string SenhaPFX;
    std::string ArqLOG;
    int NivelLog = 1;
    std::size_t TamanhoMaximoResposta = 1024 * 1024;  // bytes of one answer
};

// Raises when a secret file can be read by others than its owner.
TConfiguracaoPSP lerConfiguracaoPSP(const std::string& secao);

// The receiver and the PSP of a title. The credentials stay in the settings: the record names
// the section that holds them.
struct TConfiguracaoPix {
    std::string ChavePIX;
    std::string RecebedorNome;
    std::string RecebedorCEP;
    std::string RecebedorCidade;
    std::string RecebedorUF;
    int Ambiente = 0;  // 0 test, 1 production, 2 pre-production
    int TimeOut = 0;   // milliseconds; 0 leaves the HTTP client's own
    int CodigoBanco = 0;
    std::string ConfiguracaoPSP = "pix_itau";
    std::string ClientID;                        // empty: the settings' one
    std::string ClientSecret;                    // empty: the settings' one
    std::string ArqChavePrivada;                 // empty: the settings' file
    std::string ArqCertificado;                  // empty: the settings' file
    std::shared_ptr<IHttpTransport> Transporte;  // empty: libcurl
};

// A charge request. Amounts are whole cents; the fine, interest and discount values are hundredths
// (cents, or hundredths of a percent, by their modality).
struct TCobranca {
    std::string CompradorDocumento;
    std::string CompradorNome;
    TDateTime Vencimento;
    int DiasPagarAposVenc = 0;
    std::int64_t ValorOriginal = 0;
    int MultaModaliade = 0;
    std::int64_t MultaValorPerc = 0;
    int JurosModaliade = 0;
    std::int64_t JurosValorPerc = 0;
    int DescontoModaliade = 0;
    std::int64_t DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string QR_TXID;
    std::string QR_IDLOCATION;
    std::string QR_LOCATION;
};

struct TDadosQrCode {
    std::string idLocation;
    std::string Location;
    std::string QrCode;
    std::string IdTX;
};

struct TDadosPagamento {
    std::string endToEndId;
    std::int64_t Valor = 0;  // cents
    TDateTime DataHora;
    TZvPIXStatusCobranca Status = stcNENHUM;
    std::string Retorno;  // the charge as JSON
};

// A PSP request that failed: its code, its problem record and the TXID it was about (also when
// the charge may or may not exist at the bank).
class EZvPixRequisicaoException : public EZvPixHttpException {
  public:
    EZvPixRequisicaoException(std::string message, int resultCode, TZvPIXProblema problema,
                              std::string idTX);
    ~EZvPixRequisicaoException() override;
    int ResultCode;
    TZvPIXProblema Problema;
    std::string IdTX;
};

bool ConfigurarPixItau(const TConfiguracaoPix& Pix, TZvPixCD& PixCD, TZvPSPItau& PSP);
bool ConfigurarPixLocItau(const TConfiguracaoPix& Pix, TPixCDLoc& PixCD, TPixCDPSPItau& PSP);

bool CancelarCobrancaComVencimento(const TConfiguracaoPix& Pix, const TCobranca& Cob);
bool ConsultarPagamentoCobrancaImediata(const TConfiguracaoPix& Pix, const TCobranca& Cob,
                                        TDadosPagamento& Pagamento, TZvPIXCobCompleta& CobCompleta);
TDadosQrCode ConsultarLocationPix(const TConfiguracaoPix& Pix, const TCobranca& Cob);
TDadosQrCode CriarCobrancaComVencimento(const TConfiguracaoPix& Pix, const TCobranca& Cob);
TDadosQrCode CriarCobrancaImediata(const TConfiguracaoPix& Pix, const TCobranca& Cob);
TDadosQrCode CriarLocationPix(const TConfiguracaoPix& Pix, const TCobranca& Cob);
void RecuperarQrCodeCobranca(const TConfiguracaoPix& Pix, const TCobranca& Cob, TDadosQrCode& Dados,
                             TZvPixCD& PixCD);
TDadosQrCode MontarQrCodeLocation(const TConfiguracaoPix& Pix, const TCobranca& Cob);

}  // namespace zv

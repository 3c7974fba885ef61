// The title's PIX operations, through the charge routines of the pix folder.

#include <cmath>

#include "cobranca/titulo.h"
#include "pix/u_qr_code.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// Reais (or a percentage) as whole hundredths, rounded half away from zero.
std::int64_t centesimos(double v) {
    return std::llround(v * 100);
}

TConfiguracaoPix configuracao(const TEmissaoQrCode& e) {
    TConfiguracaoPix p;
    p.ChavePIX = e.ChavePIX;
    p.RecebedorNome = e.RecebedorNome;
    p.RecebedorCEP = e.RecebedorCEP;
    p.RecebedorCidade = e.RecebedorCidade;
    p.RecebedorUF = e.RecebedorUF;
    p.Ambiente = e.Ambiente;
    p.TimeOut = e.TimeOut;
    p.CodigoBanco = e.CodigoBanco;
    p.ConfiguracaoPSP = e.ConfiguracaoPSP;
    p.ClientID = e.ClientID;
    p.ClientSecret = e.ClientSecret;
    p.ArqChavePrivada = e.ArqChavePrivada;
    p.ArqCertificado = e.ArqCertificado;
    return p;
}

TCobranca cobranca(const TEmissaoQrCode& e, bool vencimento) {
    TCobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = centesimos(e.ValorOriginal);
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = centesimos(e.MultaValorPerc);
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = centesimos(e.JurosValorPerc);
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = centesimos(e.DescontoValorPerc);
    c.QR_TXID = e.TXID;
    if (!vencimento) {
        c.TempoExpiracao = e.TempoExpiracao;
        c.AlterarValor = e.AlterarValor;
        c.QR_IDLOCATION = e.idLocation;
        c.QR_LOCATION = e.Location;
    }
    return c;
}

void copiar(TQrCodePIX& qr, const TDadosQrCode& d) {
    qr.QrCode = d.QrCode;
    qr.idLocation = d.idLocation;
    qr.Location = d.Location;
    qr.IdTX = d.IdTX;
}

// Runs a generating routine; a failed request leaves only its TXID in the QR data and raises.
template <class Routine>
void gerar(TQrCodePIX& qr, Routine&& routine) {
    try {
        copiar(qr, routine());
    } catch (const EZvPixRequisicaoException& e) {
        TDadosQrCode soTxid;
        soTxid.IdTX = e.IdTX;
        copiar(qr, soTxid);
        throw;
    }
}

// The stored location id as a number; 0 when it is empty or not a number (nothing to read).
std::int64_t idLocationNumerico(const std::string& id) {
    const std::string t = Trim(id);
    if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(t);
}

}  // namespace

std::shared_ptr<TQrCodePIX> TcbTitulo::GerarCobrancaPix() {
    if (EmissaoQrCode.Gerar != 1) {
        copiar(*QRCodePix, {});
        return QRCodePix;
    }
    const TConfiguracaoPix pix = configuracao(EmissaoQrCode);
    const TCobranca cob = cobranca(EmissaoQrCode, true);
    // No new charge while the old one may still be paid: a failed cancellation raises here.
    if (!EmissaoQrCode.TXID.empty()) CancelarCobrancaComVencimento(pix, cob);
    EmissaoQrCode.TXID.clear();
    TCobranca nova = cob;
    nova.QR_TXID.clear();
    gerar(*QRCodePix, [&] { return CriarCobrancaComVencimento(pix, nova); });
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::GerarCobrancaImediataPix() {
    if (EmissaoQrCode.Gerar != 1) {
        copiar(*QRCodePix, {});
        return QRCodePix;
    }
    const TConfiguracaoPix pix = configuracao(EmissaoQrCode);
    const TCobranca cob = cobranca(EmissaoQrCode, false);
    QRCodePix->QrCode.clear();
    EmissaoQrCode.TXID.clear();
    gerar(*QRCodePix, [&] { return CriarCobrancaImediata(pix, cob); });
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::GerarLocationPix() {
    if (EmissaoQrCode.Gerar != 1) {
        copiar(*QRCodePix, {});
        return QRCodePix;
    }
    const TConfiguracaoPix pix = configuracao(EmissaoQrCode);
    const TCobranca cob = cobranca(EmissaoQrCode, false);
    QRCodePix->IdTX = EmissaoQrCode.TXID;
    if (!Trim(EmissaoQrCode.idLocation).empty()) {
        const TDadosQrCode d = MontarQrCodeLocation(pix, cob);
        QRCodePix->QrCode = d.QrCode;
        QRCodePix->idLocation = d.idLocation;
        QRCodePix->Location = d.Location;
        if (!Trim(d.IdTX).empty()) QRCodePix->IdTX = d.IdTX;
        return QRCodePix;
    }
    EmissaoQrCode.TXID.clear();
    gerar(*QRCodePix, [&] { return CriarLocationPix(pix, cob); });
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::ConsultarLocation() {
    if (EmissaoQrCode.Gerar != 1) return QRCodePix;
    const TConfiguracaoPix pix = configuracao(EmissaoQrCode);
    const TCobranca cob = cobranca(EmissaoQrCode, false);
    QRCodePix->QrCode.clear();
    if (idLocationNumerico(EmissaoQrCode.idLocation) > 0) {
        EmissaoQrCode.TXID.clear();
        copiar(*QRCodePix, ConsultarLocationPix(pix, cob));
    }
    return QRCodePix;
}

std::unique_ptr<TConsultaImediata> TcbTitulo::ConsultarCobrancaImediataTXId() {
    auto consulta = std::make_unique<TConsultaImediata>();
    if (EmissaoQrCode.Gerar != 1) return consulta;
    const TConfiguracaoPix pix = configuracao(EmissaoQrCode);
    TCobranca cob = cobranca(EmissaoQrCode, false);
    QRCodePix->QrCode.clear();
    if (idLocationNumerico(EmissaoQrCode.idLocation) <= 0) return consulta;
    EmissaoQrCode.TXID.clear();
    const TDadosQrCode loc = ConsultarLocationPix(pix, cob);
    copiar(*QRCodePix, loc);
    *consulta->QrCodePIX = *QRCodePix;
    consulta->ConsultaJson = loc.IdTX;
    if (!QRCodePix->IdTX.empty()) {
        cob.QR_TXID = QRCodePix->IdTX;
        EmissaoQrCode.TXID = QRCodePix->IdTX;
        TDadosPagamento pagamento;
        ConsultarPagamentoCobrancaImediata(pix, cob, pagamento, *consulta->CobCompleta);
        consulta->RetornoJson = consulta->CobCompleta->AsJSON();
        TPagamentoPix& p = *consulta->DadosPagamento;
        p.endToEndId = pagamento.endToEndId;
        p.Valor = pagamento.Valor;
        p.DataHora = pagamento.DataHora;
        p.Status = pagamento.Status;
        p.Retorno = pagamento.Retorno;
    }
    return consulta;
}

}  // namespace zv

// The title's PIX operations, through the charge routines of the pix folder.

#include "cobranca/titulo_pix.h"
#include "cobranca/titulo.h"
#include "pix/u_qr_code.h"
#include "platform/rtl/strutils.h"

namespace zv {
namespace cobranca {

namespace {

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

// Amounts pass as whole cents, so 150,00 becomes 15000. With vencimento true, the expiry time,
// AlterarValor and the stored location keep the defaults of TCobranca, as they are filled for the
// other operations only. The stored TXID is taken in both cases, so callers build this before they
// clear e.TXID.
TCobranca cobranca(const TEmissaoQrCode& e, bool vencimento) {
    TCobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = e.ValorOriginal.cents();
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = e.MultaValorPerc.cents();
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = e.JurosValorPerc.cents();
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = e.DescontoValorPerc.cents();
    c.QR_TXID = e.TXID;
    if (!vencimento) {
        c.TempoExpiracao = e.TempoExpiracao;
        c.AlterarValor = e.AlterarValor;
        c.QR_IDLOCATION = e.idLocation;
        c.QR_LOCATION = e.Location;
    }
    return c;
}

// Overwrites all four fields in place, so whoever shares the object sees the change; passing {}
// empties it.
void copiar(TQrCodePIX& qr, const TDadosQrCode& d) {
    qr.QrCode = d.QrCode;
    qr.idLocation = d.idLocation;
    qr.Location = d.Location;
    qr.IdTX = d.IdTX;
}

// Runs a generating routine; a failed request leaves only its TXID in the QR data and raises.
template <class Routine>
void gerar(TQrCodePIX& qr, Routine&& routine) {
    // The routine finishes before copiar writes anything. Exceptions of other types pass through
    // with qr as it was.
    try {
        copiar(qr, routine());
    } catch (const EZvPixRequisicaoException& e) {
        TDadosQrCode soTxid;
        soTxid.IdTX = e.IdTX;
        copiar(qr, soTxid);
        // Rethrows the same exception, so its ResultCode, Problema and IdTX reach GerarCobrancaPix
        // intact.
        throw;
    }
}

// The stored location id as a number; 0 when it is empty or not a number (nothing to read).
std::int64_t idLocationNumerico(const std::string& id) {
    const std::string t = Trim(id);
    // Eighteen digits always fit in 64 bits, so stoll cannot overflow. " 42 " gives 42, while
    // "12a" or a number of nineteen digits gives 0.
    if (t.size() > 18 || !allDigits(t)) return 0;
    return std::stoll(t);
}

}  // namespace

void GerarCobrancaPix(TEmissaoQrCode& e, TQrCodePIX& qr) {
    if (e.Gerar != 1) {
        copiar(qr, {});
        return;
    }
    const TConfiguracaoPix pix = configuracao(e);
    const TCobranca cob = cobranca(e, true);
    // No new charge while the old one may still be paid: a failed cancellation raises here.
    const std::string cancelada = e.TXID;
    if (!cancelada.empty()) CancelarCobrancaComVencimento(pix, cob);
    e.TXID.clear();
    TCobranca nova = cob;
    nova.QR_TXID.clear();
    if (cancelada.empty()) {
        gerar(qr, [&] { return CriarCobrancaComVencimento(pix, nova); });
        return;
    }
    // The old charge is gone at the PSP: a boleto that carries its QR code no longer pays.
    const std::string perdida =
        "cobrança " + cancelada +
        " cancelada no PSP; nova cobrança não criada. O QR Code dela não recebe mais: gere a "
        "cobrança de novo (sem o txid antigo) e reenvie o boleto. Motivo: ";
    // The request exception is caught first and rebuilt with its code, problem and TXID, so that
    // callers can still read them; for other exceptions the prefixed message is what remains. By
    // then gerar has already reduced qr after a failed request.
    try {
        gerar(qr, [&] { return CriarCobrancaComVencimento(pix, nova); });
    } catch (const EZvPixRequisicaoException& x) {
        throw EZvPixRequisicaoException(perdida + x.Message(), x.ResultCode, x.Problema, x.IdTX);
    } catch (const Exception& x) {
        throw Exception(perdida + x.Message());
    }
}

// cob is filled before e.TXID is cleared; in the reverse order the routine would not receive the
// stored TXID. The old QR code text goes first, so it does not survive any kind of failure.
void GerarCobrancaImediataPix(TEmissaoQrCode& e, TQrCodePIX& qr) {
    if (e.Gerar != 1) {
        copiar(qr, {});
        return;
    }
    const TConfiguracaoPix pix = configuracao(e);
    const TCobranca cob = cobranca(e, false);
    qr.QrCode.clear();
    e.TXID.clear();
    gerar(qr, [&] { return CriarCobrancaImediata(pix, cob); });
    return;
}

void GerarLocationPix(TEmissaoQrCode& e, TQrCodePIX& qr) {
    if (e.Gerar != 1) {
        copiar(qr, {});
        return;
    }
    const TConfiguracaoPix pix = configuracao(e);
    const TCobranca cob = cobranca(e, false);
    qr.IdTX = e.TXID;
    // Any text that is not blank counts as a stored location here, whereas the two query
    // operations need a positive number. This path keeps e.TXID, and a blank IdTX in the result
    // leaves the stored one in qr.
    if (!Trim(e.idLocation).empty()) {
        const TDadosQrCode d = MontarQrCodeLocation(pix, cob);
        qr.QrCode = d.QrCode;
        qr.idLocation = d.idLocation;
        qr.Location = d.Location;
        if (!Trim(d.IdTX).empty()) qr.IdTX = d.IdTX;
        return;
    }
    e.TXID.clear();
    gerar(qr, [&] { return CriarLocationPix(pix, cob); });
    return;
}

// When generation is off, qr stays untouched, unlike in the generating operations. When it is on
// but there is no usable location id, just the QR code text is emptied.
void ConsultarLocation(TEmissaoQrCode& e, TQrCodePIX& qr) {
    if (e.Gerar != 1) return;
    const TConfiguracaoPix pix = configuracao(e);
    const TCobranca cob = cobranca(e, false);
    qr.QrCode.clear();
    if (idLocationNumerico(e.idLocation) > 0) {
        e.TXID.clear();
        copiar(qr, ConsultarLocationPix(pix, cob));
    }
    return;
}

// Reads the location first, then the charge whose TXID the location reports. The result is never
// null: with generation off or no usable location id it comes back as constructed.
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TEmissaoQrCode& e,
                                                                 TQrCodePIX& qr) {
    auto consulta = std::make_unique<TConsultaImediata>();
    if (e.Gerar != 1) return consulta;
    const TConfiguracaoPix pix = configuracao(e);
    TCobranca cob = cobranca(e, false);
    qr.QrCode.clear();
    if (idLocationNumerico(e.idLocation) <= 0) return consulta;
    e.TXID.clear();
    const TDadosQrCode loc = ConsultarLocationPix(pix, cob);
    copiar(qr, loc);
    *consulta->QrCodePIX = qr;
    consulta->ConsultaJson = loc.IdTX;
    // A location without a TXID has no charge to look up, so the payment data stay as constructed
    // and e.TXID stays empty.
    if (!qr.IdTX.empty()) {
        cob.QR_TXID = qr.IdTX;
        // The charge read must be the one at the location just read.
        cob.QR_LOCATION = loc.Location;
        cob.QR_IDLOCATION = loc.idLocation;
        e.TXID = qr.IdTX;
        TDadosPagamento pagamento;
        // Fills both pagamento and CobCompleta, so RetornoJson can be taken only after it.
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

}  // namespace cobranca

// QRCodePix must not be null here; the constructor creates it. The returned pointer is the title's
// own object, so a later PIX operation also changes what earlier callers hold.
std::shared_ptr<TQrCodePIX> TcbTitulo::GerarCobrancaPix() {
    cobranca::GerarCobrancaPix(EmissaoQrCode, *QRCodePix);
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::GerarCobrancaImediataPix() {
    cobranca::GerarCobrancaImediataPix(EmissaoQrCode, *QRCodePix);
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::GerarLocationPix() {
    cobranca::GerarLocationPix(EmissaoQrCode, *QRCodePix);
    return QRCodePix;
}

std::shared_ptr<TQrCodePIX> TcbTitulo::ConsultarLocation() {
    cobranca::ConsultarLocation(EmissaoQrCode, *QRCodePix);
    return QRCodePix;
}

std::unique_ptr<TConsultaImediata> TcbTitulo::ConsultarCobrancaImediataTXId() {
    return cobranca::ConsultarCobrancaImediataTXId(EmissaoQrCode, *QRCodePix);
}

}  // namespace zv

/*
 * Keeps the link between the PIX component and its PSP, writes the log and builds static and
 * dynamic BR Codes. For either kind of code the call is logged, the receiver's problems are
 * gathered into one message, and only then is the code built and its text logged. A refusal by
 * these checks goes through dispararExcecao, so it is in the log before the caller sees it. The
 * link lives in two pointers, psp_ here and one in the PSP, which must change together.
 */
#include "pix/pix_cd_loc.h"

#include "pix/psp.h"
#include "platform/rtl/format.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

std::string valorComPonto(Currency valor) {
    return StringReplace(FormatCurr("0.00##", valor), ",", ".", rfReplaceAll);
}

}  // namespace

// ---- component ---------------------------------------------------------------------------------

TPixCDLoc::TPixCDLoc(TComponent* AOwner) : TZvPixCDBase(AOwner) {}

TPixCDLoc::~TPixCDLoc() {
    // The PSP holds a pointer back to this component and has to hear that it is going.
    if (psp_) psp_->componenteLiberado();
}

void TPixCDLoc::SetPSP(TPixCDPSP* value) {
    if (value == psp_) return;
    RegistrarLog(value ? "Atribuindo PSP: " + value->ClassName() + ", Nome: " + value->Name()
                       : std::string("Atribuindo PSP: Nil"),
                 1);
    TPixCDPSP* antigo = psp_;
    // psp_ changes before either PSP is called, because SetZvPixCD can call back into SetPSP. When
    // B replaces A, A finds psp_ already at B and leaves it alone, and B's callback SetPSP(B)
    // returns at the equality test.
    psp_ = value;
    if (antigo && antigo->ZvPixCD()) antigo->SetZvPixCD(nullptr);
    if (value) value->SetZvPixCD(this);
}

void TPixCDLoc::pspLiberado(TPixCDPSP* psp) {
    // A PSP that is not the linked one must not clear the current link.
    if (psp != psp_) return;
    RegistrarLog("Removendo PSP: " + psp->ClassName() + ", Nome: " + psp->Name(), 1);
    psp_ = nullptr;
}

void TPixCDLoc::RegistrarLog(const std::string& ALinha, int aNivelLog) {
    bool tratado = false;
    if (QuandoGravarLog) QuandoGravarLog(ALinha, tratado);
    // The event gets the line at any level and may take it over by setting tratado; the level and
    // an empty ArqLOG stop only the file.
    if (tratado || NivelLog < aNivelLog || ArqLOG.empty()) return;
    const std::string linha =
        FormatDateTime("dd/mm/yy hh:nn:ss:zzz", Now()) + " - " + ALinha + "\r\n";
    // The log holds payers' names and documents: only its owner's, never through a link; a log
    // that cannot take the line does not stop the charge.
    try {
        appendToLog(ArqLOG, linha, "o arquivo de log do PIX");
    } catch (const EOutputFileError&) {
    }
}

void TPixCDLoc::dispararExcecao(const EZvPixException& e) {
    RegistrarLog("EZvPixException: " + e.Message(), 1);
    throw e;
}

std::string TPixCDLoc::GerarQRCodeEstatico(Currency Valor, const std::string& infoAdicional,
                                           const std::string& TxId) {
    // This overload borrows the PSP's key, so it needs a linked PSP; the one that takes a key does
    // not.
    if (!psp_) dispararExcecao(EZvPixException("Componente ZvPSP não atribuido"));
    return GerarQRCodeEstatico(psp_->ChavePIX(), Valor, infoAdicional, TxId);
}

std::string TPixCDLoc::GerarQRCodeEstatico(const std::string& ChavePix, Currency Valor,
                                           const std::string& infoAdicional,
                                           const std::string& TxId) {
    RegistrarLog("GerarQRCodeEstatico( " + valorComPonto(Valor) + ", " + ChavePix + ", " +
                     infoAdicional + ", " + TxId + " )",
                 1);
    std::string erros;
    if (Recebedor.Nome().empty()) erros += "Nome do Recebedor não informado\r\n";
    if (Recebedor.Cidade().empty()) erros += "Cidade do Recebedor não informada\r\n";
    if (ChavePix.empty()) erros += "Chave Pix não informada\r\n";
    if (detectarTipoChave(ChavePix) == tchNenhuma) erros += "Chave Pix inválida\r\n";
    if (!erros.empty()) dispararExcecao(EZvPixException(erros));
    TZvPixQRCodeEstatico qr;
    qr.NomeRecebedor = Recebedor.Nome();
    qr.CidadeRecebedor = Recebedor.Cidade();
    qr.CEPRecebedor = Recebedor.CEP();
    qr.ChavePix = ChavePix;
    qr.Valor = Valor;
    qr.infoAdicional = infoAdicional;
    qr.TxId = TxId;
    const std::string result = qr.AsString();
    RegistrarLog("   " + result, 1);
    return result;
}

std::string TPixCDLoc::GerarQRCodeDinamico(const std::string& Location, const std::string& TxID,
                                           Currency Valor) {
    std::string linha = "GerarQRCodeDinamico( " + Location;
    if (!TxID.empty()) linha += ", " + TxID;
    if (Valor > Currency()) linha += ", " + valorComPonto(Valor);
    RegistrarLog(linha + " )", 1);
    std::string erros;
    if (Recebedor.Nome().empty()) erros += "Nome do Recebedor não informado\r\n";
    if (Recebedor.Cidade().empty()) erros += "Cidade do Recebedor não informada\r\n";
    if (!erros.empty()) dispararExcecao(EZvPixException(erros));
    TZvPixQRCodeDinamico qr;
    qr.NomeRecebedor = Recebedor.Nome();
    qr.CidadeRecebedor = Recebedor.Cidade();
    qr.CEPRecebedor = Recebedor.CEP();
    qr.URL = Location;
    // An empty TxID or a zero amount leaves the code object's own default in place.
    if (!TxID.empty()) qr.TxId = TxID;
    if (Valor != Currency()) qr.Valor = Valor;
    const std::string result = qr.AsString();
    RegistrarLog("   " + result, 1);
    return result;
}

}  // namespace zv

#include "pix/pix_cd_loc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/rotinas.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

std::string cortar(const std::string& s, std::size_t n) {
    return std::string(utf8::substr(s, 0, n));
}

std::string valorComPonto(Currency valor) {
    return StringReplace(FormatCurr("0.00##", valor), ",", ".", rfReplaceAll);
}

}  // namespace

// ---- receiver ----------------------------------------------------------------------------------

void TZvPixRecebedor::SetNome(const std::string& value) {
    if (value == nome_) return;
    nome_ = RemoveAcentos(cortar(Trim(value), 25));
}

void TZvPixRecebedor::SetCidade(const std::string& value) {
    if (value == cidade_) return;
    cidade_ = RemoveAcentos(cortar(Trim(value), 15));
}

void TZvPixRecebedor::SetUF(const std::string& value) {
    if (value == uf_) return;
    const std::string uf = Trim(value);
    if (!uf.empty())
        if (const std::string erro = validarUF(uf); !erro.empty()) throw EZvPixException(erro);
    uf_ = uf;
}

void TZvPixRecebedor::SetCEP(const std::string& value) {
    cep_ = SomenteDigitos(value);
}

void TZvPixRecebedor::SetCodCategoriaComerciante(int value) {
    if (value == mcc_) return;
    if (value != 0 && (value < 100 || value > 9999))
        throw EZvPixException("MCC fora da Faixa, 0100-9999");
    mcc_ = value;
}

// ---- component ---------------------------------------------------------------------------------

TPixCDLoc::TPixCDLoc(TComponent* AOwner) : TComponent(AOwner) {}

TPixCDLoc::~TPixCDLoc() {
    if (psp_) psp_->componenteLiberado();
}

void TPixCDLoc::SetPSP(TPixCDPSP* value) {
    if (value == psp_) return;
    RegistrarLog(value ? "Atribuindo PSP: " + value->ClassName() + ", Nome: " + value->Name()
                       : std::string("Atribuindo PSP: Nil"),
                 1);
    TPixCDPSP* antigo = psp_;
    psp_ = value;
    if (antigo && antigo->ZvPixCD()) antigo->SetZvPixCD(nullptr);
    if (value) value->SetZvPixCD(this);
}

void TPixCDLoc::pspLiberado(TPixCDPSP* psp) {
    if (psp != psp_) return;
    RegistrarLog("Removendo PSP: " + psp->ClassName() + ", Nome: " + psp->Name(), 1);
    psp_ = nullptr;
}

void TPixCDLoc::RegistrarLog(const std::string& ALinha, int aNivelLog) {
    bool tratado = false;
    if (QuandoGravarLog) QuandoGravarLog(ALinha, tratado);
    if (tratado || NivelLog < aNivelLog || ArqLOG.empty()) return;
    // The log holds payers' names and documents: only its owner may read it.
    const int fd = ::open(ArqLOG.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 ||
        (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)) {
        ::close(fd);
        return;
    }
    const std::string linha =
        FormatDateTime("dd/mm/yy hh:nn:ss:zzz", Now()) + " - " + ALinha + "\r\n";
    for (std::size_t feito = 0; feito < linha.size();) {
        const ssize_t n = ::write(fd, linha.data() + feito, linha.size() - feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        feito += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void TPixCDLoc::dispararExcecao(const EZvPixException& e) {
    RegistrarLog("EZvPixException: " + e.Message(), 1);
    throw e;
}

std::string TPixCDLoc::GerarQRCodeEstatico(Currency Valor, const std::string& infoAdicional,
                                           const std::string& TxId) {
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
    if (!TxID.empty()) qr.TxId = TxID;
    if (Valor != Currency()) qr.Valor = Valor;
    const std::string result = qr.AsString();
    RegistrarLog("   " + result, 1);
    return result;
}

// ---- location endpoint -------------------------------------------------------------------------

TZvPixEndPointLoc::TZvPixEndPointLoc(TPixCDPSP* AOwner) : TZvPixEndPoint(AOwner) {
    EndPoint = "/loc";
}

void TZvPixEndPointLoc::Clear() {
    TZvPixEndPoint::Clear();
    LocSolicitada.Clear();
    LocCompleta.Clear();
    CopiaECola.clear();
}

bool TZvPixEndPointLoc::CriarLocation(const std::string& TxId) {
    TPixCDPSP& psp = *PSP();
    if (psp.nivelLog() > 1) log("CriarLocation( " + TxId + " )", 1);
    std::string body = Trim(LocSolicitada.AsJSON());
    std::string semChaves;
    for (char c : body)
        if (c != '{' && c != '}') semChaves += c;
    if (Trim(semChaves).empty()) body = R"({"tipoCob" : "cob"})";
    psp.PrepararHTTP();
    const std::string method = "POST";
    psp.ConfigurarCorpo(method, EndPoint, body);
    psp.Http().Request.body = body;
    psp.Http().Request.mimeType = "application/json";
    Clear();
    int code = 0;
    std::string resposta;
    psp.AcessarEndPoint(method, EndPoint, code, resposta);
    if (code == 201) {
        if (!lerResposta(LocCompleta, resposta, code)) return false;
        prepararCopiaECola();
        return true;
    }
    psp.TratarRetornoComErro(code, resposta, Problema);
    return false;
}

bool TZvPixEndPointLoc::ConsultarLocation(const std::string& idLocation) {
    if (idLocation.empty()) return false;
    TPixCDPSP& psp = *PSP();
    if (psp.nivelLog() > 1) log("ConsultarLocation( " + idLocation + " )", 1);
    Clear();
    psp.PrepararHTTP();
    psp.ParametrosCaminho().push_back(idLocation);
    int code = 0;
    std::string resposta;
    psp.AcessarEndPoint("GET", EndPoint, code, resposta);
    if (code == 200) return lerResposta(LocCompleta, resposta, code);
    psp.TratarRetornoComErro(code, resposta, Problema);
    return false;
}

void TZvPixEndPointLoc::prepararCopiaECola() {
    TPixCDLoc* pix = PSP()->ZvPixCD();
    if (!Trim(CopiaECola).empty() || !pix || LocCompleta.location.empty() ||
        pix->Recebedor.Nome().empty() || pix->Recebedor.Cidade().empty())
        return;
    try {
        CopiaECola = pix->GerarQRCodeDinamico(LocCompleta.location, "", Currency());
    } catch (const Exception&) {
    }
}

}  // namespace zv

/*
 * Creates, reads and revises charges through a PSP's /cob and /cobv resources. A call turns its
 * request record, where it has one, into JSON, clears the old problem and answer, and lets the PSP
 * send; the status code then decides whether the answer is parsed or Problema is filled. The
 * request records are not cleared by a call, only by Clear. CobVGerada receives the answer of a
 * creation and of a revision alike, so the later one replaces the earlier.
 */
#include "pix/pix_cob.h"

namespace zv {

namespace {

// One request of a charge resource; false (and the problem filled) unless the code is `sucesso`.
bool requisitar(TPixCDPSP& psp, const std::string& method, const std::string& endPoint,
                const std::string& txid, const std::string* body, int sucesso,
                std::string& resposta, TZvPIXProblema& problema) {
    // PrepararHTTP empties path, query and body, so everything about this request is set after it.
    psp.PrepararHTTP();
    psp.ParametrosCaminho().push_back(txid);
    if (body) {
        // A copy, because ConfigurarCorpo may rewrite the text before it is sent.
        std::string corpo = *body;
        psp.ConfigurarCorpo(method, endPoint, corpo);
        psp.Http().Request.body = corpo;
        psp.Http().Request.mimeType = "application/json";
    }
    int code = 0;
    psp.AcessarEndPoint(method, endPoint, code, resposta);
    // The code alone decides, not AcessarEndPoint's result: a 200 to a creation that expects 201
    // is treated as an error.
    if (code == sucesso) return true;
    psp.TratarRetornoComErro(code, resposta, problema);
    return false;
}

}  // namespace

TZvPixEndPointCob::TZvPixEndPointCob(TPixCDPSP* AOwner) : TZvPixEndPoint(AOwner) {
    EndPoint = "/cob";
}

void TZvPixEndPointCob::Clear() {
    TZvPixEndPoint::Clear();
    CobSolicitada.Clear();
    CobGerada.Clear();
    CobCompleta.Clear();
}

bool TZvPixEndPointCob::CriarCobrancaImediata(const std::string& TxId) {
    log("CriarCobrancaImediata( " + TxId + " )", 2);
    const std::string body = CobSolicitada.AsJSON();
    Problema.Clear();
    CobGerada.Clear();
    std::string resposta;
    if (!requisitar(*PSP(), "PUT", EndPoint, TxId, &body, 201, resposta, Problema)) return false;
    return lerResposta(CobGerada, resposta, 201);
}

bool TZvPixEndPointCob::ConsultarCobrancaImediata(const std::string& TxId, int revisao) {
    log("ConsultarCobrancaImediata( " + TxId + " )", 2);
    Problema.Clear();
    CobCompleta.Clear();
    TPixCDPSP& psp = *PSP();
    psp.PrepararHTTP();
    psp.ParametrosCaminho().push_back(TxId);
    // Without a revision above 0 the parameter is left out; 2 gives ?revisao=2.
    if (revisao > 0) psp.ParametrosConsulta().setValue("revisao", std::to_string(revisao));
    int code = 0;
    std::string resposta;
    psp.AcessarEndPoint("GET", EndPoint, code, resposta);
    if (code != 200) {
        psp.TratarRetornoComErro(code, resposta, Problema);
        return false;
    }
    return lerResposta(CobCompleta, resposta, code);
}

TZvPixEndPointCobV::TZvPixEndPointCobV(TPixCDPSP* AOwner) : TZvPixEndPoint(AOwner) {
    EndPoint = "/cobv";
}

void TZvPixEndPointCobV::Clear() {
    TZvPixEndPoint::Clear();
    CobVSolicitada.Clear();
    CobVGerada.Clear();
    CobVRevisada.Clear();
}

bool TZvPixEndPointCobV::CriarCobranca(const std::string& TxId) {
    log("CriarCobranca( " + TxId + " )", 2);
    const std::string body = CobVSolicitada.AsJSON();
    Problema.Clear();
    CobVGerada.Clear();
    std::string resposta;
    if (!requisitar(*PSP(), "PUT", EndPoint, TxId, &body, 201, resposta, Problema)) return false;
    return lerResposta(CobVGerada, resposta, 201);
}

bool TZvPixEndPointCobV::RevisarCobranca(const std::string& TxId) {
    log("RevisarCobranca( " + TxId + " )", 2);
    const std::string body = CobVRevisada.AsJSON();
    Problema.Clear();
    CobVGerada.Clear();
    std::string resposta;
    if (!requisitar(*PSP(), "PATCH", EndPoint, TxId, &body, 200, resposta, Problema)) return false;
    return lerResposta(CobVGerada, resposta, 200);
}

// The resources get `this` once the base PSP is built; their constructors store the pointer and
// call nothing on it.
TZvPSPItau::TZvPSPItau(TComponent* AOwner) : TPixCDPSPItau(AOwner), epCob(this), epCobV(this) {}

}  // namespace zv

#pragma once

#include <string>

#include "pix/pix_cd_loc.h"
#include "pix/psp_itau.h"
#include "platform/pix/pix_schema.h"

namespace zv {

// The immediate-charge resource: PUT /cob/{txid} (201) creates, GET /cob/{txid} (200) reads.
class TZvPixEndPointCob : public TZvPixEndPoint {
  public:
    explicit TZvPixEndPointCob(TPixCDPSP* AOwner);

    TZvPIXCobSolicitada CobSolicitada;
    TZvPIXCobGerada CobGerada;
    TZvPIXCobCompleta CobCompleta;

    void Clear() override;
    bool CriarCobrancaImediata(const std::string& TxId);
    // `revisao` above 0 asks for that revision.
    bool ConsultarCobrancaImediata(const std::string& TxId, int revisao = 0);
};

// The due-date resource: PUT /cobv/{txid} (201) creates, PATCH /cobv/{txid} (200) revises.
class TZvPixEndPointCobV : public TZvPixEndPoint {
  public:
    explicit TZvPixEndPointCobV(TPixCDPSP* AOwner);

    TZvPIXCobVSolicitada CobVSolicitada;
    TZvPIXCobVGerada CobVGerada;
    TZvPIXCobVRevisada CobVRevisada;

    void Clear() override;
    bool CriarCobranca(const std::string& TxId);
    bool RevisarCobranca(const std::string& TxId);
};

// The charge family: the same component, and the Itaú PSP with the cob and cobv resources.
class TZvPixCD : public TPixCDLoc {
  public:
    using TPixCDLoc::TPixCDLoc;
    std::string ClassName() const override { return "TZvPixCD"; }
};

class TZvPSPItau : public TPixCDPSPItau {
  public:
    explicit TZvPSPItau(TComponent* AOwner = nullptr);
    std::string ClassName() const override { return "TZvPSPItau"; }

    TZvPixEndPointCob epCob;
    TZvPixEndPointCobV epCobV;
};

}  // namespace zv

/*
 * The concrete PIX component, which a PSP reaches only through TZvPixCDBase: it adds the log's
 * destination, the link to the PSP and the BR Code builders.
 */
#pragma once

#include <functional>
#include <string>

#include "pix/pix_cd_base.h"
#include "pix/psp.h"
#include "platform/rtl/currency.h"

namespace zv {

// The PIX component: receiver, automation data, proxy, timeout, environment, log settings and the
// link to one PSP; builds static and dynamic BR Codes.
class TPixCDLoc : public TZvPixCDBase {
  public:
    using TQuandoGravarLog = std::function<void(const std::string& linha, bool& tratado)>;

    explicit TPixCDLoc(TComponent* AOwner = nullptr);
    ~TPixCDLoc() override;
    std::string ClassName() const override { return "TPixCDLoc"; }

    // Path of the log file; when empty, no file is written.
    std::string ArqLOG;
    // Called before the file is written; setting tratado to true keeps the line out of it.
    TQuandoGravarLog QuandoGravarLog;

    // Links both sides and unlinks the former PSP; nullptr only unlinks.
    void SetPSP(TPixCDPSP* value) override;

    void RegistrarLog(const std::string& ALinha, int aNivelLog) override;

    std::string GerarQRCodeEstatico(Currency Valor, const std::string& infoAdicional = {},
                                    const std::string& TxId = {});
    std::string GerarQRCodeEstatico(const std::string& ChavePix, Currency Valor,
                                    const std::string& infoAdicional, const std::string& TxId);
    std::string GerarQRCodeDinamico(const std::string& Location, const std::string& TxID = {},
                                    Currency Valor = Currency()) override;

  private:
    void pspLiberado(TPixCDPSP* psp) override;
    // Logs the message before throwing.
    [[noreturn]] void dispararExcecao(const EZvPixException& e);
};

}  // namespace zv

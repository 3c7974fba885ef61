#pragma once
// What the modality window does with the rest of the user's input: FEBRABAN bills and taxes typed
// as a bar code or by blocks, INSS codes and the FGTS flag, the favored and paying banks with
// their searches, the supplier register update, F3 and Enter, and the small defaults set when a
// control is left. The window owns one and binds its controls to it.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/keys.h"

namespace zv {

class TF_Titulo_Pagar_Detalhe_Modalidade;

// The lookup edits whose F3 presses the search button beside them: edit, button.
std::span<const std::pair<const char*, const char*>> atalhosF3();

class TEntradaModalidade {
  public:
    explicit TEntradaModalidade(TF_Titulo_Pagar_Detalhe_Modalidade& janela);
    // Binds the handlers to the controls of the window's description.
    void liga();

    // Bills and taxes.
    void ConfiguraLayoutCodBarFEBRABAN(const std::string& modo);
    bool VencimentoNoCodBarFEBRABAN(const std::string& texto) const;
    void CodBarFEBRABANExit(TObject* Sender);
    void LinDigFEBRABANExit(TObject* Sender);
    void TipoLayoutFEBRABANClick(TObject* Sender);
    void LimpaFEBRABANClick(TObject* Sender);
    // The save's check of a bill's bar code: the bound edit has written whatever was typed.
    void ChecaCodBarFEBRABANAoGravar();

    // INSS codes and FGTS.
    void ValidaCodigoPagamentoINSS(TObject* Sender);
    void PesquisaCodigoPagamentoINSS(TObject* Sender);
    void DBEdit11Exit(TObject* Sender);
    void SpeedButton9Click(TObject* Sender);
    void psqCodPagGPSUnbClick(TObject* Sender);
    void psqTipoDocUnbClick(TObject* Sender);
    void PagamentoFGTSChange(TObject* Sender);

    // Banks.
    void DBEdit2Exit(TObject* Sender);
    void BancoCreditoExit(TObject* Sender);
    void BancoBoletoExit(TObject* Sender);
    void PesquisaBancoClick(TObject* Sender);
    void dbeFilialCitiBankExit(TObject* Sender);
    void psqFilialCitiBankClick(TObject* Sender);
    void rgpBanrisulCamaraCompensacaoClick(TObject* Sender);
    void rgpSafraCamaraCompensacaoClick(TObject* Sender);
    // Every "Cadastrar Bancos" button: the bank register, modal, freed when it closes.
    void AbreCadastroBanco(TObject* Sender);

    // The supplier register update and the right it needs.
    bool PodeAtualizarFornecedor() const;
    void B_AtualizaCadFornClick(TObject* Sender);

    // Shortcuts and small handlers.
    void PesquisaF3KeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void edtSafraCodBarraTTKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void FavorecidoExit(TObject* Sender);
    // The DOC/TED kind shows its purposes: fifteen for another holder, two for the same.
    void AdrockRadioGroup2Click(TObject* Sender);
    void AdrockRadioGroup2Exit(TObject* Sender);
    void AdrockRadioGroup3Exit(TObject* Sender);
    void AdrockDBDateTimeEdit4Exit(TObject* Sender);
    void FinalidadeHSBCExit(TObject* Sender);
    // Typing in a PIX key memo, filtered by the key type chosen beside it.
    void ChavePixKeyPress(TObject* Sender, TKeyChar& Key);

  private:
    TF_Titulo_Pagar_Detalhe_Modalidade& j_;
};

}  // namespace zv

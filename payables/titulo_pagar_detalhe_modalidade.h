#pragma once
// The payment modality window: one row of a title's modalities, edited on the tab of its paying
// bank. Its controls come from the window's form description; the screen of each bank and form
// comes from the tables of the screen engine; the payment-form pickers write the form's code and
// defaults.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "forms/detail_grid.h"
#include "payables/modalidade_formulario.h"
#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/db/query.h"
#include "platform/serial/com_port.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/keys.h"

namespace zv {

class TEntradaModalidade;

// The Santander message of a credit to an account held at another bank.
extern const char* const kMensagemContaSantander;

// What the title's modality tab hands the window: the modality rows, their data source, the
// columns their query gives, and the title row.
struct TLinhasModalidade {
    TQuery& modalidades;
    TDataSource& fonte;
    const std::vector<std::string>& colunas;
    TQuery& titulo;
    // The title row's source as the list shows it, for the controls bound to the title.
    TDataSource* fonteTitulo = nullptr;
};

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
  public:
    TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* AOwner, TLinhasModalidade dados);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    std::string leiaute_pagfor;
    std::int64_t NovoCodBanco = 0;
    std::unique_ptr<TEntradaModalidade> Entrada;  // bills, tax codes, banks, shortcuts

    TPanel* Panel1;
    TDBEdit* DBEdit2;
    TPageControl* PageControl1;
    TDBEdit* DBEdit1;
    TDBComboBox* DBComboBox1;
    TSpeedButton* B_AtualizaCadForn;
    TSpeedButton* B_Leitor;

    std::unique_ptr<TQuery> Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto,
        Q_FinalidadeTedPagto, Q_EmpresaLocal;
    // The bar-code field grid: one row per layout field, held in memory only.
    std::unique_ptr<TMemoryDataset> Q_Grid;
    std::unique_ptr<TDataSource> DS_ModalidadePagFor, DS_FinalidadeDocPagto,
        DS_CompTipoServicoPagto, DS_FinalidadeTedPagto, DS_Grid;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void Grava() override;
    void B_GravaClick(TObject* Sender) override;
    void MostraTabBanco();
    void PageControl1Change(TObject* Sender);
    void TabBrasilShow(TObject* Sender);
    void TabCreditoCCBBShow(TObject* Sender);
    void TabRealShow(TObject* Sender);

    // Payment-form pickers (run on the user's pick only).
    void DBComboBox1Change(TObject* Sender);
    void DBComboBox2Change(TObject* Sender);
    void dbFormaLancamentoChange(TObject* Sender);
    void dbFormaLancamentoRealChange(TObject* Sender);
    void dbFormaLancamentoUnbChange(TObject* Sender);
    void dbFormaLancamentoCtbChange(TObject* Sender);
    void dbFormaLancamentoItauChange(TObject* Sender);
    void dbFormaLancamentoSantanderChange(TObject* Sender);
    void DBCBFormaLancamentoBradescoChange(TObject* Sender);
    void LkCSicrediModalidadeChange(TObject* Sender);
    void DBLkC_ModalidadeSicoobChange(TObject* Sender);
    void cmbSofisaModalidadeChange(TObject* Sender);
    void cmbSafraModalidadeChange(TObject* Sender);
    void cmbBanrisulModalidadeChange(TObject* Sender);

    // Handlers of the capture, PIX, lookup and shortcut pieces, called where the screen needs
    // them; each does the least the screen relies on.
    void SetaValorCampoBoleto(bool todosCampos);
    void MostraCamposCodBarra();
    // Bar-code capture: the paying bank's edit checked and cut into the row by its layout.
    void SetarCodBarraBoleto();
    std::int64_t TipoCodBarPadrao(std::int64_t banco);
    // Bound to every bank's bar-code edit, layout group, type edit and grid value edit; the
    // sender picks the bank.
    void CodBarExit(TObject* Sender);
    void CodBarKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void TipoLayoutClick(TObject* Sender);
    void rg_Linha_BarraClick(TObject* Sender);
    void TipoCodBarExit(TObject* Sender);
    void MostraDescricaoTipoCodBar(TCustomEdit* edit, TLabel* rotulo);
    void LimpaCodBarClick(TObject* Sender);
    void ConfiguraLayoutCodBarFEBRABAN(const std::string& modo);
    void AbreLeitorCodBar();
    // The serial bar-code reader: each line it sends goes to the paying bank's bar-code edit.
    TComPort* ComPortLeitor = nullptr;
    TComDataPacket* ComDataPacketLeitor = nullptr;
    std::unique_ptr<TQuery> Q_ParametroPerifericos;
    void ComDataPacketLeitorPacket(TObject* Sender, const std::string& Str);
    void B_LeitorClick(TObject* Sender);
    void dbeFilialCitiBankExit(TObject* Sender);
    void DBEdit19Exit(TObject* Sender);
    // The paying bank typed: its name and layout, then its tab.
    void DBEdit2Exit(TObject* Sender);
    void edBancoExit(TObject* Sender);
    void DBEdit6Exit(TObject* Sender);
    void DBEdit13Exit(TObject* Sender);
    void BancoFornecedorExit(TObject* Sender);
    void AdrockRadioGroup2Click(TObject* Sender);
    void DBM_chave_pixExit(TObject* Sender);
    // Bound to every bank's key memo and key type choice; the sender picks the bank.
    void ChavePixExit(TObject* Sender);
    void TipoChavePixChange(TObject* Sender);
    void ckb_Banrisul_tipo_chave_pixClick(TObject* Sender);
    void PadroesPixTransferencia();

    // The controls by name (the form description's); nullptr when absent.
    TComponent* Controle(const std::string& nome) const;
    // The control, or an error naming it: a rule that names a control the window lacks.
    TComponent* Exige(const std::string& nome) const;
    template <class T>
    T* C(const std::string& nome) const {
        return dynamic_cast<T*>(Controle(nome));
    }
    // How many data-aware controls the description bound, and to which sources.
    int ControlesLigados() const { return ligados_; }
    int ControlesTitulo() const { return ligadosTitulo_; }
    int ControlesGrid() const { return ligadosGrid_; }

    // The screen engine's helpers, also used by its tables.
    TDataSet& Linha() const;
    // The title being paid (the list window's current row).
    TQuery& TituloAtual() const;
    bool Editando() const;
    bool Inserindo() const;
    std::string Forma() const;
    long long Banco() const;
    // Writes the field only while the row is being edited or inserted.
    void Escreve(const std::string& campo, const Variant& valor);
    void Limpa(std::initializer_list<const char*> campos);
    void Mostra(const std::string& nome, bool on);
    void Habilita(const std::string& nome, bool on);
    void Legenda(const std::string& nome, const std::string& texto);
    // A radio group's item set from code: written only while the row is being edited.
    void Item(const std::string& grupo, int indice);
    void HabilitaItem(const std::string& grupo, int indice, bool on);
    void Ativa(const std::string& pageControl, const std::string& pagina);
    // The control and every parent shown (tab sheets by their tab).
    bool Visivel(const std::string& nome) const;
    void Executa(const std::string& handler, TObject* sender = nullptr);

    std::string V_ModalidadePagamento;
    std::string SQL_TipoDocUnb;
    std::string SQL_FilialCitiBank;
    std::string SQL_Boleto;

    // Text of the Santander payment-form combo, or the row's description.
    std::string textoSantander() const;
    // Santander: the forms that may carry the title's remittance remark show it.
    void observacaoLigada(bool on);

  private:
    void AbreListasBanco();
    void ConfiguraTelaModalidade();
    void configuraBradescoPagforAoMostrar();
    void configuraHSBCAoMostrar();
    void SetaModalidadeBrasil();
    void rodapeComum();
    void ConfiguraTelaSafra();
    void AplicaPadroesSafra();
    void paginaListaBanco(int banco);
    void padroesListaBanco(int banco);
    void trocaModalidadeLista(const std::string& combo);
    void constroi();
    void ligaCodBar();
    void constroiLeitor();
    void ligaPix();
    // The cut's message, or "" when the row took the pieces (or the layout has none).
    std::string cortaCodBar(const std::string& texto, int tipo);
    void restauraBancoSantander();
    void comboPadrao(int banco);
    // Bradesco PAGFOR's pages of PageControl2: the first `ate` pages, `ativa` shown and active
    // (-1 none) with its caption when `legenda` is given.
    void paginaPagfor(int ativa, const char* legenda, int ate);
    // Bradesco PAGFOR's DOC and TED groups open; the transfer time only where `hora`.
    void habilitaDocTed(bool hora);
    // A data edit open to typing (window colour) or read-only (menu colour).
    void editavel(const char* nome, bool on);
    void bancoFornecedor399(const char* edit);

    TLinhasModalidade dados_;
    std::map<std::string, TComponent*> porNome_;
    int ligados_ = 0;
    int ligadosTitulo_ = 0;
    int ligadosGrid_ = 0;
    bool observacao_ = false;
    bool grid_ = false;  // the window itself is filling or walking the field grid
    friend struct MotorTela;
    friend class TEntradaModalidade;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;

// What the window does with the rest of the user's input: FEBRABAN bills and taxes typed as a
// bar code or by blocks, INSS codes and the FGTS flag, the favored and paying banks with their
// searches, the supplier register update, F3 and Enter, and the small defaults set when a control
// is left. The window owns one and binds its controls to it.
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

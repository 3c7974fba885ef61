#pragma once
// Attachments of a payable title: the record window of one attachment (description and file),
// the detail window's tab that lists, adds, changes, deletes and opens them over a connection of
// its own, and the read-only window of a purchase invoice's attachments and its titles'.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/base_forms.h"
#include "forms/detail_grid.h"
#include "payables/titulo_pagar_ligacoes.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogs.h"

namespace zv {

// The copy's name of a stored name: its base name, the extension (from the last ".") taken out
// wherever it occurs, the characters files may not carry replaced by "_", the extension again.
std::string NomeLocalAnexo(const std::string& nomeGravado);

class TF_Titulo_Pagar_Detalhe_Anexos : public TF_DetailGrid5 {
  public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Anexos() override;

    TDBEdit* edtArquivo;
    TSpeedButton* B_Anexo;
    TDBMemo* edtDescricao;
    TOpenDialog* OpenDialogAnexo;
    // The file chosen in this use of the window; empty until one is chosen.
    std::string arquivoAnexado;

    void LigaDados(TDataSource* fonte);
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender) override;
    void B_AnexoClick(TObject* Sender);
};

class TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada : public TF_Single_Form {
  public:
    explicit TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(TComponent* AOwner = nullptr);
    ~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() override;

    std::unique_ptr<TQuery> Q_NotaEntradaAnexos;
    std::unique_ptr<TDataSource> DS_NotaEntradaAnexos;
    TDBGrid* cxGridAnexos;

    void Abre(std::int64_t notaEntrada);
    // Copies the current row's file to the attachments' folder and opens it.
    void AbreArquivo();
};

class AbaAnexos {
  public:
    // `dono` owns the tab's controls; `aba` and `grade` are the window's tab and its grid;
    // `abaNotas` and `notas` its invoices tab and their rows, whose attachments are shown too.
    AbaAnexos(TComponent* dono, TTabSheet* aba, TDBGrid* grade, TTabSheet* abaNotas, TQuery& notas,
              TLigacoesTitulo ligacoes);
    ~AbaAnexos();
    AbaAnexos(const AbaAnexos&) = delete;
    AbaAnexos& operator=(const AbaAnexos&) = delete;

    std::unique_ptr<TQuery> Q_TituloPagarAnexos;
    std::unique_ptr<TUpdateSQL> UPD_TituloPagarAnexos;
    std::unique_ptr<TDataSource> DS_TituloPagarAnexos;
    std::unique_ptr<TDatabase> DB_Anexos;
    TSpeedButton* B_AdicionaAnexos;
    TSpeedButton* B_ModificaAnexos;
    TSpeedButton* B_ExcluiAnexos;
    TSpeedButton* B_AnexosNotaEntrada;
    TPopupMenu* PopupMenu7;
    TMenuItem* Adiciona3;
    TMenuItem* Modifica3;
    TMenuItem* Exclui3;

    void Reabre();
    void HabilitaBotoes();
    void B_AdicionaAnexosClick(TObject* Sender);
    void B_ModificaAnexosClick(TObject* Sender);
    void B_ExcluiAnexosClick(TObject* Sender);
    void B_AnexosNotaEntradaClick(TObject* Sender);
    // Opens the current attachment (the file name's link in the grid).
    void AbreAnexo();

  private:
    void conectaAnexos(int buffer);

    TDBGrid* grade_;
    TQuery& notas_;
    TLigacoesTitulo lig_;
    std::unique_ptr<TF_Titulo_Pagar_Detalhe_Anexos> janela_;
};

extern TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos;
extern TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada;

}  // namespace zv

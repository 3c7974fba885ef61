/*
 * Lists the recorded accounting inconsistencies in a grid and prints them through a report.
 * registerInconsistencyWindow hands over a callback that creates the window and returns it with
 * its query. Grid and report both read Q_Inconsistencia, which FormCreate opens after preparing
 * the company and period texts that RelatorioBeforePrint copies into the report.
 */
#include "forms/inconsistency_window.h"

#include "core/error_dialog.h"
#include "core/inconsistency_report.h"
#include "core/u_zorva_db.h"
#include "platform/rtl/format.h"
#include "platform/ui/application.h"

namespace zv {

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

void registerInconsistencyWindow() {
    // The callback runs when the window is asked for, not at registration. The query pointer it
    // returns still belongs to the form, so it is valid only while the form lives.
    registerJanelaInconsistencia([] {
        Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
        return TJanelaInconsistencia{
            F_ProcessarContabilizacaoInconsistencia,
            F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia.get()};
    });
}

// The data source is built from the query's pointer. Members are initialised in declaration order,
// so the header must keep declaring Q_Inconsistencia first.
TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    TComponent* AOwner)
    : TF_Single_Form5(AOwner),
      Q_Inconsistencia(std::make_unique<TQuery>("Data_Base")),
      DS_Inconsistencia(std::make_unique<TDataSource>(Q_Inconsistencia.get())) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    Caption = "Inconsistências Contábeis";
    BorderIcons = {biSystemMenu, biMinimize, biMaximize};
    Q_Inconsistencia->SQL().Add("select i.*,");
    // The grid's DESCRICAO column is bound to this alias, which holds at most the first 250
    // characters of the error text.
    Q_Inconsistencia->SQL().Add("substr(i.descricao_erro, 1, 250) descricao");
    Q_Inconsistencia->SQL().Add("from zorva_fis.inconsistencia_contabilizacao i");
    Q_Inconsistencia->SQL().Add("order by i.data,");
    Q_Inconsistencia->SQL().Add("i.especie");

    B_Imprime = new TToolButton(this);
    B_Imprime->SetName("B_Imprime");
    B_Imprime->SetParent(ToolBar1);
    B_Imprime->Caption = "&Imprime";
    B_Imprime->Hint = "Imprimir o relatório";
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };

    cxGrid1 = new TcxGrid(this);
    cxGrid1->SetName("cxGrid1");
    cxGrid1->SetParent(this);
    cxGrid1->Align = alClient;
    cxGrid1DBTableView1 = new TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->SetGrid(cxGrid1);
    cxGrid1DBTableView1->DataController.DataSource = DS_Inconsistencia.get();
    cxGrid1Level1 = new TcxGridLevel(this);
    cxGrid1Level1->SetName("cxGrid1Level1");
    cxGrid1Level1->GridView = cxGrid1DBTableView1;
    // The order here is the order on screen, and the footer count below hangs on column 0, so
    // CODIGO_EMPRESA has to stay first.
    for (auto [caption, field] : {std::pair{"Empresa", "CODIGO_EMPRESA"},
                                  {"Data", "DATA"},
                                  {"Chave", "CHAVE"},
                                  {"Espécie", "ESPECIE"},
                                  {"Documento", "DOCUMENTO"},
                                  {"Descrição", "DESCRICAO"}}) {
        TcxGridDBColumn* c = cxGrid1DBTableView1->CreateColumn();
        c->Caption = caption;
        c->DataBinding.FieldName = field;
        c->HeaderAlignmentHorz = taCenter;
    }
    cxGrid1DBTableView1->OptionsView.Footer = true;
    cxGrid1DBTableView1->DataController.Summary.FooterSummaryItems.push_back(
        {skCount, cxGrid1DBTableView1->Columns(0), "CODIGO_EMPRESA", "Total:,0"});

    Relatorio = new TRelatorioInconsistenciaContabil(this);
    Relatorio->SetName("Relatorio");
    Relatorio->SetDataSet(Q_Inconsistencia.get());
    // The handler leaves the event's bool argument as it came and only fills in labels.
    Relatorio->BeforePrint = [this](TObject* s, bool&) { RelatorioBeforePrint(s); };
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // Cleared only when it points to this instance, so destroying another one does not lose the
    // registered window.
    if (F_ProcessarContabilizacaoInconsistencia == this)
        F_ProcessarContabilizacaoInconsistencia = nullptr;
    // The query and data source are members and die before the base class frees the owned grid
    // view and report, so both are detached while the pointers are still valid.
    cxGrid1DBTableView1->DataController.DataSource = nullptr;
    Relatorio->SetDataSet(nullptr);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    Variant empresa = EmpresaAtual();
    // With no current company the name is looked up for company 0.
    sEmpresaContabil = RazaoSocialEmpresa(VarIsNull(empresa) ? 0 : empresa.AsInt64());
    std::string inicio = DateToStr(DataServidor());
    sPeriodoContabil = inicio + " a " + DateToStr(DataServidor());
    // The constructor only prepared the SQL. The rows are read here, and FormShow does not read
    // them again.
    Q_Inconsistencia->Open();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject*) {
    Relatorio->DeviceType = dtPrinter;
    Relatorio->Imprime();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TObject*) {
    // Copied at print time from the texts made in FormCreate, so the report shows the period as of
    // the window's creation.
    Relatorio->pplbEmpresa->Caption = sEmpresaContabil;
    Relatorio->pplbPeriodo->Caption = sPeriodoContabil;
}

}  // namespace zv

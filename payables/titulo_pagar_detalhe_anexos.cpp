#include "payables/titulo_pagar_detalhe_anexos.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "core/abridor_anexos.h"
#include "core/data_module.h"
#include "core/sql_text.h"
#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/titulo_pagar_calculos.h"
#include "platform/db/field.h"
#include "platform/db/large_object.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/keys.h"

namespace zv {

TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;
TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada* F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;

namespace {

using form_parts::make;

bool editando(const TDataSet& d) {
    return d.State() == dsEdit || d.State() == dsInsert;
}

std::string texto(const TField& f) {
    return f.IsNull() ? std::string() : f.AsString();
}

std::string leArquivo(const std::string& caminho) {
    std::ifstream in(caminho, std::ios::binary);
    if (!in) throw EFOpenError("Não foi possível ler o arquivo " + caminho);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw EFOpenError("Não foi possível ler o arquivo " + caminho);
    return std::move(bytes).str();
}

const char* const kSqlAnexos =
    "SELECT /*PRG #4044*/ ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, "
    "NOME_ARQUIVO\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS\n"
    " WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
    " ORDER BY ID_TITULO_PAGAR_ANEXOS";

const char* const kSqlAnexosNota =
    "SELECT 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,\n"
    "       A.ID_NOTA_ENTRADA_ANEXOS, A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS "
    "ID_ANEXO\n"
    "  FROM ZORVA_MAT.NOTA_ENTRADA_ANEXOS A\n"
    " WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
    "UNION ALL\n"
    "SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, NULL,\n"
    "       X.ID_TITULO_PAGAR_ANEXOS\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS X\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = X.SEQUENCIAL_TITULO_PAGAR\n"
    " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)\n"
    "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
    "                    WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
    "UNION ALL\n"
    "SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, NULL,\n"
    "       X.ID_TITULO_PAGAR_ANEXOS\n"
    "  FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = V.SEQUENCIAL_TITULO_PAGAR\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR_ANEXOS X ON X.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR\n"
    " WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
    "UNION ALL\n"
    "SELECT 'T', 'Título' || ' - ' || T.NUMERO_TITULO, X.DESCRICAO, X.NOME_ARQUIVO, NULL, NULL,\n"
    "       X.ID_TITULO_PAGAR_ANEXOS\n"
    "  FROM ZORVA_PEC.ACERTO_NOTA_FISCAL AN\n"
    "  JOIN ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF ON AF.ID_ACERTO = AN.ID_ACERTO\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = AF.SEQUENCIAL_TITULO_PAGAR\n"
    "  JOIN ZORVA_FIN.TITULO_PAGAR_ANEXOS X ON X.SEQUENCIAL_TITULO_PAGAR = "
    "T.SEQUENCIAL_TITULO_PAGAR\n"
    " WHERE AN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";

EDatabaseError anexoNaoEncontrado(std::int64_t id) {
    return EDatabaseError("O anexo " + std::to_string(id) +
                          " não foi encontrado no banco de dados.");
}

// Copies the large object of the row `id` of `tabela` to `nome` of the attachments' folder, read
// piece by piece from `banco`, and opens it; the type is checked against the settings first.
void copiaEAbre(TDatabase& banco, const char* tabela, const char* chave, std::int64_t id,
                const std::string& nome) {
    std::string programa = ProgramaDoAnexo(nome);
    std::string caminho = GravaCopiaAnexo(nome, [&](const EscreveAnexo& escreve) {
        if (!streamLargeObject(banco, tabela, "ARQUIVO", chave, id, escreve))
            throw anexoNaoEncontrado(id);
    });
    AbreCopiaAnexo(programa, caminho);
}

// The stored name of the row `id`; raises when the row is gone.
std::string nomeGravado(TQuery& q, std::int64_t id) {
    q.Open();
    if (q.IsEmpty()) throw anexoNaoEncontrado(id);
    return q.FieldByName("NOME_ARQUIVO").AsString();
}

}  // namespace

std::string NomeLocalAnexo(const std::string& nomeGravado) {
    std::string base = NomeBaseArquivo(nomeGravado);
    std::size_t ponto = base.rfind('.');
    if (ponto == std::string::npos) return NomeArquivoValido(base);
    std::string extensao = base.substr(ponto);
    return NomeArquivoValido(SubstituiTexto(base, extensao, "")) + extensao;
}

// Record window -----------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(TComponent* AOwner)
    : TF_DetailGrid5(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Anexos");
    Caption = "Título Pagar Detalhe Anexos";
    auto* painel = make<TPanel>(this, this, "Panel_Dados");
    painel->Align = alClient;
    make<TLabel>(this, painel, "Label1", "Arquivo");
    edtArquivo = make<TDBEdit>(this, painel, "edtArquivo");
    edtArquivo->TabStop = true;
    edtArquivo->ReadOnly = true;
    edtArquivo->Color = clMenu;
    B_Anexo = make<TSpeedButton>(this, painel, "B_Anexo");
    make<TLabel>(this, painel, "Label2", "Descrição");
    edtDescricao = make<TDBMemo>(this, painel, "edtDescricao");
    edtDescricao->TabStop = true;
    edtDescricao->MaxLength = 250;
    OpenDialogAnexo = make<TOpenDialog>(this, nullptr, "OpenDialogAnexo");
    OpenDialogAnexo->Filter = "*.*";
    FirstTabField = edtArquivo;
    B_Anexo->OnClick = [this](TObject* s) { B_AnexoClick(s); };
    edtArquivo->OnKeyDown = [this](TObject*, std::uint16_t& k, TShiftState) {
        if (k == VK_F3) B_Anexo->Click();
    };
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos() {
    LigaDados(nullptr);
    if (F_Titulo_Pagar_Detalhe_Anexos == this) F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::LigaDados(TDataSource* fonte) {
    edtArquivo->SetDataSource(fonte);
    edtArquivo->SetDataField("NOME_ARQUIVO");
    edtDescricao->SetDataSource(fonte);
    edtDescricao->SetDataField("DESCRICAO");
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(TObject* Sender) {
    arquivoAnexado.clear();
    if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(TObject* Sender) {
    if (edtArquivo->CanFocus()) edtArquivo->SetFocus();
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(TObject*) {
    if (!OpenDialogAnexo->Execute()) return;
    arquivoAnexado = OpenDialogAnexo->FileName;
    if (edtDescricao->CanFocus()) edtDescricao->SetFocus();
    if (!editando(*MainTable)) MainTable->Edit();
    MainTable->FieldByName("NOME_ARQUIVO").SetAsString(NomeBaseArquivo(arquivoAnexado));
}

// Invoice window ----------------------------------------------------------------------------------

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(
    TComponent* AOwner)
    : TF_Single_Form(AOwner), Q_NotaEntradaAnexos(std::make_unique<TQuery>("Data_Base")) {
    SetName("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada");
    Caption = "Titulo Pagar Detalhe Anexos Nota Entrada";
    Q_NotaEntradaAnexos->Name = "Q_NotaEntradaAnexos";
    Q_NotaEntradaAnexos->SQL().SetText(kSqlAnexosNota);
    DS_NotaEntradaAnexos = std::make_unique<TDataSource>(Q_NotaEntradaAnexos.get());
    cxGridAnexos = make<TDBGrid>(this, this, "cxGridAnexos");
    cxGridAnexos->ReadOnly = true;
    cxGridAnexos->SetDataSource(DS_NotaEntradaAnexos.get());
    cxGridAnexos->AddColumn("ORIGEM", "Origem");
    cxGridAnexos->AddColumn("DESCRICAO", "Descrição");
    cxGridAnexos->AddColumn("NOME_ARQUIVO", "Arquivo");
    cxGridAnexos->OnCellClick = [this](TColumn* c) {
        if (c && c->FieldName == "NOME_ARQUIVO") AbreArquivo();
    };
}

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::~TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada() {
    cxGridAnexos->SetDataSource(nullptr);
    if (F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada == this)
        F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::Abre(std::int64_t notaEntrada) {
    Q_NotaEntradaAnexos->Close();
    Q_NotaEntradaAnexos->ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsLargeInt(notaEntrada);
    Q_NotaEntradaAnexos->Open();
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreArquivo() {
    TQuery& a = *Q_NotaEntradaAnexos;
    if (!a.Active() || a.IsEmpty()) return;
    const bool daNota = a.FieldByName("TIPO").AsString() == "N";
    const std::int64_t id = a.FieldByName("ID_ANEXO").AsLargeInt();
    const char* tabela = daNota ? "ZORVA_MAT.NOTA_ENTRADA_ANEXOS" : "ZORVA_FIN.TITULO_PAGAR_ANEXOS";
    const char* chave = daNota ? "ID_NOTA_ENTRADA_ANEXOS" : "ID_TITULO_PAGAR_ANEXOS";
    // The bytes are not fetched with the row: they go from the database to the copy in pieces.
    TQuery q("Data_Base");
    q.SQL().SetText(std::string("SELECT NOME_ARQUIVO FROM ") + tabela + " WHERE " + chave +
                    " = :ID_ANEXO");
    q.ParamByName("ID_ANEXO").SetAsLargeInt(id);
    // The stored name, reduced to its base name, is the copy's.
    copiaEAbre(q.Database(), tabela, chave, id, nomeGravado(q, id));
}

// Tab of the detail window ------------------------------------------------------------------------

AbaAnexos::AbaAnexos(TComponent* dono, TTabSheet* aba, TDBGrid* grade, TTabSheet* abaNotas,
                     TQuery& notas, TLigacoesTitulo ligacoes)
    : Q_TituloPagarAnexos(std::make_unique<TQuery>("data_base")),
      UPD_TituloPagarAnexos(std::make_unique<TUpdateSQL>()),
      DB_Anexos(std::make_unique<TDatabase>("Data_Anexos")),
      grade_(grade),
      notas_(notas),
      lig_(std::move(ligacoes)) {
    TQuery& q = *Q_TituloPagarAnexos;
    q.Name = "Q_TituloPagarAnexos";
    q.SQL().SetText(kSqlAnexos);
    UPD_TituloPagarAnexos->InsertSQL().SetText(
        "INSERT /*PRG #4044*/ INTO ZORVA_FIN.TITULO_PAGAR_ANEXOS\n"
        "  (ID_TITULO_PAGAR_ANEXOS, SEQUENCIAL_TITULO_PAGAR, DESCRICAO, NOME_ARQUIVO)\n"
        "VALUES (:ID_TITULO_PAGAR_ANEXOS, :SEQUENCIAL_TITULO_PAGAR, :DESCRICAO, :NOME_ARQUIVO)");
    UPD_TituloPagarAnexos->ModifySQL().SetText(
        "UPDATE /*PRG #4044*/ ZORVA_FIN.TITULO_PAGAR_ANEXOS SET\n"
        "  ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS,\n"
        "  SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DESCRICAO = :DESCRICAO,\n"
        "  NOME_ARQUIVO = :NOME_ARQUIVO\n"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    UPD_TituloPagarAnexos->DeleteSQL().SetText(
        "DELETE /*PRG #4044*/ FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS\n"
        " WHERE ID_TITULO_PAGAR_ANEXOS = :OLD_ID_TITULO_PAGAR_ANEXOS");
    q.SetCachedUpdates(true);
    q.SetUpdateObject(UPD_TituloPagarAnexos.get());
    DS_TituloPagarAnexos = std::make_unique<TDataSource>(&q);
    DS_TituloPagarAnexos->Name = "DS_TituloPagarAnexos";
    q.AfterOpen = [this](TDataSet&) { HabilitaBotoes(); };
    q.AfterInsert = [this](TDataSet& d) {
        d.FieldByName("ID_TITULO_PAGAR_ANEXOS")
            .SetAsLargeInt(
                static_cast<std::int64_t>(ProximoSequencial("ZORVA_FIN.SQ_TITULO_PAGAR_ANEXOS")));
        d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
            .SetValue(lig_.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    };
    q.BeforePost = [](TDataSet& d) {
        if (Trim(texto(d.FieldByName("NOME_ARQUIVO"))).empty()) {
            MessageDlg(
                "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.",
                mtError, {mbOK});
            Abort();
        }
        if (Trim(texto(d.FieldByName("DESCRICAO"))).empty()) {
            MessageDlg(
                "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. "
                "Por favor verifique.",
                mtError, {mbOK});
            Abort();
        }
    };
    q.AfterPost = [this](TDataSet& d) {
        Q_TituloPagarAnexos->ApplyUpdates();
        std::string& arquivo = janela_->arquivoAnexado;
        if (arquivo.empty()) return;
        TQuery u("Data_Base");
        u.SQL().SetText(
            "UPDATE ZORVA_FIN.TITULO_PAGAR_ANEXOS\n"
            "   SET ARQUIVO = :ARQUIVO\n"
            "WHERE ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
        u.ParamByName("ARQUIVO").SetAsBlob(leArquivo(arquivo));
        u.ParamByName("ID_TITULO_PAGAR_ANEXOS")
            .SetAsLargeInt(d.FieldByName("ID_TITULO_PAGAR_ANEXOS").AsLargeInt());
        u.ExecSQL();
        arquivo.clear();
    };

    grade->ReadOnly = true;
    grade->SetDataSource(DS_TituloPagarAnexos.get());
    grade->AddColumn("DESCRICAO", "Descrição");
    grade->AddColumn("NOME_ARQUIVO", "Arquivo");
    grade->OnCellClick = [this](TColumn* c) {
        if (c && c->FieldName == "NOME_ARQUIVO") AbreAnexo();
    };
    grade->OnDblClick = [this](TObject* s) { B_ModificaAnexosClick(s); };
    B_AdicionaAnexos = make<TSpeedButton>(dono, aba, "B_AdicionaAnexos", "&Adiciona");
    B_AdicionaAnexos->Hint = "Adiciona Anexo";
    B_ModificaAnexos = make<TSpeedButton>(dono, aba, "B_ModificaAnexos", "&Modifica");
    B_ModificaAnexos->Hint = "Modifica Anexo";
    B_ExcluiAnexos = make<TSpeedButton>(dono, aba, "B_ExcluiAnexos", "E&xclui   ");
    B_ExcluiAnexos->Hint = "Exclui Anexo";
    PopupMenu7 = make<TPopupMenu>(dono, nullptr, "PopupMenu7");
    Adiciona3 = form_parts::item(dono, PopupMenu7, "Adiciona3", "&Adiciona", "Ins");
    Modifica3 = form_parts::item(dono, PopupMenu7, "Modifica3", "&Modifica", "Alt+Enter");
    Exclui3 = form_parts::item(dono, PopupMenu7, "Exclui3", "&Exclui", "Ctrl+Del");
    grade->PopupMenu = PopupMenu7;
    B_AdicionaAnexos->OnClick = [this](TObject* s) { B_AdicionaAnexosClick(s); };
    B_ModificaAnexos->OnClick = [this](TObject* s) { B_ModificaAnexosClick(s); };
    B_ExcluiAnexos->OnClick = [this](TObject* s) { B_ExcluiAnexosClick(s); };
    Adiciona3->OnClick = [this](TObject* s) { B_AdicionaAnexosClick(s); };
    Modifica3->OnClick = [this](TObject* s) { B_ModificaAnexosClick(s); };
    Exclui3->OnClick = [this](TObject* s) { B_ExcluiAnexosClick(s); };
    B_AnexosNotaEntrada = make<TSpeedButton>(dono, abaNotas, "B_AnexosNotaEntrada", " &Anexos");
    B_AnexosNotaEntrada->OnClick = [this](TObject* s) { B_AnexosNotaEntradaClick(s); };
    // The invoice button follows the invoice rows: after they open and after every scroll.
    for (auto* evento : {&notas.AfterOpen, &notas.AfterScroll}) {
        auto anterior = *evento;
        *evento = [this, anterior](TDataSet& d) {
            if (anterior) anterior(d);
            TQuery& n = notas_;
            B_AnexosNotaEntrada->Enabled = n.Active() && !n.IsEmpty();
        };
    }

    DB_Anexos->DriverName = "ORACLE";
    DB_Anexos->LoginPrompt = false;
    DB_Anexos->SessionName = "Default";
    DB_Anexos->AfterConnect = [](TDatabase& d) {
        TQuery s(d.DatabaseName());
        s.SQL().SetText("SET ROLE ZORVA_USER IDENTIFIED BY " + SenhaPapelZorvaUser());
        s.ExecSQL();
        s.SQL().SetText("BEGIN\nZORVA.SET_NLS_PARAMETERS;\nEND;");
        s.ExecSQL();
    };

    janela_ = std::make_unique<TF_Titulo_Pagar_Detalhe_Anexos>();
    F_Titulo_Pagar_Detalhe_Anexos = janela_.get();
    janela_->LigaDados(DS_TituloPagarAnexos.get());
}

AbaAnexos::~AbaAnexos() {
    janela_.reset();
    grade_->SetDataSource(nullptr);
    try {
        DB_Anexos->Close();
    } catch (...) {
    }
}

void AbaAnexos::Reabre() {
    TQuery& q = *Q_TituloPagarAnexos;
    q.Close();
    q.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(lig_.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
}

void AbaAnexos::HabilitaBotoes() {
    const bool tem = Q_TituloPagarAnexos->Active() && !Q_TituloPagarAnexos->IsEmpty();
    B_AdicionaAnexos->Enabled = true;
    Adiciona3->Enabled = true;
    for (TControl* c : std::initializer_list<TControl*>{B_ModificaAnexos, B_ExcluiAnexos})
        c->Enabled = tem;
    Modifica3->Enabled = tem;
    Exclui3->Enabled = tem;
    TQuery& n = notas_;
    B_AnexosNotaEntrada->Enabled = n.Active() && !n.IsEmpty();
}

void AbaAnexos::B_AdicionaAnexosClick(TObject*) {
    TQuery& t = lig_.Titulo();
    struct Reabre {
        AbaAnexos& a;
        TQuery& t;
        ~Reabre() {
            try {
                if (t.State() == dsBrowse) t.Edit();
                a.Reabre();
            } catch (...) {
            }
        }
    } reabre{*this, t};
    if (!B_AdicionaAnexos->Enabled || !editando(t)) return;
    if (t.State() == dsInsert) {
        lig_.Grava();
        if (t.State() == dsBrowse) t.Edit();
    }
    janela_->NovoRegistro(*Q_TituloPagarAnexos);
}

void AbaAnexos::B_ModificaAnexosClick(TObject*) {
    if (!B_ModificaAnexos->Enabled) return;
    TQuery& t = lig_.Titulo();
    try {
        if (editando(t)) lig_.Grava();
        if (t.State() == dsBrowse) t.Edit();
        janela_->AlteraRegistro(*Q_TituloPagarAnexos);
    } catch (const EAbort&) {
        if (editando(t)) lig_.GravaCache();
        if (t.State() == dsBrowse) t.Edit();
    } catch (const Exception& e) {
        // The failure is shown; the title is kept stored and in edit state.
        Application->ShowException(e);
        if (editando(t)) lig_.GravaCache();
        if (t.State() == dsBrowse) t.Edit();
    }
}

void AbaAnexos::B_ExcluiAnexosClick(TObject*) {
    if (!B_ExcluiAnexos->Enabled) return;
    janela_->ExcluiRegistro(*Q_TituloPagarAnexos, true, 0);
    Reabre();
}

void AbaAnexos::B_AnexosNotaEntradaClick(TObject*) {
    if (!B_AnexosNotaEntrada->Enabled) return;
    TQuery& n = notas_;
    if (!n.Active() || n.IsEmpty()) return;
    auto janela = std::make_unique<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>();
    F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = janela.get();
    janela->Abre(n.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsLargeInt());
    if (janela->Q_NotaEntradaAnexos->IsEmpty())
        MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", mtWarning, {mbOK});
    else
        janela->ShowModal();
}

void AbaAnexos::conectaAnexos(int buffer) {
    DB_Anexos->Close();
    TDatabase& principal = lig_.Titulo().Database();
    principal.ensureConnected();
    TSQLStrings& p = DB_Anexos->Params();
    p.Clear();
    for (const char* nome : {"SERVER NAME", "DEFAULT COMPANY", "USER NAME", "PASSWORD"})
        p.Add(std::string(nome) + "=" + principal.Params().Values(nome));
    p.Add("BLOB SIZE=" + std::to_string(buffer));
    p.Add("BLOBS TO CACHE=" + std::to_string(buffer));
    // A connection handed over by the host names no server: its own file is the server.
    if (Trim(p.Values("SERVER NAME")).empty()) {
        const char* arquivo = sqlite3_db_filename(principal.Handle(), "main");
        if (arquivo && *arquivo) p.SetValues("SERVER NAME", arquivo);
    }
    if (Trim(p.Values("USER NAME")).empty()) p.SetValues("USER NAME", UsuarioAtual());
    if (!Trim(p.Values("SERVER NAME")).empty()) {
        DB_Anexos->Open();
        return;
    }
    // A database only in memory has no second way in: the same connection serves.
    DB_Anexos->SetHandle(principal.Handle());
    DB_Anexos->AfterConnect(*DB_Anexos);
}

void AbaAnexos::AbreAnexo() {
    TQuery& a = *Q_TituloPagarAnexos;
    if (!a.Active() || a.IsEmpty()) return;
    const std::int64_t chave = a.FieldByName("ID_TITULO_PAGAR_ANEXOS").AsLargeInt();
    const Variant id(chave);
    // The buffers take the attachment being opened.
    TQuery* t = nullptr;
    std::unique_ptr<TQuery> donoT(AbreConsulta(
        t,
        "  SELECT  NVL(DBMS_LOB.GETLENGTH(TPA.ARQUIVO),0) TAMANHO "
        "FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS TPA WHERE TPA.ID_TITULO_PAGAR_ANEXOS = :ID",
        {{"ID", id}}));
    const int buffer = t->IsEmpty() ? 4096 : BufferAnexo(t->Fields(0).AsLargeInt());
    donoT.reset();
    conectaAnexos(buffer);
    struct Desconecta {
        TDatabase& d;
        ~Desconecta() {
            try {
                d.Close();
            } catch (...) {
            }
        }
    } desconecta{*DB_Anexos};
    TQuery q("Data_Anexos");
    q.SQL().SetText(
        "SELECT NOME_ARQUIVO FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS WHERE "
        "ID_TITULO_PAGAR_ANEXOS = :ID_TITULO_PAGAR_ANEXOS");
    q.ParamByName("ID_TITULO_PAGAR_ANEXOS").SetValue(id);
    const std::string nome = NomeLocalAnexo(nomeGravado(q, chave));
    q.Close();
    copiaEAbre(*DB_Anexos, "ZORVA_FIN.TITULO_PAGAR_ANEXOS", "ID_TITULO_PAGAR_ANEXOS", chave, nome);
}

}  // namespace zv

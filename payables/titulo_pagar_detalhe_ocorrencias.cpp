/*
 * Keeps the occurrence history of the current payable title: lists it in a grid and adds or
 * deletes rows through an entry window it owns. Both actions may first save the title, then let
 * the window work on the shared history query, and finally reload the title and reopen the
 * history. The query's events fill in new rows and check them before posting or deleting, and
 * Abort in a check cancels the operation. The title is reached through lig_, whose
 * SEQUENCIAL_TITULO_PAGAR selects the rows. The query and data source must outlive the window and
 * the grid's link to them.
 */
#include "payables/titulo_pagar_detalhe_ocorrencias.h"

#include <vector>

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "payables/ocorrencias.h"
#include "payables/titulo_pagar_detalhe_ocorrencia.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using form_parts::make;

// The inner join hides a history row whose type no longer exists, while the left join keeps rows
// without a logistics occurrence and gives them a null ID_OCORRENCIA_LOGISTICA. OBSERVACAO_MOSTRAR
// carries only the first 250 characters of the remark. Rows come oldest first by creation time.
const char* const kSqlHistorico =
    "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.ID_OCORRENCIA_PAGAR,\n"
    "       H.SEQUENCIAL_TITULO_PAGAR, H.DATA, H.USUARIO, H.COMPLEMENTO, H.OBSERVACAO,\n"
    "       H.DATA_CRIACAO, H.SEQUENCIAL_NOTA_ENTRADA, H.ORIGEM,\n"
    "       O.DESCRICAO DESCRICAO_OCORRENCIA, O.CAMPO_MODIFICACAO,\n"
    "       SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR, L.ID_OCORRENCIA_LOGISTICA\n"
    "  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H\n"
    "  JOIN ZORVA_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR\n"
    "  LEFT JOIN ZORVA_FIN.OCORRENCIA_LOGISTICA L\n"
    "    ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA\n"
    " WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
    " ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR";

// Turns a null field into an empty string, so callers need a single test for "no value".
std::string texto(const TField& f) {
    return f.IsNull() ? std::string() : f.AsString();
}

}  // namespace

// Builds the query with its update statements and events first, then the grid and menu, and last
// the entry window, because the grid and the window are both bound to the data source made here.
AbaOcorrencias::AbaOcorrencias(TComponent* dono, TTabSheet* aba, TSpeedButton* adiciona,
                               TSpeedButton* exclui, TLigacoesTitulo ligacoes)
    : Q_HistoricoOcorrencia(std::make_unique<TQuery>("Data_Base")),
      Upd_HistoricoOcorrencia(std::make_unique<TUpdateSQL>()),
      lig_(std::move(ligacoes)) {
    TQuery& q = *Q_HistoricoOcorrencia;
    q.Name = "Q_HistoricoOcorrencia";
    q.SQL().SetText(kSqlHistorico);
    // Every parameter takes its value from the query field of the same name, so a column written
    // here must also be selected in kSqlHistorico.
    Upd_HistoricoOcorrencia->InsertSQL().SetText(
        "INSERT /*PRG #4044*/ INTO ZORVA_FIN.HISTORICO_OCORRENCIA\n"
        "  (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO,\n"
        "   COMPLEMENTO, OBSERVACAO, DATA_CRIACAO)\n"
        "VALUES (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, :DATA,\n"
        "   :USUARIO, :COMPLEMENTO, :OBSERVACAO, :DATA_CRIACAO)");
    // DATA_CRIACAO is left out, so a changed row keeps its creation time and its place in the
    // list. The OLD_ prefix binds the key as it was read, before any edit.
    Upd_HistoricoOcorrencia->ModifySQL().SetText(
        "UPDATE /*PRG #4044*/ ZORVA_FIN.HISTORICO_OCORRENCIA SET\n"
        "  ID_OCORRENCIA_PAGAR = :ID_OCORRENCIA_PAGAR,\n"
        "  SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR, DATA = :DATA, USUARIO = :USUARIO,\n"
        "  COMPLEMENTO = :COMPLEMENTO, OBSERVACAO = :OBSERVACAO\n"
        " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    Upd_HistoricoOcorrencia->DeleteSQL().SetText(
        "DELETE /*PRG #4044*/ FROM ZORVA_FIN.HISTORICO_OCORRENCIA\n"
        " WHERE ID_HISTORICO_OCORRENCIA = :OLD_ID_HISTORICO_OCORRENCIA");
    // Posted changes are held in the client until they are applied. The update object then writes
    // them to HISTORICO_OCORRENCIA alone; the joined description and logistics columns are not
    // written.
    q.SetCachedUpdates(true);
    q.SetUpdateObject(Upd_HistoricoOcorrencia.get());
    DS_HistoricoOcorrencia = std::make_unique<TDataSource>(&q);
    DS_HistoricoOcorrencia->Name = "DS_HistoricoOcorrencia";
    q.AfterInsert = [this](TDataSet& d) { Q_HistoricoOcorrenciaAfterInsert(d); };
    q.BeforePost = [this](TDataSet& d) { Q_HistoricoOcorrenciaBeforePost(d); };
    q.AfterPost = [this](TDataSet& d) { Q_HistoricoOcorrenciaAfterPost(d); };
    q.BeforeDelete = [this](TDataSet& d) { Q_HistoricoOcorrenciaBeforeDelete(d); };

    DBGrid4 = make<TDBGrid>(dono, aba, "DBGrid4");
    DBGrid4->ReadOnly = true;
    DBGrid4->SetDataSource(DS_HistoricoOcorrencia.get());
    // DBGrid4CellClick recognises its column by position, so adding or moving a column here
    // changes which one opens the remark.
    for (auto [campo, titulo] : {std::pair{"ID_HISTORICO_OCORRENCIA", "Id"},
                                 {"DATA", "Data"},
                                 {"USUARIO", "Usuário"},
                                 {"ID_OCORRENCIA_PAGAR", "Ocorrência"},
                                 {"DESCRICAO_OCORRENCIA", "Descrição"},
                                 {"COMPLEMENTO", "Complemento"},
                                 {"OBSERVACAO_MOSTRAR", "Observação"}})
        DBGrid4->AddColumn(campo, titulo);
    DBGrid4->OnCellClick = [this](TColumn* c) { DBGrid4CellClick(c); };
    adiciona->Caption = "Adiciona";
    exclui->Caption = "Exclui";
    adiciona->OnClick = [this](TObject* s) { b_add_ocorrenciaClick(s); };
    exclui->OnClick = [this](TObject* s) { b_del_ocorrenciaClick(s); };
    PopupMenu4 = make<TPopupMenu>(dono, nullptr, "PopupMenu4");
    Adiciona2 = form_parts::item(dono, PopupMenu4, "Adiciona2", "Adiciona", "Ins");
    Exclui2 = form_parts::item(dono, PopupMenu4, "Exclui2", "Exclui", "Ctrl+Del");
    // The menu items go through the buttons, so a disabled button also blocks its menu item and
    // shortcut, and each action has one handler.
    Adiciona2->OnClick = [adiciona](TObject*) {
        if (adiciona->Enabled) adiciona->Click();
    };
    Exclui2->OnClick = [exclui](TObject*) {
        if (exclui->Enabled) exclui->Click();
    };
    DBGrid4->PopupMenu = PopupMenu4;

    // The window has no owner component; janela_ alone controls its lifetime, and the global
    // pointer only refers to it.
    janela_ = std::make_unique<TF_Titulo_Pagar_Detalhe_Ocorrencia>();
    F_Titulo_Pagar_Detalhe_Ocorrencia = janela_.get();
    janela_->LigaDados(DS_HistoricoOcorrencia.get());
}

AbaOcorrencias::~AbaOcorrencias() {
    // The window goes first because its destructor unbinds its controls from the data source,
    // which must still exist. The grid belongs to dono and can outlive this object, so it is
    // detached as well.
    janela_.reset();
    DBGrid4->SetDataSource(nullptr);
}

// Reloads the history for the title's current key. The query is closed first because a new
// parameter value takes effect only when it is opened.
void AbaOcorrencias::Reabre() {
    TQuery& q = *Q_HistoricoOcorrencia;
    q.Close();
    q.ParamByName("sequencial_titulo_pagar")
        .SetValue(lig_.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    q.Open();
}

// Saves the title in two cases: it is being edited and DATA_BAIXA is empty, or it is new and an
// occurrence is being added. An edited title with DATA_BAIXA filled is not saved, nor is a new one
// when deleting.
void AbaOcorrencias::gravaTitulo(bool inclusao) {
    TQuery& t = lig_.Titulo();
    bool grava = (t.State() == dsEdit && t.FieldByName("DATA_BAIXA").IsNull()) ||
                 (inclusao && t.State() == dsInsert);
    if (!grava) return;
    lig_.Grava();
    // If saving left the title in browse state, it returns to edit so the user can go on changing
    // it.
    if (t.State() == dsBrowse) t.Edit();
}

// The title is saved first because the new row carries its key. Its numbers are copied to the
// window before the new record starts, since choosing a type there may propose them as the
// complement.
void AbaOcorrencias::b_add_ocorrenciaClick(TObject*) {
    gravaTitulo(true);
    TQuery& t = lig_.Titulo();
    if (!Q_HistoricoOcorrencia->Active()) Reabre();
    janela_->numeroTitulo = texto(t.FieldByName("NUMERO_TITULO"));
    janela_->numeroTituloBanco = texto(t.FieldByName("NUMERO_TITULO_BANCO"));
    janela_->NovoRegistro(*Q_HistoricoOcorrencia);
    // Reads the title again after the window has finished, so that changes made to it in the
    // database are shown; the history is then reopened to list what is stored.
    lig_.RecarregaTitulo();
    if (t.State() == dsBrowse) t.Edit();
    Reabre();
}

// Deletes the current row after three tests: the user's own right to delete, the right to use the
// type, and no link to a logistics occurrence. An empty or closed history does nothing.
void AbaOcorrencias::b_del_ocorrenciaClick(TObject*) {
    TQuery& h = *Q_HistoricoOcorrencia;
    if (!h.Active() || h.IsEmpty()) return;
    const std::string usuario = UsuarioAtual();
    Variant exclui = BuscaCampo("ZORVA_RH.FUNCIONARIO", "PERMITE_EXCLUIR_OCORRENCIA", "USERNAME",
                                Variant(Trim(usuario)));
    // A null, empty or zero flag refuses the deletion; any other number, such as 1, allows it.
    if (VarIsNull(exclui) || VarToStr(exclui).empty() || exclui.AsInt64() == 0) {
        MessageDlg("Usuário não possui permissão para excluir a Ocorrência !", mtInformation,
                   {mbOK});
        Abort();
    }
    LeituraTipoOcorrencia tipo = LeTipoOcorrencia(h.FieldByName("ID_OCORRENCIA_PAGAR").Value());
    // A type that cannot be found does not block the deletion; only one that exists and is
    // forbidden does.
    if (tipo.existe && !tipo.permitido) {
        MessageDlg(SemPermissaoExcluir(usuario), mtError, {mbOK});
        Abort();
    }
    // Runs after both permission tests, so a user without rights does not cause the title to be
    // saved.
    gravaTitulo(false);
    TField& logistica = h.FieldByName("ID_OCORRENCIA_LOGISTICA");
    // The left join yields null when there is no logistics occurrence. A positive id, say 57,
    // refuses the deletion and appears in the message, since that row has to be removed from the
    // logistics screen.
    if (!logistica.IsNull() && logistica.AsLargeInt() > 0) {
        MessageDlg("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (" +
                       logistica.AsString() +
                       "). Por favor, efetue a exclusão pela tela de Ocorrência de Logística.",
                   mtInformation, {mbOK});
        Abort();
    }
    janela_->ExcluiRegistro(h);
    lig_.RecarregaTitulo();
    TQuery& t = lig_.Titulo();
    if (t.State() == dsBrowse) t.Edit();
    Reabre();
}

void AbaOcorrencias::DBGrid4CellClick(TColumn* Column) {
    if (!Column || Column->Index() != 4) return;
    TQuery& h = *Q_HistoricoOcorrencia;
    if (!h.Active() || h.IsEmpty()) return;
    // This is the shortened column, so a remark of 1000 characters shows its first 250. With no
    // remark, no window opens.
    std::string observacao = texto(h.FieldByName("OBSERVACAO_MOSTRAR"));
    if (observacao.empty()) return;
    auto janela = std::make_unique<TF_Titulo_Pagar_Ocorrencia>();
    F_Titulo_Pagar_Ocorrencia = janela.get();
    janela->Memo1->SetLines({observacao});
    // The call blocks until the window is closed; janela then destroys it, and its destructor
    // clears the global pointer.
    janela->ShowModal();
}

// Gives a new row its key, title, user and dates, none of which the user has to type.
void AbaOcorrencias::Q_HistoricoOcorrenciaAfterInsert(TDataSet& d) {
    TQuery& t = lig_.Titulo();
    // The server time is read once so both dates agree even around midnight: at 14:35 on 12 March,
    // DATA gets 12 March alone and DATA_CRIACAO also keeps 14:35.
    const TDateTime agora = DataServidor();
    // The number is drawn as soon as the row is inserted, so cancelling the entry leaves a gap in
    // the sequence.
    d.FieldByName("ID_HISTORICO_OCORRENCIA")
        .SetAsLargeInt(
            static_cast<std::int64_t>(ProximoSequencial("zorva_fin.sq_historico_ocorrencia")));
    d.FieldByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(t.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    d.FieldByName("USUARIO").SetAsString(UsuarioAtual());
    d.FieldByName("DATA").SetAsDateTime(agora.datePart());
    d.FieldByName("DATA_CRIACAO").SetAsDateTime(agora);
}

// Last check before a row is accepted. The permission is tested again because leaving the type
// edit with a forbidden code shows a message but does not remove the code from the row. Each
// refusal puts the focus on the type and aborts the post.
void AbaOcorrencias::Q_HistoricoOcorrenciaBeforePost(TDataSet& d) {
    auto focaTipo = [this] {
        if (janela_->DBEdit1->CanFocus()) janela_->DBEdit1->SetFocus();
    };
    LeituraTipoOcorrencia tipo = LeTipoOcorrencia(d.FieldByName("ID_OCORRENCIA_PAGAR").Value());
    if (tipo.existe && !tipo.permitido) {
        MessageDlg(SemPermissaoTipo(UsuarioAtual(), tipo.descricao), mtError, {mbOK});
        focaTipo();
        Abort();
    }
    // The complement is required whatever the type, including one that disables the complement
    // edit.
    if (texto(d.FieldByName("COMPLEMENTO")).empty()) {
        MessageDlg("Por Favor informe o Complemento!", mtWarning, {mbOK});
        focaTipo();
        Abort();
    }
}

void AbaOcorrencias::Q_HistoricoOcorrenciaAfterPost(TDataSet&) {
    // The log callback is optional; without it nothing is recorded.
    if (!lig_.AnotaLogLista) return;
    TQuery& t = lig_.Titulo();
    // A null amount is logged as a formatted zero, not as an empty text. The line describes the
    // title, not the occurrence just posted.
    auto valor = [&](const char* c) {
        const TField& f = t.FieldByName(c);
        return f.IsNull() ? FormatFloat("###,###,##0.00", 0.0) : moneyText(f.AsCurrency());
    };
    lig_.AnotaLogLista(
        "Chave: " + texto(t.FieldByName("SEQUENCIAL_TITULO_PAGAR")) +
        "; Emissao: " + texto(t.FieldByName("DATA_EMISSAO")) +
        "; Vencimento: " + texto(t.FieldByName("DATA_VENCIMENTO")) + "; Valor: " + valor("VALOR") +
        "; Baixa: " + texto(t.FieldByName("DATA_BAIXA")) + "; Valor Pago: " + valor("VALOR_PAGO") +
        "; Local de cobrança: " + texto(t.FieldByName("CODIGO_EMPRESA_LOCAL")));
}

// Collects the facts about the row and lets RecusaExclusao decide. An empty answer lets the
// deletion go on; otherwise its text is shown and Abort keeps the row.
void AbaOcorrencias::Q_HistoricoOcorrenciaBeforeDelete(TDataSet& d) {
    const Variant id = d.FieldByName("ID_HISTORICO_OCORRENCIA").Value();
    LeituraTipoOcorrencia tipo = LeTipoOcorrencia(d.FieldByName("ID_OCORRENCIA_PAGAR").Value());
    OcorrenciaTitulo alvo;
    alvo.id = static_cast<long long>(id.AsInt64());
    alvo.temNota = !d.FieldByName("SEQUENCIAL_NOTA_ENTRADA").IsNull();
    alvo.origem = texto(d.FieldByName("ORIGEM"));
    alvo.observacao = texto(d.FieldByName("OBSERVACAO"));
    alvo.atualizaTitulo = tipo.atualizaTitulo;
    alvo.criacao = d.FieldByName("DATA_CRIACAO").AsDateTime();
    // Read inside the delete's transaction: the title's updating occurrences as stored.
    std::vector<OcorrenciaTitulo> todas;
    // The title's other occurrences are read only when this row's type updates the title; for
    // other types the list passed on stays empty.
    if (alvo.atualizaTitulo) {
        TQuery* q = nullptr;
        std::unique_ptr<TQuery> dono(AbreConsulta(
            q,
            "SELECT /*PRG #4044*/ H.ID_HISTORICO_OCORRENCIA, H.DATA_CRIACAO\n"
            "  FROM ZORVA_FIN.HISTORICO_OCORRENCIA H, ZORVA_FIN.OCORRENCIA_PAGAR O\n"
            " WHERE O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR AND O.ATUALIZA_TITULO = 1\n"
            "   AND H.SEQUENCIAL_TITULO_PAGAR = :TITULO",
            {{"TITULO", d.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value()}}));
        for (q->First(); !q->Eof(); q->Next()) {
            OcorrenciaTitulo o;
            // Columns are read by position, id first and creation time second, so the SELECT order
            // must not change. Only id, atualizaTitulo and criacao are filled; the other members
            // keep their defaults.
            o.id = static_cast<long long>(q->Fields(0).AsLargeInt());
            o.atualizaTitulo = true;
            o.criacao = q->Fields(1).AsDateTime();
            todas.push_back(o);
        }
    }
    std::string recusa = RecusaExclusao(alvo, todas);
    if (!recusa.empty()) {
        MessageDlg(recusa, mtError, {mbOK});
        Abort();
    }
}

}  // namespace zv

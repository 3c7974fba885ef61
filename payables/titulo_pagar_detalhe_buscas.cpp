// The searches of the title detail window (F3 in an edit presses the search button beside it)
// and the exits of the look-up edits: company, collection location, bearer bank, contract, sales
// order and favored party.

#include "core/u_zorva_db.h"
#include "forms/form_parts.h"
#include "forms/search_dialogs.h"
#include "payables/titulo_pagar_detalhe.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"

namespace zv {

namespace {

using form_parts::make;

// Null, unset and blank text all count as empty: "   " is trimmed to nothing and gives true. The
// text "0" gives false, so a caller that treats a zero code as no code has to test for it, as
// edtFavorecidoExit does.
bool vazio(const Variant& v) {
    return VarIsNull(v) || VarIsEmpty(v) || Trim(VarToStr(v)).empty();
}

// F3 presses the button only where the user could press it himself.
void ligaF3(TWinControl* edit, TSpeedButton* botao) {
    // The handler keeps both pointers by value, so the edit and the button have to outlive it.
    // Assigning OnKeyDown replaces a handler the edit may have had before.
    edit->OnKeyDown = [edit, botao](TObject*, std::uint16_t& k, TShiftState) {
        if (k != VK_F3) return;
        // When the search is unavailable the handler returns with k unchanged, so the key goes on
        // as an ordinary key press.
        if (!botao->Showing() || !botao->IsEnabledInChain() || !edit->IsEnabledInChain()) return;
        // The key is consumed before the click because the click may end in an exception, as
        // btnFavorecidoClick does when there is no supplier.
        k = 0;
        botao->Click();
    };
}

void foca(TWinControl* edit) {
    if (edit->CanFocus()) edit->SetFocus();
}

// The chosen value into the title row; a row only shown goes into edit, as typing would put it.
bool escreve(TQuery& t, const std::string& coluna, const Variant& v) {
    // A null or empty value means nothing was chosen. The row is then neither changed nor put into
    // edit, and the false result tells the search to skip the exit handler.
    if (VarIsNull(v) || VarIsEmpty(v)) return false;
    // Only a browsing row needs Edit; a row already in insert or edit keeps its state, so a new
    // title stays an insert.
    if (t.State() == dsBrowse) t.Edit();
    t.FieldByName(coluna).SetValue(v);
    return true;
}

// Shared by the company and collection location searches. It filters by ZORVA.EMPRESAS_PERMITIDAS,
// the table VerificaEmpresaPermitida checks on exit, so the list offers the same companies that
// the exit accepts. Keep the two conditions in step.
const char* const kSqlEmpresas =
    "SELECT /*PRG #4044*/ E.CODIGO_EMPRESA \"Código Empresa\", E.RAZAO_SOCIAL \"Razão Social\"\n"
    "  FROM ZORVA_FIS.EMPRESA E\n"
    " WHERE E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS P)";

}  // namespace

// Creates the favored party and sales order controls, then wires the search buttons, F3 and the
// exits. The tab, the panel and the other edits and buttons used here must already exist, because
// their pointers are dereferenced right away.
void TF_Titulo_Pagar_Detalhe::criaBuscas() {
    TTabSheet* fav = tbFavorecido;
    edtFavorecido = make<TDBEdit>(this, fav, "edtFavorecido");
    edtFavorecido->TabStop = true;
    btnFavorecido = make<TSpeedButton>(this, fav, "btnFavorecido");
    DBText_RazaoFavorecido = make<TDBText>(this, fav, "DBText_RazaoFavorecido");
    lblCNPJ = make<TLabel>(this, fav, "lblCNPJ", "CNPJ");
    DBText_CGCFavorecido = make<TDBText>(this, fav, "DBText_CGCFavorecido");
    DBText_BancoFavorecido = make<TDBText>(this, fav, "DBText_BancoFavorecido");
    DBText_AgenciaFavorecido = make<TDBText>(this, fav, "DBText_AgenciaFavorecido");
    DBText_ContaFavorecido = make<TDBText>(this, fav, "DBText_ContaFavorecido");
    edtOrdemExp = make<TDBEdit>(this, pnlOrdemVenda, "edtOrdemExp");
    edtOrdemExp->TabStop = true;
    btnOrdemVenda = make<TSpeedButton>(this, pnlOrdemVenda, "btnOrdemVenda");

    // Prepared once and run by MascaraFavorecido for each favored party. The DECODE has no
    // default, so a type other than 'J' or 'F' yields a null mask.
    Q_Aux = std::make_unique<TQuery>("Data_Base");
    Q_Aux->SQL().SetText(
        "SELECT DECODE(:TIPO_ENTIDADE, 'J', C.MASCARA_CNPJ, 'F', C.MASCARA_CPF) MASCARA\n"
        "  FROM ZORVA.CONFIG_ZORVA C");

    b_Empresa->OnClick = [this](TObject* s) { b_EmpresaClick(s); };
    B_Local->OnClick = [this](TObject* s) { B_LocalClick(s); };
    B_Especie->OnClick = [this](TObject* s) { B_EspecieClick(s); };
    b_Fornecedor->OnClick = [this](TObject* s) { b_FornecedorClick(s); };
    b_indice->OnClick = [this](TObject* s) { b_indiceClick(s); };
    b_Banco->OnClick = [this](TObject* s) { b_BancoClick(s); };
    B_Contrato->OnClick = [this](TObject* s) { B_ContratoClick(s); };
    b_Matricula->OnClick = [this](TObject* s) { b_MatriculaClick(s); };
    btnFavorecido->OnClick = [this](TObject* s) { btnFavorecidoClick(s); };
    btnOrdemVenda->OnClick = [this](TObject* s) { btnOrdemVendaClick(s); };
    SpeedButton4->OnClick = [this](TObject* s) { SpeedButton4Click(s); };

    // Only the first pair spells out its type: the list takes its element type from it and the
    // other braces convert to that. Each pair joins an edit to the button F3 presses, so a new
    // search needs its entry here besides its OnClick.
    for (auto [edit, botao] : {std::pair<TWinControl*, TSpeedButton*>{DBEdit20, b_Empresa},
                               {DBEdit15, B_Especie},
                               {DBEdit2, b_Fornecedor},
                               {DBEdit4, b_indice},
                               {DBEdit10, b_Banco},
                               {DBEdit13, B_Local},
                               {DBEdit18, B_Contrato},
                               {dbdtDocumento, b_Matricula},
                               {edtFavorecido, btnFavorecido},
                               {edtOrdemExp, btnOrdemVenda},
                               {Edit2, SpeedButton4}})
        ligaF3(edit, botao);

    // Most searches also call their edit's exit handler directly after writing a value, and the
    // handler runs again when the focus leaves the edit. These handlers therefore have to give the
    // same result when repeated.
    DBEdit20->OnExit = [this](TObject* s) { DBEdit20Exit(s); };
    DBEdit13->OnExit = [this](TObject* s) { DBEdit13Exit(s); };
    DBEdit10->OnExit = [this](TObject* s) { DBEdit10Exit(s); };
    DBEdit18->OnExit = [this](TObject* s) { DBEdit18Exit(s); };
    edtOrdemExp->OnExit = [this](TObject* s) { edtOrdemExpExit(s); };
    edtFavorecido->OnExit = [this](TObject* s) { edtFavorecidoExit(s); };
}

// Binds the controls made by criaBuscas, which must have run first. Only the favored party's code
// and the sales order are edits; the five texts show fields that edtFavorecidoExit fills from the
// code.
void TF_Titulo_Pagar_Detalhe::ligaBuscas(TDataSource* fonte) {
    auto liga = [&](auto* c, const char* campo) {
        c->SetDataSource(fonte);
        c->SetDataField(campo);
    };
    liga(edtFavorecido, "CODIGO_FAVORECIDO");
    liga(DBText_RazaoFavorecido, "RAZAO_FAVORECIDO");
    liga(DBText_CGCFavorecido, "CGC_FAVORECIDO");
    liga(DBText_BancoFavorecido, "BANCO_FAV");
    liga(DBText_AgenciaFavorecido, "CODIGO_AGENCIA_FAV");
    liga(DBText_ContaFavorecido, "CONTA_CORRENTE_FAV");
    liga(edtOrdemExp, "ID_ORDEM_VENDA");
}

// Detaches the five display texts only; edtFavorecido and edtOrdemExp keep the source given by
// ligaBuscas.
void TF_Titulo_Pagar_Detalhe::soltaBuscas() {
    for (TDBText* t : {DBText_RazaoFavorecido, DBText_CGCFavorecido, DBText_BancoFavorecido,
                       DBText_AgenciaFavorecido, DBText_ContaFavorecido})
        t->SetDataSource(nullptr);
}

// Searches -------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::b_EmpresaClick(TObject*) {
    // The focus goes to the edit before the search opens, so the user is back in the field the
    // value belongs to. Writing the field from code does not leave the edit, hence the direct call
    // of the exit handler to check the company and fill what depends on it.
    foca(DBEdit20);
    if (escreve(titulo(), "CODIGO_EMPRESA",
                F_PesquisaGlobal5->Open(kSqlEmpresas, 1, 2, 1, pgWordSearch, "")))
        DBEdit20Exit(DBEdit20);
}

// Offers the same companies as b_EmpresaClick but writes CODIGO_EMPRESA_LOCAL, and its exit
// handler fills only the location's name.
void TF_Titulo_Pagar_Detalhe::B_LocalClick(TObject*) {
    foca(DBEdit13);
    if (escreve(titulo(), "CODIGO_EMPRESA_LOCAL",
                F_PesquisaGlobal5->Open(kSqlEmpresas, 1, 2, 1, pgWordSearch, "")))
        DBEdit13Exit(DBEdit13);
}

void TF_Titulo_Pagar_Detalhe::B_EspecieClick(TObject*) {
    foca(DBEdit15);
    TQuery& q = *F_PesquisaGlobal->Query;
    // F_PesquisaGlobal and its query are shared by several searches, so each one closes the query
    // and replaces the whole SQL before use.
    q.Close();
    q.SQL().Clear();
    q.SQL().Add(
        "SELECT /*PRG #4044*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\"\n"
        "  FROM ZORVA_FIN.ESPECIE_TITULO E\n"
        " WHERE EXISTS (SELECT 1 FROM ZORVA_FIN.ESPECIE_TITULO_USUARIO U\n"
        "                WHERE U.SEQUENCIAL_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO\n"
        "                  AND U.USUARIO = :USUARIO)\n"
        " ORDER BY E.DESCRICAO");
    // The user name is trimmed and uppercased, while U.USUARIO is compared as stored: a row whose
    // USUARIO is in mixed case would not match.
    q.ParamByName("USUARIO").SetAsString(UpperCase(Trim(UsuarioAtual())));
    // ResultField picks the second column, CODIGO_ESPECIE, although the description comes first in
    // the list. Reordering the SELECT means changing this number too.
    F_PesquisaGlobal->ResultField = 2;
    // Set explicitly because the search window is shared and b_BancoClick leaves WordSearch true.
    F_PesquisaGlobal->WordSearch = false;
    if (escreve(titulo(), "CODIGO_ESPECIE", F_PesquisaGlobal->Open())) DBEdit15Exit(DBEdit15);
}

void TF_Titulo_Pagar_Detalhe::b_FornecedorClick(TObject*) {
    foca(DBEdit2);
    // Lists suppliers with SITUACAO 'A' whose entity is in V_ENTIDADE. EXISTS keeps one row per
    // supplier even if the view holds the entity more than once.
    const Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\",\n"
        "       F.CGC \"CNPJ\", F.NOME_FANTASIA \"Nome Fantasia\"\n"
        "  FROM ZORVA_MAT.FORNECEDOR F\n"
        " WHERE F.SITUACAO = 'A'\n"
        "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.V_ENTIDADE V WHERE V.ID_ENTIDADE = F.ID_ENTIDADE)",
        2, 1, 1, pgWordSearch, "");
    // The column comes from the edit's own binding rather than a fixed name, so the value lands in
    // whatever field DBEdit2 shows.
    if (escreve(titulo(), DBEdit2->DataField(), v)) DBEdit2Exit(DBEdit2);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(TObject*) {
    foca(DBEdit4);
    TQuery& q = *F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add(
        "SELECT /*PRG #4044*/ DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\"\n"
        "  FROM ZORVA_FIN.INDICE");
    // The second column, CODIGO_INDICE, is the value written to the title.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    if (escreve(titulo(), "CODIGO_INDICE", F_PesquisaGlobal->Open())) DBEdit4Exit(DBEdit4);
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(TObject*) {
    foca(DBEdit10);
    TQuery& q = *F_PesquisaGlobal->Query;
    q.Close();
    q.SQL().Clear();
    q.SQL().Add(
        "SELECT /*PRG #4044*/ NOME \"Banco\", CODIGO_BANCO \"Código\"\n"
        "  FROM ZORVA_FIN.BANCO\n"
        " WHERE nome like :wordsearch");
    F_PesquisaGlobal->ResultField = 2;
    // This SQL carries the :wordsearch parameter, so WordSearch has to be true here, unlike in the
    // other searches that use F_PesquisaGlobal.
    F_PesquisaGlobal->WordSearch = true;
    if (escreve(titulo(), "CODIGO_BANCO", F_PesquisaGlobal->Open())) DBEdit10Exit(DBEdit10);
}

void TF_Titulo_Pagar_Detalhe::B_ContratoClick(TObject*) {
    foca(DBEdit18);
    // The result of escreve is ignored: DBEdit18Exit checks the contract when the focus leaves the
    // edit, not right after the choice. The list uses the same type and supplier conditions as
    // that check, so the two must change together. With no supplier on the title, "= :FORNECEDOR"
    // matches nothing and only contracts without a supplier of their own are listed; their name
    // comes from the contract type through NVL.
    escreve(titulo(), "ID_CONTRATO",
            F_PesquisaGlobal5->Open(
                "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\",\n"
                "       F.RAZAO_SOCIAL \"Fornecedor\", C.DATA_EMISSAO \"Emissão\",\n"
                "       C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\"\n"
                "  FROM ZORVA_FIN.CONTRATO C, ZORVA_FIN.TIPO_CONTRATO T, ZORVA_MAT.FORNECEDOR F\n"
                " WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
                "   AND T.TIPO IN ('FO', 'DP', 'CG')\n"
                "   AND F.CODIGO_FORNECEDOR = NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT)\n"
                "   AND (C.CODIGO_FORNECEDOR = :FORNECEDOR OR C.CODIGO_FORNECEDOR IS NULL)",
                2, 1, 1, pgWordSearch, "Contrato",
                {{"FORNECEDOR", titulo().FieldByName("CODIGO_FORNECEDOR").Value()}}));
}

void TF_Titulo_Pagar_Detalhe::b_MatriculaClick(TObject*) {
    foca(dbdtDocumento);
    // Limited to enrolments in courses of the title's company; while CODIGO_EMPRESA is null the
    // comparison matches no row and the list is empty.
    const Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ M.ID_MATRICULA \"Matricula\", M.ANO \"Ano\",\n"
        "       P.ID_PESSOA \"Código\", P.NOME \"Aluno\", M.SITUACAO \"Situação\"\n"
        "  FROM ZORVA_ACAD.MATRICULA M, ZORVA_ACAD.PESSOA P, ZORVA_ACAD.SERIE S,\n"
        "       ZORVA_ACAD.CURSO C\n"
        " WHERE P.ID_PESSOA = M.ID_PESSOA AND S.ID_SERIE = M.ID_SERIE\n"
        "   AND C.ID_CURSO = S.ID_CURSO AND C.CODIGO_EMPRESA = :EMPRESA\n"
        " ORDER BY P.NOME, M.ANO",
        1, 1, 1, pgWordSearch, "", {{"EMPRESA", titulo().FieldByName("CODIGO_EMPRESA").Value()}});
    // DOCUMENTO receives the number as text. The null test has to come before the conversion:
    // VarToStr turns null into "", which escreve would no longer take for "nothing chosen" and
    // would write over the document.
    if (!VarIsNull(v) && !VarIsEmpty(v)) escreve(titulo(), "DOCUMENTO", Variant(VarToStr(v)));
}

void TF_Titulo_Pagar_Detalhe::btnFavorecidoClick(TObject*) {
    TQuery& t = titulo();
    // The search lists only parties that hold an account linked to the title's supplier, so the
    // supplier has to be known first. Abort ends the click with a silent exception after the
    // message, before the focus moves or the row is touched.
    if (vazio(t.FieldByName("CODIGO_FORNECEDOR").Value())) {
        MessageDlg("Informe o Fornecedor!", mtError, {mbOK});
        Abort();
    }
    foca(edtFavorecido);
    // F2 is the title's supplier and F the favored party of one of its accounts. The joins run
    // over accounts, so a party with two accounts under this supplier appears on two rows.
    const Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\",\n"
        "       CCE.CONTA || '-' || CCE.DIGITO_CONTA \"Conta\",\n"
        "       CCE.AGENCIA || '-' || CCE.DIGITO_AGENCIA \"Agência\", F.CGC \"CNPJ\"\n"
        "  FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE, ZORVA_MAT.FORNECEDOR F,\n"
        "       ZORVA_MAT.FORNECEDOR F2\n"
        " WHERE F.ID_ENTIDADE = CCE.ID_ENTIDADE_FAVORECIDO\n"
        "   AND CCE.ID_ENTIDADE = F2.ID_ENTIDADE\n"
        "   AND F2.CODIGO_FORNECEDOR = :FORNECEDOR",
        1, 2, 3, pgWordSearch, "", {{"FORNECEDOR", t.FieldByName("CODIGO_FORNECEDOR").Value()}});
    if (escreve(t, "CODIGO_FAVORECIDO", v)) edtFavorecidoExit(edtFavorecido);
}

void TF_Titulo_Pagar_Detalhe::btnOrdemVendaClick(TObject*) {
    foca(edtOrdemExp);
    // The order number is the second column and is the value stored; the description only helps
    // the user to find it. edtOrdemExpExit then shows that description in the label.
    const Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #7801*/ O.DESCRICAO \"Descrição\", O.ID_ORDEM_VENDA \"Nº Orden de Venda\",\n"
        "       O.NUMERO_REFERENCIA_FRIGORIFICO \"N° Ref. Frigorífico\",\n"
        "       O.NUMERO_REFERENCIA_CLIENTE \"N° Ref. Cliente\"\n"
        "  FROM ZORVA_VEN.ORDEM_VENDA O",
        2, 1, 1, pgWordSearch, "");
    if (escreve(titulo(), "ID_ORDEM_VENDA", v)) edtOrdemExpExit(edtOrdemExp);
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(TObject*) {
    foca(Edit2);
    // The apportionment table does not go into the title row: the code is put in Edit2 and its
    // description in Label44, so this search never switches the title to edit.
    const Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #4044*/ T.ID_TABELA_RATEIO \"Tabela\", T.DESCRICAO \"Descrição\"\n"
        "  FROM ZORVA_GER.TABELA_RATEIO T",
        1, 2, 1, pgWordSearch, "");
    if (VarIsNull(v) || VarIsEmpty(v)) return;
    Edit2->SetText(VarToStr(v));
    Label44->Caption =
        VarToStr(BuscaCampo("ZORVA_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", v));
}

// Exits ----------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const Variant& codigo, TWinControl* Sender) {
    // Refuses by exception, so a caller's later steps run only for a permitted company. A blank
    // code skips the lookup, leaves this variable unset and is refused like an unknown one.
    Variant permitida;
    if (!vazio(codigo))
        permitida =
            BuscaCampo("ZORVA.EMPRESAS_PERMITIDAS", "CODIGO_EMPRESA", "CODIGO_EMPRESA", codigo);
    if (!VarIsNull(permitida) && !VarIsEmpty(permitida)) return;
    // The focus goes back first, since the throw leaves the method. Sender may be null, and then
    // only the exception is raised.
    if (Sender && Sender->CanFocus()) Sender->SetFocus();
    throw Exception("Empresa não permitida!");
}

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(TObject*) {
    // Leaving the edit of a title that is only shown must not write to its row, and a blank edit
    // has nothing to look up.
    if (!editando() || Trim(DBEdit20->Text()).empty()) return;
    TQuery& t = titulo();
    // The check comes first because it throws: a refused company leaves the location and the name
    // as they were. AplicaLocalCobrancaUsuario reads CODIGO_EMPRESA, so it must run after the new
    // code is in the row.
    VerificaEmpresaPermitida(t.FieldByName("CODIGO_EMPRESA").Value(), DBEdit20);
    AplicaLocalCobrancaUsuario();
    t.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaCampo("ZORVA_FIS.EMPRESA", "Razao_social", "CODIGO_EMPRESA",
                             t.FieldByName("CODIGO_EMPRESA").Value()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(TObject*) {
    if (!editando() || Trim(DBEdit13->Text()).empty()) return;
    TQuery& t = titulo();
    // The location must be a permitted company as well. If it is refused, the exception keeps the
    // old name from being replaced.
    VerificaEmpresaPermitida(t.FieldByName("CODIGO_EMPRESA_LOCAL").Value(), DBEdit13);
    t.FieldByName("RAZAO_SOCIAL_LOCAL")
        .SetValue(BuscaCampo("ZORVA_FIS.EMPRESA", "Razao_social", "CODIGO_EMPRESA",
                             t.FieldByName("CODIGO_EMPRESA_LOCAL").Value()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(TObject*) {
    if (!editando() || Trim(DBEdit10->Text()).empty()) return;
    TQuery& t = titulo();
    // The bank code is not validated here: whatever the lookup returns is written as the name,
    // without a message.
    t.FieldByName("NOME_BANCO")
        .SetValue(BuscaCampo("ZORVA_FIN.BANCO", "Nome", "Codigo_Banco",
                             t.FieldByName("CODIGO_BANCO").Value()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit18Exit(TObject*) {
    TQuery& t = titulo();
    // There is no editando() test because this handler writes nothing, so the check also applies
    // to a title that is only shown. Titles whose ORIGEM is not "T" are not checked.
    if (t.FieldByName("ORIGEM").AsString() != "T" || Trim(DBEdit18->Text()).empty()) return;
    // Starts as refused: if the edit has text but ID_CONTRATO is null, the query is skipped and
    // the warning appears.
    bool pertence = false;
    if (!t.FieldByName("ID_CONTRATO").IsNull()) {
        // q is only a handle to the opened query; dono owns it and frees it at the end of the
        // block, so q must not be used after that.
        TQuery* q = nullptr;
        std::unique_ptr<TQuery> dono(AbreConsulta(
            q,
            "SELECT /*PRG #4044*/ C.ID_CONTRATO\n"
            "  FROM ZORVA_FIN.CONTRATO C, ZORVA_FIN.TIPO_CONTRATO T\n"
            " WHERE C.ID_CONTRATO = :CONTRATO AND T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO\n"
            "   AND T.TIPO IN ('FO', 'DP', 'CG')\n"
            "   AND (C.CODIGO_FORNECEDOR = :FORNECEDOR OR C.CODIGO_FORNECEDOR IS NULL)",
            {{"CONTRATO", t.FieldByName("ID_CONTRATO").Value()},
             {"FORNECEDOR", t.FieldByName("CODIGO_FORNECEDOR").Value()}}));
        pertence = !q->IsEmpty();
    }
    if (pertence) return;
    MessageDlg("Este contrato não pertence a este fornecedor !", mtWarning, {mbOK});
    // The focus returns to the contract before Abort stops the exit, so the user stays on the
    // field until it is corrected or emptied.
    foca(DBEdit18);
    Abort();
}

void TF_Titulo_Pagar_Detalhe::edtOrdemExpExit(TObject*) {
    // Works from the edit's text and changes only a label, so it may also run for a title that is
    // only shown. A blank edit leaves descricao unset, and VarToStr turns that into an empty
    // caption, clearing the previous order's description.
    std::string texto = Trim(edtOrdemExp->Text());
    Variant descricao;
    if (!texto.empty())
        descricao =
            BuscaCampo("ZORVA_VEN.ORDEM_VENDA", "Descricao", "id_ordem_Venda", Variant(texto));
    lblOrdemVenda->Caption = VarToStr(descricao);
}

void TF_Titulo_Pagar_Detalhe::edtFavorecidoExit(TObject*) {
    TQuery& t = titulo();
    const TField& codigo = t.FieldByName("CODIGO_FAVORECIDO");
    // A title only shown has no row to fill.
    if (!editando() || codigo.IsNull() || Trim(codigo.AsString()).empty() ||
        codigo.AsString() == "0")
        return;
    // Looks for the account that links the favored party (F) to the title's supplier (F2), so a
    // valid supplier code without such an account is refused too. The positions in the column list
    // are the indexes used by texto below; inserting a column shifts them all.
    std::unique_ptr<TParams> r = BuscaRegistro(
        "ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE, ZORVA_MAT.FORNECEDOR F, ZORVA_MAT.FORNECEDOR F2, "
        "ZORVA_FIN.BANCO B",
        "F.ID_ENTIDADE, F.RAZAO_SOCIAL, F.CGC, F.TIPO_PESSOA, CCE.CODIGO_BANCO, CCE.AGENCIA, "
        "CCE.DIGITO_AGENCIA, CCE.CONTA, CCE.DIGITO_CONTA, B.NOME, CCE.TIPO_PESSOA_FAVORECIDO",
        "F.CODIGO_FORNECEDOR", codigo.Value(),
        "CCE.ID_ENTIDADE_FAVORECIDO = F.ID_ENTIDADE AND CCE.ID_ENTIDADE = F2.ID_ENTIDADE AND "
        "F2.CODIGO_FORNECEDOR = :FORNECEDOR AND B.CODIGO_BANCO = CCE.CODIGO_BANCO",
        {{"FORNECEDOR", t.FieldByName("CODIGO_FORNECEDOR").Value()}});
    if (!r) {
        // The shown name, tax number, bank, branch and account are cleared before the message, so
        // the previous party's data does not stay beside the refused code. Abort then stops the
        // exit.
        for (const char* c : {"RAZAO_FAVORECIDO", "CGC_FAVORECIDO", "BANCO_FAV",
                              "CODIGO_AGENCIA_FAV", "CONTA_CORRENTE_FAV"})
            t.FieldByName(c).Clear();
        MessageDlg("Favorecido inválido, ou não ativo no Sistema!", mtWarning, {mbOK});
        Abort();
    }
    auto texto = [&](int i) { return r->Items(i).AsString(); };
    t.FieldByName("RAZAO_FAVORECIDO").SetAsString(texto(1));
    t.FieldByName("CGC_FAVORECIDO").SetAsString(texto(2));
    // The shown fields join two columns with "-", while the _CCE fields below take the parts
    // unjoined. For account 12345 with digit 6, CONTA_CORRENTE_FAV gets "12345-6",
    // CONTA_FAVORECIDO_CCE "12345" and DIGITO_CONTA_FAVORECIDO_CCE "6".
    t.FieldByName("BANCO_FAV").SetAsString(texto(4) + "-" + texto(9));
    t.FieldByName("CODIGO_AGENCIA_FAV").SetAsString(texto(5) + "-" + texto(6));
    t.FieldByName("CONTA_CORRENTE_FAV").SetAsString(texto(7) + "-" + texto(8));
    t.FieldByName("CODIGO_BANCO_FAVORECIDO_CCE").SetAsString(texto(4));
    // The person type is item 10, the one recorded on the account, not item 3, the supplier's own.
    // The mask call at the end uses the same item, so the label and the stored type agree.
    t.FieldByName("TIPO_PESSOA_FAVORECIDO_CCE").SetAsString(texto(10));
    t.FieldByName("CONTA_FAVORECIDO_CCE").SetAsString(texto(7));
    t.FieldByName("DIGITO_CONTA_FAVORECIDO_CCE").SetAsString(texto(8));
    t.FieldByName("AGENCIA_FAVORECIDO_CCE").SetAsString(texto(5));
    t.FieldByName("DIGITO_AGENCIA_CCE").SetAsString(texto(6));
    MascaraFavorecido(texto(10));
}

void TF_Titulo_Pagar_Detalhe::MascaraFavorecido(const std::string& tipoPessoa) {
    // Any type other than "J", an empty one included, is labelled CPF, although the query gives a
    // mask only for "J" and "F".
    lblCNPJ->Caption = tipoPessoa == "J" ? "CNPJ" : "CPF";
    // Closed before the parameter changes so that Open runs the query again for the new type
    // instead of keeping the rows of the previous one.
    Q_Aux->Close();
    Q_Aux->ParamByName("TIPO_ENTIDADE").SetAsString(tipoPessoa);
    Q_Aux->Open();
    // The mask is copied into a string because the query is closed before it is used. With no row
    // the mask is empty, which removes the one set for an earlier party.
    std::string mascara = Q_Aux->IsEmpty() ? std::string() : Q_Aux->Fields(0).AsString();
    Q_Aux->Close();
    // Without an open table there is no field to carry the mask; the label has been set by then
    // either way.
    if (MainTable && MainTable->Active())
        MainTable->FieldByName("CGC_FAVORECIDO").EditMask = mascara;
}

void TF_Titulo_Pagar_Detalhe::AplicaLocalCobrancaUsuario() {
    TQuery& t = titulo();
    // Only titles with ORIGEM "M" follow the parameter; for the others neither the location nor
    // the state of its controls is touched.
    if (t.FieldByName("ORIGEM").AsString() != "M") return;
    // The parameter is looked up by the title's company and the database session's user (USER),
    // not by UsuarioAtual. dono keeps the query alive to the end of the method, since q is read
    // further down.
    TQuery* q = nullptr;
    std::unique_ptr<TQuery> dono(AbreConsulta(
        q,
        "SELECT /*PRG #4044*/ P.CODIGO_EMPRESA_LOCAL, E.RAZAO_SOCIAL\n"
        "  FROM ZORVA_FIN.PARAMETRO_LOCAL_COBRANCA P, ZORVA_FIS.EMPRESA E\n"
        " WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA_LOCAL AND P.CODIGO_EMPRESA = :EMPRESA\n"
        "   AND UPPER(P.USUARIO) = UPPER(USER)",
        {{"EMPRESA", t.FieldByName("CODIGO_EMPRESA").Value()}}));
    const bool parametro = !q->IsEmpty();
    // The parameter's location is written on a new title, or on an existing one whose location is
    // 0. An edited title with location 5 keeps 5 even if the parameter says 7, though the edit is
    // locked all the same.
    if (parametro && editando() &&
        (t.State() == dsInsert || t.FieldByName("CODIGO_EMPRESA_LOCAL").AsLargeInt() == 0)) {
        t.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(q->Fields(0).Value());
        t.FieldByName("RAZAO_SOCIAL_LOCAL").SetValue(q->Fields(1).Value());
        marcaRegra("CODIGO_EMPRESA_LOCAL");
    }
    // The location follows the user's parameter; the save's lock check follows it too.
    DBEdit13->Enabled = !parametro;
    DBEdit13->ReadOnly = parametro;
    DBEdit13->Color = parametro ? clMenu : clWindow;
    B_Local->Enabled = !parametro;
    // Only names already in the map are updated; find is used because indexing would add an entry.
    // Since this runs at each accepted company, moving from one with a parameter to one without
    // frees the edit and the button again, here as well as on screen.
    for (const char* nome : {"DBEdit13", "B_Local"})
        if (auto it = bloqueios_.usavel.find(nome); it != bloqueios_.usavel.end())
            it->second = !parametro;
}

}  // namespace zv

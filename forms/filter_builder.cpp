/*
 * Lets the user narrow and sort a list by writing a criterion and picking an order, and returns
 * the SQL that the list should run. Filtro loads the columns and parameters of the list's query,
 * the click handlers append to the criterion and to ParametersValues, and B_OKClick wraps
 * SQL_MAINTABLE as a subquery, checks it and test-opens it before closing with mrOk. Values asked
 * for by the buttons travel as named parameters, so the criterion text and ParametersValues work
 * as a pair. SQL_MAINTABLE, and CONDICAO_EXTRA when wanted, must be set before OK is processed.
 */
#include "forms/filter_builder.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

#include "forms/detail_grid.h"
#include "forms/form_parts.h"
#include "platform/db/database.h"
#include "platform/db/oracle_translator.h"
#include "platform/db/param.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using form_parts::make;

// One text serves every refusal raised by the checks below, so the user reads the same message
// whichever rule failed.
const char* const kRecusaFiltro =
    "O filtro deve ser um único comando SELECT, somente de leitura, sobre a consulta da lista.";

// Calls that can change something although the statement reads: sequences and packages.
int contaChamadasComEfeito(sqlite3* h, const std::string& sql, bool& readOnly, bool& segundo) {
    int chamadas = 0;
    // SQLite consults the authorizer while it compiles a statement, not while it runs it, so the
    // calls are counted without being made. It stays installed for the trailing text too, and a
    // connection has only one, so this replaces any set before.
    sqlite3_set_authorizer(
        h,
        [](void* p, int action, const char*, const char* fn, const char*, const char*) -> int {
            // For SQLITE_FUNCTION the name arrives in the second text argument. SQL function names
            // ignore case, hence the lowering before the comparison.
            if (action == SQLITE_FUNCTION && fn) {
                std::string f = LowerCase(fn);
                if (f == "zv_nextval" || f == "zv_call") ++*static_cast<int*>(p);
            }
            return SQLITE_OK;
        },
        &chamadas);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
    // The authorizer points at the local counter, so it has to be removed on this path as well,
    // before the error leaves the function.
    if (rc != SQLITE_OK) {
        sqlite3_set_authorizer(h, nullptr, nullptr);
        raiseSqliteError(h, rc);
    }
    // A blank or comment-only text compiles to a null statement, which is reported as not
    // read-only.
    readOnly = stmt != nullptr && sqlite3_stmt_readonly(stmt);
    sqlite3_finalize(stmt);
    // For "select 1; -- x" the first prepare stops after the semicolon, and compiling the rest
    // gives no statement, so segundo stays false. For "select 1; delete from t" the rest gives a
    // statement and segundo becomes true.
    segundo = false;
    // Whatever follows must be blanks or comments only.
    while (tail && *tail && !segundo) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        rc = sqlite3_prepare_v2(h, tail, -1, &next, &rest);
        // Trailing text that does not compile also counts as a second statement, so the caller
        // refuses it instead of raising SQLite's own error.
        if (rc != SQLITE_OK || next != nullptr) segundo = true;
        sqlite3_finalize(next);
        // A prepare that consumed nothing would be repeated on the same text forever.
        if (rest == tail) break;
        tail = rest;
    }
    sqlite3_set_authorizer(h, nullptr, nullptr);
    return chamadas;
}

// The one SQLite statement a text of the server's dialect becomes; refused when it is not one.
std::string umaConsulta(const std::string& sql) {
    ParsedSql parsed = parseSqlParams(sql);
    Translation t = translateOracle(parsed.text);
    // The test is made on the translation, so a text that turns into a block or into several
    // statements is refused before SQLite sees it.
    if (t.block || t.statements.size() != 1 || !t.returnsRows ||
        t.statements[0].kind != TranslatedStatement::Plain)
        throw EDatabaseError(kRecusaFiltro);
    return t.statements[0].sql;
}

// Field types whose typed value pedeValor parses as a number. A type missing here, apart from the
// two date types, is bound as text.
bool campoNumerico(TFieldType t) {
    switch (t) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return true;
        default:
            return false;
    }
}

void ordena(std::vector<std::string>& items) {
    std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return UpperCase(a) < UpperCase(b);
    });
}

// The leading space is part of the test, so "codigo desc" matches and a column called "desc" does
// not. The size check also keeps the substr start from wrapping below zero.
bool terminaEmDesc(const std::string& s) {
    return s.size() >= 5 && LowerCase(s.substr(s.size() - 5)) == " desc";
}

}  // namespace

// Translates the text, has SQLite compile it, and then compares its counted calls with those of
// the list's own query. Nothing is executed here, so it can run before the statement is ever
// opened.
void VerificaConsultaSomenteLeitura(TDatabase& db, const std::string& sql,
                                    const std::string& baseSql) {
    std::string traduzida = umaConsulta(sql);
    db.ensureConnected();
    sqlite3* h = db.Handle();
    bool readOnly = false;
    bool segundo = false;
    int chamadas = contaChamadasComEfeito(h, traduzida, readOnly, segundo);
    if (!readOnly || segundo) throw EDatabaseError(kRecusaFiltro);
    // Only calls beyond those of baseSql are refused: with one zv_nextval in the base, one in sql
    // passes and two do not. An empty baseSql allows none. Totals are compared, not which function
    // is called.
    if (chamadas == 0) return;
    int permitidas = 0;
    if (!baseSql.empty()) {
        bool ro = false;
        bool dois = false;
        permitidas = contaChamadasComEfeito(h, umaConsulta(baseSql), ro, dois);
    }
    if (chamadas > permitidas) throw EDatabaseError(kRecusaFiltro);
}

void AtribuiParametrosFiltro(TQuery& query, const std::vector<TFilterParameter>& values) {
    // The query needs its SQL text, and so its parameters, before this runs. Rows whose parameter
    // is no longer in the text, for instance after the user deleted a comparison from the
    // criterion, are passed over.
    for (const TFilterParameter& v : values)
        if (TParam* p = query.Params().FindParam(v.Name)) {
            p->SetDataType(v.DataType);
            p->SetValue(v.Value);
        }
}

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* AOwner)
    : TForm(AOwner), query1_(std::make_unique<TQuery>("Data_Base")) {
    Caption = "Filtro";
    BorderStyle = bsDialog;
    BorderIcons = {biSystemMenu};
    Position = poScreenCenter;
    // query1_ owns the query. Query1 is a borrowed pointer that lives as long as the window.
    Query1 = query1_.get();
    Query1->Name = "Query1";

    // This sets B_OK and B_Cancela, so it must come before their OnClick handlers are assigned at
    // the end.
    form_parts::okCancelStrip(*this);

    PageControl1 = make<TPageControl>(this, this, "PageControl1");
    PageControl1->Align = alClient;
    // The sheet is made without a parent because SetPageControl attaches it to the pages.
    TabSheet1 = make<TTabSheet>(this, nullptr, "TabSheet1", "Critério de Seleção");
    TabSheet1->SetPageControl(PageControl1);
    Label1 = make<TLabel>(this, TabSheet1, "Label1", "Campos disponíveis");
    ListFieldWhere = make<TListBox>(this, TabSheet1, "ListFieldWhere");
    ListFieldWhere->TabStop = true;
    Label2 = make<TLabel>(this, TabSheet1, "Label2", "Critério");
    MemoWhere = make<TMemo>(this, TabSheet1, "MemoWhere");
    MemoWhere->TabStop = true;
    SpeedButton1 = make<TSpeedButton>(this, TabSheet1, "SpeedButton1", "&Limpar");
    SpeedButton2 = make<TSpeedButton>(this, TabSheet1, "SpeedButton2", "&Restaurar");
    GroupBox1 = make<TGroupBox>(this, TabSheet1, "GroupBox1", "Operadores");

    // Holds the address of the pointer member, so that one loop can create each button and store
    // it in its own member.
    struct Operador {
        TSpeedButton** botao;
        const char* nome;
        const char* caption;
        const char* hint;
    };
    // This table gives only name, caption and hint. What a click does is assigned further down, so
    // a new operator needs an entry here and a handler there.
    const Operador operadores[] = {
        {&SpeedButton3, "SpeedButton3", "=", "Igual"},
        {&SpeedButton6, "SpeedButton6", "<>", "Diferente"},
        {&SpeedButton14, "SpeedButton14", "<", "Menor"},
        {&SpeedButton16, "SpeedButton16", ">", "Maior"},
        {&SpeedButton13, "SpeedButton13", "<=", "Menor ou Igual"},
        {&SpeedButton15, "SpeedButton15", ">=", "Maior ou Igual"},
        {&SpeedButton7, "SpeedButton7", "Iniciado por", ""},
        {&SpeedButton11, "SpeedButton11", "Contendo", ""},
        {&SpeedButton10, "SpeedButton10", "Finalizado por", ""},
        {&SpeedButton12, "SpeedButton12", "Período", ""},
        {&SpeedButton9, "SpeedButton9", "E", ""},
        {&SpeedButton8, "SpeedButton8", "OU", ""},
        {&SpeedButton4, "SpeedButton4", "(", "Abre Parênteses"},
        {&SpeedButton5, "SpeedButton5", ")", "Fecha Parênteses"},
    };
    for (const Operador& o : operadores) {
        *o.botao = make<TSpeedButton>(this, GroupBox1, o.nome, o.caption);
        (*o.botao)->Hint = o.hint;
    }

    TabSheet2 = make<TTabSheet>(this, nullptr, "TabSheet2", "Classificação");
    TabSheet2->SetPageControl(PageControl1);
    Label3 = make<TLabel>(this, TabSheet2, "Label3", "Campos disponíveis");
    ListFieldOrder = make<TListBox>(this, TabSheet2, "ListFieldOrder");
    ListFieldOrder->TabStop = true;
    B_adiciona = make<TSpeedButton>(this, TabSheet2, "B_adiciona", "&Adiciona >>");
    B_Remove = make<TSpeedButton>(this, TabSheet2, "B_Remove", "<< &Remove");
    Label4 = make<TLabel>(this, TabSheet2, "Label4", "Classificar por");
    ListFieldOrderSelect = make<TListBox>(this, TabSheet2, "ListFieldOrderSelect");
    ListFieldOrderSelect->TabStop = true;
    ckDesc = make<TCheckBox>(this, TabSheet2, "ckDesc", "Decrescente");
    ckDesc->TabStop = true;
    PageControl1->SetActivePage(TabSheet1);

    struct Comparacao {
        TSpeedButton* botao;
        const char* titulo;
        const char* operador;
    };
    // The list copies the SpeedButton pointers, so it must stay after the loop that creates the
    // buttons.
    for (const Comparacao& c :
         {Comparacao{SpeedButton3, "Valor igual a", "="},
          Comparacao{SpeedButton6, "Diferente de", "<>"},
          Comparacao{SpeedButton14, "Menor que", "<"}, Comparacao{SpeedButton16, "Maior que", ">"},
          Comparacao{SpeedButton13, "Menor ou igual a", "<="},
          Comparacao{SpeedButton15, "Maior ou igual a", ">="}}) {
        // The handler runs long after c is gone, so it captures its own copies of both texts.
        std::string titulo = c.titulo;
        std::string operador = c.operador;
        c.botao->OnClick = [this, titulo, operador](TObject*) {
            acrescenta(Expressao(titulo, operador));
        };
    }
    // The number tells ExpressaoLike where to put the %: 1 after the text, 2 on both sides, 3
    // before it.
    SpeedButton7->OnClick = [this](TObject*) { acrescenta(ExpressaoLike(1)); };
    SpeedButton11->OnClick = [this](TObject*) { acrescenta(ExpressaoLike(2)); };
    SpeedButton10->OnClick = [this](TObject*) { acrescenta(ExpressaoLike(3)); };
    SpeedButton12->OnClick = [this](TObject* s) { PeriodoClick(s); };
    SpeedButton9->OnClick = [this](TObject*) { acrescenta(" AND "); };
    SpeedButton8->OnClick = [this](TObject*) { acrescenta(" OR "); };
    SpeedButton4->OnClick = [this](TObject*) { acrescenta(" ( "); };
    SpeedButton5->OnClick = [this](TObject*) { acrescenta(" ) "); };
    SpeedButton1->OnClick = [this](TObject*) { MemoWhere->SetText(""); };
    // StrWhere is the criterion as it stood when Filtro was last called. ParametersValues is not
    // touched, so the parameters named in that text keep their values.
    SpeedButton2->OnClick = [this](TObject*) { MemoWhere->SetText(StrWhere); };
    B_adiciona->OnClick = [this](TObject* s) { B_adicionaClick(s); };
    ListFieldOrder->OnDblClick = [this](TObject* s) { B_adicionaClick(s); };
    B_Remove->OnClick = [this](TObject* s) { B_RemoveClick(s); };
    ListFieldOrderSelect->OnDblClick = [this](TObject* s) { B_RemoveClick(s); };
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

// Adds at the end of the criterion, wherever the cursor stands. An empty term, which the
// expression methods return when no value was given, leaves the text as it was.
void TF_FiltroGlobal::acrescenta(const std::string& termo) {
    MemoWhere->SetText(MemoWhere->Text() + termo);
}

// Returns the composed SQL after OK and the table's present SQL after a cancel, so the caller can
// use the result in both cases. The table must already have its fields, since they fill both
// column lists.
std::string TF_FiltroGlobal::Filtro(TQuery& MainTable, bool Oculto) {
    MTable = &MainTable;
    // Rebuilt at each call from what the query carries now. If it still holds pFiltro parameters
    // from an earlier filter, they come back here, and a criterion kept in MemoWhere depends on
    // them.
    ParametersValues.clear();
    for (int i = 0; i < MainTable.ParamCount(); ++i) {
        const TParam& p = MainTable.Params()[i];
        ParametersValues.push_back({p.Value(), p.Name(), p.DataType()});
    }
    ParametersCount = static_cast<int>(ParametersValues.size());

    ListFieldWhere->Items.clear();
    ListFieldOrder->Items.clear();
    // The chosen order survives from one call to the next. A column already in it, with or without
    // " desc", is kept out of the available list so that it does not appear in both.
    auto escolhido = [this](const std::string& nome) {
        for (const std::string& e : ListFieldOrderSelect->Items)
            if (SameText(e, nome) || SameText(e, nome + " desc")) return true;
        return false;
    };
    for (int i = 0; i < MainTable.FieldCount(); ++i) {
        const std::string& nome = MainTable.Fields(i).FieldName();
        ListFieldWhere->Items.push_back(nome);
        if (!escolhido(nome)) ListFieldOrder->Items.push_back(nome);
    }
    ordena(ListFieldWhere->Items);
    ordena(ListFieldOrder->Items);
    StrWhere = MemoWhere->Text();

    // B_OKClick raises when a check or the test run fails, so the return is reached only with a
    // command that passed both.
    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    return ShowModal() == mrOk ? ResultCommand : MainTable.SQL().Text();
}

// The list holds sorted names, not field positions, so the field is looked up by name. Before
// Filtro has set MTable the answer is nullptr.
TField* TF_FiltroGlobal::campoSelecionado() const {
    int i = ListFieldWhere->ItemIndex();
    if (!MTable || i < 0 || i >= static_cast<int>(ListFieldWhere->Items.size())) return nullptr;
    return MTable->FindField(ListFieldWhere->Items[static_cast<std::size_t>(i)]);
}

// Starts at the number of known parameters plus one and moves up past names in use. With two rows
// it tries pFiltro3 first, and takes pFiltro4 if the table's query or ParametersValues already has
// pFiltro3. Names compare without regard to case.
std::string TF_FiltroGlobal::novoNomeParametro() const {
    for (int n = static_cast<int>(ParametersValues.size()) + 1;; ++n) {
        std::string nome = "pFiltro" + std::to_string(n);
        bool usado = MTable && MTable->Params().FindParam(nome);
        for (const TFilterParameter& p : ParametersValues) usado = usado || SameText(p.Name, nome);
        if (!usado) return nome;
    }
}

// A non-empty padrao is taken as the value itself and no box is shown; Expressao uses this because
// it has already asked.
bool TF_FiltroGlobal::pedeValor(const std::string& caption, TField& campo, std::string& nome,
                                bool aceitaVazio, const std::string& padrao) {
    std::string texto = padrao.empty() ? InputBox(caption, "", "") : padrao;
    nome.clear();
    // With aceitaVazio an empty text goes on to the conversions below, and for a text field it
    // becomes a parameter holding that empty text.
    if (texto.empty() && !aceitaVazio) return true;
    TFilterParameter p;
    TFieldType tipo = campo.DataType();
    if (tipo == ftDate || tipo == ftDateTime) {
        TDateTime data;
        if (!TryStrToDate(texto, data)) {
            MessageDlg("Data Inválida!\n\rEstilo válido : DD/MM/AAAA", mtError, {mbOK});
            return false;
        }
        p.Value = data;
        p.DataType = ftDateTime;
    } else if (campoNumerico(tipo)) {
        // Keys bind as integers and money as Currency, so every digit typed is compared; a
        // value the field's own type cannot hold (a fraction for a key) is compared as a number.
        const std::string numero = Trim(texto);
        std::int64_t inteiro = 0;
        Currency dinheiro;
        double real = 0;
        // The order of the branches matters. A double holds all integers exactly only up to
        // 9007199254740992, so trying the float conversion first would turn key 9007199254740993
        // into its neighbour.
        if (isIntegerFieldType(tipo) && TryStrToInt64(numero, inteiro)) {
            p.Value = Variant(static_cast<long long>(inteiro));
            p.DataType = ftLargeint;
        } else if ((tipo == ftCurrency || tipo == ftBCD) && TryStrToCurr(numero, dinheiro)) {
            p.Value = dinheiro;
            p.DataType = ftCurrency;
        } else if (TryStrToFloat(numero, real)) {
            p.Value = real;
            p.DataType = ftFloat;
        } else {
            MessageDlg("Valor numérico inválido!", mtError, {mbOK});
            return false;
        }
    } else {
        p.Value = texto;
        p.DataType = ftString;
    }
    // The name is taken only after the conversion succeeded, so a rejected value leaves no row
    // behind. It is copied to nome before the row is moved into the list.
    p.Name = novoNomeParametro();
    nome = p.Name;
    ParametersValues.push_back(std::move(p));
    ParametersCount = static_cast<int>(ParametersValues.size());
    return true;
}

// Asks for the value, binds it and returns the comparison as text for the criterion. With "=" and
// no parameters yet, the result is the quoted field name followed by " = :pFiltro1". A missing
// field or an empty value gives an empty text.
std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    std::string valor = InputBox(titulo, "", "");
    TField* campo = campoSelecionado();
    if (!campo) {
        MessageDlg("Selecione um campo disponível!", mtError, {mbOK});
        return {};
    }
    if (valor.empty()) return {};
    std::string nome;
    // pedeValor has already shown its message, so the click ends silently and the criterion stays
    // unchanged.
    if (!pedeValor(titulo, *campo, nome, false, valor)) Abort();
    return " " + quotedFieldName(campo->FieldName()) + " " + Trim(operador) + " :" + nome;
}

// Here the field is checked before the value is asked for, and a missing one raises an exception
// instead of returning an empty text.
std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    TField* campo = campoSelecionado();
    if (!campo) throw Exception("Nenhum campo foi selecionado !");
    const char* caption = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    std::string valor = InputBox(caption, "", "");
    if (valor.empty()) return {};
    std::string t = Trim(valor);
    // For "ana" the options give "ana%", "%ana%" and "%ana". The wildcards belong to the bound
    // value, and the criterion text holds just the parameter's name.
    std::string padrao = opcao == 1 ? t + "%" : opcao == 2 ? "%" + t + "%" : "%" + t;
    // Bound as text whatever the field's type, since like compares text patterns.
    TFilterParameter p{padrao, novoNomeParametro(), ftString};
    std::string nome = p.Name;
    ParametersValues.push_back(std::move(p));
    ParametersCount = static_cast<int>(ParametersValues.size());
    return " " + quotedFieldName(campo->FieldName()) + " like :" + nome;
}

void TF_FiltroGlobal::PeriodoClick(TObject*) {
    TField* campo = campoSelecionado();
    if (!campo) {
        MessageDlg("Selecione um campo disponível!", mtError, {mbOK});
        return;
    }
    std::string inicial;
    std::string final_;
    // Both calls accept an empty text, so a true result leaves a name to write into the BETWEEN.
    // If the second value is refused, the first stays in ParametersValues with no criterion text
    // naming it.
    if (!pedeValor("Valor Inicial", *campo, inicial, true)) Abort();
    if (!pedeValor("Valor Final", *campo, final_, true)) Abort();
    acrescenta(" " + quotedFieldName(campo->FieldName()) + " BETWEEN :" + inicial +
               " AND :" + final_);
}

void TF_FiltroGlobal::B_adicionaClick(TObject*) {
    int i = ListFieldOrder->ItemIndex();
    if (i < 0 || i >= static_cast<int>(ListFieldOrder->Items.size())) return;
    std::string nome = ListFieldOrder->Items[static_cast<std::size_t>(i)];
    ListFieldOrder->Items.erase(ListFieldOrder->Items.begin() + i);
    // Without this the index would select whatever item moved into the erased place, and a second
    // click would take it too.
    ListFieldOrder->SetItemIndex(-1);
    // The direction is fixed when the column is moved. Changing ckDesc later does not alter
    // entries already chosen; they have to be removed and added again.
    ListFieldOrderSelect->Items.push_back(ckDesc->Checked() ? nome + " desc" : nome);
}

void TF_FiltroGlobal::B_RemoveClick(TObject*) {
    int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0 || i >= static_cast<int>(ListFieldOrderSelect->Items.size())) return;
    std::string nome = ListFieldOrderSelect->Items[static_cast<std::size_t>(i)];
    ListFieldOrderSelect->Items.erase(ListFieldOrderSelect->Items.begin() + i);
    ListFieldOrderSelect->SetItemIndex(-1);
    // Cuts the five characters of " desc", so "codigo desc" returns to the available list as
    // "codigo".
    if (terminaEmDesc(nome)) nome.resize(nome.size() - 5);
    ListFieldOrder->Items.push_back(nome);
    ordena(ListFieldOrder->Items);
}

std::string TF_FiltroGlobal::FormataOrdenacao() const {
    TStringList lista;
    for (const std::string& e : ListFieldOrderSelect->Items) lista.Add(e);
    std::string texto = Trim(lista.CommaText());
    // A quoted descending entry ("NOME desc") becomes "NOME" desc.
    for (;;) {
        // In "NOME desc",CODIGO the match is at 5: erasing position 10 removes the closing quote
        // and inserting at 5 puts it after NOME, giving "NOME" desc,CODIGO. Erasing comes first
        // because an insert would shift the quote. Each pass removes one match, so the loop ends.
        std::string baixo = LowerCase(texto);
        auto p = baixo.find(" desc\"");
        if (p == std::string::npos) break;
        texto.erase(p + 5, 1);
        texto.insert(p, "\"");
    }
    return texto;
}

void TF_FiltroGlobal::B_OKClick(TObject*) {
    std::string criterio = Trim(MemoWhere->Text());
    std::string extra = Trim(CONDICAO_EXTRA);
    // The parentheses keep an OR inside its own part. "A = 1 OR B = 2" with the extra condition "C
    // = 3" must become (A = 1 OR B = 2) AND (C = 3); without them AND would bind first and rows
    // with A = 1 would pass whatever C is.
    std::string c;
    if (!extra.empty() && !criterio.empty())
        c = "(" + MemoWhere->Text() + ") AND (" + CONDICAO_EXTRA + ")";
    else if (!criterio.empty())
        c = "(" + MemoWhere->Text() + ")";
    else if (!extra.empty())
        c = "(" + CONDICAO_EXTRA + ")";
    // As a subquery, the list's SQL keeps its own conditions, and the criterion and order can name
    // its result columns, aliases included.
    std::string base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    std::string ordem;
    if (!ListFieldOrderSelect->Items.empty())
        ordem = "/* Clausula ORDER BY */ order by " + FormataOrdenacao();
    // Since c is always parenthesised, the added "and 1 = 0" covers the whole criterion. The test
    // still compiles each name in it and binds the parameters, but yields no rows.
    std::string teste =
        base + (Trim(c).empty() ? " where 1 = 0" : " where " + Trim(c) + " and 1 = 0") + ordem;
    // Assigned before the checks, so it may be used only when this method returned without
    // raising.
    ResultCommand = base + (Trim(c).empty() ? "" : " where " + Trim(c)) + ordem;

    try {
        TDatabase& db = Query1->Database();
        // Both texts are checked before anything is opened, because the caller will run the second
        // one, not the test. Passing base lets through the calls that the list's own query makes.
        VerificaConsultaSomenteLeitura(db, teste, base);
        VerificaConsultaSomenteLeitura(db, ResultCommand, base);
        Query1->Close();
        Query1->SQL().SetText(teste);
        AtribuiParametrosFiltro(*Query1, ParametersValues);
        Query1->Open();
        Query1->Close();
    } catch (EAbort&) {
        throw;
    } catch (Exception& e) {
        MessageDlg(
            "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r" + e.Message(),
            mtError, {mbOK});
        // Leaves before the modal result is set, so the window stays open for correction. In
        // hidden mode the abort passes through Filtro to its caller.
        Abort();
    }
    SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(TObject*) {
    SetModalResult(mrCancel);
}

}  // namespace zv

// The payment forms of the modality window: the built-in pickers of nine bank tabs (item → code,
// defaults and clearings) and the pickers, page and defaults routines of the five banks whose
// forms come from the database.

#include <functional>
#include <vector>

#include "core/control_enabling.h"
#include "core/u_zorva_db.h"
#include "payables/modalidade_comum.h"
#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;

// The picker frame's key for Bradesco's CNAB 240 tab (bank 237 has two tabs).
constexpr int kBradescoCnab240 = -237;

// Codes are written as text so that they keep their leading zeros: "01" would become 1 as a
// number.
Variant txt(const char* s) {
    return Variant(std::string(s));
}

bool em(const std::string& forma, const std::string& texto) {
    return codigoNaLista(forma, texto);
}

// A combo that is not in the window gives -1, the same as one with nothing selected, so callers
// need a single range test.
int indice(Janela& j, const char* combo) {
    auto* cb = j.C<TCustomComboBox>(combo);
    return cb ? cb->ItemIndex() : -1;
}

// Branch and account with their digits, but not the bank. Forms that drop the bank as well clear
// CODIGO_BANCO_FORNECEDOR and BANCO_CREDITO separately.
const char* const kConta[] = {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                              "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};

void limpaConta(Janela& j) {
    for (const char* c : kConta) j.Escreve(c, Null());
}

void limpaInss(Janela& j) {
    j.Limpa({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
}

void limpaContribuinte(Janela& j) {
    j.Limpa({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
}

// An item of a built-in picker: its code and what it writes besides.
struct ItemForma {
    const char* codigo;
    std::function<void(Janela&)> tambem;
};

// A missing field and a null one both read as empty text.
std::string tituloTexto(Janela& j, const char* campo) {
    TField* f = j.TituloAtual().FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

// The five list-driven banks: their controls and code lists.
struct BancoLista {
    // One row per bank for the shared routines. Names may be nullptr only for pix, the page that
    // some banks do not have; the routines test it before use.
    int banco;
    const char *pc, *credito, *cobranca, *codbar, *tributo, *pix;
    const char *favorecido, *camara, *bancoCredito, *bancoBoleto, *editCodBar, *lblBanco, *lblTipo,
        *layout;
    std::vector<const char*> referencia;  // label, edit, label, edit, button, description
    const char *lblExercicio, *edtExercicio;
    // Code lists, separated by commas, by which paginaListaBanco chooses the page. In the forms of
    // lFixa the clearing is set by the form and cannot be changed by the user.
    const char *lCredito, *lFixa, *lCobranca, *lTributo, *lPix;
    // Lists and values read by padroesListaBanco. They differ from the page lists: Sicredi's "05"
    // and "43" are in lCredito but not in dCredito, so they open the credit page and get no
    // defaults.
    const char *dCredito, *dAnteriores, *dFixa, *dTributo, *dReferencia, *dFinalidade, *dPix;
};

const BancoLista& bancoLista(int banco) {
    // Built on the first call and kept, so the references returned stay valid.
    static const std::vector<BancoLista> bancos = {
        {748,
         "PgCSicredi",
         "TbSCreditoCCSicredi",
         "TbSDupBancariaSicredi",
         "TbSContasTributosComCodigoBarrasSicredi",
         "TbSTributoSicredi",
         nullptr,
         "Pnl_FavorecidoCPF_CNPJSicredi",
         "RGCompensacaoSicredi",
         "Edt_CredioBancoFornecedorSicredi",
         "DBEdt_CodBancoFornSicredi",
         "Edt_CodBarraSicredi",
         "LblBancoFornSicredi",
         "LblTipoCodigoBarraSicredi",
         "RdGTipoLayoutTributosSicredi",
         {"LblSicrediTributoNumeroReferencia", "EdtSicrediTributoNumeroReferencia",
          "LblSicrediTributoCodPagamento", "EdtSicrediTributoCodPagamento",
          "SpbSicrediTributoCodPagamento", "TxtSicrediTributoCodPagamento"},
         "LblExercicioSicredi",
         "EdtExercicioSicredi",
         "01, 03, 05, 10, 41, 43",
         "03, 41",
         "30, 31",
         "16, 17, 18",
         "",
         "01, 03, 10, 41",
         "01, 03, 10, 41",
         "03, 41",
         // Sicredi's tribute defaults read as the other banks': with "11" here a bar-code bill
         // would lose its bar code at once.
         "16, 17, 18",
         "16",
         "20",
         ""},
        {756,
         "PgCSicoob",
         "TbSCreditoCCSicoob",
         "TbSDupBancariaSicoob",
         "TbSContasTributosComCodigoBarrasSicoob",
         "TbSTributoSicoob",
         nullptr,
         "PnlFavorecidoCPF_CNPJSicoob",
         "cxDBRadioGroup28",
         "DBEdit156",
         "DBEdtCodBancoFornSicoob",
         "EdtCodBarraSicoob",
         "LblBancoFornSicoob",
         "LblTipoCodigoBarraSicoob",
         "RdGTipoLayoutTributosSicoob",
         {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob",
          "SpBCodigoPagamentoSicoob", "DBText25"},
         "LblExercicioSicoob",
         "DBEditExercicioSicoob",
         "01, 03, 05, 41, 43",
         "03, 41, 43",
         "30, 31",
         "16, 17, 18",
         "",
         "01, 03, 05, 41, 43",
         "01, 03, 05, 41, 43",
         "03, 41, 43",
         "16, 17, 18",
         "16",
         "3",
         ""},
        {637,
         "pgcSofisaTipoDocumentos",
         "tabSofisaContaCorrente",
         "tabSofisaTT",
         "tabSofisaContasTributosComCodigoBarras",
         "tabSofisaTributo",
         "tabSofisaPIX",
         "pnlSofisaFavorecido",
         "rgpSofisaCamaraCompensacao",
         "edtSofisaBancoFornecedor",
         "edtSofisaBancoFornecedorTT",
         "edtSofisaCodBarraTT",
         "LblBancoFornSofisa",
         "LblTipoCodigoBarraSofisa",
         "RdGTipoLayoutTributosSofisa",
         {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia",
          "lblSofisaTributoCodPagamento", "edtSofisaTributoCodPagamento",
          "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
         "LblExercicioSofisa",
         "edtExercicioSofisa",
         "01, 03, 04, 05, 41, 43, 44, 50, 70",
         "03, 41, 43, 44",
         "30, 31",
         "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27",
         "45, 47",
         "01, 03, 05, 41, 43, 44, 50, 70",
         "01, 03, 05, 41, 43, 44",
         "03, 41, 43, 44",
         "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27",
         "16",
         "3",
         "45, 47"},
        {41,
         "pgcBanrisulTipoDocumentos",
         "tabBanrisulContaCorrente",
         "tabBanrisulTT",
         "tabBanrisulContasTributosComCodigoBarras",
         "tabBanrisulTributo",
         nullptr,
         "PnlBanrisulFavorecido",
         "rgpBanrisulCamaraCompensacao",
         "edtBanrisulBancoFornecedor",
         "edtBanrisulBancoFornecedorTT",
         "edtBanrisulCodBarraTT",
         "LblBancoFornBanrisul",
         "LblTipoCodigoBarraBanrisul",
         "RdGTipoLayoutTributosBanrisul",
         {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia",
          "lblBanrisulTributoCodPagamento", "edtBanrisulTributoCodPagamento",
          "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
         "LblExercicioBanrisul",
         "edtExercicioBanrisul",
         "01, 03, 05, 10, 41, 43, 45",
         "",
         "20, 30, 31",
         "16, 17, 18",
         "",
         "01, 03, 10, 41, 43, 45",
         "01, 10, 03, 41, 43, 45",
         "03, 41, 43, 10",
         "16, 17, 18",
         "16",
         "3",
         ""},
    };
    for (const BancoLista& b : bancos)
        if (b.banco == banco) return b;
    // A bank that is not in the table gets the first row, Sicredi's, so callers must pass one of
    // the codes listed above.
    return bancos.front();
}

// Opening a page: the page control shown, the page active and its tab shown.
void abrePagina(Janela& j, const char* pc, const char* pagina) {
    j.Mostra(pc, true);
    j.Mostra(pagina, true);
    j.Ativa(pc, pagina);
}

}  // namespace

// Built-in pickers ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox1Change(TObject*) {
    int i = indice(*this, "DBComboBox1");
    // In the order of the picker's items, as is tabela below. Item 6, for example, writes "31",
    // opens page 2 and makes DBEdit1 read-only. A change to the items needs the same change in
    // both arrays and in the switch.
    static const char* const codigos[] = {"01", "02", "03", "05", "07", "08", "31", "30"};
    // With nothing selected the index is -1 and the row and page stay as they are.
    if (i < 0 || i > 7) return;
    Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
    struct P {
        int pagina;
        const char* legenda;
        int valor;  // 1 editable, 0 read-only, -1 untouched
    };
    static const P tabela[] = {{0, "Crédito em Conta Corrente", 1},
                               {3, nullptr, 0},
                               {1, "DOC - Documento de Ordem de Crédito", 1},
                               {0, "Crédito em Conta Corrente Real Time", 1},
                               {1, "TED CIP", 0},
                               {1, "TED STR", 1},
                               {2, nullptr, 0},
                               {4, "Rastreamento de Titulos (DDA)", -1}};
    const P& p = tabela[i];
    Mostra("PageControl2", true);
    paginaPagfor(p.pagina, p.legenda, 5);
    // The value -1 keeps whatever state DBEdit1 already has, which only item 7 uses.
    if (p.valor >= 0 && DBEdit1) DBEdit1->ReadOnly = p.valor == 0;
    switch (i) {
        // Items 0 and 3 share page 0 and swap its controls: item 0 shows Label45 with its radio
        // group, item 3 shows Label3 with its date. Each has to undo what the other did.
        case 0:
            Escreve("INSTRUCAO", Null());
            Mostra("Label45", true);
            Mostra("AdrockRadioGroup5", true);
            Mostra("Label3", false);
            Mostra("AdrockDBDateTimeEdit1", false);
            if (Inserindo()) Escreve("TIPO_DOCUMENTO", txt("05"));
            break;
        case 2:
            habilitaDocTed(false);
            break;
        case 3:
            Mostra("Label45", false);
            Mostra("AdrockRadioGroup5", false);
            Mostra("Label3", true);
            Mostra("AdrockDBDateTimeEdit1", true);
            break;
        case 4:
            habilitaDocTed(true);
            if (Inserindo()) Escreve("CAMPO_LIVRE", txt("C"));
            break;
        case 5:
            habilitaDocTed(true);
            break;
        // With a bank already in the row, its exit handler is run as if the user had just left
        // edBanco.
        case 6: {
            if (inteiroCampo(Linha(), "CODIGO_BANCO_FORNECEDOR") > 0)
                edBancoExit(C<TControl>("edBanco"));
            break;
        }
        case 7: {
            // Panel14 shows only when the supplier's bank is known and is not 237.
            TField& b = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
            Mostra("Panel14", !b.IsNull() && b.AsLargeInt() != 237);
            break;
        }
        default:
            break;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBComboBox2Change(TObject*) {
    int i = indice(*this, "DBComboBox2");
    if (i < 0 || i > 7) return;
    static const char* const codigos[] = {"01", "02", "03", "05", "07", "34", "30", "31"};
    Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
    static const char* const legendas[] = {
        "Crédito em Conta Corrente",
        "Crédito Administrativo",
        "DOC - Documento de Ordem de Crédito",
        "Crédito em Conta Poupança",
        "Emissão de Cheque Salário",
        "Arrecadação de Tributos Federeais",
        "Liquidação de Títulos em Carteira de Cobrança no HSBC",
        "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"};
    // Items 6 and 7 are the two collection forms, "30" and "31". They use TabSheet2 and return
    // early, so the table of credit forms below needs rows for items 0 to 5 only.
    const bool cobranca = i >= 6;
    const char* pagina = cobranca ? "TabSheet2" : "TabSheet1";
    Mostra("PageControl3", true);
    Mostra("TabSheet1", !cobranca);
    Mostra("TabSheet2", cobranca);
    Ativa("PageControl3", pagina);
    Legenda(pagina, legendas[i]);
    if (cobranca) {
        // Form "30" is for bills held at HSBC, so an empty bank becomes 399. Form "31" is for
        // bills of other banks, so a 399 left from an earlier choice is removed and any other bank
        // is kept.
        TField& b = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
        if (i == 6)
            bancoFornecedor399("DBEdit13");
        else if (!b.IsNull() && b.AsString() == "399")
            Escreve("CODIGO_BANCO_FORNECEDOR", Null());
        // These two are written on existing rows as well as on new ones.
        Escreve("TIPO_CONTA", Variant(1));
        Escreve("FINALIDADE_DOC", Variant(1));
        return;
    }
    // The credit and tax forms: which account edits the user may type in, the default the form
    // writes, whether the purpose may change and whether the INSS panel shows.
    struct Credito {
        const char* banco;  // the bank edit left once 399 is filled in; nullptr keeps the bank
        // agencia opens DBEdit7 and DBEdit9, and conta opens DBEdit8 and DBEdit10; false makes
        // them read-only. valor differs: true opens DBEdit3, while false leaves it as it was.
        bool agencia, conta, valor;
        const char* campo;  // a default written; nullptr none
        int padrao;
        bool soNovaLinha;  // the default only on a new row
        bool finalidade, inss;
    };
    // Indexed by the picker's item. Item 3, code "05", fills an empty bank with 399, locks the
    // branch, opens the account and writes TIPO_CONTA 2 even on an existing row, since soNovaLinha
    // is false there.
    static const Credito creditos[] = {
        {"DBEdit6", true, true, true, "TIPO_CONTA", 1, true, true, false},
        {"DBEdit6", true, false, false, nullptr, 0, false, true, false},
        {nullptr, true, true, true, nullptr, 0, false, true, false},
        {"DBEdit6", false, true, true, "TIPO_CONTA", 2, false, true, false},
        {"DBEdit6", false, false, false, nullptr, 0, false, true, false},
        {"DBEdit6", false, false, false, "FINALIDADE_DOC", 95, false, false, true},
    };
    const Credito& c = creditos[i];
    if (c.banco) bancoFornecedor399(c.banco);
    for (const char* n : {"DBEdit7", "DBEdit9"}) editavel(n, c.agencia);
    for (const char* n : {"DBEdit8", "DBEdit10"}) editavel(n, c.conta);
    if (c.valor) editavel("DBEdit3", true);
    if (c.campo && (!c.soNovaLinha || Inserindo())) Escreve(c.campo, Variant(c.padrao));
    if (auto* r = C<TDBRadioGroup>("AdrockDBRadioGroup12")) r->ReadOnly = !c.finalidade;
    for (const char* n : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"}) Mostra(n, c.inss);
    // The INSS parameter survives only in item 5, the one whose row shows the INSS controls; any
    // other credit form would keep a code the user could no longer see.
    if (!c.inss) limpaInss(*this);
}

// HSBC pays its own account forms: bank 399 where the supplier's bank is empty, then the bank's
// exit as if the user left `edit`.
void TF_Titulo_Pagar_Detalhe_Modalidade::bancoFornecedor399(const char* edit) {
    // Only an empty bank is filled in; one already in the row stays. The exit handler runs in both
    // cases.
    if (Linha().FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull())
        Escreve("CODIGO_BANCO_FORNECEDOR", Variant(399));
    BancoFornecedorExit(C<TControl>(edit));
}

// The common frame of the pickers that run the screen configuration afterwards.
void TF_Titulo_Pagar_Detalhe_Modalidade::comboPadrao(int banco) {
    // The pickers call this before they write the values of the chosen item, so the item has the
    // last word. On a new row of bank 1, for instance, FINALIDADE_DOC gets "20" here and is then
    // replaced by "98" for form "30".
    const bool insere = Inserindo();
    // Banks 341 and Bradesco CNAB 240 are absent because their pickers clear the INSS codes
    // themselves, once they know that the form is not "16".
    if (banco == 1 || banco == 356 || banco == 409 || banco == 745 || banco == 33) limpaInss(*this);
    if (insere && banco != 33) Escreve("TIPO_PESSOA_FAVORECIDO", txt("F"));
    if (insere && (banco == 356 || banco == 341 || banco == kBradescoCnab240))
        Escreve("TIPO_CONTRIBUINTE", Variant(2));
    if (insere && (banco == 1 || banco == 356 || banco == 341 || banco == 33))
        Escreve("FINALIDADE_DOC", txt("20"));
    if (insere && banco == kBradescoCnab240) Escreve("FINALIDADE_DOC", txt("01"));
    if (insere && banco == 409) Escreve("CODIGO_COMPENSACAO", txt("5"));
    // Unlike the defaults above, this clearing also applies to existing rows.
    if (banco == 745) Limpa({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"});
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaModalidadeBrasil() {
    // The picker and its codes are Banco do Brasil's, so under another paying bank nothing may be
    // written.
    if (Banco() != 1) return;
    auto* cb = C<TCustomComboBox>("dbFormaLancamento");
    int i = cb ? cb->ItemIndex() : -1;
    // With nothing selected, the item is looked up by the description stored in the row, ignoring
    // letter case. The loop does not stop at a match, so of two equal descriptions the later one
    // counts.
    if (cb && i < 0) {
        std::string d = Linha().FieldByName("DESCRICAO_MODALIDADE").AsString();
        for (std::size_t k = 0; k < cb->Items.size(); ++k)
            if (AnsiSameText(cb->Items[k], d)) i = static_cast<int>(k);
    }
    comboPadrao(1);
    const bool insere = Inserindo();
    // Writes a purpose on new rows only, so that one already saved is not replaced. Item 3 goes
    // around it and writes "30" in any case.
    auto fin = [this, insere](const char* v) {
        if (insere) Escreve("FINALIDADE_DOC", txt(v));
    };
    static const char* const codigos[] = {"01", "02", "03", "04", "05", "10", "30", "31",
                                          "11", "16", "17", "18", "21", "22", "23", "24"};
    // When no item was found, the common defaults above are already written; only the code and the
    // item's own values are skipped.
    if (i < 0 || i > 15) return;
    Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
    switch (i) {
        case 0:
            // Form "01" credits an account at the paying bank itself, so the supplier's bank is
            // set to 1.
            Escreve("CODIGO_BANCO_FORNECEDOR", Variant(1));
            limpaContribuinte(*this);
            break;
        case 1:
            // Empties the account and its digit but keeps the bank and the branch.
            Escreve("CONTA_CORRENTE_FORNECEDOR", txt(""));
            Escreve("DIGITO_CONTA_FORNECEDOR", txt(""));
            limpaContribuinte(*this);
            break;
        case 2:
            limpaContribuinte(*this);
            break;
        case 3:
            Escreve("FINALIDADE_DOC", txt("30"));
            limpaContribuinte(*this);
            break;
        case 4:
            fin("20");
            break;
        case 5:
            // Form "10" carries no destination account, so the bank goes together with the branch
            // and account.
            Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            limpaConta(*this);
            break;
        case 11:
            fin("98");
            // Form "18" also gets its revenue code and a zero accumulated revenue, on new rows
            // only.
            if (insere) {
                Escreve("CODIGO_RECEITA_TRIBUTO", txt("6106"));
                Escreve("VALOR_RECEITA_BRUTA_ACUMULADA", Variant(0));
            }
            break;
        default:
            // The remaining items, the collection forms "30" and "31" among them, share the
            // purpose "98" on new rows.
            fin("98");
            break;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoChange(TObject*) {
    // The code and defaults go into the row first, and the screen is configured after them. The
    // other pickers keep the same order.
    SetaModalidadeBrasil();
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoRealChange(TObject*) {
    int i = indice(*this, "dbFormaLancamentoReal");
    comboPadrao(356);
    const bool insere = Inserindo();
    static const char* const codigos[] = {"01", "02", "03", "10", "11", "16", "17",
                                          "18", "20", "22", "23", "24", "25", "26",
                                          "27", "30", "31", "41", "43"};
    if (i >= 0 && i <= 18) {
        Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
        // Empties the account and its digit; the bank and the branch are not touched.
        auto contaVazia = [this] {
            Escreve("CONTA_CORRENTE_FORNECEDOR", txt(""));
            Escreve("DIGITO_CONTA_FORNECEDOR", txt(""));
        };
        switch (i) {
            case 0:
                Escreve("CODIGO_BANCO_FORNECEDOR", Variant(356));
                limpaContribuinte(*this);
                break;
            case 1:
                contaVazia();
                limpaContribuinte(*this);
                break;
            case 2:
                limpaContribuinte(*this);
                break;
            case 3:
                Escreve("CODIGO_BANCO_FORNECEDOR", Variant(356));
                contaVazia();
                limpaContribuinte(*this);
                break;
            case 4:
                if (insere) {
                    // The purpose ends as "22" when the FGTS flag is set. With the flag null or 0
                    // it is replaced at once by "98".
                    Escreve("FINALIDADE_DOC", txt("22"));
                    TField& f = Linha().FieldByName("PAGAMENTO_FGTS");
                    if (f.IsNull() || f.AsInteger() == 0) Escreve("FINALIDADE_DOC", txt("98"));
                }
                break;
            case 7:
                if (insere) {
                    Escreve("FINALIDADE_DOC", txt("22"));
                    Escreve("CODIGO_RECEITA_TRIBUTO", txt("6106"));
                    Escreve("VALOR_RECEITA_BRUTA_ACUMULADA", Variant(0));
                }
                break;
            case 5:
            case 6:
            case 9:
            case 10:
            case 11:
            case 12:
                if (insere) Escreve("FINALIDADE_DOC", txt("22"));
                break;
            case 13:
                // This item and the next two write their purpose on existing rows too, unlike the
                // tax items above, which do so on new rows only.
                Escreve("FINALIDADE_DOC", txt("22"));
                break;
            case 14:
                Escreve("FINALIDADE_DOC", txt("22"));
                Escreve("NUMERO_PARCELA_NOTIFICACAO", txt("5"));
                break;
            case 15:
                Escreve("FINALIDADE_DOC", txt("98"));
                break;
            case 16:
                Escreve("FINALIDADE_DOC", txt("98"));
                limpaContribuinte(*this);
                break;
            case 17:
            case 18:
                limpaContribuinte(*this);
                break;
            default:
                break;
        }
    }
    // The favored party's name and person type stay only for items 0 to 4 and 15 to 18. The tax
    // items 5 to 14 blank them, as does an empty selection (-1), so the "F" that comboPadrao wrote
    // on a new row is undone for those.
    if (!((i >= 0 && i <= 4) || (i >= 15 && i <= 18))) {
        Escreve("RAZAO_SOCIAL_FAVORECIDO", txt(""));
        Escreve("TIPO_PESSOA_FAVORECIDO", txt(""));
    }
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoUnbChange(TObject*) {
    int i = indice(*this, "dbFormaLancamentoUnb");
    comboPadrao(409);
    const bool insere = Inserindo();
    // The items do not follow the codes in order: item 4 is "30" and item 6 is "05". The switch
    // below goes by item.
    static const char* const codigos[] = {"01", "02", "03", "04", "30", "31", "05", "06", "07"};
    if (i >= 0 && i <= 8) {
        Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
        auto proprio = [this] { Escreve("CODIGO_BANCO_FORNECEDOR", Variant(409)); };
        // Items 0 to 5 drop the taxpayer's data, while the three tax items 6 to 8 set
        // TIPO_CONTRIBUINTE to "1" instead.
        if (i <= 5) limpaContribuinte(*this);
        switch (i) {
            case 0:
                if (insere) Escreve("FINALIDADE_DOC", txt("2"));
                break;
            case 1:
                if (insere) {
                    Escreve("FINALIDADE_DOC", txt("2"));
                    Escreve("CODIGO_COMPENSACAO", txt("5"));
                }
                proprio();
                break;
            case 2:
                // The purpose is blanked on existing rows too, so one left by another form does
                // not remain.
                Escreve("FINALIDADE_DOC", txt(""));
                proprio();
                break;
            case 3:
                proprio();
                if (insere) Escreve("FINALIDADE_DOC", txt("7"));
                break;
            case 5:
                Escreve("FINALIDADE_DOC", txt("9"));
                break;
            case 6:
            case 7:
            case 8:
                // Contributor type and purpose are written whatever the row's state; the revenue
                // code is added only for item 6 on a new row.
                Escreve("TIPO_CONTRIBUINTE", txt("1"));
                Escreve("FINALIDADE_DOC", txt("6"));
                if (i == 6 && insere) Escreve("CODIGO_RECEITA_TRIBUTO", txt("6106"));
                break;
            default:
                break;
        }
    }
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoCtbChange(TObject*) {
    int i = indice(*this, "dbFormaLancamentoCtb");
    comboPadrao(745);
    // This bank's codes have three digits, unlike the two of the other pickers.
    static const char* const codigos[] = {"071", "072", "073", "081", "083"};
    if (i >= 0 && i <= 4) {
        Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
        // Only "073" keeps the branch code CODIGO_FILIAL.
        if (i != 2) Limpa({"CODIGO_FILIAL"});
    }
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoItauChange(TObject*) {
    int i = indice(*this, "dbFormaLancamentoItau");
    comboPadrao(341);
    static const char* const codigos[] = {"01", "02", "03", "05", "06", "07", "10", "13",
                                          "16", "17", "18", "19", "22", "25", "27", "28",
                                          "30", "31", "41", "43", "60", "45", "47"};
    // Stays empty when nothing is selected, which the INSS test below treats like any form other
    // than "16".
    std::string codigo;
    if (i >= 0 && i <= 22) {
        codigo = codigos[i];
        Escreve("MODALIDADE_PAGAMENTO", Variant(codigo));
        // For Pix, the bank, its name, the branch and the account all go. Items 1 and 6 clear only
        // the branch and account and keep the bank.
        auto semConta = [this] {
            Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            limpaConta(*this);
        };
        if (i == 1 || i == 6) limpaConta(*this);
        // Item 21, code "45", pays by Pix key, so the QR code is cleared. Item 22, code "47", pays
        // by QR code, so the key and its type are cleared. A row thus never keeps the data of both
        // ways.
        if (i == 21) {
            PadroesPixTransferencia();
            Ativa("pgFormaLancItau", "tbPIX");
            semConta();
            Limpa({"PIX_QRCODE"});
            Item("cxDBRG_itau_pix", 2);
        }
        if (i == 22) {
            Ativa("pgFormaLancItau", "tbPIX");
            semConta();
            Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
            Item("cxDBRG_itau_pix", 2);
        }
    }
    // Form "16" is the one that uses the INSS parameter here; under another code it would be left
    // behind.
    if (codigo != "16") limpaInss(*this);
    Mostra("TabCreditoCCItau", false);
    ConfiguraTelaModalidade();
}

// Form "01" forces the supplier's bank to 33. When the user moves to another form, this brings
// back the bank that belongs to the payment, with its name.
void TF_Titulo_Pagar_Detalhe_Modalidade::restauraBancoSantander() {
    TDataSet& m = Linha();
    TQuery q("Data_Base");
    // The bank is sought in three places, in this order: the saved row of this modality, the
    // supplier's register, and the supplier's active account with the lowest id. On a row not yet
    // saved the first finds nothing and the register decides.
    q.SQL().SetText(
        "SELECT /*PRG #6018 */ NVL((SELECT M.CODIGO_BANCO_FORNECEDOR FROM "
        "ZORVA_FIN.TITULO_PAGAR_MODALIDADE M WHERE M.SEQUENCIAL_TITULO_PAGAR = :titulo AND "
        "M.ID_TITULO_PAGAR_MODALIDADE = :titulo_modalidade AND ROWNUM = 1),\n"
        "  NVL(TO_NUMBER(F.CODIGO_BANCO), TO_NUMBER(CCE.CODIGO_BANCO))) CODIGO_BANCO_FORNECEDOR\n"
        "FROM ZORVA_FIN.TITULO_PAGAR T\n"
        "JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "LEFT JOIN ZORVA_FIN.CONTA_CORRENTE_ENTIDADE CCE ON CCE.ID_CONTA_CORRENTE_ENTIDADE =\n"
        "  (SELECT MIN(X.ID_CONTA_CORRENTE_ENTIDADE) FROM ZORVA_FIN.CONTA_CORRENTE_ENTIDADE X\n"
        "    WHERE X.ID_ENTIDADE = F.ID_ENTIDADE AND X.ATIVA = 1)\n"
        "WHERE T.SEQUENCIAL_TITULO_PAGAR = :titulo");
    // The parameters are walked by position and told apart by name, because :titulo occurs more
    // than once in the text. This works whether the list holds it once or once per occurrence.
    for (int k = 0; k < q.Params().Count(); ++k) {
        TParam& p = q.Params()[k];
        const char* campo =
            SameText(p.Name(), "titulo") ? "SEQUENCIAL_TITULO_PAGAR" : "ID_TITULO_PAGAR_MODALIDADE";
        p.SetAsString(m.FieldByName(campo).AsString());
    }
    q.Open();
    // Without a title and supplier in the database, the bank in the row is left as it is.
    if (q.IsEmpty()) return;
    Variant banco(inteiroCampo(q, "CODIGO_BANCO_FORNECEDOR"));
    Escreve("CODIGO_BANCO_FORNECEDOR", banco);
    Variant nome = BuscaCampo("ZORVA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco);
    // The name is written even when the bank is not found, as empty text, so the former bank's
    // name does not stay beside the new code.
    Escreve("BANCO_CREDITO", VarIsNull(nome) ? txt("") : nome);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbFormaLancamentoSantanderChange(TObject*) {
    int i = indice(*this, "dbFormaLancamentoSantander");
    comboPadrao(33);
    // Runs before the form's own writes. Item 0 is left out because it needs bank 33, which it
    // sets itself further down.
    if (Editando() && Banco() == 33 && i != 0) restauraBancoSantander();
    static const char* const codigos[] = {"01", "03", "05", "10", "11", "16", "17", "18", "20",
                                          "22", "23", "24", "25", "26", "27", "30", "31", "35"};
    bool observacao = false;
    if (i >= 0 && i <= 17) {
        Escreve("MODALIDADE_PAGAMENTO", txt(codigos[i]));
        // Items 0 to 3 and 8, codes "01", "03", "05", "10" and "20", can send the title's
        // electronic payment observation. The rest lead to the warning below when the title has
        // one.
        observacao = i <= 3 || i == 8;
        if (i == 0) {
            Escreve("CODIGO_COMPENSACAO", txt("000"));
            TField& b = Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
            // The user is told only when the bank really changes. A null bank counts as different
            // from 33.
            if (b.IsNull() || b.AsString() != "33") {
                Application->MessageBox(kMensagemContaSantander,
                                        ".:: Somente Transferência Bancária ::.",
                                        MB_OK | MB_ICONINFORMATION);
                Escreve("CODIGO_BANCO_FORNECEDOR", Variant(33));
                // The other bank's branch and account mean nothing at Santander.
                limpaConta(*this);
                // The bank was changed by code and not typed, so its exit handler is called by
                // hand, after the old branch and account are gone.
                BancoFornecedorExit(nullptr);
            }
        }
        if (i == 1) Escreve("CODIGO_COMPENSACAO", txt("700"));
        if (i == 3) limpaConta(*this);
    }
    // This only warns: the form stays chosen and the screen is configured as usual. An observation
    // made of blanks does not count.
    if (!observacao && !Trim(tituloTexto(*this, "OBSERVACAO_PAGFOR")).empty())
        MessageDlg(
            "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
            "selecionada não permite o envio.\nPor Favor verificar.",
            mtWarning, {mbOK});
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBCBFormaLancamentoBradescoChange(TObject*) {
    int i = indice(*this, "DBCBFormaLancamentoBradesco");
    comboPadrao(kBradescoCnab240);
    // The codes in the order of the picker's items, which is not numeric. The positions used below
    // depend on it: 2 is "02", 17 is "47" and 18 is "45". Moving an entry means correcting those
    // tests.
    static const std::vector<const char*> todos = {
        "99", "04", "02", "01", "05", "50", "71", "72", "03", "40", "73",
        "70", "30", "10", "20", "11", "31", "47", "45", "43", "41", "44",
        "16", "18", "21", "27", "23", "22", "24", "17", "19", "25", "26"};
    std::string codigo;
    if (i >= 0 && i < static_cast<int>(todos.size())) {
        codigo = todos[static_cast<std::size_t>(i)];
        Escreve("MODALIDADE_PAGAMENTO", Variant(codigo));
        auto semConta = [this] {
            Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
            limpaConta(*this);
        };
        if (i == 2) limpaConta(*this);
        // Here "47", the QR code form, comes before "45", the key form, the reverse of the Itaú
        // picker. Each clears the data that the other one uses.
        if (i == 17) {
            Ativa("pgFormaLancBradesco", "TabPix");
            semConta();
            Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
        }
        if (i == 18) {
            PadroesPixTransferencia();
            Ativa("pgFormaLancBradesco", "TabPix");
            semConta();
            Limpa({"PIX_QRCODE"});
        }
    }
    // An empty code, from an empty selection, also clears the INSS parameter.
    if (codigo != "16") limpaInss(*this);
    ConfiguraTelaModalidade();
}

// List-driven banks ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::trocaModalidadeLista(const std::string& combo) {
    // The five lookup pickers share this. Only the description is written here, and only while the
    // row is being edited; the screen is configured in either case.
    if (Editando()) {
        auto* lk = C<TDBLookupComboBox>(combo);
        Escreve("DESCRICAO_MODALIDADE", Variant(lk ? lk->Text() : std::string()));
    }
    ConfiguraTelaModalidade();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LkCSicrediModalidadeChange(TObject*) {
    trocaModalidadeLista("LkCSicrediModalidade");
}
void TF_Titulo_Pagar_Detalhe_Modalidade::DBLkC_ModalidadeSicoobChange(TObject*) {
    trocaModalidadeLista("DBLkC_ModalidadeSicoob");
}
void TF_Titulo_Pagar_Detalhe_Modalidade::cmbSofisaModalidadeChange(TObject*) {
    trocaModalidadeLista("cmbSofisaModalidade");
}
void TF_Titulo_Pagar_Detalhe_Modalidade::cmbSafraModalidadeChange(TObject*) {
    trocaModalidadeLista("cmbSafraModalidade");
}
void TF_Titulo_Pagar_Detalhe_Modalidade::cmbBanrisulModalidadeChange(TObject*) {
    trocaModalidadeLista("cmbBanrisulModalidade");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::paginaListaBanco(int banco) {
    const BancoLista& b = bancoLista(banco);
    const std::string f = Forma();
    // The pages are hidden before any is opened, so the page of the previous form does not remain.
    // A form found in none of the lists leaves just the favored party's panel showing.
    Mostra(b.pc, false);
    for (const char* p : {b.credito, b.cobranca, b.codbar, b.tributo, b.pix})
        if (p) Mostra(p, false);
    Mostra(b.favorecido, true);
    // Cleared with the defaults of a newly picked form only, like them.
    if (banco == 41 && Inserindo() && f != V_ModalidadePagamento)
        Limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    auto bancoPositivo = [this] { return inteiroCampo(Linha(), "CODIGO_BANCO_FORNECEDOR") > 0; };
    if (em(f, b.lCredito)) {
        abrePagina(*this, b.pc, b.credito);
        Habilita(b.camara, true);
        if (banco == 41) {
            // The Pix controls start locked for each Banrisul credit form and are opened again
            // further down for "45" alone.
            Habilita("pnlBanrisulPix", false);
            Habilita("ckb_Banrisul_tipo_chave_pix", false);
            Habilita("ckb_Banrisul_tipo_conta_pix", false);
            if (auto* memo = C<TDBMemo>("edt_Banrisul_chave_pix")) memo->ReadOnly = true;
            for (const char* e :
                 {"edtBanrisulAgenciaFornecedor", "edtBanrisulBancoFornecedor",
                  "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                  "edtBanrisulDigitoContaCorrenteFornecedor"})
                ConfiguraEdicaoControle(C<TControl>(e), true);
            Habilita("btnBanrisulBancoFornecedor", true);
            if (bancoPositivo()) BancoFornecedorExit(C<TControl>(b.bancoCredito));
            // The user may choose the clearing only for "01" and "10". The other credit forms have
            // a fixed one, written below: "03" and "05" take 700, "41" and "43" take 018, and "45"
            // takes 009.
            Habilita(b.camara, !em(f, "03, 05, 41, 43, 45"));
            if (Editando()) {
                if (f == "03" || f == "05") Escreve("CODIGO_COMPENSACAO", txt("700"));
                if (f == "41" || f == "43") Escreve("CODIGO_COMPENSACAO", txt("018"));
            }
            if (f == "45") {
                Habilita("pnlBanrisulPix", true);
                Habilita("ckb_Banrisul_tipo_conta_pix", true);
                Habilita("ckb_Banrisul_tipo_chave_pix", true);
                if (auto* memo = C<TDBMemo>("edt_Banrisul_chave_pix")) {
                    memo->ReadOnly = false;
                    memo->Enabled = true;
                }
                Habilita(b.camara, false);
                if (Editando()) Escreve("CODIGO_COMPENSACAO", txt("009"));
            }
            // Called for each credit form, after the locking above, so that the key type's own
            // handler acts last on the Pix controls.
            ckb_Banrisul_tipo_chave_pixClick(C<TControl>("ckb_Banrisul_tipo_chave_pix"));
        } else {
            if (bancoPositivo()) BancoFornecedorExit(C<TControl>(b.bancoCredito));
            if (em(f, b.lFixa)) {
                Habilita(b.camara, false);
                // Only rows in dsEdit are written here, since a new row gets the same values from
                // padroesListaBanco. Form "03" gives 700 and the other fixed ones 018, such as
                // "43" at Sicoob.
                if (Linha().State() == dsEdit)
                    Escreve("CODIGO_COMPENSACAO", txt(f == "03" ? "700" : "018"));
            } else {
                // With a free clearing, the one left by a fixed form must not stay in the row.
                Escreve("CODIGO_COMPENSACAO", Null());
            }
        }
    } else if (em(f, b.lCobranca)) {
        abrePagina(*this, b.pc, b.cobranca);
        MostraCamposCodBarra();
        // The bank's exit handler runs only when the edit already holds something other than
        // blanks.
        if (auto* e = C<TCustomEdit>(b.bancoBoleto); e && !Trim(e->Text()).empty())
            BancoFornecedorExit(this);
    } else if (f == "11") {
        abrePagina(*this, b.pc, b.codbar);
        auto* lay = C<TCustomRadioGroup>(b.layout);
        // A group with nothing selected (-1), or absent, counts as typing by bar code.
        ConfiguraLayoutCodBarFEBRABAN(lay && lay->ItemIndex() > 0 ? "L" : "B");
    } else if (em(f, b.lTributo)) {
        abrePagina(*this, b.pc, b.tributo);
        // The reference and payment code controls are hidden first and shown again only for "16",
        // the form that uses them.
        for (const char* r : b.referencia) Mostra(r, false);
        Mostra(b.favorecido, false);
        // Forms "16" and "18" take a full date, eight digits, and the others month and year, six.
        // The length limit goes with the caption: "17" allows 6 characters.
        bool dia = f == "16" || f == "18";
        Legenda(b.lblExercicio, dia ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)");
        if (auto* e = C<TDBEdit>(b.edtExercicio)) e->MaxLength = dia ? 8 : 6;
        if (f == "16")
            for (const char* r : b.referencia) Mostra(r, true);
    } else if (b.pix && em(f, b.lPix)) {
        // Sofisa is the only bank in the table with a Pix page, hence its control names here. Form
        // "45" opens the key controls and "47" the QR code.
        abrePagina(*this, b.pc, b.pix);
        Habilita("ckb_Sofisa_tipo_chave_pix", f == "45");
        Habilita("edt_Sofisa_chave_pix", f == "45");
        Habilita("edt_sofisa_pix_qrcode", f == "47");
        Item("ckb_sofisa_tipo_do_pagamento", 0);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::padroesListaBanco(int banco) {
    // Existing rows keep their saved values: the defaults and clearings are for new rows only.
    if (!Inserindo()) return;
    const BancoLista& b = bancoLista(banco);
    const std::string f = Forma();
    // Defaults and clearings belong to a change of form, not to every redraw of the same one.
    if (f == V_ModalidadePagamento) return;
    // Copied because the credit branch has to know which form the user came from.
    const std::string anterior = V_ModalidadePagamento;
    // These helpers each clear one family of fields. A branch calls those of the families its form
    // does not use, so that data typed under the previous form is not saved with the new one.
    auto boleto = [this] {
        Limpa({"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
               "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
               "DATA_PAGAMENTO_BOLETO"});
    };
    auto fgts = [this] {
        Limpa({"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL"});
    };
    auto tributos = [this] {
        Limpa({"CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE",
               "ID_CONTRIBUINTE", "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES"});
    };
    auto inss = [this] {
        Limpa({"CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
               "ID_PARAMETRO_PAGAMENTO_INSS"});
    };
    auto transferencia = [this] {
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED",
               "INDICATIVO_FORMA_PAGAMENTO"});
    };
    // The name is tried both as an edit and as a label, so one call serves either kind of control.
    auto esvazia = [this](const char* nome) {
        if (auto* e = C<TCustomEdit>(nome)) e->SetText("");
        if (auto* l = C<TLabel>(nome)) l->Caption.clear();
    };
    Escreve("TIPO_PESSOA_FAVORECIDO", txt("F"));
    // This value lasts only for the tax and Pix forms: the credit and collection branches call
    // tributos(), which clears TIPO_CONTRIBUINTE again.
    Escreve("TIPO_CONTRIBUINTE", Variant(2));
    // A bank of 0 means that none is known, and is turned into null so the later tests see it as
    // missing.
    if (Linha().FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() == "0")
        Escreve("CODIGO_BANCO_FORNECEDOR", Null());
    TDataSet& m = Linha();
    auto vazio = [&m](const char* c) {
        TField& x = m.FieldByName(c);
        return x.IsNull() || Trim(x.AsString()).empty();
    };
    if (em(f, b.dCredito)) {
        Habilita(b.camara, true);
        boleto();
        fgts();
        tributos();
        inss();
        Limpa({"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
        esvazia(b.editCodBar);
        // The bar-code type and its labels go only when the form before was not a credit one. At
        // Sicoob, "30" to "01" clears them and "01" to "03" does not. With no earlier form there
        // is nothing to clear.
        if (!anterior.empty() && !em(anterior, b.dAnteriores)) {
            Limpa({"ID_TIPO_CODBAR"});
            esvazia(b.lblBanco);
            esvazia(b.lblTipo);
        }
        Q_Grid->Close();
        const bool banrisul = banco == 41;
        // At Banrisul a purpose or service type already in the row is respected; at the other
        // banks the default replaces it.
        if (!banrisul || vazio("FINALIDADE_TED")) Escreve("FINALIDADE_TED", txt("5"));
        if (!banrisul || vazio("FINALIDADE_DOC")) Escreve("FINALIDADE_DOC", txt("20"));
        if (!banrisul || vazio("COMP_TIPO_SERVICO")) Escreve("COMP_TIPO_SERVICO", txt("01"));
        if (vazio("INDICATIVO_FORMA_PAGAMENTO")) Escreve("INDICATIVO_FORMA_PAGAMENTO", txt("01"));
        // The same rule as on the page: "03" gives 700 and the other fixed forms 018, with the
        // group locked. Otherwise the clearing is left empty for the user to choose.
        if (em(f, b.dFixa)) {
            Habilita(b.camara, false);
            Escreve("CODIGO_COMPENSACAO", txt(f == "03" ? "700" : "018"));
        } else {
            Escreve("CODIGO_COMPENSACAO", Null());
        }
        if (banrisul && f == "45") {
            // Replaces the null just written above, as "45" is not among Banrisul's fixed forms.
            Escreve("CODIGO_COMPENSACAO", txt("009"));
            auto* tipo = C<TCustomRadioGroup>("ckb_Banrisul_tipo_chave_pix");
            int t = tipo ? tipo->ItemIndex() : -1;
            // Key types 0 to 3, and no choice at all (-1), need no account, so bank, account and
            // key are cleared. From index 4 on, what is in the row stays.
            if (t < 4) {
                Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"});
                limpaConta(*this);
                Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
            }
            Limpa({"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                   "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO",
                   "DATA_PAGAMENTO_BOLETO"});
            PadroesPixTransferencia();
            ckb_Banrisul_tipo_chave_pixClick(C<TControl>("ckb_Banrisul_tipo_chave_pix"));
        }
    } else if (em(f, b.lCobranca)) {
        // The collection branch clears the bar code and its blocks too, so a bill has to be
        // entered after the form is chosen.
        transferencia();
        fgts();
        tributos();
        inss();
        boleto();
        Escreve("FINALIDADE_DOC", txt(b.dFinalidade));
    } else if (em(f, b.dTributo)) {
        transferencia();
        boleto();
        // tributos() is deliberately absent from this branch, since the tax fields are the ones
        // these forms use.
        Limpa({"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
        esvazia(b.editCodBar);
        esvazia(b.lblBanco);
        esvazia(b.lblTipo);
        Q_Grid->Close();
        // The reference number and the INSS parameter are kept only for "16", matching the
        // controls that the page shows.
        if (f != b.dReferencia) {
            Limpa({"NUMERO_REFERENCIA_TRIBUTO"});
            inss();
        }
        Escreve("FINALIDADE_DOC", txt(b.dFinalidade));
    } else if (*b.dPix && em(f, b.dPix)) {
        // Both Pix forms start with no account, key or QR code, so nothing from the other form
        // remains.
        Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR",
               "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR",
               "TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1",
               "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
               "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
    } else {
        // A form without defaults leaves V_ModalidadePagamento as it was, so the next listed form
        // is still compared with the last one that was handled.
        return;
    }
    // Stored last, once the defaults are in. Later calls with the same form return at the top and
    // do not wipe what the user has typed since.
    V_ModalidadePagamento = f;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaSafra() {
    const std::string f = Forma();
    Mostra("pgcSafraTipoDocumentos", false);
    Mostra("tabSafraContaCorrente", false);
    Mostra("tabSafraTitulo", false);
    Mostra("PnlSafraFavorecido", true);
    // As for the listed banks, this needs the previous form in V_ModalidadePagamento, so it must
    // run before AplicaPadroesSafra stores the new one.
    if (Inserindo() && f != V_ModalidadePagamento) Limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    if (em(f, "CC, DOC, TED, CHQ")) {
        abrePagina(*this, "pgcSafraTipoDocumentos", "tabSafraContaCorrente");
        // An administrative cheque goes through no clearing, so the panel is hidden for "CHQ".
        Mostra("pnlSafraCamaraCompensacao", f != "CHQ");
        if (f == "CHQ") {
            Legenda("tabSafraContaCorrente", "Cheque Administrativo");
        } else {
            Legenda("tabSafraContaCorrente", "DOC / TED / Crédito em Conta");
            // The clearing follows from the form: "DOC" selects item 0, "TED" item 1 and "CC" item
            // 2. The group is then disabled so the two cannot disagree.
            Item("rgpSafraCamaraCompensacao", f == "DOC" ? 0 : f == "TED" ? 1 : 2);
            Habilita("rgpSafraCamaraCompensacao", false);
        }
        for (const char* e : {"edtSafraBancoFornecedor", "edtSafraAgenciaFornecedor",
                              "edtSafraDigitoAgenciaFornecedor", "edtSafraContaCorrenteFornecedor",
                              "edtSafraDigitoContaCorrenteFornecedor"})
            ConfiguraEdicaoControle(C<TControl>(e), true);
        Habilita("btnSafraBancoFornecedor", true);
        // The bank's exit handler runs only for a bank greater than zero.
        if (inteiroCampo(Linha(), "CODIGO_BANCO_FORNECEDOR") > 0)
            BancoFornecedorExit(C<TControl>("edtSafraBancoFornecedor"));
        // On this page the document type and occurrence are set again at each configuration. The
        // bill page below sets them only when nothing is selected, so the user's choice there
        // survives a redraw.
        Item("rgSafraTipoDocumento", 5);
        Item("rgSafraCodigoOcorrencia", 0);
    } else if (em(f, "CAB, COB")) {
        abrePagina(*this, "pgcSafraTipoDocumentos", "tabSafraTitulo");
        Legenda("tabSafraTitulo", "Liquidação de cobrança");
        MostraCamposCodBarra();
        if (auto* e = C<TCustomEdit>("edtSafraBancoFornecedorTT"); e && !Trim(e->Text()).empty())
            BancoFornecedorExit(e);
        if (auto* r = C<TCustomRadioGroup>("rgSafraTipoDocumentoTT"); r && r->ItemIndex() < 0)
            Item("rgSafraTipoDocumentoTT", 5);
        if (auto* r = C<TCustomRadioGroup>("rgSafraCodigoOcorrenciaTT"); r && r->ItemIndex() < 0)
            Item("rgSafraCodigoOcorrenciaTT", 0);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaPadroesSafra() {
    if (!Inserindo()) return;
    const std::string f = Forma();
    // Redrawing the same form must not clear what was typed, so the defaults wait for a change of
    // form.
    if (f == V_ModalidadePagamento) return;
    Escreve("TIPO_PESSOA_FAVORECIDO", txt("F"));
    Escreve("TIPO_CONTRIBUINTE", Variant(2));
    if (Linha().FieldByName("CODIGO_BANCO_FORNECEDOR").AsString() == "0")
        Escreve("CODIGO_BANCO_FORNECEDOR", Null());
    Escreve("INDICATIVO_FORMA_PAGAMENTO", txt("01"));
    Escreve("TIPO_DOCUMENTO", txt("OUT"));
    // The fields that both groups of forms clear: the bill, FGTS, the tax data and the INSS
    // parameter. Each branch adds its own below.
    const std::initializer_list<const char*> comuns = {"CODIGO_BARRA_BOLETO",
                                                       "LINHA_DIGITAVEL_BLOCO1",
                                                       "LINHA_DIGITAVEL_BLOCO2",
                                                       "LINHA_DIGITAVEL_BLOCO3",
                                                       "LINHA_DIGITAVEL_BLOCO4",
                                                       "DATA_VENCIMENTO_BOLETO",
                                                       "DATA_PAGAMENTO_BOLETO",
                                                       "ID_FGTS",
                                                       "NUMERO_LACRE_CONECT_SOCIAL",
                                                       "DIGITO_LACRE_CONECT_SOCIAL",
                                                       "CODIGO_RECEITA_TRIBUTO",
                                                       "NUMERO_REFERENCIA_TRIBUTO",
                                                       "TIPO_CONTRIBUINTE",
                                                       "ID_CONTRIBUINTE",
                                                       "NOME_CONTRIBUINTE",
                                                       "EXERCICIO",
                                                       "VALOR_OUTRAS_ENTIDADES",
                                                       "CODIGO_PARAMETRO_PAG_INSS",
                                                       "DESCRICAO_PARAMETRO_PAG_INSS",
                                                       "ID_PARAMETRO_PAGAMENTO_INSS"};
    if (em(f, "CC, DOC, TED, CHQ")) {
        // The account forms also drop the document amount, the typed bar code and the grid's
        // query, which belong to a bill.
        Limpa(comuns);
        Limpa({"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
        if (auto* e = C<TCustomEdit>("edtSafraCodBarraTT")) e->SetText("");
        Q_Grid->Close();
    } else if (em(f, "CAB, COB")) {
        // The bill forms drop what belongs to a transfer: clearing, service type and TED purpose.
        // The document amount is not cleared here.
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
        Limpa(comuns);
        Limpa({"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
        if (auto* l = C<TLabel>("LblBancoFornSafra")) l->Caption.clear();
        if (auto* l = C<TLabel>("LblTipoCodigoBarraSafra")) l->Caption.clear();
    } else {
        // A code in neither list is not stored, so the next known form still counts as a change.
        return;
    }
    // Marks this form as handled, which makes the test at the top stop further calls until the
    // form changes.
    V_ModalidadePagamento = f;
}

}  // namespace zv

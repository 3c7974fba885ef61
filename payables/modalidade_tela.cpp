// The screen of the payment modality window per paying bank and payment form: one table per bank
// (form → active page, pages shown, favored panels, tax panels, exercise caption, extra steps),
// the bank's after-rules, and the favored, payer and drawer defaults common to all banks.

#include <functional>
#include <map>

#include "payables/modalidade_comum.h"
#include "payables/modalidade_titulo.h"
#include "payables/titulo_pagar_detalhe_modalidade.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

using Janela = TF_Titulo_Pagar_Detalhe_Modalidade;
using Acao = std::function<void(Janela&, const std::string& forma)>;

bool membro(const std::string& forma, const std::string& texto) {
    return codigoNaLista(forma, texto);
}

// One row of a bank's table. Families: C credit, B collection, T tribute, V vehicle tax,
// K bar-code bill, X PIX.
struct Linha {
    // Comma-separated form codes. Rows are tried in order and the first that lists the form wins,
    // so a code repeated lower down has no effect.
    const char* formas;
    char ativa;              // page made active; 0 keeps the active page
    const char* legenda;     // caption of the active page; "@T" Santander's text, "@I" its tax text
    // Letters are keys of Bloco::paginas. A letter both here and in escondidas is shown, since
    // this list is tested first.
    const char* mostradas;   // pages shown
    const char* escondidas;  // pages hidden; nullptr hides every other page of the bank
    int favorecido;          // favored panel: 1 shown, 0 hidden, -1 untouched
    int dados;               // favored-data panel
    const char* paineis;     // tax panels shown (the bank's other lettered panels hidden); nullptr
                             // leaves them
    const char* exercicio;   // exercise caption; nullptr leaves it
    // Runs after the row's own settings and can therefore override them; an empty function is
    // skipped.
    Acao tambem;
};

// All that aplica needs to drive one bank's pages. The control names are built at run time from
// these suffixes, so they must match the window's component names exactly.
struct Bloco {
    const char* pageControl;
    std::map<char, std::string> paginas;
    std::string sufixo;  // of the panels
    // Kept apart from sufixo because blocoReal leaves it empty while its other panels carry
    // "Real".
    std::string sufixoExercicio;
    // The panels a row can switch. A letter in Linha::paineis that is missing here is ignored,
    // because aplica walks this string and not the row's.
    std::string letras;  // the bank's lettered panels
    std::vector<Linha> linhas;
    // Runs for any form, even one that no row lists.
    Acao depois;
};

// Turns a panel letter into a component name. With blocoReal, 'S' gives
// "pnlTipoServicoTributoReal" but 'E' gives plain "pnlDataExercicio", as its exercise suffix is
// empty. An unknown letter gives an empty name.
std::string painel(char letra, const Bloco& b) {
    switch (letra) {
        case 'E':
            return "pnlDataExercicio" + b.sufixoExercicio;
        case 'P':
            return "pnlParcelaTributo" + b.sufixo;
        case 'R':
            return "pnlReceitaTributo" + b.sufixo;
        case 'O':
            return "pnlValorOutrasEntidades" + b.sufixo;
        case 'I':
            return "pnlIeTributo" + b.sufixo;
        case 'D':
            return "pnlDividaAtivaTributo" + b.sufixo;
        case 'S':
            return "pnlTipoServicoTributo" + b.sufixo;
        case 'F':
            return "pnlFGTS" + b.sufixo;
        case 'H':
            return "pnlHonorario" + b.sufixo;
        case 'C':
            // This one panel has no suffix on the "Itau" pages, so the general rule would build a
            // name that differs from the one used here.
            return b.sufixo == "Itau" ? "pnlCodigoPagamento" : "pnlCodigoPagamento" + b.sufixo;
        case 'N':
            return "pnlNumReferencia" + b.sufixo;
        default:
            return {};
    }
}

// Applies the first row that lists the form, then the bank's after-rules. For blocoBB and form
// "17", the T page is shown and made active, C and B are hidden, both favored panels are hidden,
// panels E and O are shown out of "EPROIDSF", and lblExercicioBB gets the MMAAAA caption.
void aplica(Janela& j, const Bloco& b, const std::string& forma) {
    for (const Linha& l : b.linhas) {
        if (!membro(forma, l.formas)) continue;
        auto pagina = [&](char f) -> std::string {
            auto k = b.paginas.find(f);
            return k == b.paginas.end() ? std::string() : k->second;
        };
        std::string mostradas = l.mostradas ? l.mostradas : "";
        // A page in neither list keeps its state when escondidas is given. In blocoItau, form "45"
        // shows X and hides B, T and V, while C stays as it was.
        for (const auto& [f, nome] : b.paginas) {
            if (mostradas.find(f) != std::string::npos)
                j.Mostra(nome, true);
            else if (!l.escondidas || std::string(l.escondidas).find(f) != std::string::npos)
                j.Mostra(nome, false);
        }
        // Done after the loop above, so the page is already shown when it becomes active.
        if (l.ativa) {
            std::string p = pagina(l.ativa);
            j.Ativa(b.pageControl, p);
            if (l.legenda) {
                std::string t = l.legenda;
                // The markers are resolved here, at each call, because the tables are built once
                // while textoSantander is asked of the window in use.
                if (t == "@T") t = j.textoSantander();
                if (t == "@I")
                    t = "Tributos e Impostos SEM código de barras - " + j.textoSantander();
                j.Legenda(p, t);
            }
        }
        if (l.favorecido >= 0) j.Mostra("pnlFavorecido" + b.sufixo, l.favorecido == 1);
        if (l.dados >= 0) j.Mostra("pnlDadosFavorecido" + b.sufixo, l.dados == 1);
        if (l.paineis) {
            std::string shown = l.paineis;
            // Panels the row does not name are hidden, which clears what an earlier form left on.
            // A null paineis skips this and leaves the panels alone.
            for (char L : b.letras) j.Mostra(painel(L, b), shown.find(L) != std::string::npos);
        }
        if (l.exercicio) j.Legenda("lblExercicio" + b.sufixoExercicio, l.exercicio);
        if (l.tambem) l.tambem(j, forma);
        break;
    }
    // Comes last so that a bank's general rules have the final word over the row and its extra
    // step.
    if (b.depois) b.depois(j, forma);
}

// A missing or null field counts as no, and so does a value other than 1.
bool fgts(Janela& j) {
    TField* f = j.Linha().FindField("PAGAMENTO_FGTS");
    return f && !f->IsNull() && f->AsInteger() == 1;
}

Acao codbar() {
    return [](Janela& j, const std::string&) { j.MostraCamposCodBarra(); };
}

// Banco do Brasil, Real: bar-code bill row with the FGTS choice.
Acao contasFgts(const std::string& sufixo, const std::string& tributo, const Bloco* bloco) {
    // The captures are copies because the function outlives this call. bloco is a pointer to a
    // static block, so its letters are read when the action runs, not when the row is built.
    return [=](Janela& j, const std::string&) {
        bool f = fgts(j);
        // The row for form "11" shows just the B page. With the FGTS choice on, the tribute page
        // appears beside it, but B stays the active page.
        j.Mostra(tributo, f);
        // Within the tribute page the F panel alone can remain, and it needs the FGTS choice; the
        // other lettered panels are hidden.
        for (char L : bloco->letras) j.Mostra(painel(L, *bloco), L == 'F' && f);
        // Written when the FGTS choice is off; with it on, the field keeps its value.
        if (!f) j.Escreve("Finalidade_Doc", Variant(std::string("98")));
        j.MostraCamposCodBarra();
        (void)sufixo;
    };
}

const std::string kDDMM = "Exercício (DDMMAAAA)";
const std::string kMM = "Exercício (MMAAAA)";

// Builds the block once and returns the same object afterwards. The rows are added in a second
// step because the row for form "11" needs the address of b, which must already exist and stay
// valid.
const Bloco& blocoBB() {
    static Bloco b = [] {
        Bloco x;
        x.pageControl = "pgFormaLancBB";
        x.paginas = {{'C', "TabCreditoCCBB"}, {'B', "TabDupBancariaBB"}, {'T', "TabTributoBB"}};
        x.sufixo = x.sufixoExercicio = "BB";
        x.letras = "EPROIDSF";
        return x;
    }();
    static bool pronto = false;
    if (!pronto) {
        pronto = true;
        b.linhas = {
            {"01, 02, 03, 04, 05, 10", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr, {}},
            {"30, 31", 'B', nullptr, "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
            {"11", 'B', nullptr, "B", nullptr, 1, 0, nullptr, nullptr,
             contasFgts("BB", "TabTributoBB", &b)},
            {"16", 'T', nullptr, "T", nullptr, 0, 0, "EO", "Exercício (DDMMAAAA)", {}},
            {"17", 'T', nullptr, "T", nullptr, 0, 0, "EO", "Exercício (MMAAAA)", {}},
            {"18", 'T', nullptr, "T", nullptr, 0, 0, "ERO", "Exercício (MMAAAA)", {}},
            {"21", 'T', nullptr, "T", nullptr, 0, 0, "EI", "Exercício (MMAAAA) / N° Parcela", {}},
            {"22, 23, 24", 'T', nullptr, "T", nullptr, 0, 0, "EPOID", "Exercício (MMAAAA)", {}},
        };
        // Form "02" disables the agency and account edits but leaves the bank code enabled; form
        // "10" disables both. With an empty form the inequality tests all hold, so those controls
        // stay enabled or shown.
        b.depois = [](Janela& j, const std::string& f) {
            j.Habilita("dbeCodBancoForn", f != "10");
            for (const char* e : {"dbAgFornBB", "dbDigAgFornBB", "dbCcFornBB", "dbDigCcFornBB"})
                j.Habilita(e, f != "02" && f != "10");
            j.HabilitaItem("rgTipoServicoBB", 0, f != "05");
            j.Habilita("rgTipoServicoDupBB", f != "30" && f != "31");
            j.Mostra("pnlTipoServPagBB", f != "04");
            j.Mostra("ckPagFGTSBB", f == "11");
        };
    }
    return b;
}

const Bloco& blocoSantander() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancSantander";
    b.paginas = {{'C', "TabCreditoCCSantander"},
                 {'B', "TabDupBancariaSantander"},
                 {'T', "TabTributoSantander"},
                 {'V', "TabIpvaSantander"},
                 {'K', "TabContasTributosComCodigoBarrasSantander"}};
    b.sufixo = b.sufixoExercicio = "Santander";
    b.letras = "EPROIDS";
    // Builds the extra step of the credit rows from four switches. A false fgtsOculto does not
    // show the FGTS panel; it leaves it as it is.
    auto credito = [](bool conta, bool camara, bool fgtsOculto, bool obs) -> Acao {
        return [=](Janela& j, const std::string&) {
            j.Mostra("pnlTipoContaSantander", conta);
            j.Mostra("pnlCamaraCompensacaoSantander", camara);
            j.Mostra("pnlTipoServicoSantander", true);
            if (fgtsOculto) j.Mostra("pnlFGTSSantander", false);
            // This can just turn the flag on. ConfiguraTelaModalidade clears it before aplica and
            // reads it afterwards, so form "35" ends with the note panel hidden.
            if (obs) j.observacaoLigada(true);
        };
    };
    // With muda false the reference label and edit keep their state and referencia is ignored.
    // Form "16" enables them and "17" disables them.
    auto tributo = [](bool referencia, bool muda) -> Acao {
        return [=](Janela& j, const std::string&) {
            j.Mostra("pnlFGTSSantander", false);
            if (muda) {
                j.Habilita("lblReferenciaTributoSantander", referencia);
                j.Habilita("dbeReferenciaTributoSantander", referencia);
            }
        };
    };
    const char* dd = "Exercício (\"DDMMAAAA\")";
    const char* mm = "Exercício (\"MMAAAA\")";
    b.linhas = {
        {"01, 05, 10", 'C', "@T", "C", nullptr, 1, 1, nullptr, nullptr,
         credito(false, false, true, true)},
        {"20", 'C', "@T", "C", nullptr, 1, 1, nullptr, nullptr, credito(false, false, false, true)},
        {"03", 'C', "@T", "C", nullptr, 1, 1, nullptr, nullptr, credito(true, true, true, true)},
        {"35", 'C', "@T", "C", nullptr, 1, 1, nullptr, nullptr,
         credito(false, false, false, false)},
        {"11", 'K', "@T", "K", nullptr, 1, 1, nullptr, nullptr,
         [](Janela& j, const std::string&) {
             // Unlike contasFgts, this row writes Finalidade_Doc without looking at the FGTS
             // choice.
             j.ConfiguraLayoutCodBarFEBRABAN("B");
             j.Escreve("Finalidade_Doc", Variant(std::string("98")));
             j.MostraCamposCodBarra();
         }},
        {"16", 'T', "@I", "T", nullptr, 0, 0, "EOS", dd, tributo(true, true)},
        {"17", 'T', "@I", "T", nullptr, 0, 0, "EOS", mm, tributo(false, true)},
        {"18", 'T', "@I", "T", nullptr, 0, 0, "EROS", dd, tributo(false, false)},
        {"22, 23, 24", 'T', "@I", "T", nullptr, 0, 0, "EPIDS", mm, tributo(false, false)},
        {"25, 26, 27", 'V', "@I", "V", nullptr, 0, 0, nullptr, nullptr, {}},
        {"30, 31", 'B', "@T", "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
    };
    // The bank can be typed or searched only when the form is not "01" and the title has no
    // favored party. With form "03" and code 25 both controls are disabled, since rodapeComum
    // takes the bank from the favored party on insert.
    b.depois = [](Janela& j, const std::string& f) {
        TField* c = j.TituloAtual().FindField("CODIGO_FAVORECIDO");
        std::string fav = c ? c->AsString() : std::string();
        // A missing field, an empty code and "0" all mean that there is no favored party.
        bool semFavorecido = fav.empty() || fav == "0";
        j.Habilita("dbeCodBancoFornSantander", f != "01" && semFavorecido);
        j.Habilita("psqBancoSantander1", f != "01" && semFavorecido);
    };
    return b;
}

const Bloco& blocoReal() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancReal";
    b.paginas = {{'C', "TabCreditoCCReal"},
                 {'B', "TabDupBancariaReal"},
                 {'T', "TabTributoReal"},
                 {'V', "TabIpvaReal"}};
    b.sufixo = "Real";
    // Left empty on purpose of naming: the exercise controls here are plain "pnlDataExercicio" and
    // "lblExercicio", without the bank's suffix.
    b.sufixoExercicio = "";
    b.letras = "EPROIDSF";
    // Switches the reference label and edit together; these two names also carry no suffix. Forms
    // "16" and "17" use it, and the other rows leave both controls as they are.
    auto ref = [](bool on) -> Acao {
        return [=](Janela& j, const std::string&) {
            j.Habilita("lblReferenciaTributo", on);
            j.Habilita("dbeReferenciaTributo", on);
        };
    };
    const char* dd = "Exercício (\"DDMMAAAA\")";
    const char* mm = "Exercício (\"MMAAAA\")";
    b.linhas = {
        {"01, 02, 03, 10", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr,
         [](Janela& j, const std::string&) {
             // This row has no paineis list, so aplica would leave the lettered panels untouched;
             // these two are hidden by name.
             j.Mostra("pnlDataExercicio", false);
             j.Mostra("pnlFGTSReal", false);
         }},
        {"20, 41, 43", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr, {}},
        {"11", 'B', nullptr, "B", nullptr, 1, 0, nullptr, nullptr,
         contasFgts("Real", "TabTributoReal", &b)},
        {"16", 'T', nullptr, "T", nullptr, 0, 0, "EOS", dd, ref(true)},
        {"17", 'T', nullptr, "T", nullptr, 0, 0, "EOS", mm, ref(false)},
        {"18", 'T', nullptr, "T", nullptr, 0, 0, "EROS", dd, {}},
        {"19", 'T', nullptr, "T", nullptr, 0, 0, "S", nullptr, {}},
        {"22, 23, 24", 'T', nullptr, "T", nullptr, 0, 0, "EPIDS", mm, {}},
        {"25, 26, 27", 'V', nullptr, "V", nullptr, 0, 0, nullptr, nullptr, {}},
        {"30, 31", 'B', nullptr, "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
    };
    // These rules cover forms outside the rows too. Forms "02" and "10" lose the account edits,
    // "01" loses the bank code and its search button, and the IPVA instalment panel goes away for
    // "27" alone.
    b.depois = [](Janela& j, const std::string& f) {
        j.Mostra("pnlParcelaIpvaReal", f != "27");
        j.Habilita("dbeCodBancoFornReal", f != "01");
        j.Habilita("psqBancoReal1", f != "01");
        j.Habilita("dbCcFornReal", f != "02" && f != "10");
        j.Habilita("dbDigCcFornReal", f != "02" && f != "10");
        j.Habilita("rgTipoServicoDupReal", f != "30" && f != "31");
        j.Mostra("ckPagFGTSReal", f == "11");
    };
    return b;
}

// Form codes are local to each bank's block: here "05", "06" and "07" open the tribute page, while
// in blocoBB "05" is a credit. Rows must not be copied between blocks without checking the codes.
const Bloco& blocoUnibanco() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancUnb";
    b.paginas = {{'C', "TabCreditoCCUnb"}, {'B', "TabDupBancariaUnb"}, {'T', "TabTributoUnb"}};
    b.sufixo = b.sufixoExercicio = "Unb";
    b.letras = "EPROIDSF";
    // Sets both states on each call, so moving from form "07" to "05" hides the document type
    // panel and disables the reference again.
    auto trib = [](bool documento, bool referencia) -> Acao {
        return [=](Janela& j, const std::string&) {
            j.Mostra("pnlTipoDocumentoTribUnb", documento);
            j.Habilita("lblReferenciaTributoUnb", referencia);
            j.Habilita("dbeReferenciaTributoUnb", referencia);
        };
    };
    b.linhas = {
        {"01, 02, 03, 04", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr, {}},
        {"30, 31", 'B', nullptr, "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
        {"05", 'T', nullptr, "T", nullptr, 1, 0, "EROS", "Exercício (AAAAMMDD)",
         trib(false, false)},
        {"06", 'T', nullptr, "T", nullptr, 1, 0, "EOS", "Exercício (AAAAMMDD)", trib(false, true)},
        {"07", 'T', nullptr, "T", nullptr, 1, 0, "EOS", "Exercício (AAAAMM)", trib(true, true)},
    };
    b.depois = [](Janela& j, const std::string& f) {
        // The credit and collection rows leave the lettered panels alone, so this also hides the
        // panel when the form changes from "05" to one of those.
        j.Mostra("pnlReceitaTributoUnb", f == "05");
        j.Mostra("psqCodPagGPSUnb", f == "07");
        j.HabilitaItem("rgCamaraCompensacaoUnb", 2, f == "01");
        // Items 0 to 3 belong to forms "01" and "02", items 4 and 5 to "04". An empty form also
        // enables 4 and 5, so the group is usable before a form is chosen.
        for (int i = 0; i < 4; ++i) j.HabilitaItem("rgTipoServicoUnb", i, f == "01" || f == "02");
        for (int i = 4; i < 6; ++i) j.HabilitaItem("rgTipoServicoUnb", i, f == "04" || f.empty());
    };
    return b;
}

// This bank's codes have three digits, so its forms match no row of the other blocks. It sets no
// lettered panels, and its rows leave paineis null to match.
const Bloco& blocoCitibank() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancCtb";
    b.paginas = {{'C', "TabCreditoCCCtb"}, {'B', "TabDupBancariaCtb"}};
    b.sufixo = b.sufixoExercicio = "Ctb";
    b.linhas = {
        {"071, 072, 073, 083", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr, {}},
        {"081", 'B', nullptr, "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
    };
    b.depois = [](Janela& j, const std::string& f) {
        j.Mostra("pnlFilialCCCtb", f == "073");
        // Tested after the row has been applied, so the branch handler runs just when the credit
        // page is showing for the current form. It is called directly, with no sender.
        if (auto* t = j.C<TTabSheet>("TabCreditoCCCtb"); t && t->TabVisible)
            j.dbeFilialCitiBankExit(nullptr);
    };
    return b;
}

void servicos(Janela& j, const std::string& grupo, const std::string& f,
              const std::vector<const char*>& porItem) {
    // The position in porItem is the item's index. With the lists "30, 31", "13, 30, 31" and "19,
    // 28", form "19" disables items 0 and 1 and enables item 2. Items beyond the end of porItem
    // are not touched.
    for (std::size_t i = 0; i < porItem.size(); ++i)
        j.HabilitaItem(grupo, static_cast<int>(i), membro(f, porItem[i]));
}

// The PIX page is in the page map so that other forms hide it, but forms "45" and "47" have no
// row; the after-rules set up their screen.
const Bloco& blocoBradesco240() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancBradesco";
    b.paginas = {{'C', "TabCreditoCCBradesco"},
                 {'B', "TabDupBancariaBradesco"},
                 {'T', "TabTributoBradesco"},
                 {'V', "TabIpvaBradeco"},
                 {'K', "TabContasTributosComCodigoBarras"},
                 {'X', "TabPix"}};
    b.sufixo = b.sufixoExercicio = "Bradesco";
    b.letras = "EPROIDSHCN";
    b.linhas = {
        {"01, 02, 03, 04, 05, 10, 41, 43", 'C', nullptr, "C", nullptr, 1, 1, nullptr, nullptr, {}},
        {"11", 'K', nullptr, "K", nullptr, 1, 1, nullptr, nullptr,
         [](Janela& j, const std::string&) { j.ConfiguraLayoutCodBarFEBRABAN("B"); }},
        {"19, 30, 31", 'B', nullptr, "B", nullptr, 1, 1, nullptr, nullptr, codbar()},
        {"16", 'T', nullptr, "T", nullptr, 1, 0, "EOCSN", "Exercício (DDMMAAAA)", {}},
        {"17", 'T', nullptr, "T", nullptr, 1, 0, "EOS", "Exercício (MMAAAA)", {}},
        {"18", 'T', nullptr, "T", nullptr, 1, 0, "EROS", "Exercício (DDMMAAAA)", {}},
        {"22", 'T', nullptr, "T", nullptr, 1, 0, "EPIDHS", "Exercício (MMAAAA)", {}},
        {"25, 27", 'V', nullptr, "V", nullptr, 1, 0, nullptr, nullptr, {}},
    };
    b.depois = [](Janela& j, const std::string& f) {
        // Since no row matches these two forms, aplica has hidden nothing, and the other five
        // pages must be hidden here. A page added to the map has to be added to this list as well.
        if (f == "45" || f == "47") {
            for (const char* p : {"TabDupBancariaBradesco", "TabTributoBradesco", "TabIpvaBradeco",
                                  "TabContasTributosComCodigoBarras", "TabCreditoCCBradesco"})
                j.Mostra(p, false);
            j.Mostra("TabPix", true);
            j.Ativa("pgFormaLancBradesco", "TabPix");
            // Form "45" pays by key and "47" by QR code, so the controls of one are disabled when
            // the other is chosen.
            j.Habilita("cxDBRG_tipo_chave_pix", f == "45");
            j.Habilita("DBM_chave_pix", f == "45");
            j.Habilita("DBM_pix_qrcode", f == "47");
            j.Item("cxDBRG_tipo_do_pagamento", 0);
        }
        bool conta = f != "02" && f != "10";
        for (const char* e : {"dbAgFornBradesco", "dbDigAgFornBradesco", "dbCcFornBradesco",
                              "dbDigCcFornBradesco", "lblAgFornBradesco", "lblDigAgFornBradesco",
                              "lblContaFornBradesco", "lblDigContaFornBradesco"})
            j.Habilita(e, conta);
        // The nine lists are items 0 to 8. Form "30" is found in the third and the last, so it
        // enables items 2 and 8 and disables the rest.
        servicos(
            j, "rgTipoServicoBradesco", f,
            {"01, 02, 03, 05, 10, 41", "01, 02, 03, 10, 41", "01, 02, 03, 05, 10, 30, 31, 41, 43",
             "16, 17, 18, 19, 21, 22, 25, 27", "01, 02, 03, 04, 10, 41", "01, 02, 03, 05, 10, 41",
             "01, 02, 03, 10, 41", "01, 02, 03, 10, 41", "01, 02, 03, 05, 06, 10, 30, 31, 41, 43"});
        servicos(j, "rgTipoServicoDupBradesco", f, {"30, 31", "13, 30, 31", "19, 28"});
    };
    return b;
}

// The rows of this block name the pages they hide instead of leaving it null, so a page left out
// of both lists keeps its state.
const Bloco& blocoItau() {
    static Bloco b;
    static bool pronto = false;
    if (pronto) return b;
    pronto = true;
    b.pageControl = "pgFormaLancItau";
    b.paginas = {{'C', "TabCreditoCCItau"},
                 {'B', "TabDupBancariaItau"},
                 {'T', "TabTributoItau"},
                 {'V', "TabIpvaItau"},
                 {'X', "tbPIX"}};
    b.sufixo = b.sufixoExercicio = "Itau";
    b.letras = "EPROIDSHCN";
    // Switches between key and QR code: true enables the key type and key memo and disables the QR
    // memo, false does the reverse.
    auto pix = [](bool chave) -> Acao {
        return [=](Janela& j, const std::string&) {
            j.Habilita("memoQRCode", !chave);
            j.Habilita("cxTipoChave", chave);
            j.Habilita("memoChave", chave);
            j.Item("cxDBRG_itau_pix", 2);
        };
    };
    // The tribute rows hide B, V and X but say nothing of C. The PIX rows use 0 and -1 to show
    // their page without activating it and without touching the favored panels.
    b.linhas = {
        {"01, 02, 03, 05, 06, 07, 10, 41, 43, 60",
         'C',
         nullptr,
         "C",
         "BTVX",
         1,
         1,
         nullptr,
         nullptr,
         {}},
        {"13, 19, 28, 30, 31", 'B', nullptr, "B", "CTVX", 1, 1, nullptr, nullptr,
         [](Janela& j, const std::string& f) {
             // The row serves five forms, but the payer panel is for "30" and "31"; for "13", "19"
             // and "28" it is hidden.
             j.Mostra("pnlPagadorItau", f == "30" || f == "31");
             j.MostraCamposCodBarra();
         }},
        {"16", 'T', nullptr, "T", "BVX", 1, 0, "EOCSN", "Exercício (DDMMAAAA)", {}},
        {"17", 'T', nullptr, "T", "BVX", 1, 0, "EOS", "Exercício (MMAAAA)", {}},
        {"18", 'T', nullptr, "T", "BVX", 1, 0, "EROS", "Exercício (DDMMAAAA)", {}},
        {"22", 'T', nullptr, "T", "BVX", 1, 0, "EPIDHS", "Exercício (MMAAAA)", {}},
        {"25, 27", 'V', nullptr, "V", "CBTX", 1, 0, nullptr, nullptr, {}},
        {"45", 0, nullptr, "X", "BTV", -1, -1, nullptr, nullptr, pix(true)},
        {"47", 0, nullptr, "X", "BTV", -1, -1, nullptr, nullptr, pix(false)},
    };
    b.depois = [](Janela& j, const std::string& f) {
        bool conta = f != "02" && f != "10";
        for (const char* e :
             {"dbAgFornItau", "dbDigAgFornItau", "dbCcFornItau", "dbDigCcFornItau", "lblAgFornItau",
              "lblDigAgFornItau", "lblContaFornItau", "lblDigContaFornItau"})
            j.Habilita(e, conta);
        // Items are matched by position: form "60" is listed in the fifth text alone, so just item
        // 4 is enabled for it.
        servicos(j, "rgTipoServicoItau", f,
                 {"01, 02, 03, 05, 10, 41", "01, 02, 03, 10, 41",
                  "01, 02, 03, 05, 06, 07, 10, 13, 30, 31, 41, 43",
                  "16, 17, 18, 19, 21, 22, 25, 27, 28, 29", "01, 02, 03, 10, 41, 60",
                  "01, 02, 03, 05, 10, 41", "01, 02, 03, 10, 41", "01, 02, 03, 10, 41",
                  "01, 02, 03, 05, 06, 07, 10, 13, 30, 31, 41, 43"});
        servicos(j, "rgTipoServicoDupItau", f, {"13, 30, 31", "13, 30, 31", "19, 28"});
    };
    return b;
}

// Bradesco PAGFOR: the five pages of PageControl2, by index.
const char* const kPaginasPagfor[] = {"TabSheet_cc", "TabSheet_doc", "TabSheet_terceiro",
                                      "TabSheet_ChequeOp", "TabDDA"};

bool favorecidoOutroBanco(Janela& j) {
    TField& f = j.Linha().FieldByName("CODIGO_BANCO_FORNECEDOR");
    // A null bank code counts as not being another bank, so the panel that depends on this stays
    // hidden until a bank is known.
    return !f.IsNull() && f.AsLargeInt() != 237;
}

}  // namespace

// Shows page ativa and hides the others among the first ate. With ate 4 the last page, TabDDA, is
// not touched; with 5 it is included. A negative ativa hides them all and activates none. Neither
// number may go past the five names of the array.
void TF_Titulo_Pagar_Detalhe_Modalidade::paginaPagfor(int ativa, const char* legenda, int ate) {
    for (int i = 0; i < ate; ++i) Mostra(kPaginasPagfor[i], i == ativa);
    if (ativa >= 0) {
        Ativa("PageControl2", kPaginasPagfor[ativa]);
        if (legenda) Legenda(kPaginasPagfor[ativa], legenda);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::habilitaDocTed(bool hora) {
    Habilita("AdrockRadioGroup2", true);
    // Called by hand so that the click handler's effects are applied on show. The two groups below
    // are enabled after it, so they end up enabled whatever the handler did.
    AdrockRadioGroup2Click(C<TControl>("AdrockRadioGroup2"));
    Habilita("AdrockRadioGroup3", true);
    Habilita("AdrockRadioGroup4", true);
    Mostra("Label2", hora);
    Mostra("AdrockDBDateTimeEdit4", hora);
}

// Locks an edit by making it read-only and giving it the menu colour, which shows the user the
// difference while the control itself stays enabled. A missing edit is skipped.
void TF_Titulo_Pagar_Detalhe_Modalidade::editavel(const char* nome, bool on) {
    if (auto* e = C<TDBEdit>(nome)) {
        e->ReadOnly = !on;
        e->Color = on ? clWindow : clMenu;
    }
}

// Bradesco PAGFOR on show.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraBradescoPagforAoMostrar() {
    std::string f = Forma();
    // The argument means writable, not read-only: leitura(true) opens DBEdit1 for typing and
    // leitura(false) locks it.
    auto leitura = [this](bool escreve) {
        if (DBEdit1) DBEdit1->ReadOnly = !escreve;
    };
    // Other forms, "30" among them, leave the window exactly as it is.
    if (!membro(f, "01, 02, 03, 05, 07, 08, 31")) return;
    Mostra("PageControl2", true);
    if (f == "01") {
        paginaPagfor(0, "Crédito em Conta Corrente", 4);
        if (auto* e = C<TCustomEdit>("Edit1")) {
            // The field is cleared only while the record is being edited or inserted; the text on
            // screen is cleared in either case.
            if (Editando()) Escreve("INSTRUCAO", Null());
            e->SetText("");
        }
        Mostra("Label45", true);
        Mostra("AdrockRadioGroup5", true);
        leitura(true);
        Mostra("Label3", false);
        Mostra("AdrockDBDateTimeEdit1", false);
        // Limited to inserts, so opening a saved record does not change its document type.
        if (Inserindo()) Escreve("TIPO_DOCUMENTO", Variant(std::string("05")));
    } else if (f == "02") {
        paginaPagfor(3, nullptr, 4);
        leitura(false);
    } else if (f == "03") {
        paginaPagfor(1, "DOC - Documento de Ordem de Crédito", 4);
        habilitaDocTed(false);
        leitura(true);
    } else if (f == "05") {
        // Shares page 0 with form "01". Both branches set the same four controls to opposite
        // states, so a control added to one must be handled in the other.
        paginaPagfor(0, "Crédito em Conta Corrente Real Time", 4);
        Mostra("Label45", false);
        Mostra("AdrockRadioGroup5", false);
        leitura(true);
        Mostra("Label3", true);
        Mostra("AdrockDBDateTimeEdit1", true);
    } else if (f == "07") {
        paginaPagfor(1, "TED CIP", 4);
        habilitaDocTed(true);
        leitura(false);
    } else if (f == "08") {
        paginaPagfor(1, "TED STR", 4);
        habilitaDocTed(true);
    } else if (f == "31") {
        paginaPagfor(2, nullptr, 4);
        // With a bank code already stored, the exit handler is run as if the user had just left
        // the field; zero or less skips it.
        if (inteiroCampo(Linha(), "CODIGO_BANCO_FORNECEDOR") > 0)
            edBancoExit(C<TControl>("edBanco"));
        leitura(false);
    }
}

// HSBC on show.
void TF_Titulo_Pagar_Detalhe_Modalidade::configuraHSBCAoMostrar() {
    std::string f = Forma();
    struct H {
        const char* forma;
        const char* legenda;
        int finalidade;  // 1 editable, 0 read-only
        // The first three flags set their controls both ways. valor can only unlock DBEdit3; when
        // false, that edit keeps its state.
        bool agencia, conta, inss, valor;
    };
    static const H tabela[] = {
        {"01", "Crédito em Conta Corrente", 1, true, true, false, true},
        {"02", "Crédito Administrativo", 1, true, false, false, true},
        {"03", "DOC - Documento de Ordem de Crédito", 1, true, true, false, true},
        {"05", "Crédito em Conta Poupança", 1, false, true, false, true},
        {"07", "Emissão de Cheque Salário", 1, false, false, false, false},
        {"34", "Arrecadação de Tributos Federeais", 0, false, false, true, false},
    };
    for (const H& h : tabela) {
        // Compares the whole code, so at most one row applies. Form "05" locks DBEdit7 and
        // DBEdit9, opens DBEdit8 and DBEdit10, hides the four inss controls and opens DBEdit3.
        if (f != h.forma) continue;
        Mostra("PageControl3", true);
        Mostra("TabSheet1", true);
        Mostra("TabSheet2", false);
        Ativa("PageControl3", "TabSheet1");
        Legenda("TabSheet1", h.legenda);
        if (auto* r = C<TDBRadioGroup>("AdrockDBRadioGroup12")) r->ReadOnly = h.finalidade == 0;
        editavel("DBEdit7", h.agencia);
        editavel("DBEdit9", h.agencia);
        editavel("DBEdit8", h.conta);
        editavel("DBEdit10", h.conta);
        for (const char* n : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"}) Mostra(n, h.inss);
        if (h.valor) editavel("DBEdit3", true);
        return;
    }
    // Reached when the table has no row for the form. The two sheets exclude each other, so this
    // branch reverses what the table branch does to them.
    if (f == "30" || f == "31") {
        Mostra("PageControl3", true);
        Mostra("TabSheet1", false);
        Mostra("TabSheet2", true);
        Ativa("PageControl3", "TabSheet2");
        Legenda("TabSheet2", f == "30" ? "Liquidação de Títulos em Carteira de Cobrança no HSBC"
                                       : "Liquidação de Títulos em Carteira em outros Bancos");
        if (inteiroCampo(Linha(), "CODIGO_BANCO_FORNECEDOR") > 0)
            DBEdit13Exit(C<TControl>("DBEdit13"));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::observacaoLigada(bool on) {
    // Only the flag is stored, because this is called in the middle of aplica;
    // ConfiguraTelaModalidade shows or hides the panel once aplica is done.
    observacao_ = on;
}

// Resets what banks share, lets one branch lay out the screen by bank code, then runs the common
// defaults. Those depend on which panels are visible, so rodapeComum has to stay last.
void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraTelaModalidade() {
    if (!Linha().Active()) return;
    // Hidden for whichever bank follows; the after-rules of blocoBradesco240 show it again for
    // forms "45" and "47".
    Mostra("TabPix", false);
    observacao_ = false;
    Mostra("pnlObservacao", false);
    const long long b = Banco();
    const std::string f = Forma();
    const bool cnab240 = leiaute_pagfor == "CNAB 240";
    if (b == 1) {
        aplica(*this, blocoBB(), f);
    } else if (b == 33) {
        Ativa("PageControl1", "TabSantander");
        aplica(*this, blocoSantander(), f);
        // Must follow aplica, as the credit rows raise the flag there.
        Mostra("pnlObservacao", observacao_);
    } else if (b == 341) {
        aplica(*this, blocoItau(), f);
    } else if (b == 356) {
        aplica(*this, blocoReal(), f);
    } else if (b == 409) {
        aplica(*this, blocoUnibanco(), f);
    } else if (b == 237 && !cnab240) {
        // Pairs a form with its index in kPaginasPagfor: "02" gives 3, TabSheet_ChequeOp, and "30"
        // gives 4, TabDDA. A form outside the list changes nothing in this branch.
        const std::pair<const char*, int> paginas[] = {{"01", 0}, {"02", 3}, {"03", 1}, {"05", 0},
                                                       {"07", 1}, {"08", 1}, {"31", 2}, {"30", 4}};
        for (const auto& [forma, pagina] : paginas) {
            if (f != forma) continue;
            if (f != "01") Mostra("PageControl2", true);
            const char* legenda = f == "01"   ? "Crédito em Conta Corrente"
                                  : f == "03" ? "DOC - Documento de Ordem de Crédito"
                                  : f == "05" ? "Crédito em Conta Corrente Real Time"
                                  : f == "07" ? "TED CIP"
                                  : f == "08" ? "TED STR"
                                  : f == "30" ? "Rastreamento de Titulos (DDA)"
                                              : nullptr;
            if (f == "31") {
                // Switches the first four pages without making one active and without touching
                // TabDDA, unlike the call below, which covers all five.
                for (int i = 0; i < 4; ++i) Mostra(kPaginasPagfor[i], i == 2);
            } else {
                paginaPagfor(pagina, legenda, 5);
            }
            // This default and the next are written on insert only, so a saved record keeps its
            // values.
            if (f == "01" && Inserindo()) Escreve("TIPO_DOCUMENTO", Variant(std::string("05")));
            if (f == "07" && Inserindo()) Escreve("CAMPO_LIVRE", Variant(std::string("C")));
            if (f == "30") Mostra("Panel14", favorecidoOutroBanco(*this));
        }
    } else if (b == 237) {
        aplica(*this, blocoBradesco240(), f);
    } else if (b == 41 || b == 637 || b == 756 || b == 748) {
        paginaListaBanco(static_cast<int>(b));
        padroesListaBanco(static_cast<int>(b));
    } else if (b == 422) {
        ConfiguraTelaSafra();
        AplicaPadroesSafra();
    } else if (b == 745) {
        aplica(*this, blocoCitibank(), f);
    }
    rodapeComum();
}

// Works in a fixed order: supplier data into empty fields, payer and drawer, the favored party's
// data over the supplier's, and at the end removal of values whose panel is hidden. Moving the
// last step up would let hidden values be written again.
void TF_Titulo_Pagar_Detalhe_Modalidade::rodapeComum() {
    TDataSet& m = Linha();
    TQuery* titulo = &TituloAtual();
    auto vazio = [&](const char* campo) {
        TField& f = m.FieldByName(campo);
        return f.IsNull() || f.AsString().empty();
    };
    auto algum = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (Visivel(n)) return true;
        return false;
    };
    // Gives an empty Variant when the title's query lacks the field, so one query can serve
    // without carrying all the columns.
    auto doTitulo = [&](const char* campo) {
        TField* f = titulo->FindField(campo);
        return f ? f->Value() : Variant();
    };
    const bool insere = Inserindo();
    if (insere && vazio("RAZAO_SOCIAL_FAVORECIDO") &&
        algum({"pnlFavorecidoBradesco", "pnlFavorecidoBB", "pnlFavorecidoReal",
               "pnlFavorecidoSantander", "pnlFavorecidoUnb", "pnlFavorecidoCtb",
               "PnlFavorecidoSicoob", "TabBradesco", "TabBradescoCNAB240", "TabHSBC"}))
        Escreve("RAZAO_SOCIAL_FAVORECIDO", doTitulo("RAZAO_SOCIAL_FORNECEDOR"));
    // Not limited to inserts: a saved record also gets its payer and drawer completed, but a field
    // that already has a value is kept.
    if (Visivel("pnlFavorecidoItau")) {
        // The query is closed before its parameter changes, so that opening it fetches the company
        // of the current title.
        Q_EmpresaLocal->Close();
        Q_EmpresaLocal->ParamByName("codigo_empresa").SetValue(doTitulo("CODIGO_EMPRESA_LOCAL"));
        Q_EmpresaLocal->Open();
        if (vazio("RAZAO_SOCIAL_SACADOR"))
            Escreve("RAZAO_SOCIAL_SACADOR", m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").Value());
        // The empty name decides for all three payer fields, so type, name and document come from
        // the same company row. If no company is found, none of them is written.
        if (!Q_EmpresaLocal->IsEmpty() && vazio("RAZAO_SOCIAL_PAGADOR")) {
            Escreve("RAZAO_SOCIAL_PAGADOR", Q_EmpresaLocal->FieldByName("RAZAO_SOCIAL").Value());
            Escreve("TIPO_PESSOA_PAGADOR", Q_EmpresaLocal->FieldByName("TIPO_PESSOA").Value());
            Escreve("CNPJ_CPF_PAGADOR", Q_EmpresaLocal->FieldByName("CGC").Value());
        }
    }
    // Person type and document are written together, on the document being empty, so that the two
    // describe the same party.
    if (insere && vazio("CNPJ_CPF_FAVORECIDO") &&
        algum({"TabHSBC", "TabBradesco", "pnlDadosFavorecidoBB", "pnlDadosFavorecidoReal",
               "pnlDadosFavorecidoUnb", "pnlDadosFavorecidoCtb", "pnlFavorecidoSantander",
               "pnlFavorecidoBradesco", "PnlFavorecidoSicoob"})) {
        Escreve("TIPO_PESSOA_FAVORECIDO", doTitulo("TIPO_PESSOA_FORNECEDOR"));
        Escreve("CNPJ_CPF_FAVORECIDO", doTitulo("CGC_FORNECEDOR"));
    }
    if (Visivel("pnlFavorecidoItau") && vazio("CNPJ_CPF_SACADOR")) {
        Escreve("TIPO_PESSOA_SACADOR", m.FieldByName("TIPO_PESSOA_FAVORECIDO").Value());
        Escreve("CNPJ_CPF_SACADOR", m.FieldByName("CNPJ_CPF_FAVORECIDO").Value());
    }
    std::string fav = titulo->FindField("CODIGO_FAVORECIDO")
                          ? titulo->FieldByName("CODIGO_FAVORECIDO").AsString()
                          : std::string();
    // Here fields are overwritten without testing whether they are empty: a favored party on the
    // title replaces the supplier data set above. Code "0" counts as no favored party.
    if (insere && !fav.empty() && fav != "0") {
        // The favored party's own person type, as its document, account and name.
        Escreve("TIPO_PESSOA_FAVORECIDO", doTitulo("TIPO_PESSOA_FAVORECIDO_CCE"));
        Variant cgc = doTitulo("CGC_FAVORECIDO");
        // A null or empty document is written as an empty Variant; another value is converted to
        // text first.
        Escreve("CNPJ_CPF_FAVORECIDO",
                VarIsNull(cgc) || VarIsEmpty(cgc) ? Variant() : Variant(cgc.AsString()));
        Escreve("CODIGO_BANCO_FORNECEDOR", doTitulo("CODIGO_BANCO_FAVORECIDO_CCE"));
        Escreve("CODIGO_AGENCIA_FORNECEDOR", doTitulo("AGENCIA_FAVORECIDO_CCE"));
        Escreve("CONTA_CORRENTE_FORNECEDOR", doTitulo("CONTA_FAVORECIDO_CCE"));
        Escreve("DIGITO_AGENCIA_FORNECEDOR", doTitulo("DIGITO_AGENCIA_CCE"));
        Escreve("DIGITO_CONTA_FORNECEDOR", doTitulo("DIGITO_CONTA_FAVORECIDO_CCE"));
        Escreve("RAZAO_SOCIAL_FAVORECIDO", doTitulo("RAZAO_FAVORECIDO"));
    }
    const long long b = Banco();
    const bool cnab240 = leiaute_pagfor == "CNAB 240";
    // Names the panel that justifies keeping the favored name (dados false) or the type and
    // document (dados true). Banks with one panel return it for both, and for 237 the layout
    // decides instead. A bank not listed, such as 748, gives an empty name, so nothing is removed
    // for it.
    auto painelFavorecido = [&](bool dados) -> std::string {
        switch (b) {
            case 341:
                return dados ? "pnlDadosFavorecidoItau" : "pnlFavorecidoItau";
            case 237:
                return cnab240 ? "pnlDadosFavorecidoBradesco" : "TabBradesco";
            case 1:
                return dados ? "pnlDadosFavorecidoBB" : "pnlFavorecidoBB";
            case 33:
                return dados ? "pnlDadosFavorecidoSantander" : "pnlFavorecidoSantander";
            case 41:
                return "PnlBanrisulFavorecido";
            case 422:
                return "PnlSafraFavorecido";
            case 356:
                return dados ? "pnlDadosFavorecidoReal" : "pnlFavorecidoReal";
            case 409:
                return dados ? "pnlDadosFavorecidoUnb" : "pnlFavorecidoUnb";
            case 745:
                return dados ? "pnlDadosFavorecidoCtb" : "pnlFavorecidoCtb";
            case 399:
                return "TabHSBC";
            case 637:
                return "pnlSofisaFavorecido";
            case 756:
                return "PnlFavorecidoCPF_CNPJSicoob";
            default:
                return {};
        }
    };
    std::string p = painelFavorecido(false);
    // Takes back a name filled in above when the chosen form does not show its panel, so no value
    // is kept that the user cannot see.
    if (insere && !p.empty() && !m.FieldByName("RAZAO_SOCIAL_FAVORECIDO").IsNull() && !Visivel(p))
        Escreve("RAZAO_SOCIAL_FAVORECIDO", Null());
    p = painelFavorecido(true);
    // On an insert in blocoBB with form "11", the name panel is shown and the data panel hidden:
    // the name stays, while person type and document are set to null.
    if (insere && !p.empty() && !m.FieldByName("CNPJ_CPF_FAVORECIDO").IsNull() && !Visivel(p)) {
        Escreve("TIPO_PESSOA_FAVORECIDO", Null());
        Escreve("CNPJ_CPF_FAVORECIDO", Null());
    }
}

}  // namespace zv

/*
 * Keeps 29 slots of texts and party records in one function-local array, which loading fills and
 * releasing empties in place. Loading sizes every slot from a table of counts, then adds the
 * records and overwrites the few texts that have a value. Releasing keeps the number of texts and
 * records, so a released slot still has its shape but reports itself empty.
 */
#include "services/leftovers/leftover_globals.h"

#include <algorithm>

namespace zv {

namespace {

// The registry key of the incoming-invoice XML import's preferences.
constexpr const char* kImportPreferencesKey =
    "Software\\Korvalde\\preferencias\\NotaEntradaImportacaoXML";

}  // namespace

// Swapping with a temporary gives the string's heap buffer back at once, whereas clear() may keep
// the capacity. A text field added to the record must join this list and the one in textsEmpty().
void TEntidade::release() {
    for (std::string* s :
         {&Aprovacao, &TipoPessoa, &CGC, &IE, &Nome, &Fantasia, &CEP, &Endereco, &Numero, &Bairro,
          &Cidade, &UF, &CaixaPostal, &EMail, &Fone, &FAX, &Obs, &Celular})
        std::string().swap(*s);
}

// Looks at the texts only: a record with a nonzero ID or date still counts as empty.
bool TEntidade::textsEmpty() const {
    for (const std::string* s :
         {&Aprovacao, &TipoPessoa, &CGC, &IE, &Nome, &Fantasia, &CEP, &Endereco, &Numero, &Bairro,
          &Cidade, &UF, &CaixaPostal, &EMail, &Fone, &FAX, &Obs, &Celular})
        if (!s->empty()) return false;
    return true;
}

// Also true before loading, when both vectors have no elements.
bool LeftoverModule::empty() const {
    return std::all_of(texts.begin(), texts.end(),
                       [](const std::string& t) { return t.empty(); }) &&
           std::all_of(entities.begin(), entities.end(),
                       [](const TEntidade& e) { return e.textsEmpty(); });
}

std::array<LeftoverModule, 29>& leftoverModules() {
    static std::array<LeftoverModule, 29> modules;
    return modules;
}

void loadLeftoverGlobals() {
    auto& m = leftoverModules();
    auto texts = [](std::size_t n) { return std::vector<std::string>(n); };
    // Text globals per module (module 19 to 28 add their entity records below).
    const std::size_t counts[29] = {9, 7, 7, 7, 25, 5, 10, 1, 4, 2, 18, 1, 1, 3, 1,
                                    3, 1, 1, 1, 1,  0, 0,  0, 0, 0, 0,  0, 1, 1};
    // Starts every slot afresh, so a repeated load drops earlier texts and records instead of
    // adding to them.
    for (std::size_t i = 0; i < m.size(); ++i) {
        m[i].texts = texts(counts[i]);
        m[i].entities.clear();
    }
    // Indices 18 to 27 are modules 19 to 28; each gets one default record, with zero numbers and
    // empty texts.
    for (std::size_t i = 18; i < 28; ++i) m[i].entities.resize(1);
    // The list replaces the 25 empty texts made above, and its own length wins over the table, so
    // the two must agree; the same holds for the 18 texts at index 10.
    m[4].texts = {"ID_CLASSIFICACAO_FISCAL",
                  "VALOR_TOTAL",
                  "DESPESAS_ACESSORIAS",
                  "ISS",
                  "DESCONTO_VALOR",
                  "VALOR_PIS_NFE",
                  "VALOR_ICMS_NFE",
                  "VALOR_COMBATE_POBREZA",
                  "VALOR_ICMS_INTER_UF_DESTINO",
                  "VICMSMONORETEN",
                  "VALOR_COFINS_NFE",
                  "LIBERADO_BASE_CALCULO_IBS_CBS",
                  "BASE_CALCULO_IBS_CBS",
                  "LIBERADO_DIFERIMENTO_IBS_UF",
                  "VALOR_DIFERIMENTO_IBS_UF",
                  "LIBERADO_VALOR_IBS_UF",
                  "VALOR_IBS_UF",
                  "LIBERADO_DIFERIMENTO_IBS_MUN",
                  "VALOR_DIFERIMENTO_IBS_MUN",
                  "LIBERADO_VALOR_IBS_MUN",
                  "VALOR_IBS_MUN",
                  "LIBERADO_DIFERIMENTO_CBS",
                  "VALOR_DIFERIMENTO_CBS",
                  "LIBERADO_VALOR_CBS",
                  "VALOR_CBS"};
    m[10].texts = {"BASE_CALCULO_IBS_CBS",
                   "LIBERADO_BASE_CALCULO_IBS_CBS",
                   "VALOR_MERCADORIA",
                   "VALOR_FRETE",
                   "VALOR_IMPOSTO_IMPORTACAO",
                   "VALOR_DESCONTO_ITEM",
                   "VALOR_PIS_NFE",
                   "VALOR_COFINS_NFE",
                   "VALOR_ICMS_NFE",
                   "DIFAL_VALOR_ICMS_DESTINO",
                   "VALOR_FCP_ST",
                   "DIFAL_VALOR_COMBATE_POBREZA",
                   "VICMSMONORETEN",
                   "VALOR_ISS",
                   "VALOR_IBS_UF",
                   "LIBERADO_VALOR_IBS_UF",
                   "VALOR_IBS_MUN",
                   "LIBERADO_VALOR_IBS_MUN"};
    // These slots have 4, 3 and 3 texts; only the first is set. An index added here needs a
    // nonzero count, since texts[0] is not checked.
    for (std::size_t i : {8u, 13u, 15u}) m[i].texts[0] = kImportPreferencesKey;
}

void releaseLeftoverGlobals() {
    for (LeftoverModule& module : leftoverModules()) {
        for (std::string& text : module.texts) std::string().swap(text);
        for (TEntidade& e : module.entities) e.release();
    }
}

}  // namespace zv

/*
 * Holds the tables that say which JSON field each value fills and with what type. One static
 * object builds the five global lists while the library's static objects are initialised, and its
 * destructor frees them. Two builders give the lists different shapes: in MapaTitulo and
 * MapaImpressao the item text is a dataset column and the entry carries both names, while in the
 * other three the text is the JSON field and the entry carries only a type. Readers must know
 * which shape they hold before using the names of an entry.
 */
#include "core/json_maps.h"

#include "platform/rtl/exceptions.h"

namespace zv {

// Initialised to a constant, so these five are already null before any dynamic initialisation
// runs. A static object of another unit could still see null here, because the order between units
// is not fixed; code that runs after loading sees the built lists.
TListaMapa* MapaTitulo = nullptr;
TListaMapa* MapaImpressao = nullptr;
TListaMapa* MapaCedente = nullptr;
TListaMapa* MapaConta = nullptr;
TListaMapa* MapaConvenio = nullptr;

// Both names may be empty: porNomeAPI passes two blanks and leaves the field name to the item
// text.
TDeDadosParaJSON::TDeDadosParaJSON(std::string nomeColunaDataSet, std::string nomeColunaAPI,
                                   TJSONTipoCampo tipo)
    : nomeColunaDataSet_(std::move(nomeColunaDataSet)),
      nomeColunaAPI_(std::move(nomeColunaAPI)),
      tipo_(tipo) {}

// Appends without looking for duplicates and takes ownership of the entry, which must not be null
// because Objects dereferences it. Returns the new item's index, so the first Add answers 0.
int TListaMapa::Add(std::string text, std::unique_ptr<TDeDadosParaJSON> entry) {
    items_.emplace_back(std::move(text), std::move(entry));
    return Count() - 1;
}

// Valid indexes run from 0 to Count() - 1; a list of 11 items raises EListError for -1 and for 11.
// The reference points into the vector, so a later Add may invalidate it.
const std::string& TListaMapa::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
    return items_[index].first;
}

// Same range check as Strings. The entry itself lives on the heap, so this reference survives a
// later Add and ends only when the list is freed.
const TDeDadosParaJSON& TListaMapa::Objects(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Índice da lista fora dos limites (" + std::to_string(index) + ")");
    return *items_[index].second;
}

// Scans from the start, so among items sharing a text only the first can be found this way; the
// others need their index. In MapaTitulo "CODIGO_BANCO" answers 4, while "codigo_banco" answers -1
// because case counts.
int TListaMapa::IndexOf(std::string_view text) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].first == text) return i;
    return -1;
}

// Takes the pointer by reference so that the caller's own variable is cleared, not a copy.
void LiberaListaMapa(TListaMapa*& lista) {
    // Deleting a null pointer does nothing, so no test is needed; the list's destructor frees the
    // entries through their unique_ptr.
    delete lista;
    // Makes a second call on the same variable harmless instead of a double delete.
    lista = nullptr;
}

namespace {

// One row of the tables built by porColuna; it only lives while the list is being built, since the
// entry copies both names into strings.
struct Campo {
    const char* coluna;
    const char* api;
    // Rows that name no type become tpString, so in MapaTitulo even dates such as DATA_EMISSAO are
    // mapped as strings.
    TJSONTipoCampo tipo = tpString;
};

// The item text is the dataset column.
TListaMapa* porColuna(std::initializer_list<Campo> campos) {
    // The caller owns the returned list and gives it back through LiberaListaMapa.
    auto* l = new TListaMapa;
    // Keeps the order of the rows, and stores the column twice: as the item text for IndexOf and
    // inside the entry.
    for (const Campo& c : campos)
        l->Add(c.coluna, std::make_unique<TDeDadosParaJSON>(c.coluna, c.api, c.tipo));
    return l;
}

// The item text is the JSON field name; the entry carries only the type.
TListaMapa* porNomeAPI(std::initializer_list<std::pair<const char*, TJSONTipoCampo>> campos) {
    auto* l = new TListaMapa;
    // The names inside the entry are left blank, so the JSON field has to be read with Strings(i)
    // and its type with Objects(i).
    for (const auto& [nome, tipo] : campos)
        l->Add(nome, std::make_unique<TDeDadosParaJSON>("", "", tipo));
    return l;
}

// Assigns the globals without freeing what they held, so it must run once, or only after
// liberaMapas.
void carregaMapas() {
    // A row with a blank column still declares a JSON field, but no dataset column is tied to it;
    // it is reached by index, not by looking up a column. Where the column equals the field name,
    // as in SacadoTelefone, the dataset has to offer a column of that very name. Only VALOR
    // (tpMoney) and hibrido (tpBoolean) differ from the string default.
    MapaTitulo = porColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
        {"EMAIL_FINANCEIRO", "SacadoEmail"},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
        {"BAIRRO", "SacadoEnderecoBairro"},
        {"CEP", "SacadoEnderecoCep"},
        {"CIDADE", "SacadoEnderecoCidade"},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
        {"ENDERECO", "SacadoEnderecoLogradouro"},
        {"SacadoEnderecoPais", "SacadoEnderecoPais"},
        {"UF", "SacadoEnderecoUf"},
        {"NOME_CLIENTE", "SacadoNome"},
        {"SacadoTelefone", "SacadoTelefone"},
        {"SacadoCelular", "SacadoCelular"},
        {"DATA_EMISSAO", "TituloDataEmissao"},
        {"DATA_VENCIMENTO", "TituloDataVencimento"},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
        {"NUMERO_TITULO", "TituloNumeroDocumento"},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite"},
        {"TituloDocEspecie", "TituloDocEspecie"},
        {"", "TituloCodDesconto"},
        {"DATA_DESCONTO", "TituloDataDesconto"},
        {"DESCONTO", "TituloValorDescontoTaxa"},
        {"", "TituloCodDesconto2"},
        {"", "TituloDataDesconto2"},
        {"", "TituloValorDescontoTaxa2"},
        {"", "TituloCodigoJuros"},
        {"", "TituloDataJuros"},
        {"", "TituloValorJuros"},
        {"TituloCodigoMulta", "TituloCodigoMulta"},
        {"TituloDataMulta", "TituloDataMulta"},
        {"MULTA", "TituloValorMultaTaxa"},
        {"CODIGO_PROTESTO", "titulocodprotesto"},
        {"DIAS_PROTESTO", "TituloPrazoProtesto"},
        {"", "TituloCodBaixaDevolucao"},
        {"", "TituloPrazoBaixa"},
        {"", "TituloSacadorAvalista"},
        {"", "TituloSacadorAvalistaEndereco"},
        {"", "TituloSacadorAvalistaCidade"},
        {"", "TituloSacadorAvalistaCEP"},
        {"", "TituloSacadorAvalistaUF"},
        {"", "TituloInscricaoSacadorAvalista"},
        {"", "TituloEmissaoBoleto"},
        {"", "TituloCategoria"},
        {"", "TituloPostagemBoleto"},
        {"", "TituloCodEmissaoBloqueto"},
        {"", "TituloOutrosAcrescimos"},
        {"", "TituloInformacoesAdicionais"},
        {"", "TituloInstrucoes"},
        {"", "TituloParcela"},
        {"", "TituloVariacaoCarteira"},
        {"", "TituloCodigoReferencia"},
        {"", "TituloTipoCobranca"},
        {"hibrido", "hibrido", tpBoolean},
    });
    // A list of one item, kept in the same shape as MapaTitulo so that both can be read by the
    // same code.
    MapaImpressao = porColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}});
    // From here on the item text is the JSON field, so IndexOf takes a field name and not a
    // dataset column.
    MapaCedente = porNomeAPI({
        {"CedenteRazaoSocial", tpString},
        {"CedenteNomeFantasia", tpString},
        {"CedenteCPFCNPJ", tpString},
        {"CedenteEnderecoLogradouro", tpString},
        {"CedenteEnderecoNumero", tpString},
        {"CedenteEnderecoComplemento", tpString},
        {"CedenteEnderecoBairro", tpString},
        {"CedenteEnderecoCEP", tpString},
        {"CedenteEnderecoCidadeIBGE", tpString},
        {"CedenteTelefone", tpString},
        {"CedenteEmail", tpString},
    });
    // Bank, branch and account numbers are strings, which keeps leading zeros and check digits
    // that are letters; only the last two fields are booleans.
    MapaConta = porNomeAPI({
        {"ContaCodigoBanco", tpString},
        {"ContaAgencia", tpString},
        {"ContaAgenciaDV", tpString},
        {"ContaNumero", tpString},
        {"ContaNumeroDV", tpString},
        {"ContaTipo", tpString},
        {"ContaCodigoBeneficiario", tpString},
        {"ContaCodigoEmpresa", tpString},
        {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
    // Types are mixed here, so a reader must take each from its entry: Conta is an integer while
    // ConvenioNumero and ConvenioNumeroRemessa are strings.
    MapaConvenio = porNomeAPI({
        {"ConvenioNumero", tpString},
        {"ConvenioDescricao", tpString},
        {"ConvenioCarteira", tpString},
        {"ConvenioEspecie", tpString},
        {"ConvenioPadraoCNAB", tpString},
        {"ConvenioReiniciarDiariamente", tpBoolean},
        {"ConvenioNumeroRemessa", tpString},
        {"ConvenioUtilizaVan", tpBoolean},
        {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId", tpString},
        {"ConvenioApiKey", tpString},
        {"ConvenioApiSecret", tpString},
        {"ConvenioEstacao", tpString},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

// The lists do not refer to one another, so the order is free. A list added to carregaMapas must
// be added here too, or it stays allocated after the library unloads.
void liberaMapas() {
    LiberaListaMapa(MapaTitulo);
    LiberaListaMapa(MapaImpressao);
    LiberaListaMapa(MapaCedente);
    LiberaListaMapa(MapaConta);
    LiberaListaMapa(MapaConvenio);
}

// The maps live exactly as long as the loaded library.
struct CicloDosMapas {
    // Runs during this unit's static initialisation, before an entry point of the loaded library
    // can be called by the host.
    CicloDosMapas() { carregaMapas(); }
    // Runs when the library's static objects are destroyed; the globals are null afterwards, so a
    // reference to a list or entry must not be kept beyond that point.
    ~CicloDosMapas() { liberaMapas(); }
} cicloDosMapas;

}  // namespace

}  // namespace zv

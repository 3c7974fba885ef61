/*
 * Checks the shared maps that tie a key to a dataset column, a JSON name and a JSON type. They are
 * read without any setup call, so they must already be filled when the tests start. Strings(i) and
 * Objects(i) describe the same entry, and the checks go by position because order matters and a
 * key may be empty. The title map is keyed by dataset column, while the three maps for Cedente,
 * Conta and Convenio carry the JSON name as their key. The release test works on a list of its own
 * and leaves the shared ones alone.
 */
#include "core/json_maps.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(JsonMaps, BuiltAtLoadWithTheirCounts) {
    // Asserted rather than expected: the counts below go through these pointers, and a null one
    // would crash the run instead of failing the test.
    ASSERT_NE(MapaTitulo, nullptr);
    ASSERT_NE(MapaImpressao, nullptr);
    ASSERT_NE(MapaCedente, nullptr);
    ASSERT_NE(MapaConta, nullptr);
    ASSERT_NE(MapaConvenio, nullptr);
    EXPECT_EQ(MapaTitulo->Count(), 59);
    EXPECT_EQ(MapaImpressao->Count(), 1);
    EXPECT_EQ(MapaCedente->Count(), 11);
    EXPECT_EQ(MapaConta->Count(), 10);
    EXPECT_EQ(MapaConvenio->Count(), 15);
}

TEST(JsonMaps, TituloOrderTypesAndColumnlessItems) {
    // A sample of entries where something differs from the plain case: no column, a column named
    // unlike its JSON name, a lower-case JSON name, or a type other than string.
    struct Item {
        int index;  // 1-based, as listed
        const char* coluna;
        const char* api;
        TJSONTipoCampo tipo;
    } items[] = {
        {1, "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {14, "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {23, "VALOR", "TituloValor", tpMoney},
        {26, "", "TituloCodDesconto", tpString},
        {28, "DESCONTO", "TituloValorDescontoTaxa", tpString},
        {29, "", "TituloCodDesconto2", tpString},
        {34, "", "TituloValorJuros", tpString},
        {35, "TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {38, "CODIGO_PROTESTO", "titulocodprotesto", tpString},
        {39, "DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {40, "", "TituloCodBaixaDevolucao", tpString},
        {58, "", "TituloTipoCobranca", tpString},
        {59, "hibrido", "hibrido", tpBoolean},
    };
    for (const auto& it : items) {
        // The table counts from 1 and the list from 0: item 23, VALOR, is read at index 22.
        const TDeDadosParaJSON& e = MapaTitulo->Objects(it.index - 1);
        EXPECT_EQ(MapaTitulo->Strings(it.index - 1), it.coluna) << it.index;
        // The column name is held twice, as the list's key and inside the object, and the two must
        // agree.
        EXPECT_EQ(e.NomeColunaDataSet(), it.coluna) << it.index;
        EXPECT_EQ(e.NomeColunaAPI(), it.api) << it.index;
        EXPECT_EQ(e.TipoDoCampoJSON(), it.tipo) << it.index;
    }
    int semColuna = 0;
    // Each empty key adds 1, so 26 of the 59 entries have no column and the other 33 carry one.
    for (int i = 0; i < MapaTitulo->Count(); ++i) semColuna += MapaTitulo->Strings(i).empty();
    EXPECT_EQ(semColuna, 26);
    // Index 25 is item 26, TituloCodDesconto, which also shows that the 25 entries before it all
    // have a column. The remaining columnless ones have to be reached by position.
    EXPECT_EQ(MapaTitulo->IndexOf(""), 25);  // a lookup finds only the first of them
    EXPECT_EQ(MapaTitulo->IndexOf("VALOR"), 22);
}

TEST(JsonMaps, TituloJsonNamesInOrder) {
    // The full list in map order; inserting, removing or moving an entry in the map means changing
    // the same place here.
    const char* const api[] = {
        "TituloLocalPagamento",
        "CedenteContaNumero",
        "CedenteContaNumeroDV",
        "CedenteConvenioNumero",
        "CedenteContaCodigoBanco",
        "SacadoCPFCNPJ",
        "SacadoEmail",
        "SacadoEnderecoNumero",
        "SacadoEnderecoBairro",
        "SacadoEnderecoCep",
        "SacadoEnderecoCidade",
        "SacadoEnderecoComplemento",
        "SacadoEnderecoLogradouro",
        "SacadoEnderecoPais",
        "SacadoEnderecoUf",
        "SacadoNome",
        "SacadoTelefone",
        "SacadoCelular",
        "TituloDataEmissao",
        "TituloDataVencimento",
        "TituloNossoNumero",
        "TituloNumeroDocumento",
        "TituloValor",
        "TituloAceite",
        "TituloDocEspecie",
        "TituloCodDesconto",
        "TituloDataDesconto",
        "TituloValorDescontoTaxa",
        "TituloCodDesconto2",
        "TituloDataDesconto2",
        "TituloValorDescontoTaxa2",
        "TituloCodigoJuros",
        "TituloDataJuros",
        "TituloValorJuros",
        "TituloCodigoMulta",
        "TituloDataMulta",
        "TituloValorMultaTaxa",
        "titulocodprotesto",
        "TituloPrazoProtesto",
        "TituloCodBaixaDevolucao",
        "TituloPrazoBaixa",
        "TituloSacadorAvalista",
        "TituloSacadorAvalistaEndereco",
        "TituloSacadorAvalistaCidade",
        "TituloSacadorAvalistaCEP",
        "TituloSacadorAvalistaUF",
        "TituloInscricaoSacadorAvalista",
        "TituloEmissaoBoleto",
        "TituloCategoria",
        "TituloPostagemBoleto",
        "TituloCodEmissaoBloqueto",
        "TituloOutrosAcrescimos",
        "TituloInformacoesAdicionais",
        "TituloInstrucoes",
        "TituloParcela",
        "TituloVariacaoCarteira",
        "TituloCodigoReferencia",
        "TituloTipoCobranca",
        "hibrido",
    };
    // Keeps the literal 59 of the loop in step with the array, so the loop cannot read past its
    // end.
    ASSERT_EQ(std::size(api), 59u);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(MapaTitulo->Objects(i).NomeColunaAPI(), api[i]) << i + 1;
}

TEST(JsonMaps, MapsKeyedByTheJsonName) {
    const TDeDadosParaJSON& impressao = MapaImpressao->Objects(0);
    EXPECT_EQ(MapaImpressao->Strings(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(impressao.NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(impressao.TipoDoCampoJSON(), tpInteger);

    EXPECT_EQ(MapaCedente->Strings(0), "CedenteRazaoSocial");
    EXPECT_EQ(MapaCedente->Strings(10), "CedenteEmail");
    EXPECT_EQ(MapaConta->Strings(8), "ContaValidacaoAtiva");
    // The neighbours at 7 and 8 differ in type, so an entry shifted by one place would be noticed
    // even if the counts still matched.
    EXPECT_EQ(MapaConta->Objects(8).TipoDoCampoJSON(), tpBoolean);
    EXPECT_EQ(MapaConta->Objects(7).TipoDoCampoJSON(), tpString);
    EXPECT_EQ(MapaConvenio->Strings(8), "Conta");
    EXPECT_EQ(MapaConvenio->Objects(8).TipoDoCampoJSON(), tpInteger);
    EXPECT_EQ(MapaConvenio->Objects(9).TipoDoCampoJSON(), tpInteger);
    EXPECT_EQ(MapaConvenio->Strings(14), "ConvenioNossoNumeroBanco");
    EXPECT_EQ(MapaConvenio->Objects(14).TipoDoCampoJSON(), tpBoolean);
    for (TListaMapa* m : {MapaCedente, MapaConta, MapaConvenio})
        for (int i = 0; i < m->Count(); ++i) {
            // In these three maps both names inside the object stay empty, so code that walks them
            // has to take the JSON name from Strings(i), not from NomeColunaAPI().
            EXPECT_EQ(m->Objects(i).NomeColunaDataSet(), "");
            EXPECT_EQ(m->Objects(i).NomeColunaAPI(), "");
        }
}

TEST(JsonMaps, ReleasingClearsTheReferenceAndSkipsAMissingList) {
    TListaMapa* lista = new TListaMapa;
    // The list takes over the object through the unique_ptr, so the release below is tried on a
    // list that holds something.
    lista->Add("X", std::make_unique<TDeDadosParaJSON>("X", "x", tpDate));
    LiberaListaMapa(lista);
    EXPECT_EQ(lista, nullptr);
    // The first release set the pointer to null, so this call gets a null list and must leave it
    // null.
    LiberaListaMapa(lista);
    EXPECT_EQ(lista, nullptr);
}

}  // namespace
}  // namespace zv

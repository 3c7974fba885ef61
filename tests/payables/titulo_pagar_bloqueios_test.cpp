// The final states of the detail window's controls over state, approval, origin, integration,
// settlements, parameters and rights.

#include "payables/titulo_pagar_bloqueios.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

using Estado = EntradaBloqueio::Estado;

// Builds the input the tests start from: payment approval in use, the right to change titles
// granted and the list visible, with ativaOuDesativa false just for Consultando. Fields not set
// here keep the defaults of EntradaBloqueio, so a test changes what it is about and nothing else.
EntradaBloqueio base(Estado estado, char origem, char situacao = 'N') {
    EntradaBloqueio e;
    e.estado = estado;
    e.ativaOuDesativa = estado != Estado::Consultando;
    e.aprovacaoPagamento = true;
    e.origem = origem;
    e.situacaoAprovacao = situacao;
    e.alteraTituloPagar = true;
    e.listaVisivel = true;
    return e;
}

// Joins with commas the names for which usa() is false, in the order of `nomes`. An empty result
// means that none of them is locked; a failure therefore prints the controls that differ instead
// of a bare false.
std::string travados(const EstadoControles& s, const std::vector<std::string>& nomes) {
    std::string out;
    for (const std::string& n : nomes)
        if (!s.usa(n)) out += (out.empty() ? "" : ",") + n;
    return out;
}

// The order matters: the change test below spells out the locked names as one text, so a name
// added or moved here has to be added or moved there too.
const std::vector<std::string> kChave = {
    "DBEdit20", "DBEdit15", "DBEdit1",  "DBEdit2",   "DBDateEdit2",       "DBDateEdit3",
    "DBEdit4",  "DBEdit7",  "DBEdit11", "RG_Origem", "AdrockDBCalcEdit4", "DBDateEdit4"};
const std::vector<std::string> kEncargos = {"dbMultaPerc", "dbMoraPerc", "DBEdit12",
                                            "DBEdit8",     "DBEdit9",    "DBEdit16",
                                            "DBEdit14",    "DBEdit10",   "b_Banco"};

TEST(EstadoFinalControles, StoredTitleOpenedForAChangeLocksItsKeyKeepsItsCharges) {
    // Origin 'P' leaves the loop early because it keeps DBEdit7 and RG_Origem usable, two of the
    // names that 'D' and 'T' must have locked.
    for (char origem : {'D', 'P', 'T'}) {
        EstadoControles s = EstadoFinalControles(base(Estado::Editando, origem));
        if (origem == 'P') {
            // A pending forecast may still be completed.
            EXPECT_TRUE(s.usa("DBEdit7"));
            EXPECT_TRUE(s.usa("RG_Origem"));
            continue;
        }
        // The expected text is the whole of kChave in its own order, so all twelve controls must
        // be locked. The next check asks the opposite of kEncargos: an empty text, with no charge
        // locked.
        EXPECT_EQ(travados(s, kChave),
                  "DBEdit20,DBEdit15,DBEdit1,DBEdit2,DBDateEdit2,DBDateEdit3,DBEdit4,DBEdit7,"
                  "DBEdit11,RG_Origem,AdrockDBCalcEdit4,DBDateEdit4")
            << origem;
        EXPECT_EQ(travados(s, kEncargos), "") << origem;
    }
}

TEST(EstadoFinalControles, ApportionmentButtonsOfAnApprovedTitleFollowTheRight) {
    struct Caso {
        std::optional<bool> direito;
        bool esperado;
    };
    // The right has three states. An empty optional, where no value for the right was given, must
    // lock the buttons just as an explicit false does; the altera_distribuicao flag has to agree
    // with the buttons in each case.
    for (Caso c : {Caso{true, true}, Caso{false, false}, Caso{std::nullopt, false}}) {
        EntradaBloqueio e = base(Estado::Consultando, 'D', 'A');
        e.alterarDistribuicao = c.direito;
        EstadoControles s = EstadoFinalControles(e);
        for (const char* b : {"b_adiciona", "b_modifica", "b_exclui"})
            EXPECT_EQ(s.usa(b), c.esperado) << b << " " << c.direito.value_or(-1);
        EXPECT_EQ(s.altera_distribuicao, c.esperado);
    }
}

TEST(EstadoFinalControles, PayrollTitleKeepsOnlyTheElectronicPaymentRemark) {
    for (Estado estado : {Estado::Editando, Estado::Consultando}) {
        EstadoControles s = EstadoFinalControles(base(estado, 'L'));
        std::vector<std::string> todos = kChave;
        todos.insert(todos.end(), kEncargos.begin(), kEncargos.end());
        for (const char* n : {"DBEdit13", "DBEdit18", "dbEdtTaxaBoleto", "dbdtDocumento",
                              "b_Empresa", "B_Especie", "b_Fornecedor", "B_Contrato", "b_Matricula",
                              "b_indice", "DBDateEdit1", "edmObservacao", "DBComboBox1"})
            todos.push_back(n);
        std::string todosTravados;
        for (const auto& t : todos) todosTravados += (todosTravados.empty() ? "" : ",") + t;
        EXPECT_EQ(travados(s, todos), todosTravados);
        EXPECT_TRUE(s.usa("edmObservacaoPagEletronico"));
    }
}

TEST(EstadoFinalControles, SettlementsLockTheCurrency) {
    EntradaBloqueio e = base(Estado::Editando, 'D');
    // With the list visible, a 'D' title being edited has DBEdit4 locked, as the first test shows.
    // Hiding the list makes it usable, and the check before temBaixas is set proves this, so the
    // lock seen afterwards can come from the settlements alone.
    e.listaVisivel = false;
    EXPECT_TRUE(EstadoFinalControles(e).usa("DBEdit4"));
    e.temBaixas = true;
    EstadoControles s = EstadoFinalControles(e);
    EXPECT_FALSE(s.usa("DBEdit4"));
    EXPECT_FALSE(s.usa("b_indice"));
    // DBEdit8 is one of kEncargos: settlements lock the currency but leave this charge open.
    EXPECT_TRUE(s.usa("DBEdit8"));
}

TEST(EstadoFinalControles, ContractAdvanceInvoiceAndTaxEntryTitles) {
    EstadoControles contrato = EstadoFinalControles(base(Estado::Inserindo, 'T'));
    EXPECT_FALSE(contrato.novoVisivel);
    EXPECT_FALSE(contrato.usa("B_Novo"));

    EstadoControles adiantamento = EstadoFinalControles(base(Estado::Consultando, 'A'));
    EXPECT_EQ(travados(adiantamento, {"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"}),
              "RG_Origem,DBEdit2,b_Fornecedor,b_parcela");

    // The same invoice input is evaluated before and after localCobrancaUsuario is set. DBEdit13
    // goes from usable to locked, so the flag is what locks it; DBEdit20 is locked for a new 'M'
    // title in any case.
    EntradaBloqueio nota = base(Estado::Inserindo, 'M');
    EXPECT_TRUE(EstadoFinalControles(nota).usa("DBEdit13"));
    EXPECT_FALSE(EstadoFinalControles(nota).usa("DBEdit20"));
    nota.localCobrancaUsuario = true;
    EXPECT_FALSE(EstadoFinalControles(nota).usa("DBEdit13"));

    EntradaBloqueio fiscal = base(Estado::Editando, 'D');
    fiscal.tributacao = true;
    EstadoControles s = EstadoFinalControles(fiscal);
    // Read-only does not mean that everything is locked: the seven controls named next must stay
    // usable. DBEdit8, checked after them, is usable on an ordinary 'D' title being edited, so its
    // lock here comes from tributacao.
    EXPECT_TRUE(s.somenteLeitura);
    EXPECT_EQ(travados(s, {"b_modifica", "SpeedButton2", "SpeedButton3", "b_add_ocorrencia",
                           "b_del_ocorrencia", "edmObservacao", "TabSheet5"}),
              "");
    EXPECT_EQ(travados(s, {"b_adiciona", "b_exclui", "b_parcela", "DBEdit8"}),
              "b_adiciona,b_exclui,b_parcela,DBEdit8");
}

TEST(EstadoFinalControles, EmissionDateOnlyWhenTheListAllowsIt) {
    for (bool liberada : {false, true}) {
        EntradaBloqueio e = base(Estado::Inserindo, 'D');
        e.dataEmissaoLiberada = liberada;
        EXPECT_EQ(EstadoFinalControles(e).usa("DBDateEdit1"), liberada);
    }
}

TEST(EstadoFinalControles, OriginItems) {
    struct Caso {
        const char* nome;
        EntradaBloqueio e;
        std::vector<bool> itens;
    };
    EntradaBloqueio avulso = base(Estado::Editando, 'D');
    EntradaBloqueio nota = base(Estado::Inserindo, 'M');
    EntradaBloqueio notaAcademico = nota;
    notaAcademico.academico = true;
    EntradaBloqueio consulta = base(Estado::Consultando, 'M');
    consulta.listaVisivel = false;
    // Vectors compare by length as well as by content. The academic row has eight entries instead
    // of seven: a true is inserted at index 5 and the two entries after it move up by one.
    const Caso casos[] = {
        {"free-standing", avulso, {false, false, false, true, false, false, false}},
        {"invoice, new", nota, {true, true, false, true, true, false, false}},
        {"invoice, academic", notaAcademico, {true, true, false, true, true, true, false, false}},
        {"viewed", consulta, {true, true, false, true, true, false, true}},
    };
    for (const Caso& c : casos) EXPECT_EQ(EstadoFinalControles(c.e).itensOrigem, c.itens) << c.nome;
    EXPECT_FALSE(EstadoFinalControles(base(Estado::Consultando, 'O')).usa("RG_Origem"));
    // The position follows the same shift as the item list: 'O' sits at index 5, or at 6 when the
    // extra item stands before it. A letter without an item gives -1, which must not be used as an
    // index.
    EXPECT_EQ(PosicaoOrigem('O', false), 5);
    EXPECT_EQ(PosicaoOrigem('O', true), 6);
    EXPECT_EQ(PosicaoOrigem('C', false), -1);
}

}  // namespace
}  // namespace zv

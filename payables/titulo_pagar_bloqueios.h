#pragma once
// Which controls of the title detail window may be used, as one table of final states: a pure
// function of how the title was opened, its approval, origin, integration, settlements, the
// parameters and the user's rights. The window applies it when shown and its save checks it.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct EntradaBloqueio {
    enum class Estado { Inserindo, Editando, Consultando };
    Estado estado = Estado::Consultando;
    bool ativaOuDesativa = false;     // opened for editing
    bool aprovacaoPagamento = false;  // APROVACAO_PAGAMENTO = 1
    char situacaoAprovacao = 'N';
    char origem = 'M';
    bool integrado = false;     // DATA_INTEGRACAO set and NUMERO_RECNO_DATAFLEX not 0
    bool recnoGravado = false;  // the stored NUMERO_RECNO_DATAFLEX is set
    bool metodoC = false;       // CALCULO_FATURAMENTO = "METODO_C"
    long diasVencimento = 0;    // stored first due date minus the server's date
    char situacaoGravada = 'N';
    bool replicacao = false;         // utiliza_replicacao_dados = 1
    bool academico = false;          // utiliza_academico = 1
    bool alteraTituloPagar = false;  // the company's ALTERA_TITULO_PAGAR is not 0
    // The user's ALTERAR_DISTRIBUICAO; empty without an employee row.
    std::optional<bool> alterarDistribuicao;
    bool temBaixas = false;
    bool localCobrancaUsuario = false;  // a collection-location parameter row for the user
    bool tributacao = false;            // SEQUENCIAL_TRIBUTACAO_ENTRADA set
    bool listaVisivel = true;
    bool dataEmissaoLiberada = false;  // the list's habilitarDataEmissao
};

struct EstadoControles {
    // Controls by name: true = usable (enabled, writable), false = locked.
    std::map<std::string, bool> usavel;
    // Origin items by position.
    std::vector<bool> itensOrigem;
    bool novoVisivel = true;  // B_Novo and Novo1
    bool notaVisivel = true;  // Label32 and TabSheet6
    bool altera_distribuicao = false;
    // Everything locked but a few controls: the window disables the rest of its panels.
    bool somenteLeitura = false;

    bool usa(const std::string& nome) const;
};

// The controls the table decides (all start usable).
const std::vector<std::string>& ControlesBloqueaveis();
// The stored column each data control edits.
const std::map<std::string, std::string>& ColunaDoControle();

// The state every control ends in after the show, activation, origin and final groups.
EstadoControles EstadoFinalControles(const EntradaBloqueio& e);

// Position of an origin code among the group's items ('C' only with the academic item); -1 when
// absent.
int PosicaoOrigem(char codigo, bool academico);

}  // namespace zv

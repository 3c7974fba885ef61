/*
 * Builds the final lock table of the title detail window by replaying a fixed series of switches
 * over a map from control name to usable flag. Serie holds the table while EstadoFinalControles
 * runs its groups in order; when several steps touch the same control the last write decides, so
 * moving a step can change the outcome. No real control is reached and no result is kept between
 * calls: the returned value depends on the input alone. PosicaoOrigem turns origin codes into the
 * item positions that the series switches.
 */
#include "payables/titulo_pagar_bloqueios.h"

#include <initializer_list>

namespace zv {

namespace {

using Lista = std::initializer_list<const char*>;

// At namespace scope the array behind an initializer_list lives as long as the list itself, so
// these lists can be passed by value later on.
const Lista kEmpresa = {"DBEdit20", "b_Empresa"};
const Lista kLocal = {"DBEdit13", "B_Local"};
// DBEdit4 and b_indice also stand in kEncargos, so a lock set through one list is undone when a
// later step opens the other.
const Lista kChave = {"DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3",
                      "DBEdit4",  "b_indice",  "DBEdit7", "DBEdit2",     "b_Fornecedor"};
const Lista kDesconto = {"AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4"};
const Lista kEncargos = {"DBEdit4",  "dbMultaPerc", "dbMoraPerc", "DBEdit12",
                         "DBEdit8",  "DBEdit9",     "DBEdit16",   "DBEdit10",
                         "DBEdit11", "DBEdit14",    "b_indice",   "b_Banco"};
const Lista kRateio = {"b_adiciona", "b_modifica", "b_exclui"};
const Lista kMemos = {"edmObservacao", "edmObservacaoPagEletronico"};

// Keeps a reference to the input, so it must not outlive the EntradaBloqueio it was built from.
class Serie {
  public:
    // Starts with the listed controls usable except DBDateEdit1, which the last step settles. The
    // origin group has eight items with the academic one and seven without; position 2, code 'A',
    // starts off and no step turns it on.
    explicit Serie(const EntradaBloqueio& e) : e_(e) {
        for (const std::string& n : ControlesBloqueaveis()) s_.usavel[n] = true;
        s_.usavel["DBDateEdit1"] = false;
        s_.itensOrigem.assign(e.academico ? 8 : 7, true);
        s_.itensOrigem[2] = false;
    }
    // Writes through operator[], so a name absent from ControlesBloqueaveis would be added to the
    // table rather than rejected.
    void liga(Lista l, bool on) {
        for (const char* n : l) s_.usavel[n] = on;
    }
    void liga(const char* n, bool on) { s_.usavel[n] = on; }
    // Each call overwrites the company fields, so an exception to the replication lock has to come
    // after the last call, as the one for a new title does.
    void replicacao() { liga(kEmpresa, !e_.replicacao); }
    // Positions outside the group are ignored, so the -1 that PosicaoOrigem gives for an absent
    // code changes nothing.
    void item(int pos, bool on) {
        if (pos >= 0 && pos < static_cast<int>(s_.itensOrigem.size()))
            s_.itensOrigem[static_cast<std::size_t>(pos)] = on;
    }
    // Leaves position 3, code 'D', as the one usable item among the first seven. In the eight-item
    // group position 7, code 'L', is not touched here; it goes off separately when inserting or
    // editing.
    void soOutrasDespesas() {
        for (int p : {0, 1, 2, 4, 5, 6}) item(p, false);
        item(3, true);
    }
    EstadoControles& s() { return s_; }

  private:
    const EntradaBloqueio& e_;
    EstadoControles s_;
};

// Consulted for new titles and for those not yet approved; an approved title gets its note
// visibility from its own branch.
bool notaPelaOrigem(char o) {
    return o == 'M' || o == 'T' || o == 'A';
}

}  // namespace

// A name missing from the table counts as usable, so a misspelt name reads as free instead of
// failing.
bool EstadoControles::usa(const std::string& nome) const {
    auto it = usavel.find(nome);
    return it == usavel.end() || it->second;
}

// These names seed the table, and the blanket lock under tributacao only reaches names already in
// it. A new lockable control has to be listed here to be covered by that lock.
const std::vector<std::string>& ControlesBloqueaveis() {
    static const std::vector<std::string> c = {"RG_Origem",
                                               "DBEdit20",
                                               "b_Empresa",
                                               "DBEdit13",
                                               "B_Local",
                                               "DBEdit15",
                                               "B_Especie",
                                               "DBEdit1",
                                               "DBDateEdit1",
                                               "DBDateEdit2",
                                               "DBDateEdit3",
                                               "DBEdit4",
                                               "b_indice",
                                               "DBEdit7",
                                               "DBEdit2",
                                               "b_Fornecedor",
                                               "AdrockDBCalcEdit4",
                                               "DBComboBox1",
                                               "DBDateEdit4",
                                               "dbMultaPerc",
                                               "dbMoraPerc",
                                               "DBEdit12",
                                               "DBEdit8",
                                               "DBEdit9",
                                               "DBEdit16",
                                               "DBEdit10",
                                               "DBEdit11",
                                               "DBEdit14",
                                               "b_Banco",
                                               "dbEdtTaxaBoleto",
                                               "DBEdit18",
                                               "B_Contrato",
                                               "dbdtDocumento",
                                               "b_Matricula",
                                               "edmObservacao",
                                               "edmObservacaoPagEletronico",
                                               "b_adiciona",
                                               "b_modifica",
                                               "b_exclui",
                                               "Adiciona1",
                                               "Modifica1",
                                               "Exclui1",
                                               "Novo1",
                                               "B_Novo",
                                               "b_parcela",
                                               "b_add_ocorrencia",
                                               "b_del_ocorrencia",
                                               "cxGridAnexos",
                                               "SpeedButton2",
                                               "SpeedButton3",
                                               "TabSheet5"};
    return c;
}

// Buttons, menu items and grids have no entry, so a lookup must allow for a name that is not
// found.
const std::map<std::string, std::string>& ColunaDoControle() {
    static const std::map<std::string, std::string> c = {
        {"RG_Origem", "ORIGEM"},
        {"DBEdit20", "CODIGO_EMPRESA"},
        {"DBEdit13", "CODIGO_EMPRESA_LOCAL"},
        {"DBEdit15", "SEQUENCIAL_ESPECIE_TITULO"},
        {"DBEdit1", "NUMERO_TITULO"},
        {"DBDateEdit1", "DATA_EMISSAO"},
        {"DBDateEdit2", "DATA_VENCIMENTO_ORIGINAL"},
        {"DBDateEdit3", "DATA_VENCIMENTO"},
        {"DBEdit4", "CODIGO_INDICE"},
        {"DBEdit7", "VALOR"},
        {"DBEdit2", "CODIGO_FORNECEDOR"},
        {"AdrockDBCalcEdit4", "DESCONTO"},
        {"DBComboBox1", "TIPO_DESCONTO"},
        {"DBDateEdit4", "DATA_DESCONTO"},
        {"dbMultaPerc", "JUROS_MULTA"},
        {"dbMoraPerc", "JUROS_MORA"},
        {"DBEdit12", "VALOR_JUROS"},
        {"DBEdit8", "MULTA"},
        {"DBEdit9", "MORA_DIARIA"},
        {"DBEdit16", "DESCONTO_DIARIO"},
        {"DBEdit10", "CODIGO_BANCO"},
        {"DBEdit11", "NUMERO_TITULO_BANCO"},
        {"DBEdit14", "DESPESAS"},
        {"dbEdtTaxaBoleto", "TAXA_BOLETO"},
        {"DBEdit18", "ID_CONTRATO"},
        {"dbdtDocumento", "DOCUMENTO"},
        {"edmObservacao", "OBSERVACAO"},
        {"edmObservacaoPagEletronico", "OBSERVACAO_PAGFOR"},
    };
    return c;
}

// The academic item 'C' takes position 5 and pushes the next two along: 'O' is 6 with it and 5
// without, 'L' is 7 or 6. These positions must agree with the item counts in the Serie
// constructor.
int PosicaoOrigem(char codigo, bool academico) {
    switch (codigo) {
        case 'M':
            return 0;
        case 'T':
            return 1;
        case 'A':
            return 2;
        case 'D':
            return 3;
        case 'P':
            return 4;
        case 'C':
            return academico ? 5 : -1;
        case 'O':
            return academico ? 6 : 5;
        case 'L':
            return academico ? 7 : 6;
        default:
            return -1;
    }
}

EstadoControles EstadoFinalControles(const EntradaBloqueio& e) {
    using Estado = EntradaBloqueio::Estado;
    Serie s(e);
    const bool inserindo = e.estado == Estado::Inserindo;
    const bool editando = e.estado == Estado::Editando;
    // Both 'A' and 'V' count as approved in the show group, whereas the later rule for origin 'P'
    // puts 'V' together with 'N'.
    const bool aprovado = e.situacaoAprovacao == 'A' || e.situacaoAprovacao == 'V';
    EstadoControles& r = s.s();

    // Show group.
    if (inserindo) {
        s.liga("RG_Origem", true);
        s.liga(kEmpresa, true);
        s.liga(kChave, true);
        r.notaVisivel = notaPelaOrigem(e.origem);
    } else if (e.aprovacaoPagamento) {
        if (!aprovado) {
            s.liga("RG_Origem", true);
            s.liga(kChave, true);
            s.liga(kDesconto, true);
            r.notaVisivel = notaPelaOrigem(e.origem);
            s.replicacao();
        } else {
            // Some of these locks last and some do not. Example: origin 'T', opened for editing,
            // no settlements, list hidden: DBEdit4 is locked here and reopened through kEncargos
            // below, while DBEdit7 stays locked because no later step that applies names it.
            if (e.origem != 'P') {
                s.liga(kLocal, false);
                s.liga("RG_Origem", false);
                s.liga({"DBEdit15", "B_Especie"}, false);
                s.liga("DBEdit1", true);
                s.liga({"DBDateEdit1", "DBDateEdit2", "DBDateEdit3"}, false);
                s.liga({"DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"}, false);
                r.notaVisivel = true;
                s.liga(kMemos, true);
                s.liga(kDesconto, false);
            } else {
                s.liga({"RG_Origem", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2",
                        "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7"},
                       true);
                r.notaVisivel = false;
            }
            s.replicacao();
            // Without an employee row the optional is empty: altera_distribuicao stays false and
            // the apportionment buttons are left to the next group.
            if (e.alterarDistribuicao) {
                s.liga(kRateio, *e.alterarDistribuicao);
                r.altera_distribuicao = *e.alterarDistribuicao;
            }
        }
    }
    if (e.integrado) s.liga("RG_Origem", true);

    // AtivaDesativaControle.
    if (e.ativaOuDesativa) {
        s.replicacao();
        s.liga(kLocal, true);
        s.liga("RG_Origem", true);
        r.novoVisivel = true;
        s.liga({"Novo1", "b_parcela", "Adiciona1", "Modifica1", "Exclui1"}, true);
        s.liga(kRateio, true);
        s.liga(kEncargos, true);
        s.liga({"b_add_ocorrencia", "b_del_ocorrencia"}, true);
        s.liga(kMemos, true);
        s.liga({"DBEdit1", "b_Matricula", "dbEdtTaxaBoleto", "cxGridAnexos"}, true);
    } else {
        s.liga(kLocal, false);
        s.liga("RG_Origem", false);
        s.liga("b_parcela", true);
        // The flag is true only if the approved branch above took it from the user's right;
        // otherwise the buttons lock.
        s.liga(kRateio, r.altera_distribuicao);
        s.liga({"Novo1", "Adiciona1", "Modifica1", "Exclui1", "B_Novo"}, false);
        s.liga(kEncargos, false);
        s.liga("dbEdtTaxaBoleto", false);
        s.replicacao();
        // The company parameter decides these fields even when the title was not opened for
        // editing, and it replaces the locks an approved title received in the show group.
        const bool muda = e.alteraTituloPagar;
        s.liga({"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor", "DBDateEdit2", "DBDateEdit3",
                "DBEdit7"},
               muda);
        s.liga(kDesconto, muda);
        if (!muda) s.liga("DBDateEdit1", false);
        s.liga("edmObservacao", muda);
        s.liga("edmObservacaoPagEletronico", false);
        s.liga({"DBEdit1", "b_Matricula"}, muda);
    }

    // Activation group.
    if (e.metodoC && e.recnoGravado) {
        // Reopens the location and the supplier whichever way the branch above left them.
        s.liga(kLocal, true);
        s.liga({"DBEdit2", "b_Fornecedor"}, true);
    }
    // Example without a stored recno: while editing, a due date 2 days ahead leaves the location
    // open, and 1 day ahead, today or past locks it. A stored status 'N' then reopens it whatever
    // the date.
    if ((inserindo || editando) && e.metodoC) {
        if (e.recnoGravado)
            s.liga(kLocal, true);
        else if (editando)
            s.liga(kLocal, e.diasVencimento > 1);
        if (editando && e.situacaoGravada == 'N') s.liga(kLocal, true);
    }
    // Settlements can only narrow the index: if an earlier step locked DBEdit4, a title without
    // settlements does not reopen it.
    if (r.usa("DBEdit4")) s.liga({"DBEdit4", "b_indice"}, !e.temBaixas);
    // Must follow the replicacao() calls above, which would otherwise leave the company locked on
    // a new title in a replicated base.
    if (inserindo) s.liga(kEmpresa, true);
    // For origin 'M' the user's parameter row replaces whatever the METODO_C rules chose for the
    // location.
    if (e.origem == 'M') s.liga(kLocal, !e.localCobrancaUsuario);

    // Origin group.
    if (e.origem != 'O')
        s.item(PosicaoOrigem('O', e.academico), false);
    else
        s.liga("RG_Origem", false);
    if (inserindo || editando) s.item(PosicaoOrigem('L', e.academico), false);
    // Locks by name, not across the whole table, so controls left out, such as the apportionment
    // buttons and cxGridAnexos, keep the state the groups above gave them.
    if (e.origem == 'L') {
        s.liga(
            {"DBEdit1",     "DBEdit2",       "DBEdit13",        "DBEdit15",          "DBEdit18",
             "DBEdit20",    "DBEdit4",       "DBEdit7",         "dbMultaPerc",       "dbMoraPerc",
             "DBEdit12",    "DBEdit8",       "DBEdit9",         "DBEdit14",          "DBEdit11",
             "DBEdit16",    "DBEdit10",      "dbEdtTaxaBoleto", "dbdtDocumento",     "B_Local",
             "b_Empresa",   "B_Especie",     "b_Fornecedor",    "B_Contrato",        "b_Matricula",
             "b_indice",    "b_Banco",       "DBDateEdit1",     "DBDateEdit2",       "DBDateEdit3",
             "DBDateEdit4", "edmObservacao", "DBComboBox1",     "AdrockDBCalcEdit4", "RG_Origem"},
            false);
        s.liga("edmObservacaoPagEletronico", true);
    }
    s.item(2, false);
    if (e.origem == 'A') s.liga({"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"}, false);
    if (e.listaVisivel && (e.origem == 'D' || e.origem == 'P')) s.soOutrasDespesas();
    // Has to run before the origin 'P' rule below, which reopens the dates, value and number; in
    // the reverse order they would stay locked.
    if (editando && e.listaVisivel) {
        s.liga(kEmpresa, false);
        s.liga({"DBEdit15", "B_Especie", "DBEdit1", "DBEdit2", "b_Fornecedor", "DBDateEdit2",
                "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7", "DBEdit11", "RG_Origem",
                "AdrockDBCalcEdit4", "DBDateEdit4"},
               false);
    }
    if (e.tributacao) {
        // The sweep comes first because the exceptions after it reopen single entries. Later steps
        // still write over it: DBDateEdit1, for one, follows dataEmissaoLiberada.
        for (auto& [nome, on] : r.usavel) on = false;
        r.somenteLeitura = true;
        s.liga({"b_modifica", "SpeedButton2"}, true);
        s.liga(kMemos, true);
        s.liga({"SpeedButton3", "TabSheet5", "b_add_ocorrencia", "b_del_ocorrencia"}, true);
    }
    // Example with the list visible: on a 'P' title in 'V' the value field, locked a few steps
    // above, becomes usable again; in 'A' it stays locked.
    if (editando && e.origem == 'P' && (e.situacaoAprovacao == 'N' || e.situacaoAprovacao == 'V')) {
        s.liga({"DBDateEdit2", "DBDateEdit3", "DBEdit7", "DBEdit1", "DBEdit15", "B_Especie"}, true);
        s.liga(kMemos, true);
        s.liga(kRateio, true);
        s.liga("RG_Origem", true);
        s.soOutrasDespesas();
    }

    // Final group.
    if (e.origem == 'T') {
        r.novoVisivel = false;
        s.liga({"B_Novo", "Novo1"}, false);
    }
    // Holds for a new title too, overriding the steps that opened the company and supplier fields
    // for inserting.
    if (e.origem == 'M') {
        s.liga(kEmpresa, false);
        s.liga({"DBEdit2", "b_Fornecedor"}, false);
    }
    // As the last write to DBDateEdit1, the caller's decision prevails over the locks above,
    // including those of origin 'L' and tributacao.
    s.liga("DBDateEdit1", e.dataEmissaoLiberada);
    return r;
}

}  // namespace zv

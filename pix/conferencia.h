#pragma once
// The one comparison of a PSP's answer with the request it answers: every field the request sets
// (key, amount, due date and its rules, payer, txid, location, status) must come back equal, or
// the answer is refused naming the field and both values.

#include <string>
#include <vector>

#include "platform/pix/pix_schema.h"

namespace zv {

// One field of a charge by its JSON path ("chave", "devedor.nome", "valor.multa.valorPerc"),
// written the same way whichever record it comes from.
struct TCampoPix {
    std::string nome;
    std::string valor;
    // Names are compared as people read them: accents, case and repeated blanks aside.
    bool nomeDePessoa = false;
};
using TCamposPix = std::vector<TCampoPix>;

// What a request asks. Rules it leaves out (no fine, no payer) are asked as empty, so that an
// answer adding one is a difference too.
TCamposPix camposPedidos(const TZvPIXCobSolicitada& cob);
TCamposPix camposPedidos(const TZvPIXCobV& cobv);

// What an answer carries, with the same names.
TCamposPix camposRespondidos(const TZvPIXCobCompleta& cob);
TCamposPix camposRespondidos(const TZvPIXCobV& cobv);
TCamposPix camposRespondidos(const TZvPIXLocationCompleta& loc);

// A field of a list by name; empty when the list lacks it.
std::string valorCampo(const TCamposPix& campos, const std::string& nome);

struct TDiferencaPix {
    std::string campo;
    std::string pedido;
    std::string respondido;
};

// Every field of `pedidos` whose answer differs (a field the answer lacks is an empty one).
std::vector<TDiferencaPix> diferencas(const TCamposPix& pedidos, const TCamposPix& respondidos);

// The first difference as a refusal's reason ("o campo chave veio ..., o pedido foi ..."); empty
// when there is none.
std::string motivoDiferenca(const std::vector<TDiferencaPix>& d);

}  // namespace zv

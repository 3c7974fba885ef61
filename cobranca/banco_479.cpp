#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.NN(8));
}

// Takes its check digit from its own rule, not through the title.
std::string campoLivre(const CamposTitulo& c) {
    return c.Ced(9) + c.NN(14) + digito(c) + "8";
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.ag() + "/" + c.ced();
    t.nossoNumero = brancos(c.nn(), 14, false) + "-" + c.DV();
    t.carteira = brancos(c.cart(), 3, true);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco479() {
    registrarBanco({"479", "Bank Boston", digito, campoLivre, textos, 14},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

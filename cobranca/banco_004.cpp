/*
 * Supplies bank 004's check digit, free field and slip texts as functions handed to
 * registrarBanco, all built on a 7-digit our-number.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.NN(7));
}

std::string campoLivre(const CamposTitulo& c) {
    // The widths add up to 25: 4 + 7 + 1 + 7 + 1 + 2 + 3.
    return c.Ag(4) + c.Cc(7) + c.DCc(1) + c.NN(7) + zeros(c.DV(), 1) + c.Cart(2) + "000";
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(7) + "-" + c.dced();
    t.nossoNumero = c.NN(7) + "-" + c.DV();
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco004() {
    registrarBanco({"004", "BANCO DO NORDESTE", digito, campoLivre, textos},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

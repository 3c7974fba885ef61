/*
 * Gives bank 356 its rules, in which a modulo 10 digit is worked out over the number at 15, 13 and
 * 7 positions.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo10(c.NN(15) + c.Ag(4) + c.Cc(7));
}

std::string campoLivre(const CamposTitulo& c) {
    // 4+7+1+13 = 25 positions; the digit in the middle covers the number that follows it as well
    // as Ag and Cc before it.
    return c.Ag(4) + c.Cc(7) + DigitoModulo10(c.NN(13) + c.Ag(4) + c.Cc(7)) + c.NN(13);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    // The part after the dash depends on the number too, so it can differ between titles of one
    // account.
    t.agencia = c.Ag(4) + "/" + c.Cc(7) + "-" + DigitoModulo10(c.NN(7) + c.Ag(4) + c.Cc(7));
    t.nossoNumero = c.NN(7);
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco356() {
    registrarBanco({"356", "Banco Real ABN AMRO", digito, campoLivre, textos, 15},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

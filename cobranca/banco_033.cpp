/*
 * Gives bank 033 its check digit, free field and printed texts, with two layouts chosen by the
 * length of the raw number.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca {
namespace {

// Digit, free field and printed text share this test so that they agree; 7 characters still count
// as short.
bool numeroCurto(const CamposTitulo& c) {
    return utf8::length(c.nn()) <= 7;
}

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(numeroCurto(c) ? c.NN(7) : c.NN(12));
}

std::string campoLivre(const CamposTitulo& c) {
    // The five zeros keep both layouts at 25 positions: 1+7+5+7+1+1+3 here and 1+7+12+1+1+3 below.
    if (numeroCurto(c))
        return std::string("9") + c.Ced(7) + "00000" + c.NN(7) + c.DV() + "0" + c.Cart(3);
    return std::string("9") + c.Ced(7) + c.NN(12) + c.DV() + "0" + c.Cart(3);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + (utf8::length(c.ced()) > 7 ? c.Ced(9) : c.Ced(7));
    t.nossoNumero = (numeroCurto(c) ? c.NN(7) : c.NN(12)) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco033() {
    registrarBanco({"033", "Santander", digito, campoLivre, textos}, ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

/*
 * Supplies bank 001's check digit, free field and slip texts as functions handed to
 * registrarBanco, all choosing the our-number's form by whether the agreement code has 7
 * characters.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca {
namespace {

bool convenio7(const CamposTitulo& c) {
    return utf8::length(c.conv()) == 7;
}
// The our-number carries the 7-digit agreement code in its 17 digits.
std::string numero(const CamposTitulo& c) {
    return convenio7(c) ? c.NN(17) : c.NN(11);
}

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(numero(c));
}

std::string campoLivre(const CamposTitulo& c) {
    // Both forms fill 25 positions: 6 + 17 + 2 here, 11 + 4 + 8 + 2 below.
    if (convenio7(c)) return "000000" + c.NN(17) + c.Cart(2);
    return c.NN(11) + c.Ag(4) + c.Ced(8) + c.Cart(2);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(8) + "-" + c.dced();
    // The check digit is printed only when the account's setting is 1.
    t.nossoNumero = c.conta.ImprimirDigitoBoleto == 1 ? numero(c) + "-" + c.DV() : numero(c);
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco001() {
    registrarBanco({"001", "Banco do Brasil SA", digito, campoLivre, textos},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

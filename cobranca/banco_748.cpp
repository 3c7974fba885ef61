/*
 * Gives bank 748 its rules; one helper picks payee code or account number for both the digit and
 * the free field, so the two match.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

// The payee code, or the account number when the payee has none.
std::string codigo(const CamposTitulo& c) {
    return c.Ced(5) == "00000" ? c.Cc(5) : c.Ced(5);
}

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.Ag(4) + c.Posto(2) + codigo(c) + c.NN(8));
}

std::string campoLivre(const CamposTitulo& c) {
    // 24 positions, 1+1+9+4+2+5+2, with number and DV sharing the 9; the closing digit covers them
    // and makes 25.
    std::string s = std::string(c.titulo.CobrancaRegistrada == 1 ? "1" : "3") + c.Cart(1) +
                    campo(c.nn() + c.DV(), 9, "NossoNumero") + c.Ag(4) + c.Posto(2) + codigo(c) +
                    "10";
    return s + DigitoModulo11(s);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "." + c.posto() + "." + c.Ced(5);
    // An 8-character number 22200123 prints as 22/200123, followed by a dash and DV.
    t.nossoNumero =
        zeros(trecho(c.nn(), 1, 2), 2) + "/" + zeros(trecho(c.nn(), 3, 8), 6) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    c.usoQuandoDefinido(t.uso, 7);
}

}  // namespace

void registrarBanco748() {
    registrarBanco({"748", "SICREDI", digito, campoLivre, textos}, ArquivosBanco::nenhum);
}

}  // namespace zv::cobranca

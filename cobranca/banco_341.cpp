/*
 * Gives bank 341 its digit, free field and printed texts and registers them together.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo10(c.Ag(4) + c.Cc(5) + c.Cart(3) + c.NN(8));
}

std::string campoLivre(const CamposTitulo& c) {
    // Two digits are embedded: DV, and one over Ag and Cc alone. The widths come to 3+8+1+4+5+1+3
    // = 25.
    return c.Cart(3) + c.NN(8) + c.DV() + c.Ag(4) + c.Cc(5) + DigitoModulo10(c.Ag(4) + c.Cc(5)) +
           "000";
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    // The printed code is the payee code, whereas the digit and the barcode use Cc.
    t.agencia = c.Ag(4) + "/" + c.Ced(5) + "-" + c.dced();
    t.nossoNumero = c.Cart(3) + "/" + c.NN(8) + "-" + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco341() {
    registrarBanco({"341", "Banco Itaú S.A.", digito, campoLivre, textos},
                   ArquivosBanco::doComponente);
}

}  // namespace zv::cobranca

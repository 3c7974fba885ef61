/*
 * Gives bank 422 its digit, free field and printed texts and registers them together.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11Resto(c.NN(8), 9, false);
}

std::string campoLivre(const CamposTitulo& c) {
    // The widths come to 1+5+8+1+8+1+1 = 25; a piece of another length would shift those behind
    // it.
    return junta({"7", c.Ag(5), c.Cc(8), c.DCed(1), c.NN(8), zeros(c.DV(), 1), "2"});
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    // The printed code is the payee's, while the barcode above carries Cc.
    t.agencia = c.Ag(5) + "/" + c.Ced(8) + "-" + c.DCed(1);
    t.nossoNumero = c.NN(8) + "-" + c.DV();
    t.carteira = c.Cart(2);
    t.especie = "DM";
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco422() {
    registrarBanco({"422", "Banco Safra", digito, campoLivre, textos},
                   ArquivosBanco::indisponiveis);
}

}  // namespace zv::cobranca

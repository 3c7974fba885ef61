/*
 * Gives bank 336 its digit, free field and printed texts and registers them together.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    // The portfolio enters here at 3 positions but at 2 in the free field.
    return digitoRestoP(DigitoModulo11Base(c.Cart(3) + c.NN(10), 7, true));
}

std::string campoLivre(const CamposTitulo& c) {
    // Print type 0 ends in 3 and any other value in 4; the total is 12+10+2+1 = 25 positions.
    return c.Ced(12) + c.NN(10) + c.Cart(2) + (c.titulo.TipoImpressaoBoleto == 0 ? "3" : "4");
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = agenciaDigitoCodigoW(c);
    t.nossoNumero = c.Cart(3) + c.NN(10) + c.DV();
    t.carteira = c.Cart(3);
    t.especie = "DM";
    t.uso = c.conta.UsoBanco;
}

}  // namespace

void registrarBanco336() {
    registrarBanco({"336", "C6 BANK", digito, campoLivre, textos, 0, 3}, ArquivosBanco::nenhum);
}

}  // namespace zv::cobranca

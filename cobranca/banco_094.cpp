/*
 * Gives bank 094 its check digit, free field and printed texts and registers them as one rule set.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string digito(const CamposTitulo& c) {
    // The portfolio is part of the digit's input, so the number alone does not determine it.
    return digitoRestoP(DigitoModulo11Base(c.Cart(2) + c.NN(10), 7, true));
}

std::string campoLivre(const CamposTitulo& c) {
    // The requested widths add up to the 25 positions of the free field: 12+10+2+1.
    return c.Ced(12) + c.NN(10) + c.Cart(2) + "3";
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = agenciaDigitoCodigoW(c);
    t.nossoNumero = zeros(trecho(c.nn(), 1, 10), 10) + "-" + c.DV();
    t.carteira = c.Cart(2);
    t.especie = "DM";
    c.usoQuandoDefinido(t.uso, 7);
}

}  // namespace

void registrarBanco094() {
    registrarBanco({"094", "Banco FINAXIS", digito, campoLivre, textos}, ArquivosBanco::nenhum);
}

}  // namespace zv::cobranca

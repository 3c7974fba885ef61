/*
 * Registers bank 237 with the shared digitoBradesco and campoLivreBradesco rules and picks one of
 * three printed layouts by correspondent code and number rule.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

void textos(const CamposTitulo& c, TextosBoleto& t) {
    // The number rule counts only without a correspondent; an empty code with another rule value
    // falls to the last branch.
    if (c.corr().empty() && c.conta.NossoNumeroRegraPadrao == 1) {
        t.agencia = agenciaDigitoCodigoW(c);
        c.NN(11);  // refuses an our-number that the two parts below would not show whole
        t.nossoNumero = c.Cart(3) + "/" + zeros(trecho(c.nn(), 1, 4), 4) + "/" + zeros(c.nn(), 7) +
                        "-" + c.DV();
        t.carteira = c.Cart(3);
        t.especie = "DM";
        c.usoQuandoDefinido(t.uso, 7);
    } else if (c.corr() == "422") {
        t.agencia = agenciaDigitoCodigoW(c);
        // Two digits end up in this text: one worked out here from the raw number, with the
        // settings bank 422 uses for its own digit, and then DV.
        t.nossoNumero = c.Cart(2) + "/" + c.anoAtual() + c.NN(8) +
                        DigitoModulo11Resto(c.nn(), 9, false) + "-" + c.DV();
        t.carteira = c.Cart(2);
        t.especie = "DM";
        t.uso = c.usoAparado().empty() ? "CIP130" : c.usoAparado();
    } else {
        textosCarteiraNossoNumero(c, t);
    }
}

}  // namespace

void registrarBanco237() {
    registrarBanco({"237", "BRADESCO S.A.", digitoBradesco, campoLivreBradesco, textos},
                   ArquivosBanco::nenhum);
}

}  // namespace zv::cobranca

/*
 * Gives bank 347 its rules, with two separate digits: one registered as the title's, and
 * digitoCodigo, which the barcode and the printed agency carry.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string especieSudameris(TEspecieDocumento especie) {
    // A kind and its by-indication variant share a code; kinds outside the list give an empty
    // text.
    switch (especie) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao:
            return "01";
        case edDuplicataServico:
        case edDuplicataServicoIndicacao:
            return "08";
        case edNotaSeguro:
            return "03";
        case edRecibo:
            return "05";
        default:
            return "";
    }
}

std::string digito(const CamposTitulo& c) {
    // This digit appears in neither the free field nor the printed texts below, which show
    // digitoCodigo instead.
    return DigitoModulo11(c.Cart(2) + c.NN(6));
}

std::string digitoCodigo(const CamposTitulo& c) {
    return DigitoModulo10(c.NN(13) + c.Ag(4) + c.Ced(7));
}

std::string campoLivre(const CamposTitulo& c) {
    // The widths come to 4+7+1+13 = 25, with the number at the same 13 positions that digitoCodigo
    // covers.
    return c.Ag(4) + c.Ced(7) + digitoCodigo(c) + c.NN(13);
}

// The bank-use box is left as the caller passed it.
void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "." + c.Ced(7) + "." + digitoCodigo(c);
    t.nossoNumero = c.NN(13);
    t.carteira = brancos(c.cart(), 2, true);
    t.especie = especieSudameris(c.titulo.EspecieDocumento);
}

}  // namespace

void registrarBanco347() {
    registrarBanco({"347", "SUDAMERIS", digito, campoLivre, textos, 13},
                   ArquivosBanco::indisponiveisRetornoComoRemessa);
}

}  // namespace zv::cobranca

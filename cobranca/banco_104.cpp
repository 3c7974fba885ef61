/*
 * Builds the digit, free field and printed texts of bank 104 from a number of 17 positions. The
 * digit function covers that number alone, while the free field rearranges it behind the payee
 * code and closes with a second digit of its own. The printed texts show the number in its normal
 * order, and one payee setting decides between 6 and 7 code positions in both places.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv::cobranca {
namespace {

std::string especieCaixa(TEspecieDocumento especie) {
    switch (especie) {
        case edApoliceSeguro:
            return "AP";
        case edCheque:
            return "CH";
        case edDuplicataMercantil:
            return "DM";
        case edDuplicataMercantialIndicacao:
            return "DMI";
        case edDuplicataRural:
            return "DR";
        case edDuplicataServico:
            return "DS";
        case edDuplicataServicoIndicacao:
            return "DSI";
        case edFatura:
            return "FAT";
        case edLetraCambio:
            return "LC";
        case edMensalidadeEscolar:
            return "ME";
        case edNotaCreditoComercial:
            return "NCC";
        case edNotaCreditoExportacao:
            return "NCE";
        case edNotaCreditoIndustrial:
            return "NCI";
        case edNotaCreditoRural:
            return "NCR";
        case edNotaDebito:
            return "ND";
        case edNotaPromissoria:
            return "NP";
        case edNotaPromissoriaRural:
            return "NPR";
        case edNotaSeguro:
            return "NS";
        case edParcelaConsorcio:
            return "PC";
        case edRecibo:
            return "RC";
        case edTriplicataMercantil:
            return "TM";
        case edTriplicataServico:
            return "TS";
        // Any other kind prints as an empty text; nothing is raised.
        default:
            return "";
    }
}

std::string digito(const CamposTitulo& c) {
    return DigitoModulo11(c.NN(17));
}

std::string campoLivre(const CamposTitulo& c) {
    std::string n = c.NN(17);
    // The 6-position payee code takes its digit along to fill the same 7 positions. The number's
    // first two characters move in between the groups: 12345678901234567 becomes 345 1 678 2
    // 901234567. A number shorter than 8 characters would make substr throw.
    std::string s = (c.cedente.Cedente7posicoes ? c.Ced(7) : c.Ced(6) + c.DCed(1)) +
                    n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) +
                    n.substr(8, 9);
    // The last digit covers the 24 characters before it (7+17), so it is worked out after the
    // rearranging and completes the 25.
    return s + DigitoModulo11(s);
}

void textos(const CamposTitulo& c, TextosBoleto& t) {
    t.agencia = c.Ag(4) + "/" + (c.cedente.Cedente7posicoes ? c.Ced(7) : c.Ced(6)) + "-" + c.dced();
    t.nossoNumero = c.NN(17) + "-" + c.DV();
    t.carteira = brancos(c.cart(), 2, true);
    t.especie = especieCaixa(c.titulo.EspecieDocumento);
    t.uso = c.usoAparado();
}

}  // namespace

void registrarBanco104() {
    registrarBanco({"104", "Caixa Econ. Federal", digito, campoLivre, textos},
                   ArquivosBanco::doComponente);
}

}  // namespace zv::cobranca

#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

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
        default:
            return "";
    }
}

class TcbBanco104 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Caixa Econ. Federal"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.NN(17));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        std::string n = c.NN(17);
        std::string s = (c.cedente.Cedente7posicoes ? c.Ced(7) : c.Ced(6) + c.DCed(1)) +
                        n.substr(2, 3) + n.substr(0, 1) + n.substr(5, 3) + n.substr(1, 1) +
                        n.substr(8, 9);
        return s + DigitoModulo11(s);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia =
            c.Ag(4) + "/" + (c.cedente.Cedente7posicoes ? c.Ced(7) : c.Ced(6)) + "-" + c.dced();
        nossoNumero = c.NN(17) + "-" + c.DV();
        carteira = brancos(c.cart(), 2, true);
        especie = especieCaixa(titulo.EspecieDocumento);
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco104() {
    TRegisteredClass classe = classeComRegras<TcbBanco104>("TcbBanco104");
    // The CNAB files of this bank are published by the collection component's writers.
    RegisterClass(std::move(classe));
}

}  // namespace zv

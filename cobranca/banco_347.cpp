#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

std::string especieSudameris(TEspecieDocumento especie) {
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

class TcbBanco347 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "SUDAMERIS"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.Cart(2) + c.NN(6));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ag(4) + c.Ced(7) + DigitoModulo10(c.NN(13) + c.Ag(4) + c.Ced(7)) + c.NN(13);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& /*uso*/) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "." + c.Ced(7) + "." + DigitoModulo10(c.NN(13) + c.Ag(4) + c.Ced(7));
        nossoNumero = c.NN(13);
        carteira = brancos(c.cart(), 2, true);
        especie = especieSudameris(titulo.EspecieDocumento);
    }
};

}  // namespace

void cobranca::registrarBanco347() {
    TRegisteredClass classe = classeComRegras<TcbBanco347>("TcbBanco347");
    publicarArquivosIndisponiveis(
        classe, "347", "SUDAMERIS",
        "Processamento de arquivo remessa não está disponível para o banco %s - %s");
    RegisterClass(std::move(classe));
}

}  // namespace zv

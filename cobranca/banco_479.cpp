#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco479 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Bank Boston"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.NN(8));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ced(9) + c.NN(14) + CalcularDigitoNossoNumero(titulo) + "8";
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.ag() + "/" + c.ced();
        nossoNumero = brancos(c.nn(), 14, false) + "-" + c.DV();
        carteira = brancos(c.cart(), 3, true);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco479() {
    TRegisteredClass classe = classeComRegras<TcbBanco479>("TcbBanco479");
    publicarArquivosIndisponiveis(classe, "479", "Bank Boston");
    RegisterClass(std::move(classe));
}

}  // namespace zv

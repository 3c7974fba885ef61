#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco004 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "BANCO DO NORDESTE"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.NN(7));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ag(4) + c.Cc(7) + c.DCc(1) + c.NN(7) + zeros(c.DV(), 1) + c.Cart(2) + "000";
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(7) + "-" + c.dced();
        nossoNumero = c.NN(7) + "-" + c.DV();
        carteira = c.Cart(2);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco004() {
    TRegisteredClass classe = classeComRegras<TcbBanco004>("TcbBanco004");
    publicarArquivosIndisponiveis(classe, "004", "BANCO DO NORDESTE");
    RegisterClass(std::move(classe));
}

}  // namespace zv

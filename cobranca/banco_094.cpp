#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco094 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco FINAXIS"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoRestoP(DigitoModulo11Base(c.Cart(2) + c.NN(10), 7, true));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Ced(12) + c.NN(10) + c.Cart(2) + "3";
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.W() + "-" + c.dced();
        nossoNumero = zeros(trecho(c.nn(), 1, 10), 10) + "-" + c.DV();
        carteira = c.Cart(2);
        especie = "DM";
        c.usoQuandoDefinido(uso, 7);
    }
};

}  // namespace

void cobranca::registrarBanco094() {
    TRegisteredClass classe = classeComRegras<TcbBanco094>("TcbBanco094");
    publicarSemArquivos(classe);
    RegisterClass(std::move(classe));
}

}  // namespace zv

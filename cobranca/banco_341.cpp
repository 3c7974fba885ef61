#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco341 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Itaú S.A."; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo10(c.Ag(4) + c.Cc(5) + c.Cart(3) + c.NN(8));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return c.Cart(3) + c.NN(8) + c.DV() + c.Ag(4) + c.Cc(5) +
               DigitoModulo10(c.Ag(4) + c.Cc(5)) + "000";
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.Ced(5) + "-" + c.dced();
        nossoNumero = c.Cart(3) + "/" + c.NN(8) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco341() {
    TRegisteredClass classe = classeComRegras<TcbBanco341>("TcbBanco341");
    // The CNAB files of this bank are published by the collection component's writers.
    RegisterClass(std::move(classe));
}

}  // namespace zv

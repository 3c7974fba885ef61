/*
 * Puts bank 246 on the shared family-A digit and free field and adds its own printed layout and
 * class registration.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco246 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "ABC do Brasil"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoFamiliaA(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // The digit goes in as an argument, taken from the same DV call that FormatarBoleto
        // prints, so barcode and paper agree.
        return campoLivreFamiliaA(c, c.DV());
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        // Ag is asked for at 5 positions here but at 4, followed by DAg, in the number text; the
        // two forms are not interchangeable.
        agencia = c.Ag(5) + "/" + c.Ced(8) + c.dced();
        nossoNumero = c.Ag(4) + c.DAg(1) + "/" + c.Cart(3) + "/" + c.NN(10) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco246() {
    TRegisteredClass classe = classeComRegras<TcbBanco246>("TcbBanco246");
    publicarArquivosIndisponiveis(classe, "246", "ABC do Brasil");
    // Has to follow the publication above, since classe is moved from here.
    RegisterClass(std::move(classe));
}

}  // namespace zv

/*
 * Puts bank 707 on the shared family-A digit and free field, adds its printed layout and registers
 * the class through publicarSemArquivos.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco707 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "DAYCOVAL"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return digitoFamiliaA(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // The barcode digit comes straight from this class's own rule, whereas FormatarBoleto
        // prints DV; a changed rule has to be checked in both.
        return campoLivreFamiliaA(c, CalcularDigitoNossoNumero(titulo));
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(7) + "-" + c.dced();
        // Agency and digit run together here but are split by a dash in the agency text.
        nossoNumero = c.Ag(4) + c.dag() + "/" + c.Cart(3) + "/" + c.NN(10) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.conta.UsoBanco;
    }
};

}  // namespace

void cobranca::registrarBanco707() {
    TRegisteredClass classe = classeComRegras<TcbBanco707>("TcbBanco707");
    publicarSemArquivos(classe);
    RegisterClass(std::move(classe));
}

}  // namespace zv

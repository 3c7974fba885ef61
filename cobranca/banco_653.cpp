#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco653 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco Indusval S. A. - Voiter"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo10(c.NN(8));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return "30000" + c.NN(8) + campo(c.cedente.CodigoEmpresaBanco, 8, "CodigoEmpresaBanco") +
               "0000";
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "/" + c.Ced(9) + "-" + c.dced();
        nossoNumero = c.NN(8);
        carteira = c.Cart(3);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco653() {
    TRegisteredClass classe = classeComRegras<TcbBanco653>("TcbBanco653");
    // The CNAB files of this bank are published by the collection component's writers.
    RegisterClass(std::move(classe));
}

}  // namespace zv

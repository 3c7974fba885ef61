/*
 * Puts bank 208 on the shared digitoBradesco and campoLivreBradesco rules and adds its own printed
 * layout and class registration.
 */
#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

class TcbBanco208 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "BTG Pactual"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        // Bank 237 uses the same function, so a change to it reaches both banks.
        return digitoBradesco(c);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return campoLivreBradesco(c);
    }

    // Overwrites the five texts, whatever the caller had in them; the bank-use text is the
    // account's setting as it stands.
    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.W() + "-" + c.dced();
        nossoNumero = c.Cart(2) + "/" + c.NN(11) + "-" + c.DV();
        carteira = c.Cart(2);
        especie = "DM";
        uso = c.conta.UsoBanco;
    }
};

}  // namespace

void cobranca::registrarBanco208() {
    TRegisteredClass classe = classeComRegras<TcbBanco208>("TcbBanco208");
    publicarSemArquivos(classe);
    // Comes last, because the class object is moved away here and can take no further
    // publications.
    RegisterClass(std::move(classe));
}

}  // namespace zv

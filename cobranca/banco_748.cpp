#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

// The payee code, or the account number when the payee has none.
std::string codigo(const CamposTitulo& c) {
    return c.Ced(5) == "00000" ? c.Cc(5) : c.Ced(5);
}

class TcbBanco748 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "SICREDI"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(c.Ag(4) + c.Posto(2) + codigo(c) + c.NN(8));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        std::string s = std::string(titulo.CobrancaRegistrada == 1 ? "1" : "3") + c.Cart(1) +
                        campo(c.nn() + c.DV(), 9, "NossoNumero") + c.Ag(4) + c.Posto(2) +
                        codigo(c) + "10";
        return s + DigitoModulo11(s);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "." + c.posto() + "." + c.Ced(5);
        nossoNumero =
            zeros(trecho(c.nn(), 1, 2), 2) + "/" + zeros(trecho(c.nn(), 3, 8), 6) + "-" + c.DV();
        carteira = c.Cart(3);
        especie = "DM";
        c.usoQuandoDefinido(uso, 7);
    }
};

}  // namespace

void cobranca::registrarBanco748() {
    TRegisteredClass classe = classeComRegras<TcbBanco748>("TcbBanco748");
    publicarSemArquivos(classe);
    RegisterClass(std::move(classe));
}

}  // namespace zv

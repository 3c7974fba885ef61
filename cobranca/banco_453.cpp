#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"

namespace zv {
namespace {

using namespace cobranca;

// Contract type, number and digit of the account.
std::string contrato(const CamposTitulo& c) {
    return campo(c.conta.TipoContrato, 2, "TipoContrato") +
           campo(c.conta.NumeroContrato, 7, "NumeroContrato") +
           campo(c.conta.DigitoContrato, 1, "DigitoContrato");
}

class TcbBanco453 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "BANCO RURAL"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        std::string s = c.Ag(4) + contrato(c) + c.NN(7);
        int d = std::stoi(DigitoModulo10Pesos1973(s));
        return std::to_string(d == 0 ? 0 : 10 - d);
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return junta({"0", c.Ag(3), contrato(c), c.NN(7), zeros(c.DV(), 1), "000"});
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + " " + campo(c.conta.TipoConta, 2, "TipoConta") + "." + c.Cc(7) + "-" +
                  c.dcc();
        nossoNumero = c.NN(7) + "-" + c.DV();
        carteira = "CV";
        especie = "DM";
        uso = zeros(c.conta.UsoBanco, 10);
    }
};

}  // namespace

void cobranca::registrarBanco453() {
    TRegisteredClass classe = classeComRegras<TcbBanco453>("TcbBanco453");
    publicarArquivosIndisponiveis(classe, "453", "BANCO RURAL");
    RegisterClass(std::move(classe));
}

}  // namespace zv

#include "cobranca/bank_classes.h"
#include "cobranca/bank_rules.h"
#include "cobranca/boleto_routines.h"
#include "platform/rtl/utf8.h"

namespace zv {
namespace {

using namespace cobranca;

bool convenio7(const CamposTitulo& c) {
    return utf8::length(c.conv()) == 7;
}
// The our-number carries the 7-digit agreement code in its 17 digits.
std::string numero(const CamposTitulo& c) {
    return convenio7(c) ? c.NN(17) : c.NN(11);
}

class TcbBanco001 final : public TcbBancoClasse {
  public:
    std::string GetNomeBanco() { return "Banco do Brasil SA"; }

    std::string CalcularDigitoNossoNumero(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        return DigitoModulo11(numero(c));
    }

    std::string GetCampoLivreCodigoBarra(TcbTitulo& titulo) {
        CamposTitulo c(titulo);
        if (convenio7(c)) return "000000" + c.NN(17) + c.Cart(2);
        return c.NN(11) + c.Ag(4) + c.Ced(8) + c.Cart(2);
    }

    void FormatarBoleto(TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
                        std::string& carteira, std::string& especie, std::string& uso) {
        CamposTitulo c(titulo);
        agencia = c.Ag(4) + "-" + c.dag() + "/" + c.Ced(8) + "-" + c.dced();
        nossoNumero = c.conta.ImprimirDigitoBoleto == 1 ? numero(c) + "-" + c.DV() : numero(c);
        carteira = c.Cart(2);
        especie = "DM";
        uso = c.usoAparado();
    }
};

}  // namespace

void cobranca::registrarBanco001() {
    TRegisteredClass classe = classeComRegras<TcbBanco001>("TcbBanco001");
    publicarArquivosIndisponiveis(classe, "001", "Banco do Brasil SA");
    RegisterClass(std::move(classe));
}

}  // namespace zv

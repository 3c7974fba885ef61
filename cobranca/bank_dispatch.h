#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"

namespace zv {

class TcbTitulo;
class TcbCobranca;
class TStringList;

// Base of the bank classes "TcbBanco" + three-digit code; they hold no data and are reached only
// by name, through the operations they publish:
//   std::string GetNomeBanco()
//   std::string GetCampoLivreCodigoBarra(TcbTitulo&)
//   std::string CalcularDigitoNossoNumero(TcbTitulo&)
//   void FormatarBoleto(TcbTitulo&, std::string& AAgenciaCodigoCedente, std::string& ANossoNumero,
//                       std::string& ACarteira, std::string& AEspecieDocumento,
//                       std::string& AUsoBanco)
//   bool LerRetorno(TcbCobranca*&, TStringList*& Retorno)
//   bool GerarRemessa(TcbCobranca*&, TStringList*& Remessa)
class TcbBancoClasse : public TRegisteredObject {
  public:
    ~TcbBancoClasse() override;
};

namespace cobranca {

inline constexpr std::string_view opGetNomeBanco = "GetNomeBanco";
inline constexpr std::string_view opGetCampoLivreCodigoBarra = "GetCampoLivreCodigoBarra";
inline constexpr std::string_view opCalcularDigitoNossoNumero = "CalcularDigitoNossoNumero";
inline constexpr std::string_view opFormatarBoleto = "FormatarBoleto";
inline constexpr std::string_view opLerRetorno = "LerRetorno";
inline constexpr std::string_view opGerarRemessa = "GerarRemessa";

// The bank classes in the class registry: added by the library's load step (and at the first
// look-up when no load step ran), taken back when it unloads.
void registrarClassesBancos();
void retirarClassesBancos();

// The three-character code a bank class is named by: "1" is "001", the empty code "000".
std::string codigoClasseBanco(std::string_view codigoBanco);
// The code of the class of the bank of the title's payee account (defined with the title).
std::string codigoClasseBanco(const TcbTitulo& titulo);
// The registered class "TcbBanco" + code, or nullptr; registers the bank classes on first use.
const TRegisteredClass* classeBanco(std::string_view codigo3);
// `mensagem` with each "%s" replaced in turn by the arguments.
std::string mensagem(std::string_view modelo, std::string_view a, std::string_view b = {});

// The by-name call: finds the bank's class, makes an instance for this one call and calls the
// operation; raises `semClasse` or `semOperacao` (their "%s" being `exibido`) when either is
// missing. Errors of the operation pass unchanged; the instance is freed either way.
template <class R, class... Args>
R chamarBanco(std::string_view codigo3, std::string_view operacao, std::string_view exibido,
              std::string_view semClasse, std::string_view semOperacao,
              std::type_identity_t<Args>... args) {
    const TRegisteredClass* classe = classeBanco(codigo3);
    if (!classe) throw Exception(mensagem(semClasse, exibido));
    auto instancia = classe->Create();
    const auto* op = classe->template MethodAddress<R, Args...>(operacao);
    if (!op) throw Exception(mensagem(semOperacao, exibido));
    return (*op)(*instancia, std::forward<Args>(args)...);
}

// The boleto forms' call: sets the texts the title's bank defines and leaves the others. A bank
// without a class or without FormatarBoleto is skipped silently (false).
bool formatarBoleto(TcbTitulo& titulo, std::string& agenciaCodigoCedente, std::string& nossoNumero,
                    std::string& carteira, std::string& especieDocumento, std::string& usoBanco);

}  // namespace cobranca
}  // namespace zv

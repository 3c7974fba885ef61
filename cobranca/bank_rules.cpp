/*
 * Gives the bank rules their formatted view of a title and turns a set of rules into a registered
 * class callable by name. Each published operation wraps the title in a short-lived CamposTitulo,
 * carrying the bank's two widest field widths, and passes it to a plain rule function. Fields read
 * through it are zero-filled and refused when significant characters would be lost. Registration
 * builds the class, adds the two file operations and only then hands it to the registry.
 */
#include "cobranca/bank_rules.h"

#include <functional>

#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv::cobranca {

// The value is first formatted at its own length, counted in UTF-8 characters, so the width test
// sees what the formatting routine produces rather than the raw text. With n = 5, "0012345" has
// the surplus "00" and gives "12345", while "1012345" has the surplus "10" and is refused.
std::string campo(std::string_view valor, int n, std::string_view nome) {
    std::string inteiro =
        FormatarCampoBoleto(valor, static_cast<int>(utf8::length(valor)), false, '0');
    std::string_view v = inteiro;
    std::size_t largura = static_cast<std::size_t>(n);
    if (v.size() > largura) {
        // Leading zeros may go; any other character would change the number.
        std::string_view sobra = v.substr(0, v.size() - largura);
        if (sobra.find_first_not_of('0') != std::string_view::npos)
            throw Exception("O campo " + std::string(nome) + " \"" + std::string(valor) +
                            "\" não cabe em " + std::to_string(n) + " posições");
    }
    return FormatarCampoBoleto(valor, n, false, '0');
}

// No width test here: a longer value silently loses its left part, so "12345" at 3 gives "345".
// Identifiers that must stay whole go through campo.
std::string zeros(std::string_view valor, int n) {
    return FormatarCampoBoleto(valor, n, false, '0');
}

std::string brancos(std::string_view valor, int n, bool esquerda) {
    return FormatarCampoBoleto(valor, n, esquerda, ' ');
}

std::string junta(std::initializer_list<std::string_view> partes) {
    std::size_t total = 0;
    for (std::string_view p : partes) total += p.size();
    std::string r;
    r.reserve(total);
    for (std::string_view p : partes) r += p;
    return r;
}

// Both ends are included, hence the + 1: characters 2 to 4 of "123456" are "234".
std::string trecho(std::string_view valor, int a, int b) {
    return Copy(valor, a, b - a + 1);
}

// The remainder must lie between 0 and 10: 2 gives "9" and 10 gives "1". Remainder 1 would give
// the two-character 10, which is why it becomes "P".
std::string digitoRestoP(std::string_view resto) {
    int r = StrToInt(resto);
    if (r == 0) return "0";
    if (r == 1) return "P";
    return std::to_string(11 - r);
}

// Only references are kept, so the object must not outlive the title, and later changes to the
// title show through it.
CamposTitulo::CamposTitulo(TcbTitulo& t, int larguraNossoNumero, int larguraCarteira)
    : titulo(t),
      conta(t.Cedente.ContaBancaria),
      cedente(t.Cedente),
      larguraNN_(larguraNossoNumero),
      larguraCart_(larguraCarteira) {}

namespace {

// X(n) of a value the bank also reads whole at `maisLarga` characters.
std::string rightmost(std::string_view valor, int n, int maisLarga, std::string_view nome) {
    // With no wider reading declared, n itself is the limit.
    if (maisLarga <= n) return campo(valor, n, nome);
    // Called only for its exception; the result is dropped. With a wide reading of 11, NN(8) of
    // "12345678901" passes and yields "45678901", but twelve significant characters are refused.
    // Without this line the cut below would hide an oversized number.
    campo(valor, maisLarga, nome);
    return zeros(valor, n);
}

}  // namespace

std::string CamposTitulo::NN(int n) const {
    return rightmost(titulo.NossoNumero, n, larguraNN_, "NossoNumero");
}
std::string CamposTitulo::Cart(int n) const {
    return rightmost(titulo.Carteira, n, larguraCart_, "Carteira");
}
std::string CamposTitulo::Ag(int n) const {
    return campo(conta.CodigoAgencia, n, "CodigoAgencia");
}
std::string CamposTitulo::DAg(int n) const {
    return campo(conta.DigitoAgencia, n, "DigitoAgencia");
}
std::string CamposTitulo::Cc(int n) const {
    return campo(conta.NumeroConta, n, "NumeroConta");
}
std::string CamposTitulo::DCc(int n) const {
    return campo(conta.DigitoConta, n, "DigitoConta");
}
std::string CamposTitulo::Posto(int n) const {
    return campo(conta.PostoAgencia, n, "PostoAgencia");
}
std::string CamposTitulo::AgCorr(int n) const {
    return campo(conta.CodigoAgenciaCorrespondente, n, "CodigoAgenciaCorrespondente");
}
std::string CamposTitulo::Ced(int n) const {
    return campo(cedente.CodigoCedente, n, "CodigoCedente");
}
std::string CamposTitulo::DCed(int n) const {
    return campo(cedente.DigitoCodigoCedente, n, "DigitoCodigoCedente");
}
std::string CamposTitulo::Conv(int n) const {
    return campo(cedente.CodigoConvenio, n, "CodigoConvenio");
}

// "123" becomes "0000123", while a nine-character code keeps its nine characters instead of being
// refused at 7.
std::string CamposTitulo::W() const {
    int proprio = static_cast<int>(Length(cedente.CodigoCedente));
    return Ced(proprio > 7 ? proprio : 7);
}

std::string CamposTitulo::usoAparado() const {
    return Trim(conta.UsoBanco);
}

void CamposTitulo::usoQuandoDefinido(std::string& uso, int n) const {
    if (!Trim(conta.UsoBanco).empty()) uso = zeros(conta.UsoBanco, n);
}

// The year is that of the moment of the call, not of a date in the title, so whatever is composed
// from it changes when the year turns.
std::string CamposTitulo::anoAtual() const {
    return FormatDateTime("yy", Date());
}

// The operations capture copies of the name, the widths and the function pointers, so the class
// does not depend on `regras` staying alive. The parameter types published here have to match
// those chamarBanco looks up, because the look-up goes by name and signature together.
TRegisteredClass classeDoBanco(const RegrasBanco& regras) {
    TRegisteredClass c =
        TRegisteredClass::of<TcbBancoClasse>("TcbBanco" + std::string(regras.codigo));
    c.PublishFunction<std::string>(
        std::string(opGetNomeBanco),
        [nome = std::string(regras.nome)](TRegisteredObject&) { return nome; });
    const int nn = regras.larguraNossoNumero;
    const int cart = regras.larguraCarteira;
    c.PublishFunction<std::string, TcbTitulo&>(
        std::string(opGetCampoLivreCodigoBarra),
        [regra = regras.campoLivre, nn, cart](TRegisteredObject&, TcbTitulo& titulo) {
            return regra(CamposTitulo(titulo, nn, cart));
        });
    c.PublishFunction<std::string, TcbTitulo&>(
        std::string(opCalcularDigitoNossoNumero),
        [regra = regras.digito, nn, cart](TRegisteredObject&, TcbTitulo& titulo) {
            return regra(CamposTitulo(titulo, nn, cart));
        });
    c.PublishFunction<void, TcbTitulo&, std::string&, std::string&, std::string&, std::string&,
                      std::string&>(
        std::string(opFormatarBoleto),
        [regra = regras.textos, nn, cart](
            TRegisteredObject&, TcbTitulo& titulo, std::string& agencia, std::string& nossoNumero,
            std::string& carteira, std::string& especie, std::string& uso) {
            // These members are references to the caller's strings, so a rule that skips one
            // leaves the caller's default in place.
            TextosBoleto textos{agencia, nossoNumero, carteira, especie, uso};
            regra(CamposTitulo(titulo, nn, cart), textos);
        });
    return c;
}

// The file operations have to be published before the last line, which moves the class into the
// registry.
void registrarBanco(const RegrasBanco& regras, ArquivosBanco arquivos) {
    TRegisteredClass classe = classeDoBanco(regras);
    std::string codigo(regras.codigo);
    std::string nome(regras.nome);
    switch (arquivos) {
        case ArquivosBanco::doComponente:
            // A false answer means no collection files exist for this code; it stops the
            // registration instead of leaving a class without file operations.
            if (!publicarArquivosCobranca(classe, codigo, nome))
                throw ELogicError("banco " + codigo + " sem arquivos de cobrança");
            break;
        case ArquivosBanco::nenhum:
            publicarSemArquivos(classe);
            break;
        case ArquivosBanco::indisponiveis:
            publicarArquivosIndisponiveis(classe, codigo, nome);
            break;
        case ArquivosBanco::indisponiveisRetornoComoRemessa:
            publicarArquivosIndisponiveis(
                classe, codigo, nome,
                "Processamento de arquivo remessa não está disponível para o banco %s - %s");
            break;
    }
    RegisterClass(std::move(classe));
}

// The operations are published even though they do nothing: chamarBanco raises an error for a
// missing operation, whereas these let the caller receive a plain false.
void publicarSemArquivos(TRegisteredClass& classe) {
    auto nada = [](TRegisteredObject&, TcbCobranca*&, TStringList*&) { return false; };
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(std::string(opLerRetorno), nada);
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(std::string(opGerarRemessa), nada);
}

void publicarArquivosIndisponiveis(TRegisteredClass& classe, std::string codigo, std::string nome,
                                   std::string_view mensagemRetorno) {
    // Both messages are completed once, at registration, with the code and name filling the two
    // "%s" in that order.
    std::string retorno = mensagem(mensagemRetorno, codigo, nome);
    std::string remessa = mensagem(
        "Geração de arquivo remessa não está disponível para o banco %s - %s", codigo, nome);
    // The lambda's return type is written out because its body only throws, and would otherwise be
    // deduced as void.
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(
        std::string(opLerRetorno),
        [retorno](TRegisteredObject&, TcbCobranca*&, TStringList*&) -> bool {
            throw Exception(retorno);
        });
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(
        std::string(opGerarRemessa),
        [remessa](TRegisteredObject&, TcbCobranca*&, TStringList*&) -> bool {
            throw Exception(remessa);
        });
}

}  // namespace zv::cobranca

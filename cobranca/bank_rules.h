#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "cobranca/bank_dispatch.h"
#include "cobranca/titulo.h"

namespace zv::cobranca {

// The title's inputs under the short names of the bank rules. X(n) formats right-aligned to n
// characters filled with "0", keeping the rightmost n of a longer X. A value whose significant
// characters do not fit the widest field that carries it whole is refused with an Exception naming
// the field, never cut to a different number: that width is n itself, or the bank's widest reading
// of the our-number or the portfolio where it reads them at two widths.
class CamposTitulo {
  public:
    explicit CamposTitulo(TcbTitulo& titulo, int larguraNossoNumero = 0, int larguraCarteira = 0);

    TcbTitulo& titulo;
    const TcbContaBancaria& conta;
    const TcbCedente& cedente;

    std::string NN(int n) const;
    std::string Cart(int n) const;
    std::string Ag(int n) const;
    std::string DAg(int n) const;
    std::string Cc(int n) const;
    std::string DCc(int n) const;
    std::string Posto(int n) const;
    std::string AgCorr(int n) const;
    std::string Ced(int n) const;
    std::string DCed(int n) const;
    std::string Conv(int n) const;

    // The same inputs as stored.
    const std::string& nn() const { return titulo.NossoNumero; }
    const std::string& cart() const { return titulo.Carteira; }
    const std::string& ag() const { return conta.CodigoAgencia; }
    const std::string& dag() const { return conta.DigitoAgencia; }
    const std::string& cc() const { return conta.NumeroConta; }
    const std::string& dcc() const { return conta.DigitoConta; }
    const std::string& posto() const { return conta.PostoAgencia; }
    const std::string& corr() const { return conta.BancoCorrespondente; }
    const std::string& ced() const { return cedente.CodigoCedente; }
    const std::string& dced() const { return cedente.DigitoCodigoCedente; }
    const std::string& conv() const { return cedente.CodigoConvenio; }
    // The title's our-number check digit, through the title's own dispatch.
    std::string DV() const { return titulo.CalcularDigitoNossoNumero(); }
    // The payee code to 7 characters, or to its own length when longer.
    std::string W() const;
    // The account's UsoBanco trimmed.
    std::string usoAparado() const;
    // UsoBanco formatted to n when it is not blank; otherwise `uso` keeps its value.
    void usoQuandoDefinido(std::string& uso, int n) const;
    // The last two digits of the current year (the process clock).
    std::string anoAtual() const;

  private:
    int larguraNN_;
    int larguraCart_;
};

// X(n) of the rules for any value (see CamposTitulo).
std::string campo(std::string_view valor, int n, std::string_view nome);
// Plain FormatarCampoBoleto with "0" fill, right-aligned: for slices the rules cut on purpose.
std::string zeros(std::string_view valor, int n);
// Blank-filled text, left- or right-aligned.
std::string brancos(std::string_view valor, int n, bool esquerda);
// The parts side by side.
std::string junta(std::initializer_list<std::string_view> partes);
// 1-based characters a..b of a text as stored (shorter when the text is).
std::string trecho(std::string_view valor, int a, int b);

// Remainder r of the modulo-11 rules mapped to "0" (r = 0), "P" (r = 1) or 11 - r.
std::string digitoRestoP(std::string_view resto);

// The five texts of FormatarBoleto; a bank sets those it defines and leaves the others as the
// caller passed them.
struct TextosBoleto {
    std::string& agencia;
    std::string& nossoNumero;
    std::string& carteira;
    std::string& especie;
    std::string& uso;
};

// What one bank class answers by name: its display name and its boleto rules.
struct RegrasBanco {
    std::string_view codigo;  // the class is "TcbBanco" + codigo
    std::string_view nome;
    std::string (*digito)(const CamposTitulo&);
    std::string (*campoLivre)(const CamposTitulo&);
    void (*textos)(const CamposTitulo&, TextosBoleto&);
    // The widest field that carries the our-number or the portfolio whole, where the bank also
    // reads a narrower rightmost part of it; 0 where every reading is whole.
    int larguraNossoNumero = 0;
    int larguraCarteira = 0;
};

// The class with the four operations of its rules; the instance made for each call carries
// nothing, the rules travel with the operations.
TRegisteredClass classeDoBanco(const RegrasBanco& regras);

enum class ArquivosBanco {
    doComponente,   // the collection files of collection_files.h
    nenhum,         // both operations answer False
    indisponiveis,  // both refused with a message naming the bank (code and name)
    // As indisponiveis, the return refused with the remittance message's wording.
    indisponiveisRetornoComoRemessa,
};

// classeDoBanco with the bank-file operations of `arquivos`, registered.
void registrarBanco(const RegrasBanco& regras, ArquivosBanco arquivos);

// Banks whose bank files this system does not produce: both operations answer False.
void publicarSemArquivos(TRegisteredClass& classe);
// Banks whose bank files are refused with a message naming the bank (code and name).
void publicarArquivosIndisponiveis(TRegisteredClass& classe, std::string codigo, std::string nome,
                                   std::string_view mensagemRetorno =
                                       "Processamento de arquivo retorno não está disponível "
                                       "para o banco %s - %s");

}  // namespace zv::cobranca

namespace zv::cobranca {

// Banks 212, 224, 246, 594, 604, 637, 643 and 707; the free field takes the check digit through
// the title, or from the family's rule directly as 224 and 707 do (the value is the same).
std::string digitoFamiliaA(const CamposTitulo& c);
std::string campoLivreFamiliaA(const CamposTitulo& c);
std::string campoLivreFamiliaADigitoProprio(const CamposTitulo& c);
// Banks 133, 274, 329 and 457.
std::string digitoFamiliaB(const CamposTitulo& c);
std::string campoLivreFamiliaB(const CamposTitulo& c);
// Banks 237 and 208, which also serve accounts through a correspondent bank.
std::string digitoBradesco(const CamposTitulo& c);
std::string campoLivreBradesco(const CamposTitulo& c);

// Ag(4) + "-" + DAg + "/" + W + "-" + DCed, the agency box of 094, 133, 208, 237, 274, 336, 457.
std::string agenciaDigitoCodigoW(const CamposTitulo& c);
// The boleto texts of 133, 208, 274 and 457 (and of 237 outside its two special cases).
void textosCarteiraNossoNumero(const CamposTitulo& c, TextosBoleto& t);

}  // namespace zv::cobranca

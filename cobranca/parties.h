#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/rtl/utf8.h"

namespace zv {

// A text of fixed capacity: a longer value is cut to its first N characters.
template <std::size_t N>
class TShortText {
  public:
    TShortText() = default;
    TShortText(std::string_view s) { assign(s); }
    TShortText(const char* s) { assign(s); }
    TShortText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    TShortText& operator=(const char* s) {
        assign(s);
        return *this;
    }
    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    friend bool operator==(const TShortText& a, std::string_view b) { return a.value_ == b; }

  private:
    void assign(std::string_view s) { value_ = std::string(utf8::substr(s, 0, N)); }
    std::string value_;
};

using TEstado = TShortText<2>;
using TCEP = TShortText<8>;

class TcbEndereco {
  public:
    std::string Rua;
    std::string Numero;
    std::string Complemento;
    std::string Bairro;
    std::string Cidade;
    std::string EMail;
    TEstado Estado;
    TCEP CEP;

    void Assign(const TcbEndereco& AEndereco);
};

// A bank by its three-digit code; its name and the rest of its rules live in its bank class.
class TcbBanco {
  public:
    const std::string& Codigo() const { return codigo_; }
    // "1" becomes "001", "0341" becomes "341"; "000" and the empty text leave the code empty.
    void SetCodigo(std::string_view codigo);
    // Check digit of the code; empty when there is no code.
    std::string Digito() const;
    // The display name from the bank class; raises when the bank has no class.
    std::string Nome() const;

    void Assign(const TcbBanco& ABanco);

  private:
    std::string codigo_;
};

class TcbContaBancaria {
  public:
    virtual ~TcbContaBancaria();

    TcbBanco Banco;
    std::string CodigoAgencia;
    std::string DigitoAgencia;
    std::string PostoAgencia;
    std::string NumeroConta;
    std::string DigitoConta;
    std::string BancoCorrespondente;
    std::string CodigoAgenciaCorrespondente;
    std::string DigitoAgenciaCorrespondente;
    std::string NumeroContaCorrespondente;
    std::string DigitoContaCorrespondente;
    std::string CIP;
    std::string NomeCliente;
    std::string TipoConta;
    std::string UsoBanco;
    std::string TipoContrato;
    std::string NumeroContrato;
    std::string DigitoContrato;
    std::string BoletoResponsabilidade;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;

    // Copies the bank and the agency, account and contract data; the correspondent fields, CIP,
    // BoletoResponsabilidade and the two print flags of the target stay as they were.
    void Assign(const TcbContaBancaria& AContaBancaria);
};

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };

class TcbPessoa {
  public:
    virtual ~TcbPessoa();

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    std::string NumeroCPFCGC;
    std::string Nome;
    std::string RazaoSocial;
    TcbEndereco Endereco;
    TcbContaBancaria ContaBancaria;
    std::string EnderecoCedente;

    void Assign(const TcbPessoa& APessoa);
};

class TcbCedente : public TcbPessoa {
  public:
    ~TcbCedente() override;

    std::string CodigoConvenio;
    std::string IdentificacaoEmpresa;
    std::string CodigoEmpresaBanco;
    std::string CodigoCedente;
    std::string DigitoCodigoCedente;
    std::string LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;

    // The person's copy plus the payee codes; IdentificacaoEmpresa and CodigoEmpresaBanco of the
    // target stay as they were.
    void Assign(const TcbCedente& ACedente);
};

}  // namespace zv

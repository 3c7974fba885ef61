/*
 * Copies the parties of a title from one object to another and keeps a bank's code in its
 * normalised form. The copies nest: a payee copies its person part, which copies the address and
 * the account, which copies its bank through SetCodigo. A bank's check digit and name are not
 * stored but worked out from the code at each call, the name by the bank's class.
 */
#include "cobranca/parties.h"

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"

namespace zv {

void TcbEndereco::Assign(const TcbEndereco& AEndereco) {
    // Every field of an address is copied.
    *this = AEndereco;
}

void TcbBanco::SetCodigo(std::string_view codigo) {
    // Normalised before comparing, so setting "1" over "001" changes nothing.
    std::string c = cobranca::codigoClasseBanco(codigo);
    if (c == "000")
        codigo_.clear();
    else if (c != codigo_)
        codigo_ = std::move(c);
}

std::string TcbBanco::Digito() const {
    return codigo_.empty() ? std::string() : DigitoModulo11Base(codigo_, 9, false);
}

std::string TcbBanco::Nome() const {
    std::string c = cobranca::codigoClasseBanco(codigo_);
    return cobranca::chamarBanco<std::string>(c, cobranca::opGetNomeBanco, c,
                                              "O banco %s não está disponível",
                                              "O nome do banco %s não está disponível");
}

void TcbBanco::Assign(const TcbBanco& ABanco) {
    SetCodigo(ABanco.Codigo());
}

TcbContaBancaria::~TcbContaBancaria() = default;

void TcbContaBancaria::Assign(const TcbContaBancaria& AContaBancaria) {
    // The fields are listed by hand: one added to the class is not copied until it is named here.
    Banco.Assign(AContaBancaria.Banco);
    CodigoAgencia = AContaBancaria.CodigoAgencia;
    DigitoAgencia = AContaBancaria.DigitoAgencia;
    PostoAgencia = AContaBancaria.PostoAgencia;
    NumeroConta = AContaBancaria.NumeroConta;
    DigitoConta = AContaBancaria.DigitoConta;
    NomeCliente = AContaBancaria.NomeCliente;
    TipoConta = AContaBancaria.TipoConta;
    UsoBanco = AContaBancaria.UsoBanco;
    TipoContrato = AContaBancaria.TipoContrato;
    NumeroContrato = AContaBancaria.NumeroContrato;
    DigitoContrato = AContaBancaria.DigitoContrato;
}

TcbPessoa::~TcbPessoa() = default;

void TcbPessoa::Assign(const TcbPessoa& APessoa) {
    TipoInscricao = APessoa.TipoInscricao;
    NumeroCPFCGC = APessoa.NumeroCPFCGC;
    Nome = APessoa.Nome;
    EnderecoCedente = APessoa.EnderecoCedente;
    RazaoSocial = APessoa.RazaoSocial;
    Endereco.Assign(APessoa.Endereco);
    ContaBancaria.Assign(APessoa.ContaBancaria);
}

TcbCedente::~TcbCedente() = default;

void TcbCedente::Assign(const TcbCedente& ACedente) {
    // Assign is not virtual, so a call through a TcbPessoa reference copies the person part alone
    // and leaves the payee codes below untouched.
    TcbPessoa::Assign(ACedente);
    CodigoConvenio = ACedente.CodigoConvenio;
    CodigoCedente = ACedente.CodigoCedente;
    DigitoCodigoCedente = ACedente.DigitoCodigoCedente;
    LinhaDigitavelRecibPagador = ACedente.LinhaDigitavelRecibPagador;
    Cedente7posicoes = ACedente.Cedente7posicoes;
}

}  // namespace zv

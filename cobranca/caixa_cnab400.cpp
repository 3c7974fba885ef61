// The 400-character collection files of bank 104 (Caixa), and the bank's choice between its two
// layouts.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_layouts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv::cobranca {
namespace arquivos {
namespace {

constexpr std::string_view banco = "104";
constexpr std::string_view nomeBanco = "Caixa Econ. Federal";

const TcbContaBancaria& conta(const Contexto& c) {
    return c.titulo.Cedente.ContaBancaria;
}

std::string instrucoesNumaLinha(const TcbTitulo& t) {
    std::string r;
    for (int i = 0; i < t.Instrucoes().Count(); ++i) {
        if (i > 0) r += ' ';
        r += t.Instrucoes()[i];
    }
    return r;
}

const Registro& cabecalhoRemessa() {
    static const Registro r(
        "cabeçalho da remessa Caixa 400", 400,
        {
            K(1, "01REMESSA01"),
            X(12, 15, "serviço", [](const Contexto&) { return std::string("COBRANCA"); }),
            N(27, 4, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            N(31, 11, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            X(42, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            B(43, 4),
            X(47, 30, "nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }),
            N(77, 3, "código do banco", [](const Contexto& c) { return conta(c).Banco.Codigo(); }),
            X(80, 15, "nome do banco",
              [](const Contexto&) { return std::string("C ECON FEDERAL"); }),
            N(95, 6, "data do arquivo",
              [](const Contexto& c) { return ddmmyy(c.cobranca.DataArquivo); }),
            B(101, 289),
            N(390, 5, "número do arquivo",
              [](const Contexto& c) { return std::to_string(c.cobranca.NumeroArquivo); }),
            K(395, "000001", "número do registro"),
        });
    return r;
}

const Registro& detalheRemessa() {
    static const Registro r(
        "detalhe da remessa Caixa 400", 400,
        {
            K(1, "1", "tipo de registro"),
            N(2, 2, "tipo de inscrição do cedente",
              [](const Contexto& c) { return tipoInscricao2(c.titulo.Cedente.TipoInscricao); }),
            N(4, 14, "inscrição do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }),
            N(18, 4, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            N(22, 11, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            X(33, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            B(34, 2),
            K(36, "00"),
            X(38, 25, "seu número", [](const Contexto& c) { return c.titulo.SeuNumero; }),
            N(63, 10, "nosso número", [](const Contexto& c) { return c.titulo.NossoNumero; }),
            N(73, 1, "dígito do nosso número",
              [](const Contexto& c) {
                  return const_cast<TcbTitulo&>(c.titulo).CalcularDigitoNossoNumero();
              }),
            B(74, 3),
            X(77, 30, "instruções",
              [](const Contexto& c) { return instrucoesNumaLinha(c.titulo); }),
            N(107, 2, "carteira", [](const Contexto& c) { return c.titulo.Carteira; }),
            K(109, "01", "ocorrência"),
            X(111, 10, "seu número (documento)",
              [](const Contexto& c) { return c.titulo.SeuNumero; }),
            N(121, 6, "vencimento",
              [](const Contexto& c) { return ddmmyy(c.titulo.DataVencimento); }),
            N(127, 13, "valor do documento",
              [](const Contexto& c) {
                  return centavos(c.titulo, c.titulo.ValorDocumento, "ValorDocumento");
              }),
            N(140, 3, "banco cobrador", [](const Contexto& c) { return conta(c).Banco.Codigo(); }),
            K(143, "00000"),
            K(148, "09", "espécie"),
            K(150, "N", "aceite"),
            N(151, 6, "data do documento",
              [](const Contexto& c) { return ddmmyy(c.titulo.DataDocumento); }),
            B(157, 4),
            Z(161, 58),
            N(219, 2, "tipo de inscrição do sacado",
              [](const Contexto& c) { return tipoInscricao2(c.titulo.Sacado.TipoInscricao); }),
            N(221, 14, "inscrição do sacado",
              [](const Contexto& c) { return c.titulo.Sacado.NumeroCPFCGC; }),
            X(235, 40, "nome do sacado", [](const Contexto& c) { return c.titulo.Sacado.Nome; }),
            X(275, 40, "endereço do sacado",
              [](const Contexto& c) { return enderecoSacado(c.titulo); }),
            X(315, 12, "bairro do sacado",
              [](const Contexto& c) { return c.titulo.Sacado.Endereco.Bairro; }),
            CEP(327, 8, "CEP do sacado",
                [](const Contexto& c) { return c.titulo.Sacado.Endereco.CEP.str(); }),
            X(335, 15, "cidade do sacado",
              [](const Contexto& c) { return c.titulo.Sacado.Endereco.Cidade; }),
            XD(350, 2, "estado do sacado",
               [](const Contexto& c) { return c.titulo.Sacado.Endereco.Estado.str(); }),
            Z(352, 16),
            B(368, 22),
            K(390, "0000"),
            K(394, "1"),
            N(395, 6, "número do registro",
              [](const Contexto& c) { return std::to_string(c.sequencial); }),
        });
    return r;
}

const Registro& trailerRemessa() {
    static const Registro r("trailer da remessa Caixa 400", 400,
                            {
                                K(1, "9", "tipo de registro"),
                                B(2, 393),
                                N(395, 6, "número do registro",
                                  [](const Contexto& c) { return std::to_string(c.sequencial); }),
                            });
    return r;
}

const Registro& cabecalhoRetorno() {
    static const Registro r("cabeçalho do retorno Caixa 400", 400,
                            {
                                K(1, "02RETORNO01COBRANCA", "identificação"),
                                B(20, 27),
                                R(47, 30, "nome do cedente"),
                                R(77, 3, "código do banco"),
                                B(80, 15),
                                R(95, 6, "data do arquivo"),
                                B(101, 289),
                                R(390, 5, "número do arquivo"),
                                B(395, 6),
                            });
    return r;
}

const Registro& detalheRetorno() {
    static const Registro r("detalhe do retorno Caixa 400", 400,
                            {
                                K(1, "1", "tipo de registro"),
                                R(2, 2, "tipo de inscrição do cedente"),
                                R(4, 14, "inscrição do cedente"),
                                R(18, 4, "agência"),
                                R(22, 11, "conta"),
                                R(33, 1, "dígito da conta"),
                                B(34, 4),
                                R(38, 25, "seu número"),
                                R(63, 10, "nosso número"),
                                B(73, 7),
                                R(80, 3, "ocorrência"),
                                B(83, 24),
                                R(107, 2, "carteira"),
                                B(109, 44),
                                R(153, 13, "valor do documento"),
                                B(166, 10),
                                R(176, 13, "despesa de cobrança"),
                                B(189, 26),
                                R(215, 13, "valor do IOF"),
                                R(228, 13, "valor do abatimento"),
                                R(241, 13, "valor do desconto"),
                                B(254, 13),
                                R(267, 13, "juros"),
                                R(280, 13, "outros créditos"),
                                B(293, 1),
                                R(294, 6, "data do crédito"),
                                B(300, 25),
                                R(325, 30, "nome do sacado"),
                                B(355, 46),
                            });
    return r;
}

TTipoOcorrencia ocorrenciaRetorno(int codigo) {
    switch (codigo) {
        case 1:
            return toRetornoRegistroConfirmado;
        case 2:
        case 23:
        case 24:
            return toRetornoBaixado;
        case 3:
            return toRetornoAbatimentoConcedido;
        case 4:
            return toRetornoAbatimentoCancelado;
        case 5:
            return toRetornoVencimentoAlterado;
        case 20:
            return toRetornoTituloEmSer;
        case 21:
        case 22:
            return toRetornoLiquidado;
        case 25:
            return toRetornoProtestado;
        case 26:
            return toRetornoEncaminhadoACartorio;
        case 27:
            return toRetornoProtestoSustado;
        case 28:
        case 29:
            return toRetornoProtestoOuSustacaoEstornado;
        case 31:
        case 32:
            return toRetornoDebitoTarifas;
        case 33:
            return toRetornoBaixaOuLiquidacaoEstornada;
        case 99:
            return toRetornoRegistroRecusado;
        default:
            if ((codigo >= 6 && codigo <= 12) || codigo == 30) return toRetornoDadosAlterados;
            return toRetornoOutrasOcorrencias;
    }
}

}  // namespace

std::vector<const Registro*> registrosCaixa400() {
    return {&cabecalhoRemessa(), &detalheRemessa(), &trailerRemessa(), &cabecalhoRetorno(),
            &detalheRetorno()};
}

std::string tipoInscricao2(TTipoInscricao tipo) {
    switch (tipo) {
        case tiPessoaFisica:
            return "01";
        case tiPessoaJuridica:
            return "02";
        default:
            return "03";
    }
}

bool gerarRemessaCaixa400(TcbCobranca& cobranca, TStringList& remessa) {
    remessa.Clear();
    if (cobranca.Titulos.empty()) throw Exception("Não há títulos para gerar remessa");
    const TcbTitulo& primeiro = cobranca.Titulos[0];
    remessa.Add(cabecalhoRemessa().escrever({cobranca, primeiro, 1}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        if (codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()) != banco)
            throw Exception(mensagem("Titulo não pertence ao banco %s - %s", banco, nomeBanco));
        remessa.Add(detalheRemessa().escrever({cobranca, t, i + 2}));
    }
    remessa.Add(trailerRemessa().escrever({cobranca, primeiro, cobranca.Titulos.Count() + 2}));
    return true;
}

bool lerRetornoCaixa400(TcbCobranca& cobranca, const TStringList& retorno, TcbTituloList& lidos) {
    conferirRetornoNaoVazio(retorno);
    const std::string& primeira = retorno[0];
    const int tamanho = tamanhoLinha(primeira);
    if (tamanho != 400) {
        cobranca.LayoutArquivo = laOutro;
        throw Exception("Tamanho de registro diferente de 400 bytes. Tamanho = " +
                        std::to_string(tamanho) + " bytes");
    }
    cobranca.LayoutArquivo = laCNAB400;
    if (primeira.compare(0, 19, "02RETORNO01COBRANCA") != 0)
        throw Exception(cobranca.NomeArquivo +
                        " não é um arquivo de retorno de cobrança com layout CNAB400");
    Linha cabecalho(cobranca, cabecalhoRetorno(), primeira, 1);
    conferirBancoRetorno(cabecalho.texto("código do banco"), banco, nomeBanco);
    const TDateTime data = cabecalho.data("data do arquivo");
    const int numero = cabecalho.inteiroAparado("número do arquivo");
    const std::string nomeCedente = cabecalho.aparado("nome do cedente");

    lerDetalhes400(cobranca, retorno, detalheRetorno(), lidos, [&](const Linha& l, TcbTitulo& t) {
        lerDetalhe400(l, t);
        t.TipoOcorrencia = ocorrenciaRetorno(l.inteiro("ocorrência"));
        t.MotivoRejeicaoComando = l.texto("ocorrência");
        t.Cedente.ContaBancaria.Banco.SetCodigo(banco);
        t.Cedente.Nome = nomeCedente;
    });
    cobranca.DataArquivo = data;
    cobranca.NumeroArquivo = numero;
    return true;
}

}  // namespace arquivos

bool gerarRemessaCaixa(TcbCobranca& cobranca, TStringList& remessa) {
    switch (cobranca.LayoutArquivo) {
        case laCNAB240:
            return arquivos::gerarRemessaCaixa240(cobranca, remessa);
        case laCNAB400:
            return arquivos::gerarRemessaCaixa400(cobranca, remessa);
        default:
            return false;
    }
}

bool lerRetornoCaixa(TcbCobranca& cobranca, const TStringList& retorno) {
    cobranca.Titulos.Clear();
    arquivos::conferirRetornoNaoVazio(retorno);
    const int tamanho = arquivos::tamanhoLinha(retorno[0]);
    TcbTituloList lidos;
    bool r;
    if (tamanho == 240) {
        cobranca.LayoutArquivo = laCNAB240;
        r = arquivos::lerRetornoCaixa240(cobranca, retorno, lidos);
    } else if (tamanho == 400) {
        cobranca.LayoutArquivo = laCNAB400;
        r = arquivos::lerRetornoCaixa400(cobranca, retorno, lidos);
    } else {
        cobranca.LayoutArquivo = laOutro;
        throw Exception("Tamanho de registro inválido: " + std::to_string(tamanho));
    }
    cobranca.Titulos = std::move(lidos);
    return r;
}

namespace {

using Remessa = std::function<bool(TcbCobranca&, TStringList&)>;
using Retorno = std::function<bool(TcbCobranca&, const TStringList&)>;

void publicar(TRegisteredClass& classe, Remessa remessa, Retorno retorno) {
    auto conferir = [](TcbCobranca* c, TStringList* l) {
        if (!c || !l) throw Exception("Arquivo de cobrança sem o componente ou sem as linhas");
    };
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(
        std::string(opGerarRemessa),
        [remessa, conferir](TRegisteredObject&, TcbCobranca*& c, TStringList*& l) {
            conferir(c, l);
            return remessa(*c, *l);
        });
    classe.PublishFunction<bool, TcbCobranca*&, TStringList*&>(
        std::string(opLerRetorno),
        [retorno, conferir](TRegisteredObject&, TcbCobranca*& c, TStringList*& l) {
            conferir(c, l);
            return retorno(*c, *l);
        });
}

}  // namespace

bool publicarArquivosCobranca(TRegisteredClass& classe, std::string_view codigo,
                              std::string_view nome) {
    if (codigo == "104") {
        publicar(classe, &gerarRemessaCaixa, &lerRetornoCaixa);
        return true;
    }
    if (codigo == "341" || codigo == "653") {
        std::string b(codigo), n(nome);
        publicar(
            classe,
            [b, n](TcbCobranca& c, TStringList& l) { return gerarRemessaItau400(c, l, b, n); },
            [b, n](TcbCobranca& c, const TStringList& l) { return lerRetornoItau400(c, l, b, n); });
        return true;
    }
    return false;
}

}  // namespace zv::cobranca

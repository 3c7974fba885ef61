// The 400-character collection files of banks 341 and 653, which share one layout.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_layouts.h"
#include "platform/rtl/exceptions.h"

namespace zv::cobranca {
namespace arquivos {
namespace {

const TcbContaBancaria& conta(const Contexto& c) {
    return c.titulo.Cedente.ContaBancaria;
}

std::string ocorrenciaRemessa(const TcbTitulo& t) {
    switch (t.TipoOcorrencia) {
        case toRemessaRegistrar:
            return "01";
        case toRemessaBaixar:
            return "02";
        case toRemessaConcederAbatimento:
            return "04";
        case toRemessaCancelarAbatimento:
            return "05";
        case toRemessaAlterarVencimento:
            return "06";
        case toRemessaAlterarNumeroControle:
            return "08";
        case toRemessaProtestar:
            return "09";
        case toRemessaCancelarInstrucaoProtesto:
            return "18";
        case toRemessaDispensarJuros:
            return "47";
        default:
            throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                            " / Seu número: " + t.SeuNumero);
    }
}

std::string especieRemessa(TEspecieDocumento e) {
    switch (e) {
        case edDuplicataMercantil:
        case edDuplicataMercantialIndicacao:
            return "01";
        case edNotaPromissoria:
        case edNotaPromissoriaRural:
            return "02";
        case edNotaSeguro:
            return "03";
        case edMensalidadeEscolar:
            return "04";
        case edRecibo:
            return "05";
        case edContrato:
            return "06";
        case edCosseguros:
            return "07";
        case edDuplicataServico:
        case edDuplicataServicoIndicacao:
            return "08";
        case edLetraCambio:
            return "09";
        case edNotaDebito:
            return "13";
        default:
            return "99";
    }
}

TEspecieDocumento especieRetorno(std::string_view codigo) {
    static const std::pair<std::string_view, TEspecieDocumento> tabela[] = {
        {"01", edDuplicataMercantil}, {"02", edNotaPromissoria},  {"03", edNotaSeguro},
        {"04", edMensalidadeEscolar}, {"05", edRecibo},           {"06", edContrato},
        {"07", edCosseguros},         {"08", edDuplicataServico}, {"09", edLetraCambio},
        {"13", edNotaDebito},
    };
    for (const auto& [c, e] : tabela)
        if (c == codigo) return e;
    return edOutros;
}

TTipoOcorrencia ocorrenciaRetorno(int codigo) {
    switch (codigo) {
        case 2:
            return toRetornoRegistroConfirmado;
        case 3:
            return toRetornoRegistroRecusado;
        case 6:
        case 8:
            return toRetornoLiquidado;
        case 9:
            return toRetornoBaixado;
        case 11:
            return toRetornoTituloEmSer;
        case 12:
            return toRetornoAbatimentoConcedido;
        case 13:
            return toRetornoAbatimentoCancelado;
        case 14:
            return toRetornoVencimentoAlterado;
        case 16:
        case 17:
            return toRetornoComandoRecusado;
        case 19:
            return toRetornoRecebimentoInstrucaoProtestar;
        case 20:
            return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 23:
            return toRetornoEncaminhadoACartorio;
        case 32:
            return toRetornoProtestado;
        case 34:
        case 45:
            return toRetornoDespesasProtesto;
        case 35:
        case 46:
            return toRetornoDespesasSustacaoProtesto;
        default:
            break;
    }
    if ((codigo >= 26 && codigo <= 30) || codigo == 33 || (codigo >= 36 && codigo <= 44) ||
        codigo == 48 || (codigo >= 51 && codigo <= 56))
        return toRetornoDebitoTarifas;
    return toRetornoOutrasOcorrencias;
}

const Registro& cabecalhoRemessa() {
    static const Registro r(
        "cabeçalho da remessa Itaú 400", 400,
        {
            K(1, "01REMESSA01"),
            X(12, 15, "serviço", [](const Contexto&) { return std::string("COBRANCA"); }),
            N(27, 4, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            K(31, "00"),
            N(33, 5, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            X(38, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            B(39, 8),
            X(47, 30, "nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }),
            N(77, 3, "código do banco", [](const Contexto& c) { return conta(c).Banco.Codigo(); }),
            X(80, 15, "nome do banco", [](const Contexto& c) { return conta(c).Banco.Nome(); }),
            N(95, 6, "data do arquivo",
              [](const Contexto& c) { return ddmmyy(c.cobranca.DataArquivo); }),
            B(101, 294),
            K(395, "000001", "número do registro"),
        });
    return r;
}

const Registro& detalheRemessa() {
    static const Registro r(
        "detalhe da remessa Itaú 400", 400,
        {
            K(1, "1", "tipo de registro"),
            N(2, 2, "tipo de inscrição do cedente",
              [](const Contexto& c) { return tipoInscricao2(c.titulo.Cedente.TipoInscricao); }),
            N(4, 14, "inscrição do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }),
            N(18, 4, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            K(22, "00"),
            N(24, 5, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            X(29, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            B(30, 8),
            X(38, 25, "seu número", [](const Contexto& c) { return c.titulo.SeuNumero; }),
            N(63, 8, "nosso número", [](const Contexto& c) { return c.titulo.NossoNumero; }),
            Z(71, 13),
            N(84, 3, "carteira", [](const Contexto& c) { return c.titulo.Carteira; }),
            B(87, 21),
            K(108, "I"),
            N(109, 2, "ocorrência", [](const Contexto& c) { return ocorrenciaRemessa(c.titulo); }),
            X(111, 10, "número do documento",
              [](const Contexto& c) { return c.titulo.NumeroDocumento; }),
            N(121, 6, "vencimento",
              [](const Contexto& c) { return ddmmyy(c.titulo.DataVencimento); }),
            N(127, 13, "valor do documento",
              [](const Contexto& c) {
                  return centavos(c.titulo, c.titulo.ValorDocumento, "ValorDocumento");
              }),
            N(140, 3, "banco cobrador", [](const Contexto& c) { return conta(c).Banco.Codigo(); }),
            K(143, "00000"),
            N(148, 2, "espécie",
              [](const Contexto& c) { return especieRemessa(c.titulo.EspecieDocumento); }),
            X(150, 1, "aceite",
              [](const Contexto& c) {
                  return std::string(c.titulo.AceiteDocumento == adSim ? "A" : "N");
              }),
            N(151, 6, "data do documento",
              [](const Contexto& c) { return ddmmyy(c.titulo.DataDocumento); }),
            B(157, 4),
            N(161, 13, "juros",
              [](const Contexto& c) {
                  return centavos(c.titulo, c.titulo.ValorMoraJuros, "ValorMoraJuros");
              }),
            N(174, 6, "data do desconto",
              [](const Contexto& c) {
                  return c.titulo.DataDesconto == TDateTime() ? std::string("000000")
                                                              : ddmmyy(c.titulo.DataDesconto);
              }),
            N(180, 13, "valor do desconto",
              [](const Contexto& c) {
                  return centavos(c.titulo, c.titulo.ValorDesconto, "ValorDesconto");
              }),
            N(193, 13, "valor do IOF",
              [](const Contexto& c) { return centavos(c.titulo, c.titulo.ValorIOF, "ValorIOF"); }),
            N(206, 13, "valor do abatimento",
              [](const Contexto& c) {
                  return centavos(c.titulo, c.titulo.ValorAbatimento, "ValorAbatimento");
              }),
            N(219, 2, "tipo de inscrição do sacado",
              [](const Contexto& c) { return tipoInscricao2(c.titulo.Sacado.TipoInscricao); }),
            N(221, 14, "inscrição do sacado",
              [](const Contexto& c) { return c.titulo.Sacado.NumeroCPFCGC; }),
            X(235, 30, "nome do sacado", [](const Contexto& c) { return c.titulo.Sacado.Nome; }),
            B(265, 10),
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
            B(352, 43),
            N(395, 6, "número do registro",
              [](const Contexto& c) { return std::to_string(c.sequencial); }),
        });
    return r;
}

const Registro& trailerRemessa() {
    static const Registro r("trailer da remessa Itaú 400", 400,
                            {
                                K(1, "9", "tipo de registro"),
                                B(2, 393),
                                N(395, 6, "número do registro",
                                  [](const Contexto& c) { return std::to_string(c.sequencial); }),
                            });
    return r;
}

// The return's records, as read: only the fields taken are named, the rest are filler.
const Registro& cabecalhoRetorno() {
    static const Registro r("cabeçalho do retorno Itaú 400", 400,
                            {
                                K(1, "02RETORNO01COBRANCA", "identificação"),
                                B(20, 27),
                                R(47, 30, "nome do cedente"),
                                R(77, 3, "código do banco"),
                                B(80, 15),
                                R(95, 6, "data do arquivo"),
                                B(101, 8),
                                R(109, 5, "número do arquivo"),
                                B(114, 287),
                            });
    return r;
}

const Registro& detalheRetorno() {
    static const Registro r("detalhe do retorno Itaú 400", 400,
                            {
                                K(1, "1", "tipo de registro"),
                                R(2, 2, "tipo de inscrição do cedente"),
                                R(4, 14, "inscrição do cedente"),
                                R(18, 4, "agência"),
                                B(22, 2),
                                R(24, 5, "conta"),
                                R(29, 1, "dígito da conta"),
                                B(30, 8),
                                R(38, 25, "seu número"),
                                R(63, 8, "nosso número"),
                                B(71, 12),
                                R(83, 3, "carteira"),
                                B(86, 23),
                                R(109, 2, "ocorrência"),
                                B(111, 42),
                                R(153, 13, "valor do documento"),
                                B(166, 8),
                                R(174, 2, "espécie"),
                                R(176, 13, "despesa de cobrança"),
                                B(189, 26),
                                R(215, 13, "valor do IOF"),
                                R(228, 13, "valor do abatimento"),
                                R(241, 13, "valor do desconto"),
                                B(254, 13),
                                R(267, 13, "juros"),
                                R(280, 13, "outros créditos"),
                                B(293, 3),
                                R(296, 6, "data do crédito"),
                                B(302, 23),
                                R(325, 30, "nome do sacado"),
                                B(355, 46),
                            });
    return r;
}

}  // namespace

std::vector<const Registro*> registrosItau400() {
    return {&cabecalhoRemessa(), &detalheRemessa(), &trailerRemessa(), &cabecalhoRetorno(),
            &detalheRetorno()};
}

}  // namespace arquivos

using namespace arquivos;

bool gerarRemessaItau400(TcbCobranca& cobranca, TStringList& remessa, std::string_view banco,
                         std::string_view nomeBanco) {
    remessa.Clear();
    if (cobranca.Titulos.empty()) throw Exception("Não há títulos para gerar remessa");
    remessa.Add(cabecalhoRemessa().escrever({cobranca, cobranca.Titulos[0], 1, 0}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        if (codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()) != banco)
            throw Exception(mensagem("Titulo não pertence ao banco %s - %s", banco, nomeBanco));
        remessa.Add(detalheRemessa().escrever({cobranca, t, i + 2, 0}));
    }
    remessa.Add(trailerRemessa().escrever(
        {cobranca, cobranca.Titulos[0], cobranca.Titulos.Count() + 2, 0}));
    return true;
}

bool lerRetornoItau400(TcbCobranca& cobranca, const TStringList& retorno, std::string_view banco,
                       std::string_view nomeBanco) {
    cobranca.Titulos.Clear();
    conferirRetornoNaoVazio(retorno);
    const std::string& primeira = retorno[0];
    if (primeira.compare(0, 19, "02RETORNO01COBRANCA") != 0)
        throw Exception(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança");
    Linha cabecalho(cobranca, cabecalhoRetorno(), primeira, 1);
    conferirBancoRetorno(cabecalho.texto("código do banco"), banco, nomeBanco);
    const std::string nomeCedente = cabecalho.aparado("nome do cedente");
    const TDateTime data = cabecalho.data("data do arquivo");
    const int numero = cabecalho.inteiroAparado("número do arquivo");

    TcbTituloList lidos;
    lerDetalhes400(cobranca, retorno, detalheRetorno(), lidos, [&](const Linha& l, TcbTitulo& t) {
        lerDetalhe400(l, t);
        TcbCedente& ced = t.Cedente;
        ced.CodigoCedente = ced.ContaBancaria.NumeroConta;
        ced.DigitoCodigoCedente = ced.ContaBancaria.DigitoConta;
        t.TipoOcorrencia = ocorrenciaRetorno(l.inteiro("ocorrência"));
        t.EspecieDocumento = especieRetorno(l.texto("espécie"));
        t.Sacado.TipoInscricao = tiOutro;
        ced.ContaBancaria.Banco.SetCodigo(banco);
        ced.Nome = nomeCedente;
    });
    cobranca.DataArquivo = data;
    cobranca.NumeroArquivo = numero;
    cobranca.Titulos = std::move(lidos);
    return true;
}

}  // namespace zv::cobranca

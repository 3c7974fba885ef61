// The 240-character collection files of bank 104 (Caixa): a file header, one batch with the P and
// Q segments of every title, and the trailers.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_layouts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv::cobranca::arquivos {
namespace {

constexpr std::string_view banco = "104";
constexpr std::string_view nomeBanco = "Caixa Econ. Federal";

const TcbContaBancaria& conta(const Contexto& c) {
    return c.titulo.Cedente.ContaBancaria;
}

std::string tipoInscricaoCedente(const Contexto& c) {
    switch (c.titulo.Cedente.TipoInscricao) {
        case tiPessoaFisica:
            return "1";
        case tiPessoaJuridica:
            return "2";
        default:
            return "3";
    }
}

std::string tipoInscricaoSacado(const Contexto& c) {
    switch (c.titulo.Sacado.TipoInscricao) {
        case tiPessoaFisica:
            return "1";
        case tiPessoaJuridica:
            return "2";
        default:
            return "9";
    }
}

std::string digitoAgenciaConta(const Contexto& c) {
    return DigitoModulo11Base(FormatarCampoBoleto(conta(c).CodigoAgencia, 5, false, '0') +
                                  FormatarCampoBoleto(conta(c).NumeroConta, 12, false, '0'),
                              9, false);
}

std::string movimento(const TcbTitulo& t) {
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
        case toRemessaConcederDesconto:
            return "07";
        case toRemessaCancelarDesconto:
            return "08";
        case toRemessaProtestar:
            return "09";
        case toRemessaCancelarInstrucaoProtesto:
            return "10";
        case toRemessaDispensarJuros:
        case toRemessaAlterarNomeEnderecoSacado:
            return "31";
        default:
            throw Exception("Ocorrência inválida em remessa - Nosso número: " + t.NossoNumero +
                            " / Seu número: " + t.SeuNumero);
    }
}

std::string emissao(TEmissaoBoleto e) {
    switch (e) {
        case ebBancoEmite:
            return "11";
        case ebClienteEmite:
            return "22";
        case ebBancoReemite:
            return "41";
        default:
            return "52";
    }
}

std::string especie(TEspecieDocumento e) {
    static const std::pair<TEspecieDocumento, std::string_view> tabela[] = {
        {edCheque, "01"},
        {edDuplicataMercantil, "02"},
        {edDuplicataMercantialIndicacao, "03"},
        {edDuplicataServico, "04"},
        {edDuplicataServicoIndicacao, "05"},
        {edDuplicataRural, "06"},
        {edLetraCambio, "07"},
        {edNotaCreditoComercial, "08"},
        {edNotaCreditoExportacao, "09"},
        {edNotaCreditoIndustrial, "10"},
        {edNotaCreditoRural, "11"},
        {edNotaPromissoria, "12"},
        {edNotaPromissoriaRural, "13"},
        {edTriplicataMercantil, "14"},
        {edTriplicataServico, "15"},
        {edNotaSeguro, "16"},
        {edRecibo, "17"},
        {edFatura, "18"},
        {edNotaDebito, "19"},
        {edApoliceSeguro, "20"},
        {edMensalidadeEscolar, "21"},
        {edParcelaConsorcio, "22"},
    };
    for (const auto& [k, c] : tabela)
        if (k == e) return std::string(c);
    return "99";
}

bool temJuros(const TcbTitulo& t) {
    return t.ValorMoraJuros > Currency();
}
bool temDesconto(const TcbTitulo& t) {
    return t.ValorDesconto > Currency();
}

// Days from the due date to a later date, refused (never cut) when they need more digits.
std::string dias(const TcbTitulo& t, TDateTime ate, int largura, std::string_view campo) {
    const std::int64_t d = ate.dayNumber() - t.DataVencimento.dayNumber();
    std::string s = std::to_string(d);
    if (static_cast<int>(s.size()) > largura)
        throw Exception("Título (" + identificacao(t) + "): os " + s + " dias até " +
                        std::string(campo) + " não cabem em " + std::to_string(largura) +
                        " posições");
    return s;
}

bool protestoImediato(const TcbTitulo& t) {
    return t.DataVencimento >= t.DataProtesto;
}
bool baixaImediata(const TcbTitulo& t) {
    return t.DataVencimento >= t.DataBaixa;
}

Valor valor(Currency TcbTitulo::*membro, std::string_view nome) {
    return [membro, nome](const Contexto& c) { return centavos(c.titulo, c.titulo.*membro, nome); };
}

// Positions 1-17 of every detail segment.
std::vector<Campo> inicioSegmento(const char* segmento) {
    return {
        K(1, "104", "banco"),
        K(4, "0001", "lote"),
        K(8, "3", "tipo de registro"),
        N(9, 5, "sequencial", [](const Contexto& c) { return std::to_string(c.sequencial); }),
        K(14, segmento, "segmento"),
        B(15, 1),
        N(16, 2, "movimento", [](const Contexto& c) { return movimento(c.titulo); }),
    };
}

std::vector<Campo> mais(std::vector<Campo> a, std::initializer_list<Campo> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Registro& cabecalhoArquivo() {
    static const Registro r(
        "cabeçalho do arquivo Caixa 240", 240,
        {
            K(1, "104", "banco"),
            K(4, "0000", "lote"),
            K(8, "0", "tipo de registro"),
            B(9, 9),
            N(18, 1, "tipo de inscrição do cedente", tipoInscricaoCedente),
            N(19, 14, "inscrição do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }),
            N(33, 16, "código do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.CodigoCedente; }),
            B(49, 4),
            N(53, 5, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            N(58, 1, "dígito da agência", [](const Contexto& c) { return conta(c).DigitoAgencia; }),
            N(59, 12, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            N(71, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            N(72, 1, "dígito da agência e conta", digitoAgenciaConta),
            X(73, 30, "nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }),
            X(103, 30, "nome do banco",
              [](const Contexto&) { return std::string("CAIXA ECONOMICA FEDERAL"); }),
            B(133, 10),
            K(143, "1", "remessa"),
            N(144, 8, "data do arquivo",
              [](const Contexto& c) { return ddmmyyyy(c.cobranca.DataArquivo); }),
            N(152, 6, "hora do arquivo",
              [](const Contexto& c) { return FormatDateTime("hhnnss", c.cobranca.DataArquivo); }),
            N(158, 6, "número do arquivo",
              [](const Contexto& c) { return std::to_string(c.cobranca.NumeroArquivo); }),
            K(164, "030", "versão do leiaute"),
            K(167, "00000"),
            B(172, 20),
            X(192, 20, "uso da empresa",
              [](const Contexto& c) {
                  return std::string(c.cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE"
                                                                                : "");
              }),
            B(212, 29),
        });
    return r;
}

const Registro& cabecalhoLote() {
    static const Registro r(
        "cabeçalho do lote Caixa 240", 240,
        {
            K(1, "104", "banco"),
            K(4, "0001", "lote"),
            K(8, "1", "tipo de registro"),
            K(9, "R", "operação"),
            K(10, "01", "serviço"),
            K(12, "00"),
            K(14, "020", "versão do leiaute"),
            B(17, 1),
            N(18, 1, "tipo de inscrição do cedente", tipoInscricaoCedente),
            N(19, 15, "inscrição do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }),
            N(34, 16, "código do cedente",
              [](const Contexto& c) { return c.titulo.Cedente.CodigoCedente; }),
            B(50, 4),
            N(54, 5, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
            N(59, 1, "dígito da agência", [](const Contexto& c) { return conta(c).DigitoAgencia; }),
            N(60, 12, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
            N(72, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
            N(73, 1, "dígito da agência e conta", digitoAgenciaConta),
            X(74, 30, "nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }),
            B(104, 40),
            B(144, 40),
            N(184, 8, "número do arquivo",
              [](const Contexto& c) { return std::to_string(c.cobranca.NumeroArquivo); }),
            N(192, 8, "data do arquivo",
              [](const Contexto& c) { return ddmmyyyy(c.cobranca.DataArquivo); }),
            B(200, 41),
        });
    return r;
}

const Registro& segmentoP() {
    static const Registro r(
        "segmento P Caixa 240", 240,
        mais(
            inicioSegmento("P"),
            {
                N(18, 5, "agência", [](const Contexto& c) { return conta(c).CodigoAgencia; }),
                N(23, 1, "dígito da agência",
                  [](const Contexto& c) { return conta(c).DigitoAgencia; }),
                N(24, 12, "conta", [](const Contexto& c) { return conta(c).NumeroConta; }),
                N(36, 1, "dígito da conta", [](const Contexto& c) { return conta(c).DigitoConta; }),
                N(37, 1, "dígito da agência e conta", digitoAgenciaConta),
                B(38, 9),
                N(47, 11, "nosso número", [](const Contexto& c) { return c.titulo.NossoNumero; }),
                K(58, "111", "modalidade"),
                N(61, 2, "emissão e distribuição",
                  [](const Contexto& c) { return emissao(c.titulo.EmissaoBoleto); }),
                N(63, 11, "seu número", [](const Contexto& c) { return c.titulo.SeuNumero; }),
                B(74, 4),
                N(78, 8, "vencimento",
                  [](const Contexto& c) { return ddmmyyyy(c.titulo.DataVencimento); }),
                N(86, 15, "valor do documento",
                  valor(&TcbTitulo::ValorDocumento, "ValorDocumento")),
                K(101, "00000", "agência cobradora"),
                B(106, 1),
                N(107, 2, "espécie",
                  [](const Contexto& c) { return especie(c.titulo.EspecieDocumento); }),
                X(109, 1, "aceite",
                  [](const Contexto& c) {
                      return std::string(c.titulo.AceiteDocumento == adSim ? "A" : "N");
                  }),
                N(110, 8, "data do documento",
                  [](const Contexto& c) { return ddmmyyyy(c.titulo.DataDocumento); }),
                N(118, 1, "código dos juros",
                  [](const Contexto& c) { return std::string(temJuros(c.titulo) ? "1" : "4"); }),
                N(119, 8, "data dos juros",
                  [](const Contexto& c) {
                      return temJuros(c.titulo) && c.titulo.DataMoraJuros != TDateTime()
                                 ? ddmmyyyy(c.titulo.DataMoraJuros)
                                 : std::string("0");
                  }),
                N(127, 15, "juros",
                  [](const Contexto& c) {
                      return temJuros(c.titulo)
                                 ? centavos(c.titulo, c.titulo.ValorMoraJuros, "ValorMoraJuros")
                                 : std::string("0");
                  }),
                N(142, 1, "código do desconto",
                  [](const Contexto& c) { return std::string(temDesconto(c.titulo) ? "1" : "0"); }),
                N(143, 8, "data do desconto",
                  [](const Contexto& c) {
                      return temDesconto(c.titulo) && c.titulo.DataDesconto != TDateTime()
                                 ? ddmmyyyy(c.titulo.DataDesconto)
                                 : std::string("0");
                  }),
                N(151, 15, "valor do desconto",
                  [](const Contexto& c) {
                      return temDesconto(c.titulo)
                                 ? centavos(c.titulo, c.titulo.ValorDesconto, "ValorDesconto")
                                 : std::string("0");
                  }),
                N(166, 15, "valor do IOF", valor(&TcbTitulo::ValorIOF, "ValorIOF")),
                N(181, 15, "valor do abatimento",
                  valor(&TcbTitulo::ValorAbatimento, "ValorAbatimento")),
                X(196, 25, "identificação do título",
                  [](const Contexto& c) { return c.titulo.SeuNumero; }),
                N(221, 1, "código de protesto",
                  [](const Contexto& c) {
                      return std::string(protestoImediato(c.titulo) ? "3" : "1");
                  }),
                N(222, 2, "dias para protesto",
                  [](const Contexto& c) {
                      return protestoImediato(c.titulo)
                                 ? std::string("0")
                                 : dias(c.titulo, c.titulo.DataProtesto, 2, "o protesto");
                  }),
                N(224, 1, "código de baixa",
                  [](const Contexto& c) {
                      return std::string(baixaImediata(c.titulo) ? "2" : "1");
                  }),
                N(225, 3, "dias para baixa",
                  [](const Contexto& c) {
                      return baixaImediata(c.titulo)
                                 ? std::string("0")
                                 : dias(c.titulo, c.titulo.DataBaixa, 3, "a baixa");
                  }),
                K(228, "09", "moeda"),
                B(230, 11),
            }));
    return r;
}

const Registro& segmentoQ() {
    static const Registro r(
        "segmento Q Caixa 240", 240,
        mais(
            inicioSegmento("Q"),
            {
                N(18, 1, "tipo de inscrição do sacado", tipoInscricaoSacado),
                N(19, 15, "inscrição do sacado",
                  [](const Contexto& c) { return c.titulo.Sacado.NumeroCPFCGC; }),
                X(34, 40, "nome do sacado", [](const Contexto& c) { return c.titulo.Sacado.Nome; }),
                X(74, 40, "endereço do sacado",
                  [](const Contexto& c) { return enderecoSacado(c.titulo); }),
                X(114, 15, "bairro do sacado",
                  [](const Contexto& c) { return c.titulo.Sacado.Endereco.Bairro; }),
                CEP(129, 8, "CEP do sacado",
                    [](const Contexto& c) { return c.titulo.Sacado.Endereco.CEP.str(); }),
                X(137, 15, "cidade do sacado",
                  [](const Contexto& c) { return c.titulo.Sacado.Endereco.Cidade; }),
                XD(152, 2, "estado do sacado",
                   [](const Contexto& c) { return c.titulo.Sacado.Endereco.Estado.str(); }),
                K(154, "0", "tipo de inscrição do avalista"),
                Z(155, 15),
                B(170, 71),
            }));
    return r;
}

const Registro& trailerLote() {
    static const Registro r("trailer do lote Caixa 240", 240,
                            {
                                K(1, "104", "banco"),
                                K(4, "0001", "lote"),
                                K(8, "5", "tipo de registro"),
                                B(9, 9),
                                N(18, 6, "quantidade de registros",
                                  [](const Contexto& c) { return std::to_string(c.quantidade); }),
                                Z(24, 6),
                                Z(30, 17),
                                B(47, 23),
                                Z(70, 6),
                                Z(76, 17),
                                B(93, 148),
                            });
    return r;
}

const Registro& trailerArquivo() {
    static const Registro r("trailer do arquivo Caixa 240", 240,
                            {
                                K(1, "104", "banco"),
                                K(4, "9999", "lote"),
                                K(8, "9", "tipo de registro"),
                                B(9, 9),
                                K(18, "000001", "quantidade de lotes"),
                                N(24, 6, "quantidade de registros",
                                  [](const Contexto& c) { return std::to_string(c.quantidade); }),
                                B(30, 211),
                            });
    return r;
}

// The return's records, as read.
const Registro& cabecalhoArquivoRetorno() {
    static const Registro r("cabeçalho do arquivo de retorno Caixa 240", 240,
                            {
                                R(1, 3, "banco"),
                                B(4, 4),
                                R(8, 1, "tipo de registro"),
                                B(9, 9),
                                R(18, 1, "tipo de inscrição do cedente"),
                                R(19, 14, "inscrição do cedente"),
                                R(33, 16, "código do cedente"),
                                B(49, 4),
                                R(53, 5, "agência"),
                                R(58, 1, "dígito da agência"),
                                R(59, 12, "conta"),
                                R(71, 1, "dígito da conta"),
                                B(72, 1),
                                R(73, 30, "nome do cedente"),
                                B(103, 40),
                                R(143, 1, "código de retorno"),
                                B(144, 97),
                            });
    return r;
}

const Registro& cabecalhoLoteRetorno() {
    static const Registro r("cabeçalho do lote de retorno Caixa 240", 240,
                            {
                                B(1, 8),
                                R(9, 3, "operação e serviço"),
                                B(12, 172),
                                R(184, 8, "número do arquivo"),
                                R(192, 8, "data do arquivo"),
                                B(200, 41),
                            });
    return r;
}

const Registro& segmentoTRetorno() {
    static const Registro r("segmento T de retorno Caixa 240", 240,
                            {
                                B(1, 13),
                                R(14, 1, "segmento"),
                                B(15, 1),
                                R(16, 2, "ocorrência"),
                                B(18, 29),
                                R(47, 10, "nosso número"),
                                B(57, 2),
                                R(59, 11, "seu número"),
                                B(70, 4),
                                R(74, 8, "vencimento"),
                                R(82, 15, "valor do documento"),
                                B(97, 36),
                                R(133, 1, "tipo de inscrição do sacado"),
                                R(134, 15, "inscrição do sacado"),
                                R(149, 40, "nome do sacado"),
                                B(189, 10),
                                R(199, 15, "despesa de cobrança"),
                                R(214, 10, "motivos de rejeição"),
                                B(224, 17),
                            });
    return r;
}

const Registro& segmentoURetorno() {
    static const Registro r("segmento U de retorno Caixa 240", 240,
                            {
                                B(1, 13),
                                R(14, 1, "segmento"),
                                B(15, 3),
                                R(18, 15, "juros"),
                                R(33, 15, "desconto"),
                                R(48, 15, "abatimento"),
                                R(63, 15, "IOF"),
                                B(78, 30),
                                R(108, 15, "outras despesas"),
                                R(123, 15, "outros créditos"),
                                B(138, 8),
                                R(146, 8, "data do crédito"),
                                B(154, 87),
                            });
    return r;
}

TTipoOcorrencia ocorrenciaRetorno(int codigo) {
    switch (codigo) {
        case 2:
            return toRetornoRegistroConfirmado;
        case 3:
        case 30:
            return toRetornoRegistroRecusado;
        case 6:
        case 17:
            return toRetornoLiquidado;
        case 9:
            return toRetornoBaixado;
        case 12:
            return toRetornoRecebimentoInstrucaoConcederAbatimento;
        case 13:
            return toRetornoRecebimentoInstrucaoCancelarAbatimento;
        case 14:
            return toRetornoRecebimentoInstrucaoAlterarVencimento;
        case 19:
            return toRetornoRecebimentoInstrucaoProtestar;
        case 20:
            return toRetornoRecebimentoInstrucaoSustarProtesto;
        case 23:
            return toRetornoEncaminhadoACartorio;
        case 24:
            return toRetornoRetiradoDeCartorio;
        case 25:
            return toRetornoProtestado;
        case 26:
            return toRetornoComandoRecusado;
        case 27:
            return toRetornoRecebimentoInstrucaoAlterarDados;
        case 28:
            return toRetornoDebitoTarifas;
        case 36:
            return toRetornoRecebimentoInstrucaoConcederDesconto;
        case 37:
            return toRetornoRecebimentoInstrucaoCancelarDesconto;
        case 43:
            return toRetornoProtestoOuSustacaoEstornado;
        case 44:
            return toRetornoBaixaOuLiquidacaoEstornada;
        case 45:
            return toRetornoDadosAlterados;
        default:
            return toRetornoOutrasOcorrencias;
    }
}

// What the file header says of the payee; every title of the file gets it.
struct CedenteDoArquivo {
    TTipoInscricao tipo = tiOutro;
    std::string inscricao, codigo, agencia, digitoAgencia, conta, digitoConta, nome;
};

void preencherCedente(TcbTitulo& t, const CedenteDoArquivo& c) {
    t.Cedente.TipoInscricao = c.tipo;
    t.Cedente.NumeroCPFCGC = c.inscricao;
    t.Cedente.CodigoCedente = c.codigo;
    t.Cedente.ContaBancaria.Banco.SetCodigo(banco);
    t.Cedente.ContaBancaria.CodigoAgencia = c.agencia;
    t.Cedente.ContaBancaria.DigitoAgencia = c.digitoAgencia;
    t.Cedente.ContaBancaria.NumeroConta = c.conta;
    t.Cedente.ContaBancaria.DigitoConta = c.digitoConta;
    t.Cedente.Nome = c.nome;
}

void lerT(const Linha& l, TcbTitulo& t) {
    t.TipoOcorrencia = ocorrenciaRetorno(l.inteiro("ocorrência"));
    t.NossoNumero = l.texto("nosso número");
    t.SeuNumero = l.texto("seu número");
    t.DataVencimento = l.data("vencimento");
    t.ValorDocumento = l.valor("valor do documento");
    t.Sacado.TipoInscricao = tipoInscricaoLido(l.texto("tipo de inscrição do sacado"));
    t.Sacado.NumeroCPFCGC = l.texto("inscrição do sacado");
    t.Sacado.Nome = l.aparado("nome do sacado");
    t.ValorDespesaCobranca = l.valor("despesa de cobrança");
    t.MotivoRejeicaoComando = l.texto("motivos de rejeição");
}

void lerU(const Linha& l, TcbTitulo& t) {
    t.ValorMoraJuros = l.valor("juros");
    t.ValorDesconto = l.valor("desconto");
    t.ValorAbatimento = l.valor("abatimento");
    t.ValorIOF = l.valor("IOF");
    t.ValorOutrasDespesas = l.valorAparado("outras despesas");
    t.ValorOutrosCreditos = l.valorAparado("outros créditos");
    t.DataCredito = l.data("data do crédito");
}

void conferirLote(const TcbCobranca& cobranca, const std::string& linha, int numeroLinha) {
    Linha l(cobranca, cabecalhoLoteRetorno(), linha, numeroLinha);
    if (l.texto("operação e serviço") != "T01")
        throw Exception("Este não é um lote de retorno de cobrança");
}

}  // namespace

std::vector<const Registro*> registrosCaixa240() {
    return {&cabecalhoArquivo(),
            &cabecalhoLote(),
            &segmentoP(),
            &segmentoQ(),
            &trailerLote(),
            &trailerArquivo(),
            &cabecalhoArquivoRetorno(),
            &cabecalhoLoteRetorno(),
            &segmentoTRetorno(),
            &segmentoURetorno()};
}

bool gerarRemessaCaixa240(TcbCobranca& cobranca, TStringList& remessa) {
    remessa.Clear();
    if (cobranca.Titulos.empty()) throw Exception("Não há títulos para gerar remessa");
    auto conferirBanco = [](const TcbTitulo& t) {
        if (codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()) != banco)
            throw Exception(mensagem("O título (Nosso Número: %s) não pertence ao banco %s",
                                     t.NossoNumero, banco) +
                            " (" + std::string(nomeBanco) + ")");
    };
    const TcbTitulo& primeiro = cobranca.Titulos[0];
    conferirBanco(primeiro);
    remessa.Add(cabecalhoArquivo().escrever({cobranca, primeiro}));
    remessa.Add(cabecalhoLote().escrever({cobranca, primeiro}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        conferirBanco(t);
        remessa.Add(segmentoP().escrever({cobranca, t, 2 * i + 1}));
        remessa.Add(segmentoQ().escrever({cobranca, t, 2 * i + 2}));
    }
    remessa.Add(trailerLote().escrever({cobranca, primeiro, 0, remessa.Count()}));
    remessa.Add(trailerArquivo().escrever({cobranca, primeiro, 0, remessa.Count() + 1}));
    return true;
}

bool lerRetornoCaixa240(TcbCobranca& cobranca, const TStringList& retorno, TcbTituloList& lidos) {
    conferirRetornoNaoVazio(retorno);
    const std::string& primeira = retorno[0];
    const int tamanho = tamanhoLinha(primeira);
    if (tamanho != 240) {
        cobranca.LayoutArquivo = laOutro;
        throw Exception("Tamanho de registro diferente de 240 bytes. Tamanho = " +
                        std::to_string(tamanho) + " bytes");
    }
    cobranca.LayoutArquivo = laCNAB240;
    Linha cabecalho(cobranca, cabecalhoArquivoRetorno(), primeira, 1);
    if (cabecalho.texto("código de retorno") != "2")
        throw Exception(cobranca.NomeArquivo +
                        " não é um arquivo de retorno de cobrança com layout CNAB240");
    conferirBancoRetorno(cabecalho.texto("banco"), banco, nomeBanco);
    if (cabecalho.texto("tipo de registro") != "0")
        throw Exception(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança "
            "com layout CNAB240");
    if (retorno.Count() < 2) throw Exception("Este não é um lote de retorno de cobrança");
    conferirLote(cobranca, retorno[1], 2);
    Linha lote(cobranca, cabecalhoLoteRetorno(), retorno[1], 2);
    const int numero = lote.inteiroAparado("número do arquivo");
    const TDateTime data = lote.data("data do arquivo");

    CedenteDoArquivo ced;
    ced.tipo = tipoInscricaoLido(cabecalho.texto("tipo de inscrição do cedente"));
    ced.inscricao = cabecalho.texto("inscrição do cedente");
    ced.codigo = cabecalho.texto("código do cedente");
    ced.agencia = cabecalho.texto("agência");
    ced.digitoAgencia = cabecalho.texto("dígito da agência");
    ced.conta = cabecalho.texto("conta");
    ced.digitoConta = cabecalho.texto("dígito da conta");
    ced.nome = cabecalho.aparado("nome do cedente");

    lidos.Reserve(retorno.Count() / 2);
    std::unique_ptr<TcbTitulo> pendente;  // a T waiting for its U
    auto fechar = [&] {
        if (pendente) lidos.Insert(lidos.Count(), std::move(pendente));
    };
    bool noLote = true;
    bool fim = false;
    for (int i = 2; i < retorno.Count(); ++i) {
        const std::string& s = retorno[i];
        const int numeroLinha = i + 1;
        if (fim)
            throw Exception(ondeLinha(cobranca, numeroLinha) +
                            "registro depois do trailer do arquivo");
        if (tamanhoLinha(s) != 240)
            throw Exception(ondeLinha(cobranca, numeroLinha) + "registro com " +
                            std::to_string(tamanhoLinha(s)) + " caracteres, esperados 240");
        const char tipo = s[7];
        if (tipo == '1') {
            if (noLote)
                throw Exception(ondeLinha(cobranca, numeroLinha) +
                                "novo lote sem o trailer do lote anterior");
            conferirLote(cobranca, s, numeroLinha);
            noLote = true;
        } else if (tipo == '3' && noLote && (s[13] == 'T' || s[13] == 'U')) {
            if (s[13] == 'T') {
                fechar();
                Linha l(cobranca, segmentoTRetorno(), s, numeroLinha);
                pendente = std::make_unique<TcbTitulo>();
                preencherCedente(*pendente, ced);
                lerT(l, *pendente);
            } else {
                if (!pendente)
                    throw Exception(ondeLinha(cobranca, numeroLinha) +
                                    "segmento U sem o segmento T do título");
                lerU(Linha(cobranca, segmentoURetorno(), s, numeroLinha), *pendente);
                fechar();
            }
        } else if (tipo == '5' && noLote) {
            fechar();
            noLote = false;
        } else if (tipo == '9' && !noLote) {
            fim = true;
        } else {
            fechar();
            cobranca.Avisos.Add(
                ondeLinha(cobranca, numeroLinha) + "registro de tipo \"" + std::string(1, tipo) +
                (tipo == '3' ? "\", segmento \"" + std::string(1, s[13]) : "") + "\" ignorado");
        }
    }
    if (!fim)
        throw Exception(ondeLinha(cobranca, retorno.Count()) +
                        (noLote ? "o arquivo termina sem o trailer do lote"
                                : "o arquivo termina sem o trailer do arquivo"));
    cobranca.DataArquivo = data;
    cobranca.NumeroArquivo = numero;
    return true;
}

}  // namespace zv::cobranca::arquivos

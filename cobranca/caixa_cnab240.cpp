// The 240-character collection files of bank 104 (Caixa): a file header, one batch with the P and
// Q segments of every title, and the trailers.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_records.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv::cobranca::arquivos {
namespace {

namespace caixa240 = layouts::collection::caixa240;

constexpr std::string_view banco = "104";
constexpr std::string_view nomeBanco = "Caixa Econ. Federal";

// Anything but a person or a company becomes "3" here, while tipoInscricaoSacado gives "9" for the
// same case. The two functions are therefore not interchangeable.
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

// One modulo 11 digit over agency and account together. The agency is brought to 5 positions and
// the account to 12 with '0' as the fill, so the digit is computed over a fixed layout of 17
// positions however short the stored values are.
std::string digitoAgenciaConta(const Contexto& c) {
    return DigitoModulo11Base(FormatarCampoBoleto(contaCedente(c).CodigoAgencia, 5, false, '0') +
                                  FormatarCampoBoleto(contaCedente(c).NumeroConta, 12, false, '0'),
                              9, false);
}

// Maps the title's occurrence to the movement code that segments P and Q both carry. An occurrence
// without a code stops the file instead of going out under a default.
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
        // Two different requests share code 31, so the occurrence cannot be recovered from the
        // code alone.
        case toRemessaDispensarJuros:
        case toRemessaAlterarNomeEnderecoSacado:
            return "31";
        default:
            // No return follows this call, so ocorrenciaInvalida must not come back; it has to end
            // in an exception.
            ocorrenciaInvalida(t);
    }
}

// The result fills the single field "emissão e distribuição" of segment P, so both characters have
// to be chosen together.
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

// The table is static and scanned in order. A kind that is not listed does not fail but falls
// through to "99", so a newly added TEspecieDocumento goes out as "99" until it gets a row.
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

// The comparison is strict, so a zero or negative amount counts as no interest. The code, date and
// amount of the interest in segment P all ask this function, which keeps the three fields
// consistent.
bool temJuros(const TcbTitulo& t) {
    return t.ValorMoraJuros > Currency();
}
// Plays the same part for the discount fields: code, date and amount are switched on or off
// together.
bool temDesconto(const TcbTitulo& t) {
    return t.ValorDesconto > Currency();
}

// Days from the due date to a later date, refused (never cut) when they need more digits.
std::string dias(const TcbTitulo& t, TDateTime ate, int largura, std::string_view campo) {
    // Whole day numbers are subtracted, so the time of day does not count. A due date of
    // 30/12/2026 and a target of 04/01/2027 give "5".
    const std::int64_t d = ate.dayNumber() - t.DataVencimento.dayNumber();
    std::string s = std::to_string(d);
    // The length of the text is compared, so with largura 2 the value 99 passes and 100 is
    // refused. A minus sign would also take up a position, but the callers in segment P ask for
    // days only when the target date is later than the due date.
    if (static_cast<int>(s.size()) > largura)
        throw Exception("Título (" + identificacao(t) + "): os " + s + " dias até " +
                        std::string(campo) + " não cabem em " + std::to_string(largura) +
                        " posições");
    return s;
}

// A protest date on or before the due date counts as immediate, equality included. Segment P then
// sends code "3" with zero days, so dias is not called for such a title.
bool protestoImediato(const TcbTitulo& t) {
    return t.DataVencimento >= t.DataProtesto;
}
// The same comparison for the write-off date, which selects code "2" with zero days.
bool baixaImediata(const TcbTitulo& t) {
    return t.DataVencimento >= t.DataBaixa;
}

// Builds a rule from a pointer to a Currency member, so that plain amount fields need no lambda of
// their own. nome is captured as a view and used each time the rule runs, so it must outlive the
// static layouts; the string literals passed below do.
Valor valor(Currency TcbTitulo::*membro, std::string_view nome) {
    return [membro, nome](const Contexto& c) { return centavos(c.titulo, c.titulo.*membro, nome); };
}

// The number comes from the context, not from the title. gerarRemessaCaixa240 sets it for segments
// P and Q only and passes 0 with the trailers.
std::string sequencial(const Contexto& c) {
    return std::to_string(c.sequencial);
}
std::string movimentoDoTitulo(const Contexto& c) {
    return movimento(c.titulo);
}

// The payee's account, alike in the headers and in segment P.
std::vector<Regra> contaDoCedente() {
    // Each rule pairs a field name with the function that yields its text for a given context.
    // Changing one here changes the file header, the lot header and segment P at once.
    return {
        {"agência", [](const Contexto& c) { return contaCedente(c).CodigoAgencia; }},
        {"dígito da agência", [](const Contexto& c) { return contaCedente(c).DigitoAgencia; }},
        {"conta", [](const Contexto& c) { return contaCedente(c).NumeroConta; }},
        {"dígito da conta", [](const Contexto& c) { return contaCedente(c).DigitoConta; }},
        {"dígito da agência e conta", digitoAgenciaConta},
    };
}

// The rules of the payee's fields in both headers.
std::vector<Regra> cedenteDoCabecalho() {
    // Extends the account rules with the payee's identity. Segment P uses contaDoCedente directly
    // because it takes only the account part.
    return mais(
        contaDoCedente(),
        {
            {"tipo de inscrição do cedente", tipoInscricaoCedente},
            {"inscrição do cedente",
             [](const Contexto& c) { return c.titulo.Cedente.NumeroCPFCGC; }},
            {"código do cedente", [](const Contexto& c) { return c.titulo.Cedente.CodigoCedente; }},
            {"nome do cedente", [](const Contexto& c) { return c.titulo.Cedente.Nome; }},
        });
}

std::string numeroArquivo(const Contexto& c) {
    return std::to_string(c.cobranca.NumeroArquivo);
}
// The header's date and time both come from DataArquivo, so that value must carry a time of day
// for "hora do arquivo" to be other than midnight.
std::string dataArquivo(const Contexto& c) {
    return ddmmyyyy(c.cobranca.DataArquivo);
}
// The count is supplied by gerarRemessaCaixa240 and means something different in each trailer: the
// records of the lot in one, those of the whole file in the other.
std::string quantidade(const Contexto& c) {
    return std::to_string(c.quantidade);
}

const LayoutRemessa& cabecalhoArquivo() {
    // Built once on the first call and kept for the life of the program. The reference returned
    // therefore stays valid, which layoutsCaixa240 relies on when it hands out pointers. The other
    // layouts of the file follow the same pattern.
    static const LayoutRemessa r = layoutRemessa(
        caixa240::fileHeader(),
        mais(cedenteDoCabecalho(),
             {
                 {"nome do banco",
                  [](const Contexto&) { return std::string("CAIXA ECONOMICA FEDERAL"); }},
                 {"data do arquivo", dataArquivo},
                 {"hora do arquivo",
                  [](const Contexto& c) {
                      // In this format nn stands for minutes, because mm would mean the month;
                      // 14:05:09 becomes "140509".
                      return FormatDateTime("hhnnss", c.cobranca.DataArquivo);
                  }},
                 {"número do arquivo", numeroArquivo},
                 {"uso da empresa",
                  [](const Contexto& c) {
                      // Only a test file is marked. Every other movement type leaves the field's
                      // text empty.
                      return std::string(
                          c.cobranca.TipoMovimento == tmRemessaTeste ? "REMESSA-TESTE" : "");
                  }},
             }));
    return r;
}

const LayoutRemessa& cabecalhoLote() {
    // File number and date are written again here, beside the file header. On the return side,
    // lerRetornoCaixa240 likewise takes both values from the lot header.
    static const LayoutRemessa r = layoutRemessa(
        caixa240::lotHeader(), mais(cedenteDoCabecalho(), {
                                                              {"número do arquivo", numeroArquivo},
                                                              {"data do arquivo", dataArquivo},
                                                          }));
    return r;
}

const LayoutRemessa& segmentoP() {
    // Several fields of this segment depend on each other: code, date and amount for interest and
    // discount, code and day count for protest and write-off. Each group asks one shared
    // predicate, so a changed condition belongs in that predicate and not in a single rule.
    static const LayoutRemessa r = layoutRemessa(
        caixa240::segmentP(),
        mais(contaDoCedente(),
             {
                 {"sequencial", sequencial},
                 {"movimento", movimentoDoTitulo},
                 {"nosso número", [](const Contexto& c) { return c.titulo.NossoNumero; }},
                 {"emissão e distribuição",
                  [](const Contexto& c) { return emissao(c.titulo.EmissaoBoleto); }},
                 {"seu número", [](const Contexto& c) { return c.titulo.SeuNumero; }},
                 {"vencimento", [](const Contexto& c) { return ddmmyyyy(c.titulo.DataVencimento); }},
                 {"valor do documento", valor(&TcbTitulo::ValorDocumento, "ValorDocumento")},
                 {"espécie", [](const Contexto& c) { return especie(c.titulo.EspecieDocumento); }},
                 {"aceite",
                  [](const Contexto& c) {
                      // Any value other than adSim is sent as "N".
                      return std::string(c.titulo.AceiteDocumento == adSim ? "A" : "N");
                  }},
                 {"data do documento",
                  [](const Contexto& c) { return ddmmyyyy(c.titulo.DataDocumento); }},
                 {"código dos juros",
                  [](const Contexto& c) { return std::string(temJuros(c.titulo) ? "1" : "4"); }},
                 {"data dos juros",
                  [](const Contexto& c) {
                      // The date needs both an amount and a date that has been set, TDateTime()
                      // standing for unset. With interest but no date, the code is still "1" and
                      // the date goes out as "0".
                      return temJuros(c.titulo) && c.titulo.DataMoraJuros != TDateTime()
                                 ? ddmmyyyy(c.titulo.DataMoraJuros)
                                 : std::string("0");
                  }},
                 {"juros",
                  [](const Contexto& c) {
                      // Without interest the amount is "0", matching code "4", and the stored
                      // value is not converted at all.
                      return temJuros(c.titulo)
                                 ? centavos(c.titulo, c.titulo.ValorMoraJuros, "ValorMoraJuros")
                                 : std::string("0");
                  }},
                 {"código do desconto",
                  [](const Contexto& c) { return std::string(temDesconto(c.titulo) ? "1" : "0"); }},
                 {"data do desconto",
                  [](const Contexto& c) {
                      // Follows the interest date: a discount without a date keeps code "1" and
                      // sends "0" here.
                      return temDesconto(c.titulo) && c.titulo.DataDesconto != TDateTime()
                                 ? ddmmyyyy(c.titulo.DataDesconto)
                                 : std::string("0");
                  }},
                 {"valor do desconto",
                  [](const Contexto& c) {
                      return temDesconto(c.titulo)
                                 ? centavos(c.titulo, c.titulo.ValorDesconto, "ValorDesconto")
                                 : std::string("0");
                  }},
                 {"valor do IOF", valor(&TcbTitulo::ValorIOF, "ValorIOF")},
                 {"valor do abatimento", valor(&TcbTitulo::ValorAbatimento, "ValorAbatimento")},
                 {"identificação do título", [](const Contexto& c) { return c.titulo.SeuNumero; }},
                 {"código de protesto",
                  [](const Contexto& c) {
                      return std::string(protestoImediato(c.titulo) ? "3" : "1");
                  }},
                 {"dias para protesto",
                  [](const Contexto& c) {
                      // The test comes first so that dias sees only protest dates later than the
                      // due date. Two positions allow up to 99 days; a longer wait raises an
                      // exception and no file is completed.
                      return protestoImediato(c.titulo)
                                 ? std::string("0")
                                 : dias(c.titulo, c.titulo.DataProtesto, 2, "o protesto");
                  }},
                 {"código de baixa",
                  [](const Contexto& c) {
                      return std::string(baixaImediata(c.titulo) ? "2" : "1");
                  }},
                 {"dias para baixa",
                  [](const Contexto& c) {
                      // Works like the protest days but with three positions, so up to 999 days
                      // fit.
                      return baixaImediata(c.titulo)
                                 ? std::string("0")
                                 : dias(c.titulo, c.titulo.DataBaixa, 3, "a baixa");
                  }},
             }));
    return r;
}

const LayoutRemessa& segmentoQ() {
    // The payer's fields come from regrasSacado. Only the sequence, the movement and the
    // inscription type are this layout's own, the last because of its "9" for other types.
    static const LayoutRemessa r =
        layoutRemessa(caixa240::segmentQ(),
                      mais(regrasSacado(), {
                                               {"sequencial", sequencial},
                                               {"movimento", movimentoDoTitulo},
                                               {"tipo de inscrição do sacado", tipoInscricaoSacado},
                                           }));
    return r;
}

const LayoutRemessa& trailerLote() {
    static const LayoutRemessa r =
        layoutRemessa(caixa240::lotTrailer(), {{"quantidade de registros", quantidade}});
    return r;
}

const LayoutRemessa& trailerArquivo() {
    static const LayoutRemessa r =
        layoutRemessa(caixa240::fileTrailer(), {{"quantidade de registros", quantidade}});
    return r;
}

// Codes with the same meaning are grouped, such as 6 and 17 for a settled title. An unlisted code
// is no error and becomes toRetornoOutrasOcorrencias. The numbers belong to this layout: 6 means
// settled here, but changed data in the 400-character file.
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
    // The default covers only the time until lerRetornoCaixa240 has read the header's own type.
    TTipoInscricao tipo = tiOutro;
    std::string inscricao, codigo, agencia, digitoAgencia, conta, digitoConta, nome;
};

// Gives each title its own copy of the payee. The bank code comes from the constant, which is
// sound because the header's bank has been checked by then.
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

// Reads the half of a title that segment T carries: identity, due date, face value, payer and
// collection fee. None of these fields is written by lerU, so a title that has no U still keeps
// all of them.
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

// Adds the settlement side to a title that lerT has already filled: interest, discount, other
// amounts and the credit date.
void lerU(const Linha& l, TcbTitulo& t) {
    t.ValorMoraJuros = l.valor("juros");
    t.ValorDesconto = l.valor("desconto");
    t.ValorAbatimento = l.valor("abatimento");
    t.ValorIOF = l.valor("IOF");
    t.ValorOutrasDespesas = l.valorAparado("outras despesas");
    t.ValorOutrosCreditos = l.valorAparado("outros créditos");
    t.DataCredito = l.data("data do crédito");
}

// Used for the first lot and for each later one. "T01" is read as a single field holding operation
// and service, so a lot that differs in either is refused.
void conferirLote(const TcbCobranca& cobranca, const std::string& linha, int numeroLinha) {
    Linha l(cobranca, caixa240::returnLotHeader(), linha, numeroLinha);
    if (l.texto("operação e serviço") != "T01")
        throw Exception("Este não é um lote de retorno de cobrança");
}

}  // namespace

// The pointers refer to the function-local statics, so the caller must not delete them. They are
// listed in the order in which the records appear in a file.
std::vector<const LayoutRemessa*> layoutsCaixa240() {
    return {&cabecalhoArquivo(), &cabecalhoLote(), &segmentoP(),
            &segmentoQ(),        &trailerLote(),   &trailerArquivo()};
}

// Writes file header, lot header, a P and Q pair per title, lot trailer and file trailer. The
// headers and trailers are rendered from the first title, so its payee stands for the whole file.
// An exception can leave remessa partly filled, since lines are added as they are rendered.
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
    // The first title is checked before the loop because both headers are built from it.
    conferirBanco(primeiro);
    remessa.Add(cabecalhoArquivo().render({cobranca, primeiro}));
    remessa.Add(cabecalhoLote().render({cobranca, primeiro}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        conferirBanco(t);
        // The sequence runs over segments, not titles, and starts at 1: the third title has i = 2
        // and gets 5 for P and 6 for Q.
        remessa.Add(segmentoP().render({cobranca, t, 2 * i + 1}));
        remessa.Add(segmentoQ().render({cobranca, t, 2 * i + 2}));
    }
    // The count is taken before this line is added. It includes the file header but not this
    // trailer, and the two cancel out. With two titles there are 6 lines so far, and the lot also
    // has 6 records: header, four segments and trailer.
    remessa.Add(trailerLote().render({cobranca, primeiro, 0, remessa.Count()}));
    // Here the lot trailer is already counted, and the 1 added stands for this record itself. With
    // two titles that is 7 + 1 = 8, the number of lines in the file.
    remessa.Add(trailerArquivo().render({cobranca, primeiro, 0, remessa.Count() + 1}));
    return true;
}

// Fills lidos and leaves cobranca.Titulos alone. Bad structure raises an exception, while a record
// it has no use for only leaves a notice in Avisos.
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
    Linha cabecalho(cobranca, caixa240::returnFileHeader(), primeira, 1);
    if (cabecalho.texto("código de retorno") != "2")
        throw Exception(cobranca.NomeArquivo +
                        " não é um arquivo de retorno de cobrança com layout CNAB240");
    conferirBancoRetorno(cabecalho.texto("banco"), banco, nomeBanco);
    if (cabecalho.texto("tipo de registro") != "0")
        throw Exception(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança "
            "com layout CNAB240");
    // Must come before retorno[1] is read, since a file may consist of the header alone.
    if (retorno.Count() < 2) throw Exception("Este não é um lote de retorno de cobrança");
    conferirLote(cobranca, retorno[1], 2);
    Linha lote(cobranca, caixa240::returnLotHeader(), retorno[1], 2);
    // Number and date wait in locals until the whole file has been accepted, so a rejected file
    // does not overwrite the values in cobranca.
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

    // Sized for two lines per title, a T and a U.
    lidos.Reserve(retorno.Count() / 2);
    std::unique_ptr<TcbTitulo> pendente;  // a T waiting for its U
    OcorrenciasLidas lidas;
    // Moves the waiting title into lidos and does nothing when there is none. It is called from
    // several branches and relies on the move leaving pendente empty, so that a second call does
    // not add the title again.
    auto fechar = [&] {
        if (pendente) lidos.Insert(lidos.Count(), std::move(pendente));
    };
    // Starts as true because the second line has already been accepted as a lot header. The loop
    // therefore begins at the third line.
    bool noLote = true;
    bool fim = false;
    for (int i = 2; i < retorno.Count(); ++i) {
        const std::string& s = retorno[i];
        const int numeroLinha = i + 1;
        if (fim)
            throw Exception(ondeLinha(cobranca, numeroLinha) +
                            "registro depois do trailer do arquivo");
        // Checked before any field is read, since fields are taken from fixed positions.
        if (tamanhoLinha(s) != 240)
            throw Exception(ondeLinha(cobranca, numeroLinha) + "registro com " +
                            std::to_string(tamanhoLinha(s)) + " caracteres, esperados 240");
        const Linha controle(cobranca, caixa240::returnRecord(), s, numeroLinha);
        const char tipo = controle.texto("tipo de registro").front();
        const std::string_view segmento = controle.texto("segmento");
        // A further lot is accepted only once the previous one has been closed by its trailer. Its
        // payee is not read again; the file header's payee applies to all lots.
        if (tipo == '1') {
            if (noLote)
                throw Exception(ondeLinha(cobranca, numeroLinha) +
                                "novo lote sem o trailer do lote anterior");
            conferirLote(cobranca, s, numeroLinha);
            noLote = true;
        } else if (tipo == '3' && noLote && (segmento == "T" || segmento == "U")) {
            if (segmento == "T") {
                // A T that never got its U is stored at this point with the data of lerT alone.
                // The lines T, T, U thus give two titles, and only the second has the amounts of
                // lerU.
                fechar();
                Linha l(cobranca, caixa240::returnSegmentT(), s, numeroLinha);
                pendente = std::make_unique<TcbTitulo>();
                preencherCedente(*pendente, ced);
                lerT(l, *pendente);
                lidas.conferir(cobranca, *pendente, numeroLinha);
            } else {
                // pendente is empty after a completed pair, so a second U in a row is refused as
                // well. An ignored record also closes the waiting T, so a U has to follow its T
                // directly.
                if (!pendente)
                    throw Exception(ondeLinha(cobranca, numeroLinha) +
                                    "segmento U sem o segmento T do título");
                lerU(Linha(cobranca, caixa240::returnSegmentU(), s, numeroLinha), *pendente);
                fechar();
            }
        } else if (tipo == '5' && noLote) {
            // A last T without U would otherwise still be waiting when the lot ends.
            fechar();
            noLote = false;
        } else if (tipo == '9' && !noLote) {
            // Reached only after a lot trailer. A file trailer inside an open lot falls to the
            // branch below, is reported as ignored, and the file is then refused at the end.
            fim = true;
        } else {
            fechar();
            cobranca.Avisos.Add(
                ondeLinha(cobranca, numeroLinha) + "registro de tipo \"" + std::string(1, tipo) +
                (tipo == '3' ? "\", segmento \"" + std::string(segmento) : "") + "\" ignorado");
        }
    }
    // A file cut short is refused even though its titles were readable. noLote tells which trailer
    // was missing.
    if (!fim)
        throw Exception(ondeLinha(cobranca, retorno.Count()) +
                        (noLote ? "o arquivo termina sem o trailer do lote"
                                : "o arquivo termina sem o trailer do arquivo"));
    cobranca.DataArquivo = data;
    cobranca.NumeroArquivo = numero;
    return true;
}

}  // namespace zv::cobranca::arquivos

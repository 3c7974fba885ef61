// The 400-character collection files of banks 341 and 653, which share one layout.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_records.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/exceptions.h"

namespace zv::cobranca {
namespace arquivos {
namespace {

namespace itau400 = layouts::collection::itau400;

// Turns the title's occurrence into the two-digit code the remessa carries. An occurrence with no
// code here goes to ocorrenciaInvalida, which must not return: nothing follows the call, so the
// function would otherwise end without a value. A new occurrence needs its own case, or the whole
// remessa stops on that title.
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
            ocorrenciaInvalida(t);
    }
}

// Folds several kinds into one code, so the trip to the bank and back can lose detail:
// edNotaPromissoriaRural leaves as "02", and especieRetorno reads "02" as edNotaPromissoria. A
// kind without a case leaves as "99" instead of stopping the file.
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

// Reverse of especieRemessa by a linear search of the table. Where two kinds share a code, the
// table names the plain one. Codes it lacks, "99" and blanks among them, come back as edOutros, so
// an unexpected kind does not stop the reading.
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

// Sorts the bank's numeric occurrence in two steps: codes with a meaning of their own leave
// through the switch, and the rest fall to the range test after it. Several codes may share one
// result, as 6 and 8 both mean liquidated.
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
    // The ranges step around codes the switch has already taken, such as 32, 34, 35, 45 and 46.
    // For example, 38 lies in 36 to 44 and becomes a fee debit, while 47 is in no range and ends
    // as toRetornoOutrasOcorrencias.
    if ((codigo >= 26 && codigo <= 30) || codigo == 33 || (codigo >= 36 && codigo <= 44) ||
        codigo == 48 || (codigo >= 51 && codigo <= 56))
        return toRetornoDebitoTarifas;
    return toRetornoOutrasOcorrencias;
}

// The layout is built on the first call and kept for the life of the program, so the reference
// stays valid and layoutsItau400 can hand out its address. The bank's name is the one rule added
// here to the shared header rules.
const LayoutRemessa& cabecalhoRemessa() {
    static const LayoutRemessa r = layoutRemessa(
        itau400::header(),
        mais(regrasCabecalho400(),
             {{"nome do banco", [](const Contexto& c) { return contaCedente(c).Banco.Nome(); }}}));
    return r;
}

// The rules capture nothing and read the title from the Contexto given at each render, which lets
// one static layout serve every title of every file. A rule that captured a title or a collection
// would keep using the first one it saw.
const LayoutRemessa& detalheRemessa() {
    static const LayoutRemessa r = layoutRemessa(
        itau400::detail(),
        mais(
            regrasDetalhe400(),
            {
                {"ocorrência", [](const Contexto& c) { return ocorrenciaRemessa(c.titulo); }},
                {"número do documento", [](const Contexto& c) { return c.titulo.NumeroDocumento; }},
                {"espécie",
                 [](const Contexto& c) { return especieRemessa(c.titulo.EspecieDocumento); }},
                {"aceite",
                 [](const Contexto& c) {
                     // Any value other than adSim, an unset one included, is sent as "N".
                     return std::string(c.titulo.AceiteDocumento == adSim ? "A" : "N");
                 }},
                {"juros",
                 [](const Contexto& c) {
                     return centavos(c.titulo, c.titulo.ValorMoraJuros, "ValorMoraJuros");
                 }},
                {"data do desconto",
                 [](const Contexto& c) {
                     // A default TDateTime stands for no discount date. Six zeros keep the same
                     // width as a ddmmyy date, so the fields after it do not shift.
                     return c.titulo.DataDesconto == TDateTime() ? std::string("000000")
                                                                 : ddmmyy(c.titulo.DataDesconto);
                 }},
                {"valor do desconto",
                 [](const Contexto& c) {
                     // Sent whether or not there is a discount date; the two rules do not look at
                     // each other.
                     return centavos(c.titulo, c.titulo.ValorDesconto, "ValorDesconto");
                 }},
                {"valor do IOF",
                 [](const Contexto& c) {
                     return centavos(c.titulo, c.titulo.ValorIOF, "ValorIOF");
                 }},
                {"valor do abatimento",
                 [](const Contexto& c) {
                     return centavos(c.titulo, c.titulo.ValorAbatimento, "ValorAbatimento");
                 }},
            }));
    return r;
}

const LayoutRemessa& trailerRemessa() {
    static const LayoutRemessa r = layoutRemessa(itau400::trailer(), {regraNumeroRegistro()});
    return r;
}

}  // namespace

// The pointers lead to function statics, so the caller must not delete them. They come in the
// order of the records in a file: header, detail, trailer.
std::vector<const LayoutRemessa*> layoutsItau400() {
    return {&cabecalhoRemessa(), &detalheRemessa(), &trailerRemessa()};
}

}  // namespace arquivos

using namespace arquivos;

// Fills remessa with one header, one detail per title and one trailer, and returns true; every
// refusal is an exception. The list is emptied first, but a failure halfway leaves the lines
// already added, so the caller must discard it when this throws.
bool gerarRemessaItau400(TcbCobranca& cobranca, TStringList& remessa, std::string_view banco,
                         std::string_view nomeBanco) {
    remessa.Clear();
    // The bank reads this layout only: a file asked in another must not come out as this one.
    if (cobranca.LayoutArquivo != laCNAB400)
        throw Exception(mensagem("O banco %s - %s gera a remessa de cobrança só no layout CNAB400",
                                 banco, nomeBanco) +
                        " (pedido: " + layoutTexto(cobranca.LayoutArquivo) + ")");
    if (cobranca.Titulos.empty()) throw Exception("Não há títulos para gerar remessa");
    remessa.Add(cabecalhoRemessa().render({cobranca, cobranca.Titulos[0], 1, 0}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        // Checked title by title just before rendering, because the caller chose this writer from
        // a bank code and each title carries its own account.
        if (codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()) != banco)
            throw Exception(mensagem("Titulo não pertence ao banco %s - %s", banco, nomeBanco));
        // The header is record 1, so the title at index 0 is record 2. With three titles the
        // details are 2, 3 and 4, and the trailer is Count() + 2 = 5.
        remessa.Add(detalheRemessa().render({cobranca, t, i + 2, 0}));
    }
    remessa.Add(
        trailerRemessa().render({cobranca, cobranca.Titulos[0], cobranca.Titulos.Count() + 2, 0}));
    return true;
}

// Reads the whole file into a local list and touches the collection's date, number and titles at
// the end. When a line fails, Titulos is left empty and DataArquivo and NumeroArquivo keep their
// earlier values.
bool lerRetornoItau400(TcbCobranca& cobranca, const TStringList& retorno, std::string_view banco,
                       std::string_view nomeBanco) {
    cobranca.Titulos.Clear();
    conferirRetornoNaoVazio(retorno);
    const std::string& primeira = retorno[0];
    // The literal has exactly 19 characters. A shorter first line compares as different, so a
    // truncated header is refused here too.
    if (primeira.compare(0, 19, "02RETORNO01COBRANCA") != 0)
        throw Exception(cobranca.NomeArquivo + " não é um arquivo de retorno de cobrança");
    Linha cabecalho(cobranca, itau400::returnHeader(), primeira, 1);
    conferirBancoRetorno(cabecalho.texto("código do banco"), banco, nomeBanco);
    // Read before the details because the callback below copies it into every title.
    const std::string nomeCedente = cabecalho.aparado("nome do cedente");
    const TDateTime data = cabecalho.data("data do arquivo");
    const int numero = cabecalho.inteiroAparado("número do arquivo");

    TcbTituloList lidos;
    lerDetalhes400(cobranca, retorno, itau400::returnDetail(), lidos,
                   [&](const Linha& l, TcbTitulo& t) {
                       // Must come first: the lines below copy the account number and digit from
                       // the title it fills, and then set fields of their own on top.
                       lerDetalhe400(l, t);
                       TcbCedente& ced = t.Cedente;
                       ced.CodigoCedente = ced.ContaBancaria.NumeroConta;
                       ced.DigitoCodigoCedente = ced.ContaBancaria.DigitoConta;
                       t.TipoOcorrencia = ocorrenciaRetorno(l.inteiro("ocorrência"));
                       t.EspecieDocumento = especieRetorno(l.texto("espécie"));
                       // With tiOutro the report prints the payer's tax number as it stands,
                       // without a CPF or CNPJ mask.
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

// The 400-character collection files of bank 104 (Caixa), and the bank's choice between its two
// layouts.

#include "cobranca/bank_dispatch.h"
#include "cobranca/boleto_routines.h"
#include "cobranca/collection_files.h"
#include "cobranca/collection_records.h"
#include "layouts/collection_shapes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv::cobranca {
namespace arquivos {
namespace {

namespace caixa400 = layouts::collection::caixa400;

constexpr std::string_view banco = "104";
constexpr std::string_view nomeBanco = "Caixa Econ. Federal";

// Joins the instructions with single spaces, because the detail record has one field for all of
// them. No instructions give an empty text.
std::string instrucoesNumaLinha(const TcbTitulo& t) {
    std::string r;
    for (int i = 0; i < t.Instrucoes().Count(); ++i) {
        if (i > 0) r += ' ';
        r += t.Instrucoes()[i];
    }
    return r;
}

const LayoutRemessa& cabecalhoRemessa() {
    // Built on first use and kept, so the address handed out by layoutsCaixa400 stays valid.
    static const LayoutRemessa r = layoutRemessa(
        caixa400::header(),
        mais(regrasCabecalho400(),
             {
                 {"nome do banco", [](const Contexto&) { return std::string("C ECON FEDERAL"); }},
                 {"número do arquivo",
                  [](const Contexto& c) { return std::to_string(c.cobranca.NumeroArquivo); }},
             }));
    return r;
}

const LayoutRemessa& detalheRemessa() {
    // regrasDetalhe400 supplies the common rules; the ones added here are what this bank's detail
    // record needs besides.
    static const LayoutRemessa r = layoutRemessa(
        caixa400::detail(),
        mais(regrasDetalhe400(),
             {
                 {"dígito do nosso número",
                  [](const Contexto& c) {
                      // The context holds the title as const, but CalcularDigitoNossoNumero is not
                      // a const method. The titles rendered by gerarRemessaCaixa400 come from a
                      // non-const TcbCobranca, so the object behind the cast is itself modifiable.
                      return const_cast<TcbTitulo&>(c.titulo).CalcularDigitoNossoNumero();
                  }},
                 {"instruções", [](const Contexto& c) { return instrucoesNumaLinha(c.titulo); }},
                 {"seu número (documento)", [](const Contexto& c) { return c.titulo.SeuNumero; }},
             }));
    return r;
}

const LayoutRemessa& trailerRemessa() {
    static const LayoutRemessa r = layoutRemessa(caixa400::trailer(), {regraNumeroRegistro()});
    return r;
}

// The numbering is not that of the 240-character layout: 2 is a write-off here and a confirmed
// registration there. The two tables must not be merged.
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
            // Covers the codes that all report changed data, so 8 and 30 give
            // toRetornoDadosAlterados, while 13 matches nothing and becomes
            // toRetornoOutrasOcorrencias.
            if ((codigo >= 6 && codigo <= 12) || codigo == 30) return toRetornoDadosAlterados;
            return toRetornoOutrasOcorrencias;
    }
}

}  // namespace

std::vector<const LayoutRemessa*> layoutsCaixa400() {
    return {&cabecalhoRemessa(), &detalheRemessa(), &trailerRemessa()};
}

// Two-digit form of the inscription type. Anything but a person or a company gives "03".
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

// Writes the header, one detail per title and the trailer. Each title's bank is checked just
// before its own line is rendered, so an exception can leave the earlier lines in remessa.
bool gerarRemessaCaixa400(TcbCobranca& cobranca, TStringList& remessa) {
    remessa.Clear();
    if (cobranca.Titulos.empty()) throw Exception("Não há títulos para gerar remessa");
    const TcbTitulo& primeiro = cobranca.Titulos[0];
    remessa.Add(cabecalhoRemessa().render({cobranca, primeiro, 1}));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TcbTitulo& t = cobranca.Titulos[i];
        if (codigoClasseBanco(t.Cedente.ContaBancaria.Banco.Codigo()) != banco)
            throw Exception(mensagem("Titulo não pertence ao banco %s - %s", banco, nomeBanco));
        // The header is record 1, so the first title, with i = 0, is record 2. Three titles take
        // records 2 to 4 and the trailer gets 3 + 2 = 5.
        remessa.Add(detalheRemessa().render({cobranca, t, i + 2}));
    }
    remessa.Add(trailerRemessa().render({cobranca, primeiro, cobranca.Titulos.Count() + 2}));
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
    // The first 19 characters must match exactly, before any field of the header is read.
    if (primeira.compare(0, 19, "02RETORNO01COBRANCA") != 0)
        throw Exception(cobranca.NomeArquivo +
                        " não é um arquivo de retorno de cobrança com layout CNAB400");
    Linha cabecalho(cobranca, caixa400::returnHeader(), primeira, 1);
    conferirBancoRetorno(cabecalho.texto("código do banco"), banco, nomeBanco);
    // Kept in locals until the details have been read, so a failure there leaves the date and
    // number in cobranca unchanged.
    const TDateTime data = cabecalho.data("data do arquivo");
    const int numero = cabecalho.inteiroAparado("número do arquivo");
    const std::string nomeCedente = cabecalho.aparado("nome do cedente");

    lerDetalhes400(cobranca, retorno, caixa400::returnDetail(), lidos,
                   [&](const Linha& l, TcbTitulo& t) {
                       // The common fields are read first, and the assignments after it then set
                       // what is specific to this bank.
                       lerDetalhe400(l, t);
                       t.TipoOcorrencia = ocorrenciaRetorno(l.inteiro("ocorrência"));
                       // The occurrence text is kept beside the mapped type, so a code that ends
                       // up as toRetornoOutrasOcorrencias can still be told apart.
                       t.MotivoRejeicaoComando = l.texto("ocorrência");
                       t.Cedente.ContaBancaria.Banco.SetCodigo(banco);
                       t.Cedente.Nome = nomeCedente;
                   });
    cobranca.DataArquivo = data;
    cobranca.NumeroArquivo = numero;
    return true;
}

}  // namespace arquivos

// The caller chooses the format through LayoutArquivo. Any other layout returns false with remessa
// untouched, not even cleared.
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

// Goes by the length of the first line and overwrites LayoutArquivo, so the caller's setting plays
// no part in reading. The old titles are dropped at once and the new ones moved in only after a
// complete read, so an exception leaves Titulos empty.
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

// Publishes the two operations on the bank's class. The std::function values are captured by copy,
// so they live as long as the published functions.
void publicar(TRegisteredClass& classe, Remessa remessa, Retorno retorno) {
    auto conferir = [](TcbCobranca* c, TStringList* l) {
        // The published signatures pass pointers, which are dereferenced right after this check.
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

// Returns false, with nothing published, for a bank that has no collection files here. nome is
// used only for 341 and 653.
bool publicarArquivosCobranca(TRegisteredClass& classe, std::string_view codigo,
                              std::string_view nome) {
    if (codigo == "104") {
        publicar(classe, &gerarRemessaCaixa, &lerRetornoCaixa);
        return true;
    }
    if (codigo == "341" || codigo == "653") {
        // The lambdas outlive this call, so they need strings of their own rather than the views
        // passed in. The copies also let 341 and 653 share the same routines, each with its own
        // code and name.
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

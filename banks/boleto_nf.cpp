/*
 * Prints bank payment slips (boletos) onto pre-printed forms, one page per title, from layouts
 * written as data. A layout is a list of items, each with a line, a column and a text whose braces
 * name dataset columns. ImprimeBoletos checks that the dataset has the columns the layout needs,
 * then fills each item for each title and places it on the page. A print-once step surrounds the
 * sending: the boletos are recorded as being printed, the job is closed, and then the titles are
 * marked. The exported functions at the end each pair one layout with this shared routine.
 */
#include "banks/boleto_nf.h"

#include <cstdint>
#include <set>

#include "banks/impressao_parcial.h"
#include "core/impressao_unica.h"
#include "core/u_zorva_db.h"
#include "include/zorvafin/rdprint.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {
namespace {

using F = TFormatoItem;

// Built on the first call and kept, so the amounts here use Brazilian separators whatever the
// machine's regional settings are.
const TFormatSettings& ptBR() {
    static const TFormatSettings fs = TFormatSettings::ptBR();
    return fs;
}

// Left-aligned item: `coluna` is where the text starts. Mascara and SoAbaixoDoMinimo are not
// parameters, so a layout that needs them sets them on the finished item, as the Bradesco one
// does.
TItemBoleto item(int linha, int coluna, std::string fonte, F formato = F::Texto,
                 TFonteAtributos atributos = Normal) {
    return TItemBoleto{linha, coluna, false, std::move(fonte), formato, atributos};
}
// Right-aligned item: `coluna` is where the text ends. It suits amounts, whose last digit must
// stay in place whatever their length.
TItemBoleto fim(int linha, int coluna, std::string fonte, F formato = F::Texto) {
    return TItemBoleto{linha, coluna, true, std::move(fonte), formato, Normal};
}

constexpr TFonteAtributos kNegrito12 = Negrito | Comp12;

// The payer's block, three lines from `linha`: `nome`, street and district, `cidade`.
std::vector<TItemBoleto> sacado(int linha, int coluna, std::string nome, std::string cidade,
                                TFonteAtributos atributos = Normal) {
    // The middle line is fixed, so a layout that uses this block needs ENDERECO and BAIRRO in its
    // dataset whatever it passes for `nome` and `cidade`.
    return {item(linha, coluna, std::move(nome), F::Texto, atributos),
            item(linha + 1, coluna, "{ENDERECO} - {BAIRRO}", F::Texto, atributos),
            item(linha + 2, coluna, std::move(cidade), F::Texto, atributos)};
}
// The name block of the company layouts: company name and CNPJ, postal code, city and state.
std::vector<TItemBoleto> sacadoEmpresa(int linha, int coluna, TFonteAtributos atributos) {
    return sacado(linha, coluna, "{RAZAO_SOCIAL} - {CNPJ_CLIENTE}", "{CEP} - {CIDADE} - {UF}",
                  atributos);
}
// A layout's items from its parts, in order.
std::vector<TItemBoleto> itens(std::initializer_list<std::vector<TItemBoleto>> partes) {
    // The order of the parts is kept, and LeiauteBradesco relies on it when it picks an item by
    // index.
    std::vector<TItemBoleto> out;
    for (const auto& p : partes) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The names between braces of an item's text, in order.
std::vector<std::string> referencias(const std::string& fonte) {
    std::vector<std::string> nomes;
    // "{CEP} - {CIDADE}" gives CEP and CIDADE. An opening brace with no closing one ends the scan,
    // which matches textoItem, where such a tail is plain text and needs no column.
    for (std::size_t i = fonte.find('{'); i != std::string::npos; i = fonte.find('{', i + 1)) {
        const std::size_t j = fonte.find('}', i);
        if (j == std::string::npos) break;
        nomes.push_back(fonte.substr(i + 1, j - i - 1));
    }
    return nomes;
}

// Turns one field into text by the item's format. A null gives empty text, not a zero amount,
// while the words around the braces still print. The format belongs to the item, so several fields
// in one item share it.
std::string formata(const TField& campo, const TItemBoleto& it) {
    if (campo.IsNull()) return {};
    switch (it.Formato) {
        case F::Texto:
            return campo.AsString();
        case F::Numero:
            return Format("%.2n", {Variant(campo.AsCurrency())}, ptBR());
        case F::Inteiro:
            return Format("%.0n", {Variant(campo.AsCurrency())}, ptBR());
        case F::Moeda:
            return Format("%.2m", {Variant(campo.AsCurrency())}, ptBR());
        case F::Mascara:
            return FormatCurr(it.Mascara, campo.AsCurrency(), ptBR());
    }
    return {};
}

// The daily interest: the amount times the daily rate, rounded once to the cent from the exact
// product.
Currency jurosDiarios(TQuery& dados) {
    // The Currency raw value has four decimals, hence the 4. Working in decimals keeps binary
    // floating-point error out of the product before it is rounded.
    const detail::Decimal valor =
        detail::toDecimal(dados.FieldByName("VALOR").AsCurrency().raw(), 4);
    // The rate is multiplied as it stands, with no division by 100, so MORA must be a fraction.
    // With VALOR 1000,00 and MORA 0.0033 the product is 3.30, which gives 330 centavos.
    const detail::Decimal taxa = detail::toDecimal(dados.FieldByName("MORA").AsFloat());
    std::int64_t centavos = 0;
    // A product that does not fit the scaled integer stops the job with the title's amount in the
    // message, so no wrong interest reaches the paper.
    if (!detail::toScaled(detail::multiply(valor, taxa), 2, centavos))
        throw Exception("Juros diários fora do limite: " + dados.FieldByName("VALOR").AsString());
    // From cents back to four decimals: 330 centavos become raw 33000, which is 3,30.
    return Currency::fromRaw(centavos * 100);
}

// Fills an item's text from left to right: literal text is copied and each pair of braces is
// replaced. Names starting with # are computed here, #BOLETO from the running number and #JUROS
// from jurosDiarios; other names are read from the current row. A new # name must also be handled
// in ColunasLeiaute, or it would be looked for as a column.
std::string textoItem(const TItemBoleto& it, TQuery& dados, std::int64_t boleto) {
    std::string out;
    std::size_t i = 0;
    while (i < it.Fonte.size()) {
        const std::size_t a = it.Fonte.find('{', i);
        const std::size_t b = a == std::string::npos ? a : it.Fonte.find('}', a);
        // True both when no brace is left and when one is never closed; either way the rest is
        // copied as it is and the loop ends.
        if (b == std::string::npos) {
            out += it.Fonte.substr(i);
            break;
        }
        out += it.Fonte.substr(i, a - i);
        const std::string nome = it.Fonte.substr(a + 1, b - a - 1);
        if (nome == "#BOLETO") {
            // Grouped by thousands, so boleto 1234 prints as "1.234".
            out += Format("%.0n", {Variant(static_cast<long long>(boleto))}, ptBR());
        } else if (nome == "#JUROS") {
            out += Format("%.2m", {Variant(jurosDiarios(dados))}, ptBR());
        } else {
            out += formata(dados.FieldByName(nome), it);
        }
        i = b + 1;
    }
    return out;
}

// For a right-aligned item the start is worked back from the end: "1.234,56" has 8 characters, so
// with column 80 it starts at 73 and its last digit falls on 80. The length counts characters, not
// bytes, because accented letters take more than one byte in UTF-8.
void imprimeItem(TRDprint& rd, const TItemBoleto& it, const std::string& texto) {
    int coluna = it.Coluna;
    if (it.AlinhaDireita) coluna = it.Coluna - static_cast<int>(utf8::length(texto)) + 1;
    if (it.Atributos == Normal)
        rd.Imp(it.Linha, coluna, texto);
    else
        rd.ImpF(it.Linha, coluna, texto, it.Atributos);
}

// Characters `de` to `ate`, counted from 1 with both ends included. Text shorter than `de` gives
// an empty string, which the caller uses to leave out the note's second line.
std::string caracteres(const std::string& s, std::size_t de, std::size_t ate) {
    if (utf8::length(s) < de) return {};
    return std::string(utf8::substr(s, de - 1, ate - de + 1));
}

// The titles' marking, inside the print-once step's transaction.
void marcaTitulos(const std::vector<TDocumentoEmImpressao>& boletos) {
    // One statement run once per boleto with new parameters. Chave is the title's key and Numero
    // the bank number it was printed with. The 'I' written here is the value boletoImpresso looks
    // for, so the two must change together.
    TQuery u;
    u.SQL().Add(
        "UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = :NUMERO, SITUACAO = 'I'"
        " WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL");
    for (const TDocumentoEmImpressao& b : boletos) {
        u.ParamByName("NUMERO").SetAsString(b.Numero);
        u.ParamByName("SEQUENCIAL").SetAsLargeInt(b.Chave);
        u.ExecSQL();
    }
}

// A title printed by an earlier boleto job.
bool boletoImpresso(std::int64_t titulo) {
    TQuery q;
    q.SQL().Add(
        "SELECT 1 FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL"
        " AND SITUACAO = 'I'");
    q.ParamByName("SEQUENCIAL").SetAsLargeInt(titulo);
    q.Open();
    return !q.IsEmpty();
}

// The exported functions receive pointers to pointers, so both levels are checked before use. The
// same holds for the dataset in conjunto.
TRDprint& componente(TRDprint** rd) {
    if (!rd || !*rd) throw Exception("Componente de impressão não informado");
    return **rd;
}
TQuery& conjunto(TQuery** dados) {
    if (!dados || !*dados) throw Exception("Conjunto de dados dos boletos não informado");
    return **dados;
}

}  // namespace

const TLeiauteBoleto& LeiauteBancoDoBrasil() {
    static const TLeiauteBoleto l{
        "Banco do Brasil",
        true,
        24,
        TEspacamento::Seis,
        itens({{
                   item(2, 67, "{DATA_VENCIMENTO}", F::Texto, kNegrito12),
                   item(5, 2, "{DATA_EMISSAO}"),
                   item(5, 14, "{NUMERO_TITULO}"),
                   item(5, 38, "DM"),
                   item(5, 47, "N"),
                   item(5, 51, "{DATA_EMISSAO}"),
                   fim(6, 80, "{VALOR}", F::Numero),
                   item(8, 2, "{#BOLETO}"),
                   item(9, 2, "Permanencia por dia: {MORA_DIARIA}", F::Moeda),
                   item(10, 2, "Apos o vencimento pagar somente no Banco do Brasil."),
                   item(11, 2, "CNPJ cedente : {CNPJ}"),
                   item(12, 2, "PROTESTAR 05 DIAS APÓS O VENCIMENTO"),
               },
               sacado(15, 6, "{NOME_CGC_CLIENTE}", "{CEP} - {CIDADE}"),
               {fim(17, 80, "{CODIGO_CLIENTE_REPRESENTANTE}")}}),
    };
    return l;
}

// AjustaPagina is false, so the line count of 0 is not used and the component keeps the page size
// it already had. The interest is computed here by #JUROS, so the dataset must bring MORA, where
// the Banco do Brasil and Bradesco layouts read a ready MORA_DIARIA.
const TLeiauteBoleto& LeiauteOvestra() {
    static const TLeiauteBoleto l{
        "Ovestra",
        false,
        0,
        TEspacamento::Seis,
        itens({{
                   item(2, 2, "{CIDADE}"),
                   item(2, 62, "{DATA_VENCIMENTO}"),
                   item(6, 2, "{DATA_EMISSAO}"),
                   item(6, 14, "{NUMERO_TITULO}"),
                   item(6, 30, "DUPL."),
                   item(6, 39, "N"),
                   fim(7, 71, "{VALOR}", F::Numero),
                   item(9, 36, "{#JUROS}"),
                   item(11, 2, "PROTESTAR APOS 03 DIAS DO VENCIMENTO"),
                   item(12, 2, "NAO EFETUAR DEPOSITOS"),
               },
               sacado(16, 9, "{NOME_CGC_CLIENTE}", "{CEP} - {CIDADE}")}),
    };
    return l;
}

// Built in a lambda because one item needs settings that item() does not take; the static then
// holds the finished layout.
const TLeiauteBoleto& LeiauteBradesco() {
    static const TLeiauteBoleto l = [] {
        TLeiauteBoleto b{
            "Bradesco",
            true,
            24,
            TEspacamento::Seis,
            itens({{
                       item(1, 68, "{DATA_VENCIMENTO}", F::Texto, kNegrito12),
                       item(2, 1, "{CIDADE}"),
                       item(5, 1, "{DATA_EMISSAO}"),
                       item(5, 13, "{NUMERO_TITULO}"),
                       item(5, 43, "{DATA_EMISSAO}"),
                       fim(6, 77, "{VALOR}", F::Numero),
                       item(8, 1, "{VALOR_DESCONTO}", F::Moeda),
                       item(8, 23, "{DATA_DESCONTO}"),
                       item(8, 35, "{MORA_DIARIA}", F::Moeda),
                       item(10, 1, "{#BOLETO}"),
                       item(11, 1, "CNPJ cedente: {CNPJ}"),
                       item(12, 1, "PROTESTAR 05 DIAS APÓS O VENCIMENTO"),
                       item(13, 1, "Taxa Adicional: {TAXA_ADICIONAL}", F::Mascara),
                       item(14, 1, "{observacao_especie}"),
                   },
                   sacadoEmpresa(15, 5, Normal),
                   {fim(17, 77, "{CODIGO_CLIENTE}/{CODIGO_REPRESENTANTE}")}}),
        };
        // Index 12 counts from zero in the list above and is the "Taxa Adicional" item. Adding,
        // removing or moving an item before it means changing this number, or the mask and the
        // condition land on another line of the boleto.
        TItemBoleto& taxa = b.Itens[12];
        taxa.Mascara = "###,##0.00";
        // The surcharge line prints just for titles whose amount is below the minimum;
        // ImprimeBoletos makes the comparison.
        taxa.SoAbaixoDoMinimo = true;
        return b;
    }();
    return l;
}

const TLeiauteBoleto& LeiauteCredinosp() {
    static const TLeiauteBoleto l{
        "Credinosp",
        true,
        32,
        TEspacamento::Oito,
        itens(
            {{
                 item(3, 62, "{DATA_VENCIMENTO}", F::Texto, kNegrito12),
                 item(7, 1, "{DATA_EMISSAO}"),
                 item(7, 13, "{NUMERO_TITULO}"),
                 item(7, 44, "{DATA_EMISSAO}", F::Texto, Comp17),
                 fim(9, 69, "{VALOR}", F::Numero),
                 item(12, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA", F::Texto, Comp12),
                 item(13, 1, "DE 5% AO MES", F::Texto, Comp12),
             },
             sacadoEmpresa(21, 3, Comp20)}),
        15,
    };
    return l;
}

const TLeiauteBoleto& LeiauteReal() {
    static const TLeiauteBoleto l{
        "Real",
        true,
        24,
        TEspacamento::Seis,
        itens({{
                   item(2, 1, "{CIDADE}"),
                   item(2, 68, "{DATA_VENCIMENTO}", F::Texto, kNegrito12),
                   item(6, 1, "{DATA_EMISSAO}"),
                   item(6, 13, "{NUMERO_TITULO}"),
                   item(6, 47, "{DATA_EMISSAO}"),
                   fim(7, 77, "{VALOR}", F::Numero),
                   item(9, 1, "APOS O VENCIMENTO COBRAR COMISSAO DE PERMANENCIA DE 5%"),
                   item(10, 1, "AO MES"),
               },
               sacadoEmpresa(15, 5, Comp20)}),
        12,
    };
    return l;
}

// Lists the columns a layout needs, which ImprimeBoletos checks before printing. The first two are
// needed by the job itself. The job also reads VALOR and NUMERO_TITULO for its messages and
// records, and these get on the list through the items, so a new layout should name both, as the
// five above do.
std::vector<std::string> ColunasLeiaute(const TLeiauteBoleto& leiaute) {
    std::vector<std::string> colunas{"numero_primeiro_boleto", "sequencial_titulo_receber"};
    std::set<std::string> vistas;
    auto junta = [&](const std::string& c) {
        // Compared in upper case, so a column named twice, or in different case, is listed once
        // with its first spelling.
        if (vistas.insert(UpperCase(c)).second) colunas.push_back(c);
    };
    for (const std::string& c : colunas) vistas.insert(UpperCase(c));
    for (const TItemBoleto& it : leiaute.Itens) {
        for (const std::string& nome : referencias(it.Fonte)) {
            if (nome == "#BOLETO") continue;
            // #JUROS is not a column; what must be present is the pair jurosDiarios multiplies.
            if (nome == "#JUROS") {
                junta("VALOR");
                junta("MORA");
            } else {
                junta(nome);
            }
        }
        if (it.SoAbaixoDoMinimo) {
            junta("VALOR_MINIMO_BOLETO");
            junta("VALOR");
        }
    }
    return colunas;
}

// Joins the title's notes into one text, such as "Nota Fiscal: 123/124" for two rows. The result
// is empty when CODIGO_COOPERATIVA is missing, not a number, or not above zero, and also when the
// title has no rows; the caller then prints no note.
std::string NotaFiscalBoleto(std::int64_t sequencialTitulo) {
    const Variant cooperativa = ValorConfiguracao("CODIGO_COOPERATIVA");
    if (VarIsNull(cooperativa) || VarIsClear(cooperativa)) return {};
    if (StrToFloatDef(Trim(cooperativa.AsString()), 0) <= 0) return {};
    TQuery q;
    q.SQL().Add(
        "SELECT Observacao2 FROM Zorva_Fin.Titulo_Receber_Observacao"
        " WHERE sequencial_titulo_receber = :sequencial_titulo_receber");
    q.ParamByName("sequencial_titulo_receber").SetAsLargeInt(sequencialTitulo);
    q.Open();
    if (q.IsEmpty()) return {};
    std::string nota = "Nota Fiscal: " + q.Fields(0).AsString();
    for (q.Next(); !q.Eof(); q.Next()) nota += "/" + q.Fields(0).AsString();
    return nota;
}

// Runs the whole job: checks, page setup, settling of earlier jobs, laying out, then sending and
// marking. After Abrir, each early exit or failure before the job is closed goes through
// Abandonar, so a half-built job is not left open. Failures are rethrown to the caller.
void ImprimeBoletos(TQuery& dados, TRDprint& rd, const TLeiauteBoleto& leiaute) {
    dados.Open();
    for (const std::string& c : ColunasLeiaute(leiaute))
        if (!dados.FindField(c))
            throw Exception("Boleto " + leiaute.Nome + ": o conjunto de dados não tem a coluna \"" +
                            c + "\".");
    // The starting number is taken from the first row alone; later rows' values are not read, as
    // the number is counted up from there.
    dados.First();
    std::int64_t boleto =
        dados.Eof() ? 0 : dados.FieldByName("numero_primeiro_boleto").AsLargeInt();
    // The page measures are set before Abrir, which opens the job.
    if (leiaute.AjustaPagina) {
        rd.FonteTamanhoPadrao = TFonteTamanho::S12cpp;
        rd.TamanhoQteColunas = 82;
        rd.TamanhoQteLinhas = leiaute.Linhas;
        rd.TamanhoQteLPP = leiaute.Espacamento;
    }
    rd.Abrir();
    // No title, no boleto: a job of one blank page would only feed a form through the printer.
    if (dados.Eof()) {
        rd.Abandonar();
        return;
    }
    // What a killed job left on its way to the printer is settled first; a boleto the operator says
    // came out is not printed again.
    TImpressaoUnica passo("BOLETO", "boletos", marcaTitulos, boletoImpresso);
    std::set<std::int64_t> saidos;
    // A preview puts nothing on paper, so it asks nothing about earlier jobs and shows every
    // title.
    if (!rd.Preview) {
        try {
            // Two groups of titles end up in this one set: those settled as printed by an
            // interrupted job, and those confirmaReimpressao returns. The first group is left out
            // of the question asked about the second.
            for (const TDocumentoEmImpressao& d : passo.inicia()) saidos.insert(d.Chave);
            std::vector<TDocumentoEmImpressao> titulos;
            for (; !dados.Eof(); dados.Next()) {
                const std::int64_t titulo =
                    dados.FieldByName("sequencial_titulo_receber").AsLargeInt();
                if (saidos.count(titulo)) continue;
                const Currency valor = dados.FieldByName("VALOR").AsCurrency();
                titulos.push_back({titulo,
                                   {},
                                   {},
                                   valor,
                                   "boleto do título " +
                                       Trim(dados.FieldByName("NUMERO_TITULO").AsString()) + ", " +
                                       Format("%.2n", {Variant(valor)}, ptBR())});
            }
            // The listing loop ran to the end of the dataset; without this rewind the printing
            // loop would find no title.
            dados.First();
            saidos.merge(passo.confirmaReimpressao(titulos));
        } catch (...) {
            rd.Abandonar();
            throw;
        }
    }
    std::vector<TDocumentoEmImpressao> marcas;
    try {
        bool primeiro = true;
        for (; !dados.Eof(); dados.Next()) {
            const std::int64_t titulo = dados.FieldByName("sequencial_titulo_receber").AsLargeInt();
            if (saidos.count(titulo)) continue;
            // The page break comes before each boleto but the first one laid out, so skipped
            // titles leave no blank page and none follows the last.
            if (!primeiro) rd.Novapagina();
            primeiro = false;
            for (const TItemBoleto& it : leiaute.Itens) {
                // Strictly greater: with a minimum of 50,00 a title of 49,99 gets the item and one
                // of 50,00 does not.
                if (it.SoAbaixoDoMinimo && !(dados.FieldByName("VALOR_MINIMO_BOLETO").AsCurrency() >
                                             dados.FieldByName("VALOR").AsCurrency()))
                    continue;
                imprimeItem(rd, it, textoItem(it, dados, boleto));
            }
            if (leiaute.LinhaNota > 0) {
                const std::string nota = NotaFiscalBoleto(titulo);
                if (!nota.empty()) {
                    // The invoices' numbers whole on the note's two lines, or no boleto.
                    if (utf8::length(nota) > 166)
                        refuseText(
                            nota, 166,
                            {"boleto " + leiaute.Nome,
                             Trim(dados.FieldByName("NUMERO_TITULO").AsString()), "Nota Fiscal"});
                    // Characters 1 to 55 go on the first line and 56 to 166, up to 111 of them, on
                    // the second. The 166 limit above is the sum of the two, so the three numbers
                    // must change together.
                    rd.ImpF(leiaute.LinhaNota, 1, caracteres(nota, 1, 55), Comp20);
                    const std::string resto = caracteres(nota, 56, 166);
                    if (!resto.empty()) rd.ImpF(leiaute.LinhaNota + 1, 1, resto, Comp20);
                }
            }
            const Currency valor = dados.FieldByName("VALOR").AsCurrency();
            const std::string numero = std::to_string(boleto);
            // Collected while laying out, so the list holds exactly the titles in this job with
            // the numbers they carry on paper. marcaTitulos later stores that number without the
            // thousands separator.
            marcas.push_back({titulo,
                              numero,
                              {},
                              valor,
                              "boleto " + numero + " do título " +
                                  Trim(dados.FieldByName("NUMERO_TITULO").AsString()) + ", " +
                                  Format("%.2n", {Variant(valor)}, ptBR())});
            // Advances only for a boleto laid out, so skipped titles leave no gap: starting at 100
            // with the second of three titles skipped, the first gets 100 and the third 101.
            ++boleto;
        }
    } catch (...) {
        rd.Abandonar();
        throw;
    }
    // The list is empty when every title was skipped. A false from Setup ends the job the same
    // way, with no title recorded or marked.
    if (marcas.empty() || !rd.Setup()) {
        rd.Abandonar();
        return;
    }
    const bool previa = rd.Preview;
    // One job for every boleto: it goes out whole or not at all.
    TDocumentosImpressos resumo{"boleto", "boletos", false, {}, {}};
    // All the numbers start as not printed, which is what the two failures before and during
    // sending must report.
    for (const TDocumentoEmImpressao& m : marcas) resumo.naoImpressos.push_back(m.Numero);
    // A preview closes the job here, before anything is recorded, so viewing boletos does not
    // change the titles.
    if (previa) {
        rd.Fechar();
        return;
    }
    try {
        // Recorded before the job is sent, so that if the program dies during Fechar the next
        // run's inicia has something to settle. If the recording itself fails, the job is
        // abandoned unsent.
        passo.emImpressao(marcas);
    } catch (Exception& e) {
        rd.Abandonar();
        resumo.acrescentaA(e);
        throw;
    }
    try {
        rd.Fechar();
    } catch (Exception& e) {
        try {
            // The printer failed, so the record made by emImpressao is answered as not printed,
            // and the titles stay unmarked.
            passo.naoImpresso(marcas);
        } catch (const Exception&) {
            // The printer's failure is the one to tell; the next job asks about these boletos.
        }
        resumo.acrescentaA(e);
        throw;
    }
    try {
        passo.impresso(marcas);
    } catch (Exception& e) {
        // Fechar has succeeded by now, so the boletos count as printed although the marking
        // failed. Swapping the lists makes the message say so and keeps the operator from taking
        // them as unprinted.
        std::swap(resumo.impressos, resumo.naoImpressos);
        e.setMessage(e.Message() + " (títulos não marcados como impressos)");
        resumo.acrescentaA(e);
        throw;
    }
}

// This and the four functions below differ in the layout alone. The dataset and the component stay
// the caller's; nothing here frees or replaces them.
void Impressao_Boleto_Ovestra(TQuery** dados, TRDprint** rd) {
    ImprimeBoletos(conjunto(dados), componente(rd), LeiauteOvestra());
}
void Imprime_Boletos_Nota_Saida_Banco_do_Brasil(TQuery** dados, TRDprint** rd) {
    ImprimeBoletos(conjunto(dados), componente(rd), LeiauteBancoDoBrasil());
}
void Imprime_Boletos_Nota_Saida_Bradesco(TQuery** dados, TRDprint** rd) {
    ImprimeBoletos(conjunto(dados), componente(rd), LeiauteBradesco());
}
void Imprime_Boletos_Nota_Saida_Credinosp(TQuery** dados, TRDprint** rd) {
    ImprimeBoletos(conjunto(dados), componente(rd), LeiauteCredinosp());
}
void Imprime_Boletos_Nota_Saida_Real(TQuery** dados, TRDprint** rd) {
    ImprimeBoletos(conjunto(dados), componente(rd), LeiauteReal());
}

}  // namespace zv

/*
 * Prints duplicatas, the bills drawn on receivable titles, in two form layouts. Graulmon titles
 * become blocks of lines in one text file that goes to the sink as a single job, while Fernolda
 * titles are placed by row and column and sent one job at a time. Both go through the same
 * print-once step: settle what an interrupted job left, ask about reprints, record the documents,
 * print, then mark them. Both also measure the amounts in words for the whole run before the first
 * form prints. The outcome per title is gathered in a summary that is added to the message of a
 * failing print.
 */
#include "banks/duplicata.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <set>

#include "banks/impressao_parcial.h"
#include "core/impressao_unica.h"
#include "core/print_sink_config.h"
#include "core/rotinas.h"
#include "core/u_zorva_db.h"
#include "include/zorvafin/duplicata_forms.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/print_sink.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/extenso.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"
#include "platform/ui/dialogs.h"

namespace zv {
namespace {

// Three lines of 90 characters, the slices that LinhasDuplicataGraulmon cuts; a change here must
// change those slices too.
constexpr std::size_t kExtensoGraulmon = 270;
// Three lines of 43 characters, as cut by LinhasExtensoFernolda.
constexpr std::size_t kExtensoFernolda = 129;
// Both the number of lines built for one form and the page length given to the printer. The two
// must agree, or each form would start lower or higher than the one before.
constexpr int kLinhasGraulmon = 36;

const TFormatSettings& ptBR() {
    static const TFormatSettings fs = TFormatSettings::ptBR();
    return fs;
}

// `n` must not be negative: the cast would turn it into a huge size and the string constructor
// would throw.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Characters `de` to `ate` (1-based, inclusive) of a UTF-8 text.
std::string caracteres(const std::string& s, std::size_t de, std::size_t ate) {
    // A text that ends before `de` gives an empty string, so 90 characters asked for 91 to 180
    // yield nothing. Positions count characters, not bytes, so an accented letter is not split.
    if (utf8::length(s) < de) return {};
    return std::string(utf8::substr(s, de - 1, ate - de + 1));
}

// Writes digits in groups with one separator between neighbours. `grupos` must add up to
// `largura`, and `separadores` needs one character fewer than there are groups.
std::string mascara(std::string digitos, std::size_t largura, const std::vector<int>& grupos,
                    const char* separadores) {
    // Leading zeros go first and are then put back only up to `largura`. A CPF stored as
    // 00012345678901 thus shrinks to 12345678901 instead of counting as too long, and 123 becomes
    // 00000000123. All zeros leave an empty string, which the padding fills again.
    const std::size_t inicio = digitos.find_first_not_of('0');
    digitos = inicio == std::string::npos ? std::string() : digitos.substr(inicio);
    if (digitos.size() < largura) digitos.insert(0, largura - digitos.size(), '0');
    // A longer number keeps its extra digits in front of the first group.
    std::size_t pos = digitos.size() - largura;
    std::string out = digitos.substr(0, pos);
    for (std::size_t g = 0; g < grupos.size(); ++g) {
        if (g > 0) out += separadores[g - 1];
        out += digitos.substr(pos, static_cast<std::size_t>(grupos[g]));
        pos += static_cast<std::size_t>(grupos[g]);
    }
    return out;
}

// 'G' -> 'I' for the titles, inside the print-once step's transaction.
void marcaDuplicatas(const std::vector<TDocumentoEmImpressao>& titulos) {
    // One statement is run again for each title with a new key. The test for 'G' means a title
    // already marked is left alone, so a second call for the same titles changes nothing.
    TQuery u;
    u.SQL().Add(
        "update zorva_fin.titulo_receber set situacao_duplicata = 'I'"
        " where sequencial_titulo_receber = :sequencial_titulo_receber"
        " and situacao_duplicata = 'G'");
    for (const TDocumentoEmImpressao& t : titulos) {
        u.ParamByName("sequencial_titulo_receber").SetAsLargeInt(t.Chave);
        u.ExecSQL();
    }
}

// A title whose duplicata an earlier job printed.
bool duplicataImpressa(std::int64_t titulo) {
    TQuery q;
    q.SQL().Add(
        "select 1 from zorva_fin.titulo_receber"
        " where sequencial_titulo_receber = :sequencial_titulo_receber"
        " and situacao_duplicata = 'I'");
    q.ParamByName("sequencial_titulo_receber").SetAsLargeInt(titulo);
    q.Open();
    return !q.IsEmpty();
}

// Both layouts build their step here, under the same key and with the same two callbacks, so a
// duplicata is recorded, marked and looked up alike whichever form it prints on.
TImpressaoUnica passoDuplicatas() {
    return TImpressaoUnica("DUPLICATA", "duplicatas", marcaDuplicatas, duplicataImpressa);
}

// The current title of `q` as the print-once step records it.
TDocumentoEmImpressao documentoDuplicata(TQuery& q) {
    // `q` must stand on a row, and its statement must supply the four columns read here. The key
    // comes first because it is what the callbacks and the sets of skipped titles compare.
    const std::string numero = Trim(q.FieldByName("numero_titulo").AsString());
    const Currency valor = q.FieldByName("valor").AsCurrency();
    return {q.FieldByName("sequencial_titulo_receber").AsLargeInt(), numero,
            q.FieldByName("razao_social").AsString(), valor,
            "duplicata do título " + numero + ", " + q.FieldByName("razao_social").AsString() +
                ", " + moneyText(valor, ptBR())};
}

// The start of a sentence; the callers add why the title cannot be printed.
std::string nomeTitulo(TQuery& q) {
    return "A duplicata do título " + Trim(q.FieldByName("numero_titulo").AsString());
}

// --- Graulmon ---

void abreDuplicatas(TF_Duplicata_Graulmon& f) {
    // `SQLBase` must already contain a where clause and the alias `nf`, and end in white space,
    // because the text added starts with "and". The notes come from the rows of CLAUSULA_IN with
    // CHAVE 0; the Fernolda statement reads those with CHAVE 2.
    f.Q_Duplicata->Close();
    f.Q_Duplicata->SQL().SetText(
        f.SQLBase +
        "and nf.sequencial_nota_saida in ( SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE "
        "CHAVE = 0) " +
        "order by nf.nota_saida");
    f.Q_Duplicata->Open();
}

// Works on the current row and leaves its amount in the form's Extenso1. Both the length check and
// the line builder call it, so what was measured is what gets printed.
std::string extensoGraulmon(TF_Duplicata_Graulmon& f) {
    f.Extenso1->setValue(f.Q_Duplicata->FieldByName("valor").AsCurrency());
    return AnsiUpperCase(f.Extenso1->Text());
}

// --- Fernolda ---

std::string nomeMesCaixaAlta(TDateTime d) {
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(d, ano, mes, dia);
    return AnsiUpperCase(NomeMes(mes));
}

// With the mask ",0.00" an amount of 1234.5 comes out as 1.234,50.
std::string valorFernolda(const TField& f, const char* mascaraValor) {
    return FormatCurr(mascaraValor, f.AsCurrency(), ptBR());
}

std::string sqlTituloFernolda() {
    // Only the setting "O" selects the original due date; a null, empty or different value selects
    // the current one. Either column is returned as data_vencimento, so the code that reads the
    // row need not know which was taken.
    const Variant v = ValorConfiguracao("IMPRESSAO_VENCIMENTO_FAT");
    const bool original = !VarIsNull(v) && !VarIsClear(v) && Trim(v.AsString()) == "O";
    const std::string vencimento = original ? "t.data_vencimento_original" : "t.data_vencimento";
    // Titles already settled are left out. The left joins keep a title that has no representative,
    // bank, collection type or outgoing note, and its columns then come back empty.
    return "select t.sequencial_titulo_receber, t.numero_titulo, t.data_emissao, " + vencimento +
           " data_vencimento, t.valor, t.desconto, t.data_desconto,"
           " ec.descricao descricao_especie_cobranca, c.razao_social,"
           " nvl(c.endereco, '') || ' ' || nvl(c.numero, '') endereco, c.cep, c.cgc,"
           " c.tipo_pessoa, c.inscricao_estadual,"
           " nvl(c.endereco_cobranca, '') || ' ' || nvl(c.numero_cobranca, '')"
           " || case when c.cep_cobranca is not null then ' - CEP.' || c.cep_cobranca else '' end"
           " || case when c.cidade_cobranca is not null then ' - ' || c.cidade_cobranca else '' end"
           " || case when c.uf_cobranca is not null then '-' || c.uf_cobranca else '' end"
           " praca_pagamento,"
           " nvl(c.bairro_cobranca, nvl(c.bairro, ' - ')) bairro_cobranca,"
           " c.cidade descricao, c.uf,"
           " case when r.codigo_representante is null then ''"
           " else r.codigo_representante || ' - ' || r.nome end representante,"
           " case when b.codigo_banco is null then ''"
           " else b.codigo_banco || ' - ' || b.nome end banco,"
           " t.abatimento, to_char(nf.data_saida, 'DD') nota_dia_saida"
           " from zorva_fin.titulo_receber t"
           " join zorva_fin.cliente c on c.codigo_cliente = t.codigo_cliente"
           " left join zorva_fin.especie_cobranca ec"
           " on ec.sequencial_especie_cobranca = t.sequencial_especie_cobranca"
           " left join zorva_ven.representante r on r.codigo_representante = t.codigo_representante"
           " left join zorva_fin.banco b on b.codigo_banco = t.codigo_banco"
           " left join zorva_fin.relacionamento_titulo_receber rel"
           " on rel.sequencial_titulo_receber = t.sequencial_titulo_receber"
           " left join zorva_mat.nota_saida nf on nf.sequencial_nota_saida = "
           "rel.sequencial_nota_saida"
           " where t.sequencial_titulo_receber in"
           " (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2)"
           " and t.data_baixa is null"
           " order by t.sequencial_titulo_receber";
}

// Two things must hold: the title carries an instruction whose campo_modificacao is 'A', and an
// order related to it has an item with a contractual discount above zero.
bool temAcordoComercial(std::int64_t titulo) {
    TQuery q;
    q.SQL().Add(
        "select count(*) from zorva_fin.instrucao_titulo it, zorva_fin.instrucao_cobranca ic"
        " where it.codigo_instrucao = ic.codigo_instrucao and ic.campo_modificacao = 'A'"
        " and it.sequencial_titulo_receber = :titulo and exists (select 1"
        " from zorva_fin.relacionamento_titulo_receber rel, zorva_ven.pedido p,"
        " zorva_ven.item_pedido ip where rel.sequencial_titulo_receber = :titulo"
        " and p.sequencial_pedido = rel.sequencial_pedido"
        " and ip.sequencial_pedido = p.sequencial_pedido and ip.desconto_contratual > 0)");
    q.ParamByName("titulo").SetAsLargeInt(titulo);
    q.Open();
    // A count without grouping returns one row even when nothing matches, so no test for an empty
    // result is needed.
    return q.Fields(0).AsInteger() > 0;
}

// Address data of the rural property behind a sale. An empty member means the customer's own value
// is printed in its place.
struct Produtor {
    std::string inscricao, endereco, cidade, cep, uf;
};

// Reaches the property through the sale related to the title and uses the first row found. A title
// without such a sale returns with all members empty, which is the normal case and not an error.
Produtor produtorDoTitulo(std::int64_t titulo) {
    TQuery q;
    q.SQL().Add(
        "select pr.inscricao_produtor, pr.endereco, pr.cidade, pr.cep, pr.uf"
        " from zorva_fin.relacionamento_titulo_receber rel, zorva_fin.venda_pdv v,"
        " zorva_coop.propriedade_rural pr where rel.sequencial_titulo_receber = :titulo"
        " and v.sequencial_venda_pdv = rel.sequencial_venda_pdv"
        " and pr.sequencial_propriedade_rural = v.sequencial_propriedade_rural");
    q.ParamByName("titulo").SetAsLargeInt(titulo);
    q.Open();
    Produtor p;
    if (q.IsEmpty()) return p;
    p.inscricao = q.Fields(0).AsString();
    p.endereco = q.Fields(1).AsString();
    p.cidade = q.Fields(2).AsString();
    p.cep = q.Fields(3).AsString();
    p.uf = q.Fields(4).AsString();
    return p;
}

// A figure right-aligned in `largura` columns that may grow over the `livres` blank columns to its
// right; one longer still is refused, never cut.
std::string figura(const std::string& texto, std::size_t largura, std::size_t livres,
                   const TCampoImpresso& onde) {
    // With width 10 and 2 spare columns, "1.234,50" is padded on the left to 10. "1.234.567,89"
    // has 12 characters and is returned unpadded, so from the same starting column it runs two
    // columns further right. "10.000.000,00" has 13 and is refused.
    const std::size_t n = utf8::length(texto);
    if (n <= largura) return placeText(texto, largura, TAlinhamento::Direita, onde);
    if (n > largura + livres) refuseText(texto, largura + livres, onde);
    return texto;
}

// Returns a reference to one of its arguments, so the result must be used within the same
// expression when an argument is a temporary, as the calls below do. The choice is made field by
// field, not for the address as a whole.
const std::string& ou(const std::string& produtor, const std::string& titulo) {
    return produtor.empty() ? titulo : produtor;
}

// Places the current title on a job the caller has already opened; the caller also closes or
// abandons it, including when this throws. `extenso` must hold at least three lines.
void imprimeFernolda(TF_Duplicata_Fernolda& f, const std::vector<std::string>& extenso) {
    TQuery& t = *f.Q_Titulo;
    TRDprint& rd = *f.RDprint1;
    const std::int64_t titulo = t.FieldByName("sequencial_titulo_receber").AsLargeInt();
    const std::string acordo = temAcordoComercial(titulo) ? "REF. ACORDO COMERCIAL" : "";
    const Produtor p = produtorDoTitulo(titulo);
    const TDateTime emissao = t.FieldByName("data_emissao").AsDateTime();
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(emissao, ano, mes, dia);
    const std::string mesNome = nomeMesCaixaAlta(emissao);
    const std::string anoTexto = FormatFloat("0000", ano);
    const std::string numero = t.FieldByName("numero_titulo").AsString();
    const std::string tituloTexto = Trim(numero);
    // Names the form, title and field for the message shown when a figure does not fit.
    auto onde = [&tituloTexto](std::string_view campo) {
        return TCampoImpresso{"duplicata Fernolda", tituloTexto, campo};
    };

    rd.Imp(7, 56, FormatFloat("00", dia) + " DE " + mesNome + " DE " + anoTexto);
    rd.Imp(9, 7, mesNome);
    rd.Imp(9, 22, anoTexto);
    rd.ImpF(11, 29, numero, Comp17);
    rd.Imp(11, 38, "R$");
    // Right-aligned in 10 as the form has it; a larger amount takes the two blank columns before
    // the title's number at 53, and one larger still is refused.
    rd.Imp(11, 41, figura(valorFernolda(t.FieldByName("valor"), ",0.00"), 10, 2, onde("valor")));
    rd.ImpF(11, 53, numero, Comp17);
    const TField& vencimento = t.FieldByName("data_vencimento");
    // A title due on its issue date is payable on presentation and prints "C/Apresen." instead of
    // a date. A missing due date is not compared and goes to the text branch.
    rd.ImpF(11, 62,
            !vencimento.IsNull() && vencimento.AsDateTime() == emissao ? "C/Apresen."
                                                                       : vencimento.AsString(),
            Comp12);
    // The abatement takes the place of the discount.
    if (t.FieldByName("abatimento").AsCurrency() > Currency()) {
        // The commercial agreement note prints only here, next to an abatement; a title with a
        // discount or with neither does not show it.
        rd.ImpF(13, 36, "R$ " + valorFernolda(t.FieldByName("abatimento"), ",0.00") + " " + acordo,
                Comp17);
    } else if (t.FieldByName("desconto").AsCurrency() > Currency()) {
        rd.Imp(13, 38, valorFernolda(t.FieldByName("desconto"), ",0.00"));
        rd.Imp(13, 60, t.FieldByName("data_desconto").AsString());
    }
    rd.ImpF(14, 38, f.CondicoesEspeciais, Comp17);
    rd.Imp(14, static_cast<int>(utf8::length(f.CondicoesEspeciais)) + 40, " ");
    rd.Imp(15, 39, t.FieldByName("razao_social").AsString());
    rd.Imp(16, 39, ou(p.endereco, t.FieldByName("endereco").AsString()));
    rd.Imp(17, 39, ou(p.cidade, t.FieldByName("descricao").AsString()));
    rd.ImpF(17, 66, ou(p.cep, t.FieldByName("cep").AsString()), Comp17);
    rd.ImpF(17, 77, ou(p.uf, t.FieldByName("uf").AsString()) + " ", Comp17);
    rd.ImpF(18, 39, caracteres(t.FieldByName("praca_pagamento").AsString(), 1, 70), Comp17);
    rd.ImpF(19, 39, caracteres(t.FieldByName("bairro_cobranca").AsString(), 1, 50), Comp17);
    const std::string cgc = t.FieldByName("cgc").AsString();
    // Any type of person other than 'J' is formatted as a CPF.
    rd.ImpF(20, 39,
            t.FieldByName("tipo_pessoa").AsString() == "J" ? FormataCNPJ(cgc) : FormataCPF(cgc),
            Comp17);
    rd.ImpF(20, 66, ou(p.inscricao, t.FieldByName("inscricao_estadual").AsString()), Comp17);
    for (int i = 0; i < 3; ++i) rd.Imp(22 + i, 38, extenso[static_cast<std::size_t>(i)]);
    // Empty when no outgoing note is related to the title or the note has no exit date; nothing is
    // placed then.
    const std::string dia_saida = t.FieldByName("nota_dia_saida").AsString();
    if (!Trim(dia_saida).empty()) rd.Imp(31, 29, dia_saida);
    rd.Imp(32, 29, t.FieldByName("descricao_especie_cobranca").AsString());
    // The limit of 52 includes the 16 characters of the label, which leaves 36 for the
    // representative's code and name.
    rd.Imp(33, 29,
           caracteres("REPRESENTANTE.: " + t.FieldByName("representante").AsString(), 1, 52));

    // Reopened for each title with its key; Impressao_Duplicata_Fernolda has set the statement
    // beforehand. The observations run down from row 13, so the third one is on row 15.
    TQuery& o = *f.Q_Observacao;
    o.Close();
    o.ParamByName("sequencial_titulo_receber").SetAsLargeInt(titulo);
    o.Open();
    for (int n = 0; !o.Eof(); o.Next(), ++n) {
        rd.Imp(13 + n, 2, o.FieldByName("observacao1").AsString());
        rd.Imp(13 + n, 5, o.FieldByName("observacao2").AsString());
        rd.Imp(13 + n, 13, o.FieldByName("observacao3").AsString());
        // Nothing prints on these lines before column 36: the figure may grow to its right.
        rd.Imp(13 + n, 17,
               figura(moneyText(o.FieldByName("observacao4").AsCurrency(), ptBR(),
                                MoneyGrouping::None),
                      10, 8, onde("observacao4")));
    }
}

// One title's print job. A title that was not printed joins `resumo.naoImpressos`, one handed to
// the printer and marked joins `resumo.impressos`.
void imprimeTituloFernolda(TF_Duplicata_Fernolda& f, const std::vector<std::string>& extenso,
                           TImpressaoUnica& passo, TDocumentosImpressos& resumo) {
    // The order is open, place, set up, record, close, mark. Once the job is open, every way out
    // must end in either Fechar or Abandonar.
    TQuery& t = *f.Q_Titulo;
    const std::string numero = Trim(t.FieldByName("numero_titulo").AsString());
    f.Extenso1->setValue(t.FieldByName("valor").AsCurrency());
    f.Extenso = f.Extenso1->Text();
    f.Linha1 = extenso[0];
    f.Linha2 = extenso[1];
    f.Linha3 = extenso[2];
    TRDprint& rd = *f.RDprint1;
    rd.Abrir();
    try {
        imprimeFernolda(f, extenso);
    } catch (...) {
        rd.Abandonar();
        throw;
    }
    // A refused setup is no error: the title is listed as not printed and the caller goes on with
    // the next one.
    if (!rd.Setup()) {
        rd.Abandonar();
        resumo.naoImpressos.push_back(numero);
        return;
    }
    // A preview neither records nor marks the title, so it stays available for real printing.
    if (rd.Preview) {
        rd.Fechar();
        resumo.naoImpressos.push_back(numero);
        return;
    }
    // The record must exist before Fechar hands the job over. If the process dies in between, the
    // next run finds it and asks whether the duplicata came out; recorded afterwards, such a print
    // would leave no trace.
    const std::vector<TDocumentoEmImpressao> documento{documentoDuplicata(t)};
    try {
        passo.emImpressao(documento);
    } catch (...) {
        rd.Abandonar();
        throw;
    }
    // A failed print takes the record back, so that the next run does not ask about a form that
    // was never printed.
    try {
        rd.Fechar();
    } catch (...) {
        try {
            passo.naoImpresso(documento);
        } catch (const Exception&) {
            // The printer's failure is the one to tell; the next job asks about this duplicata.
        }
        throw;
    }
    try {
        passo.impresso(documento);
    } catch (...) {
        // Printed, though not marked: it is not among the ones still to print.
        resumo.impressos.push_back(numero + " (não marcada como impressa)");
        // Moves past this title because the caller lists everything from the cursor onward as not
        // printed, and this one did come out.
        t.Next();
        throw;
    }
    resumo.impressos.push_back(numero);
}

}  // namespace

// For example, 12345678000190 gives 12.345.678/0001-90. A text without digits gives an empty
// string instead of a row of zeros.
std::string FormataCNPJ(std::string_view texto) {
    const std::string d = SomenteDigitos(texto);
    if (d.empty()) return {};
    return mascara(d, 14, {2, 3, 3, 4, 2}, "../-");
}

// For example, 12345678901 gives 123.456.789-01; a text without digits gives an empty string.
std::string FormataCPF(std::string_view texto) {
    const std::string d = SomenteDigitos(texto);
    if (d.empty()) return {};
    return mascara(d, 11, {3, 3, 3, 2}, "..-");
}

// Builds one form from the current row, still in UTF-8, and leaves the words and their three parts
// in the form's fields. Lines not assigned stay empty but are still written, since they feed the
// paper to the right row. Words beyond 270 characters would be dropped here, so the caller checks
// the length first.
std::vector<std::string> LinhasDuplicataGraulmon(TF_Duplicata_Graulmon& f) {
    TQuery& q = *f.Q_Duplicata;
    f.Extenso = extensoGraulmon(f);
    f.Linha1 = caracteres(f.Extenso, 1, 90);
    f.Linha2 = caracteres(f.Extenso, 91, 180);
    f.Linha3 = caracteres(f.Extenso, 181, 270);
    auto s = [&](const char* c) { return q.FieldByName(c).AsString(); };
    const std::string descricao = s("descricao");
    std::vector<std::string> l(kLinhasGraulmon);
    l[0] = "\x1b\x0f";
    l[5] = blanks(90) + FormatDateTime("dd/mm/yyyy", q.FieldByName("data_emissao").AsDateTime());
    // Only the first field has a fixed column. Those after it shift with the length of what stands
    // before them, so changing one gap moves everything to its right. Note number 1234 prints as
    // 001234.
    l[9] = blanks(38) + FormatFloat("000000", q.FieldByName("nota_saida").AsLargeInt()) +
           blanks(17) + moneyText(q.FieldByName("valor").AsCurrency(), ptBR()) + blanks(17) +
           s("numero_titulo") + blanks(9) + s("data_vencimento");
    l[16] = blanks(47) + s("razao_social");
    l[17] = blanks(47) + s("endereco");
    l[18] = blanks(47) + Trim(descricao) + blanks(54) + s("uf");
    l[19] = blanks(47) + descricao + " - " + s("uf") + blanks(43) + s("cep");
    l[20] = blanks(47) + s("endereco");
    l[21] = blanks(47) + s("cgc") + blanks(43) + s("inscricao_estadual");
    // 47 blanks and up to 90 characters make the 137 columns given to the printer setup.
    l[24] = blanks(47) + f.Linha1;
    l[25] = blanks(47) + f.Linha2;
    l[26] = blanks(47) + f.Linha3;
    return l;
}

// Returns the number of titles printed, or zero without using `sink` when none is left to print.
// Failures while recording, printing or marking leave as the same exception with the summary added
// to its message.
int ImprimeDuplicatasGraulmon(TF_Duplicata_Graulmon& f, TPrintSink& sink) {
    // What a killed job left on its way to the printer is settled first: a duplicata the operator
    // says came out is marked, and the query below no longer finds it.
    TImpressaoUnica passo = passoDuplicatas();
    passo.inicia();
    abreDuplicatas(f);
    if (f.Q_Duplicata->IsEmpty()) {
        // When the first statement finds nothing, the quantity query decides for the current
        // romaneio whether the alternative statement is tried. That text replaces `SQLBase` on the
        // form, so a later run with the same form starts from it.
        TQuery& qt = *f.Q_Quantidade;
        qt.Close();
        qt.ParamByName("SEQUENCIAL_ROMANEIO")
            .SetValue(f.Q_Romaneio->FieldByName("SEQUENCIAL_ROMANEIO").Value());
        qt.Open();
        if (qt.FieldByName("QUANTIDADE").AsLargeInt() > 0) {
            f.SQLBase = f.Q_Alternativa->SQL().Text();
            abreDuplicatas(f);
        }
    }
    TQuery& q = *f.Q_Duplicata;
    // Every form's words must fit its three lines before anything is written.
    for (q.First(); !q.Eof(); q.Next()) {
        const std::size_t n = utf8::length(extensoGraulmon(f));
        if (n > kExtensoGraulmon)
            throw Exception(nomeTitulo(q) + " não pode ser impressa: o valor por extenso tem " +
                            std::to_string(n) + " caracteres, e a duplicata leva " +
                            std::to_string(kExtensoGraulmon) + ".");
    }
    // The host's statements find only duplicatas still to print; any other base is asked about.
    std::vector<TDocumentoEmImpressao> candidatos;
    for (q.First(); !q.Eof(); q.Next()) candidatos.push_back(documentoDuplicata(q));
    // Holds the keys of the titles that must not be printed again. Its size equals the number of
    // candidates when all are excluded, and also when the query found none, as zero equals zero.
    const std::set<std::int64_t> fora = passo.confirmaReimpressao(candidatos);
    // No duplicata to print: no file, so that the printer feeds no blank form.
    if (candidatos.size() == fora.size()) return 0;
    // Removed with the file when done; one a killed job left goes with the next.
    const JobFolder pasta("zorvafin-dup-");
    const std::string arquivo = pasta.path() + "/Dup.txt";
    std::vector<TDocumentoEmImpressao> titulos;
    TDocumentosImpressos resumo{"duplicata", "duplicatas", true, {}, {}};
    OutputFileOptions opcoes;
    opcoes.what = "o arquivo das duplicatas";
    opcoes.stagedSuffix = ".parcial-duplicata";
    f.Arquivo = std::make_unique<OutputFile>(arquivo, opcoes);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            if (fora.count(q.FieldByName("sequencial_titulo_receber").AsLargeInt())) continue;
            // The conversion to the Windows code page happens only on writing, so that the limits
            // and slices above count characters of the UTF-8 text.
            for (const std::string& linha : LinhasDuplicataGraulmon(f))
                f.Arquivo->write(utf8ToCp1252(linha) + "\r\n");
            titulos.push_back(documentoDuplicata(q));
            // Listed as not printed from the start, so a failure at the recording or printing step
            // can report them all without another pass over the query.
            resumo.naoImpressos.push_back(Trim(q.FieldByName("numero_titulo").AsString()));
        }
        f.Arquivo->write("\x1b\x12\r\n");
        // The file is completed first and only then published under the name that the sink opens
        // below.
        f.Arquivo->finish();
        f.Arquivo->publish();
    } catch (...) {
        f.Arquivo.reset();  // nothing half written stays
        throw;
    }
    f.Arquivo.reset();
    // The forms are printed condensed (ESC SI): 17 characters an inch, the words' 137 columns wide.
    // One job for every form: it goes out whole or not at all.
    try {
        // Recorded before the sink gets the file, so a process killed during printing leaves
        // something for the next run to settle.
        passo.emImpressao(titulos);
    } catch (Exception& e) {
        resumo.acrescentaA(e);
        throw;
    }
    try {
        sink.printFile(arquivo, "Dup", textFileSetup(kLinhasGraulmon, TFonteTamanho::S17cpp, 137));
    } catch (Exception& e) {
        try {
            passo.naoImpresso(titulos);
        } catch (const Exception&) {
            // The printer's failure is the one to tell; the next job asks about these duplicatas.
        }
        resumo.acrescentaA(e);
        throw;
    }
    try {
        passo.impresso(titulos);
    } catch (Exception& e) {
        // The job did go out, so the titles change lists: `impressos` was empty until now, and the
        // swap leaves nothing listed as not printed.
        std::swap(resumo.impressos, resumo.naoImpressos);
        e.setMessage(e.Message() + " (não marcadas como impressas)");
        resumo.acrescentaA(e);
        throw;
    }
    return static_cast<int>(titulos.size());
}

// Returns exactly three lines of 43 characters. Longer words raise an error that the caller
// completes with the title's number.
std::vector<std::string> LinhasExtensoFernolda(const std::string& extenso) {
    const std::size_t n = utf8::length(Trim(extenso));
    if (n > kExtensoFernolda)
        throw EConvertError("o valor por extenso tem " + std::to_string(n) +
                            " caracteres, e a duplicata leva " + std::to_string(kExtensoFernolda));
    // The asterisks fill whatever the words leave free. 135 of them cover the 129 positions even
    // when the words are empty, and with 129 characters of words they all fall outside the slices.
    const std::string texto = Trim(extenso + " " + std::string(135, '*'));
    std::vector<std::string> linhas;
    // The starts are 43 apart and the end is inclusive, giving 1 to 43, 44 to 86 and 87 to 129.
    for (std::size_t de : {1u, 44u, 87u})
        linhas.push_back(AnsiUpperCase(RemoveAcentos(caracteres(texto, de, de + 42))));
    return linhas;
}

// Checks both pointer levels, prints through the configured sink and drops the count.
void Impressao_Duplicata_Graulmon(TF_Duplicata_Graulmon** form) {
    if (!form || !*form) throw Exception("Janela de duplicatas não informada");
    std::unique_ptr<TPrintSink> sink = SinkImpressaoConfigurado();
    ImprimeDuplicatasGraulmon(**form, *sink);
}

void Impressao_Duplicata_Fernolda(TF_Duplicata_Fernolda** form) {
    if (!form || !*form) throw Exception("Janela de duplicatas não informada");
    TF_Duplicata_Fernolda& f = **form;
    // Asked once per form and kept for later runs. A blank answer leaves the text empty; "5,00%"
    // ends up as "... DE 5,00% AO MES".
    if (!f.CondicoesPerguntadas) {
        const std::string a = InputBox("Condições Especiais", "", "5,00%");
        f.CondicoesEspeciais = Trim(a).empty()
                                   ? std::string()
                                   : "APOS VCTO COBRAR COMIS.DE PERMANEN.DE " + a + " AO MES";
        f.CondicoesPerguntadas = true;
    }
    // What a killed job left on its way to the printer is settled first; a duplicata the operator
    // says came out is not printed again.
    TImpressaoUnica passo = passoDuplicatas();
    // Keys to skip, first from the settled jobs and later from the reprint question. The Fernolda
    // statement does not filter on situacao_duplicata, so this set is what keeps those titles out.
    // A preview leaves it empty and shows all titles.
    std::set<std::int64_t> saidos;
    if (!f.RDprint1->Preview)
        for (const TDocumentoEmImpressao& d : passo.inicia()) saidos.insert(d.Chave);
    TQuery& t = *f.Q_Titulo;
    t.Close();
    t.SQL().SetText(sqlTituloFernolda());
    f.Q_Observacao->Close();
    f.Q_Observacao->SQL().SetText(
        "select observacao1, observacao2, observacao3, observacao4"
        " from Zorva_fin.titulo_receber_observacao"
        " where sequencial_titulo_receber = :sequencial_titulo_receber");
    t.Open();
    // One entry per row, in row order. The printing loop finds its words by position, so the query
    // must not be reopened between the two loops.
    std::vector<std::vector<std::string>> extensos;
    for (t.First(); !t.Eof(); t.Next()) {
        f.Extenso1->setValue(t.FieldByName("valor").AsCurrency());
        // An amount the form has no room for refuses the run before anything prints.
        figura(valorFernolda(t.FieldByName("valor"), ",0.00"), 10, 2,
               {"duplicata Fernolda", Trim(t.FieldByName("numero_titulo").AsString()), "valor"});
        try {
            extensos.push_back(LinhasExtensoFernolda(f.Extenso1->Text()));
        } catch (const EConvertError& e) {
            throw Exception(nomeTitulo(t) + " não pode ser impressa: " + e.Message() + ".");
        }
    }
    if (!f.RDprint1->Preview) {
        std::vector<TDocumentoEmImpressao> candidatos;
        for (t.First(); !t.Eof(); t.Next())
            if (!saidos.count(t.FieldByName("sequencial_titulo_receber").AsLargeInt()))
                candidatos.push_back(documentoDuplicata(t));
        saidos.merge(passo.confirmaReimpressao(candidatos));
    }
    TDocumentosImpressos resumo{"duplicata", "duplicatas", true, {}, {}};
    std::size_t i = 0;
    try {
        // The index advances for skipped titles too, because `extensos` has an entry for them as
        // well.
        for (t.First(); !t.Eof(); t.Next(), ++i) {
            if (saidos.count(t.FieldByName("sequencial_titulo_receber").AsLargeInt())) continue;
            imprimeTituloFernolda(f, extensos[i], passo, resumo);
        }
    } catch (Exception& e) {
        // An abort passes on unchanged, without the summary.
        if (dynamic_cast<EAbort*>(&e)) throw;
        // The title that failed and every one after it are still to print.
        if (!t.Eof()) {
            for (; !t.Eof(); t.Next())
                resumo.naoImpressos.push_back(Trim(t.FieldByName("numero_titulo").AsString()));
        }
        // The caught object itself is changed, so the rethrow carries the added summary.
        resumo.acrescentaA(e);
        throw;
    }
}

}  // namespace zv

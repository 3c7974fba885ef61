/*
 * Prints cheque fronts and backs on a text printer at the positions of a bank row, and writes
 * paper copies of cheques to a text file for the print sink. LePosicoesCheque supplies the layout,
 * and each front or back job validates it before it opens. The lengths of the amount in words and
 * of a back's titles are also checked ahead of any output, so one cheque that is too long stops
 * the whole run. Cheques of a sheet lie side by side, each shifted right by LARGURA times its
 * place. Lengths are counted in characters through utf8, not in bytes, because the texts carry
 * accents.
 */
#include "banks/cheque_print.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/rotinas.h"
#include "platform/db/query.h"
#include "platform/report/print_sink.h"
#include "platform/report/text_printer.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/extenso.h"
#include "platform/rtl/format.h"
#include "platform/rtl/money_text.h"
#include "platform/rtl/output_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {
namespace {

constexpr int kExtensoFrente = 110;
// A copy prints 65 characters on its first words line and up to 100 on the second: 65 + 100 = 165.
constexpr int kExtensoCopia = 165;
// 20 characters beside the heading text plus five lines of 60: 20 + 5 × 60 = 320.
constexpr int kVerso = 320;
constexpr int kLinhasCopia = 34;
// On a first page that continues, 12 heading lines + 14 details + 8 closing lines = 34, which is
// kLinhasCopia. Changing this number means changing the blank-line counts in LinhasCopiaCheque
// too.
constexpr int kDetalhesPagina = 14;

// A zero or negative count gives no stars, so callers can pass a difference such as 105 - n - L
// without testing its sign.
std::string stars(long n) {
    return n > 0 ? StringOfChar('*', n) : std::string();
}

// Characters `from` to `to` (1-based, inclusive) of a UTF-8 text.
std::string chars(const std::string& s, long from, long to) {
    // An empty range must leave here: the length is cast to an unsigned size, and a negative one
    // would become huge. With from 56 and to 60, the call below skips 55 characters and takes 5.
    if (to < from) return {};
    return std::string(utf8::substr(s, static_cast<std::size_t>(from - 1),
                                    static_cast<std::size_t>(to - from + 1)));
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(std::max(0, n)), ' ');
}

void recusaZero(const char* nome, int valor) {
    if (valor <= 0)
        throw Exception(std::string("Configuração do cheque inválida: \"") + nome +
                        "\" do banco não pode ser " + std::to_string(valor) + ".");
}

void recusaFora(const TPosicoesCheque& p, const char* item, int linha, int coluna) {
    recusaZero((std::string("Linha ") + item).c_str(), linha);
    recusaZero((std::string("Coluna ") + item).c_str(), coluna);
    if (linha > p.QUANTIDADE_LINHAS || coluna > p.LARGURA)
        throw Exception(std::string("Configuração do cheque inválida: a posição \"") + item +
                        "\" (linha " + std::to_string(linha) + ", coluna " +
                        std::to_string(coluna) + ") fica fora do cheque de " +
                        std::to_string(p.QUANTIDADE_LINHAS) + " linhas e " +
                        std::to_string(p.LARGURA) + " colunas.");
}

// QUANTIDADE_CHEQUES is the step of the sheet loop in ImprimeFrentesCheque; with 0 that loop would
// never advance.
void recusaFolha(const TPosicoesCheque& p) {
    recusaZero("Quantidade Linhas", p.QUANTIDADE_LINHAS);
    recusaZero("Largura", p.LARGURA);
    recusaZero("Quantidade Cheques", p.QUANTIDADE_CHEQUES);
}

// The page is as wide as all its cheques together but only one cheque high: LARGURA 80 with 2
// cheques gives 160 columns.
void preparaFolha(TTextPrinter& rd, const TPosicoesCheque& p) {
    rd.TamanhoQteLPP = p.IMPRESSAO_OITAVOS == 1 ? TEspacamento::Oito : TEspacamento::Seis;
    rd.TamanhoQteColunas = p.LARGURA * p.QUANTIDADE_CHEQUES;
    rd.TamanhoQteLinhas = p.QUANTIDADE_LINHAS;
}

// Opens the job with its set-up dialog; a cancelled set-up abandons it.
bool abreJob(TTextPrinter& rd, const TPosicoesCheque& p) {
    preparaFolha(rd, p);
    rd.Abrir();
    if (!rd.Setup()) {
        rd.Abandonar();
        return false;
    }
    // Applied again after the dialog, so the bank's layout is the one in force when printing
    // starts, whatever the set-up left in these fields.
    preparaFolha(rd, p);
    return true;
}

std::string nomeCheque(const std::string& documento, const std::string& nominal) {
    return "O cheque " + documento + (nominal.empty() ? "" : " (" + nominal + ")");
}

}  // namespace

TPosicoesCheque LePosicoesCheque(std::int64_t codigoBanco) {
    TQuery q;
    q.SQL().Add(
        "SELECT /*PRG# 3466*/ QUANTIDADE_LINHAS, LARGURA, QUANTIDADE_CHEQUES, IMPRESSAO_OITAVOS,"
        " LINHA_VALOR, COLUNA_VALOR, LINHA_EXTENSO1, COLUNA_EXTENSO1, LINHA_EXTENSO2,"
        " COLUNA_EXTENSO2, LINHA_NOMINAL, COLUNA_NOMINAL, LINHA_DATA, COLUNA_DATA, LINHA_ANO,"
        " COLUNA_ANO FROM ZORVA_FIN.BANCO WHERE CODIGO_BANCO = :CODIGO_BANCO");
    q.ParamByName("CODIGO_BANCO").SetAsLargeInt(codigoBanco);
    q.Open();
    if (q.IsEmpty()) throw Exception("Banco Inexistente !");
    // The values are copied as read, with no range check; the Valida functions do that before a
    // job.
    auto n = [&](const char* c) { return q.FieldByName(c).AsInteger(); };
    TPosicoesCheque p;
    p.QUANTIDADE_LINHAS = n("QUANTIDADE_LINHAS");
    p.LARGURA = n("LARGURA");
    p.QUANTIDADE_CHEQUES = n("QUANTIDADE_CHEQUES");
    p.IMPRESSAO_OITAVOS = n("IMPRESSAO_OITAVOS");
    p.LINHA_VALOR = n("LINHA_VALOR");
    p.COLUNA_VALOR = n("COLUNA_VALOR");
    p.LINHA_EXTENSO1 = n("LINHA_EXTENSO1");
    p.COLUNA_EXTENSO1 = n("COLUNA_EXTENSO1");
    p.LINHA_EXTENSO2 = n("LINHA_EXTENSO2");
    p.COLUNA_EXTENSO2 = n("COLUNA_EXTENSO2");
    p.LINHA_NOMINAL = n("LINHA_NOMINAL");
    p.COLUNA_NOMINAL = n("COLUNA_NOMINAL");
    p.LINHA_DATA = n("LINHA_DATA");
    p.COLUNA_DATA = n("COLUNA_DATA");
    p.LINHA_ANO = n("LINHA_ANO");
    p.COLUNA_ANO = n("COLUNA_ANO");
    return p;
}

void ValidaPosicoesFrente(const TPosicoesCheque& p) {
    recusaFolha(p);
    recusaFora(p, "Valor", p.LINHA_VALOR, p.COLUNA_VALOR);
    recusaFora(p, "Extenso 1", p.LINHA_EXTENSO1, p.COLUNA_EXTENSO1);
    recusaFora(p, "Extenso 2", p.LINHA_EXTENSO2, p.COLUNA_EXTENSO2);
    recusaFora(p, "Nominal", p.LINHA_NOMINAL, p.COLUNA_NOMINAL);
    recusaFora(p, "Data", p.LINHA_DATA, p.COLUNA_DATA);
    recusaFora(p, "Ano", p.LINHA_ANO, p.COLUNA_ANO);
}

void ValidaPosicoesVerso(const TPosicoesCheque& p) {
    recusaFolha(p);
    // The back has no position of its own in the bank row: it starts on the line of the first
    // words line, at the fixed column 5 that ImprimeVersosCheque also uses.
    recusaFora(p, "Extenso 1", p.LINHA_EXTENSO1, 5);
    if (p.LINHA_EXTENSO1 + 5 > p.QUANTIDADE_LINHAS)
        throw Exception("Configuração do cheque inválida: o verso ocupa as linhas " +
                        std::to_string(p.LINHA_EXTENSO1) + " a " +
                        std::to_string(p.LINHA_EXTENSO1 + 5) + " (\"Linha Extenso 1\" e as " +
                        "cinco seguintes), mas o cheque tem " +
                        std::to_string(p.QUANTIDADE_LINHAS) + " linhas.");
}

std::pair<std::string, std::string> LinhasExtensoFrente(const std::string& w, const std::string& v,
                                                        bool comValor) {
    const long L = static_cast<long>(utf8::length(w));
    if (L > kExtensoFrente)
        throw EConvertError("o valor por extenso tem " + std::to_string(L) +
                            " caracteres e as duas linhas do cheque levam " +
                            std::to_string(kExtensoFrente));
    if (!comValor) {
        if (L <= 52) return {"(" + w + stars(53 - L) + ")", "(" + stars(54) + ")"};
        if (L == 53) return {"(" + w + ")", "(" + stars(55) + ")"};
        if (L <= 55) return {"(" + w, stars(53) + ")"};
        if (L <= 108) return {"(" + chars(w, 1, 55), chars(w, 56, L) + stars(108 - L) + ")"};
        return {"(" + chars(w, 1, 55), chars(w, 56, L)};
    }
    const long n = static_cast<long>(utf8::length(v));
    const std::string prefixo = "(" + v + ")(";
    if (L <= 49 - n) return {prefixo + w + stars(50 - n - L) + ")", "(" + stars(57) + ")"};
    if (L == 50 - n) return {prefixo + w + ")", "(" + stars(58) + ")"};
    if (L <= 52 - n) return {prefixo + w, stars(53) + ")"};
    const std::string linha1 = prefixo + chars(w, 1, 52 - n);
    if (L <= 108) return {linha1, chars(w, 53 - n, L) + stars(105 - n - L) + ")"};
    return {linha1, chars(w, 53 - n, L)};
}

std::string ExtensoCheque(Currency valor) {
    TExtenso extenso;
    return AnsiUpperCase(extenso.GetExtenso(valor));
}

std::string NomeMesCheque(int mes) {
    static const char* const nomes[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    return mes >= 1 && mes <= 12 ? nomes[mes - 1] : std::string();
}

bool ImprimeFrentesCheque(TTextPrinter& rd, const TPosicoesCheque& p,
                          const std::vector<TChequeFrente>& cheques, const std::string& cidade,
                          const TEntregaFolhaCheque& entregaFolha) {
    if (cheques.empty()) return true;
    ValidaPosicoesFrente(p);
    // Runs parallel to `cheques`: the print loop pairs linhas[i] with cheques[i], so neither may
    // be filtered or reordered alone.
    std::vector<std::pair<std::string, std::string>> linhas;
    for (const TChequeFrente& c : cheques) {
        try {
            linhas.push_back(LinhasExtensoFrente(ExtensoCheque(c.Valor), moneyText(c.Valor),
                                                 c.ImprimirValorExtenso != 0));
        } catch (const EConvertError& e) {
            throw Exception(nomeCheque(c.Documento, c.Nominal) +
                            " não pode ser impresso: " + e.Message() + ".");
        }
    }
    if (!abreJob(rd, p)) return false;
    const bool previa = rd.Preview;
    const std::size_t porFolha = static_cast<std::size_t>(p.QUANTIDADE_CHEQUES);
    // With 5 cheques and 2 a sheet, the sheets hold cheques 0-1, 2-3 and 4; std::min cuts the last
    // one short.
    for (std::size_t inicio = 0; inicio < cheques.size(); inicio += porFolha) {
        const std::size_t fim = std::min(cheques.size(), inicio + porFolha);
        if (inicio > 0) {
            // The first sheet uses the job abreJob opened. After that a preview adds pages to the
            // same job, while a print run needs a new job because delivery closed the previous
            // one.
            if (previa) {
                rd.Novapagina();
            } else {
                rd.Abrir();  // the set-up confirmed for the first sheet holds for every one
            }
        }
        for (std::size_t i = inicio; i < fim; ++i) {
            const TChequeFrente& c = cheques[i];
            // With LARGURA 80, the second cheque of a sheet prints everything 80 columns further
            // right.
            const int off = p.LARGURA * static_cast<int>(i - inicio);
            rd.Imp(p.LINHA_VALOR, p.COLUNA_VALOR + off, "(" + moneyText(c.Valor) + ")");
            rd.Imp(p.LINHA_EXTENSO1, p.COLUNA_EXTENSO1 + off, linhas[i].first);
            rd.Imp(p.LINHA_EXTENSO2, p.COLUNA_EXTENSO2 + off, linhas[i].second);
            rd.Imp(p.LINHA_NOMINAL, p.COLUNA_NOMINAL + off,
                   placeText(c.Nominal, 55, TAlinhamento::Esquerda,
                             {"cheque", c.Documento, "Nominal"}, U'*'));
            int ano = 0, mes = 0, dia = 0;
            DecodeDate(c.Data, ano, mes, dia);
            rd.Imp(p.LINHA_DATA, p.COLUNA_DATA + off,
                   cidade + ", " + FormatFloat("00", dia) + "    " + NomeMesCheque(mes));
            rd.Imp(p.LINHA_ANO, p.COLUNA_ANO + off, FormatFloat("0000", ano));
        }
        if (previa) continue;
        const auto folha = std::span<const TChequeFrente>(cheques).subspan(inicio, fim - inicio);
        // `entregaFolha` has to call this for the sheet to go out: it closes the job, and the next
        // sheet opens a new one.
        const std::function<void()> entrega = [&rd] { rd.Fechar(); };
        try {
            if (entregaFolha)
                entregaFolha(folha, entrega);
            else
                entrega();
        } catch (...) {
            // The callback may fail before or after the job was closed, so only a job still open
            // is abandoned; the error goes on to the caller.
            if (rd.Aberto()) rd.Abandonar();
            throw;
        }
    }
    if (previa) rd.Fechar();
    return true;
}

bool ImprimeVersosCheque(TTextPrinter& rd, const TPosicoesCheque& p,
                         const std::vector<TVersoCheque>& versos) {
    ValidaPosicoesVerso(p);
    for (const TVersoCheque& v : versos) {
        const long n = static_cast<long>(utf8::length(v.Titulos));
        if (n > kVerso)
            throw Exception(nomeCheque(v.Documento, "") +
                            " paga títulos demais para o verso: " + std::to_string(n) +
                            " caracteres, e o verso leva " + std::to_string(kVerso) + ".");
    }
    if (!abreJob(rd, p)) return false;
    int i = 0;
    bool primeiro = true;
    for (const TVersoCheque& v : versos) {
        if (v.Titulos.empty()) continue;
        // The new page waits until another back needs it, so a full last sheet is not followed by
        // a blank one.
        if (!primeiro && i == 0) rd.Novapagina();
        primeiro = false;
        // The heading text is 40 characters long: on the first cheque it fills columns 5 to 44,
        // and the titles start at 46.
        const int coluna = i * p.LARGURA + 5;
        rd.Imp(p.LINHA_EXTENSO1, coluna, "Este cheque destina-se ao pagamento de: ");
        rd.Imp(p.LINHA_EXTENSO1, coluna + 41, chars(v.Titulos, 1, 20));
        const long n = static_cast<long>(utf8::length(v.Titulos));
        for (int linha = 1; linha <= 5 && 21 + (linha - 1) * 60 <= n; ++linha)
            rd.Imp(p.LINHA_EXTENSO1 + linha, coluna,
                   chars(v.Titulos, 21 + (linha - 1) * 60, 20 + linha * 60));
        if (++i == p.QUANTIDADE_CHEQUES) i = 0;
    }
    rd.Fechar();
    return true;
}

std::vector<std::string> LinhasCopiaCheque(const TCopiaCheque& c, int numeroCopia,
                                           const std::string& agencia) {
    const std::string extenso = ExtensoCheque(c.Valor);
    const std::string copia = std::to_string(numeroCopia);
    auto onde = [&c](std::string_view campo) {
        return TCampoImpresso{"cópia de cheque", c.Documento, campo};
    };
    const std::string linha2 = blanks(12) + chars(c.NomeBanco, 1, 40);
    const std::string linha3 =
        blanks(12) + agencia + blanks(44) + FormatDateTime("dd/mm/yyyy", c.Data);
    // The payee's whole name, or no copy.
    if (utf8::length(c.Nominal) > 45) refuseText(c.Nominal, 45, onde("Nominal"));
    const std::string linha11 = blanks(29) + c.Nominal;
    const std::string linha12 = blanks(5) + std::string(69, '=');
    // These are the 12 heading lines; the blank ones count towards the page height.
    std::vector<std::string> out{
        blanks(46) + "Copia: " + copia + "/1",
        linha2,
        linha3,
        "",
        "",
        blanks(8) + placeText(c.Documento, 10, TAlinhamento::Direita, onde("Documento")) +
            blanks(30) + moneyText(c.Valor),
        "",
        blanks(7) + chars(extenso, 1, 65),
        blanks(7) + chars(extenso, 66, kExtensoCopia),
        "",
        linha11,
        linha12};
    int pagina = 1;
    int naPagina = 0;
    const std::size_t total = c.Detalhes.size();
    for (std::size_t i = 0; i < total; ++i) {
        // The page breaks only when a further detail exists, so a cheque with exactly 14 stays on
        // one page.
        if (i > 0 && i % kDetalhesPagina == 0) {
            out.insert(out.end(), 4, "");
            out.push_back("       CONTINUA NA PROXIMA COPIA");
            out.insert(out.end(), 3, "");
            ++pagina;
            naPagina = 0;
            out.push_back("       CONTINUACAO DA COPIA ANTERIOR         Copia: " + copia + "/" +
                          std::to_string(pagina));
            out.push_back(linha2);
            out.push_back(linha3);
            // Blank lines stand where the first page has the amount and its words. The heading of
            // a continuation is 1 + 2 + 8 + 2 = 13 lines.
            out.insert(out.end(), 8, "");
            out.push_back(linha11);
            out.push_back(linha12);
        }
        const TDetalheCopia& d = c.Detalhes[i];
        out.push_back(
            blanks(3) +
            placeText(TiraBrancos(d.CodigoEspecie), 5, TAlinhamento::Direita,
                      onde("Codigo_Especie")) +
            " " +
            placeText(TiraBrancos(d.NumeroTitulo), 8, TAlinhamento::Direita,
                      onde("Numero_Titulo")) +
            " " + d.RazaoSocial + " " +
            placeText(moneyText(d.ValorLiquido), 12, TAlinhamento::Direita, onde("Valor_Liquido")));
        ++naPagina;
    }
    // Fills the last page to 34 lines. With 10 details: 12 + 10 + 12. With 20, the second page has
    // 13 + 6 + 15.
    const int vazias = total <= kDetalhesPagina ? 22 - static_cast<int>(total) : 21 - naPagina;
    out.insert(out.end(), static_cast<std::size_t>(std::max(0, vazias)), "");
    return out;
}

int ImprimeCopiasCheque(TPrintSink& sink, const std::vector<TCopiaCheque>& copias,
                        int primeiraCopia, const std::string& agencia) {
    for (const TCopiaCheque& c : copias) {
        const long n = static_cast<long>(utf8::length(ExtensoCheque(c.Valor)));
        if (!c.Detalhes.empty() && n > kExtensoCopia)
            throw Exception(nomeCheque(c.Documento, c.Nominal) +
                            " não pode ser copiado: o valor por extenso tem " + std::to_string(n) +
                            " caracteres, e a cópia leva " + std::to_string(kExtensoCopia) + ".");
    }
    // Removed with the copies when done; one a killed job left goes with the next.
    const JobFolder pasta("zorvafin-copia-");
    const std::string arquivo = pasta.path() + "/Cheque.txt";
    // The whole text is built in memory first, so a copy refused by LinhasCopiaCheque leaves no
    // file written.
    std::string texto;
    int numero = primeiraCopia;
    int feitas = 0;
    for (const TCopiaCheque& c : copias) {
        // A skipped cheque uses no number: starting at 7, three cheques of which the second has no
        // detail become copies 7 and 8.
        if (c.Detalhes.empty()) continue;
        for (const std::string& linha : LinhasCopiaCheque(c, numero, agencia))
            texto += utf8ToCp1252(linha) + "\r\n";
        ++numero;
        ++feitas;
    }
    if (feitas == 0) return 0;
    {
        OutputFileOptions opcoes;
        opcoes.what = "o arquivo das cópias de cheque";
        opcoes.stagedSuffix = ".parcial-cheque";
        OutputFile out(arquivo, opcoes);
        out.write(texto);
        out.finish();
        out.publish();
    }
    // The folder is removed when this method returns, so the sink must be done with the file by
    // the end of this call.
    sink.printFile(arquivo, "Cheque", textFileSetup(kLinhasCopia));
    return feitas;
}

}  // namespace zv

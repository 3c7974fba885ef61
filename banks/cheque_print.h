#pragma once
// The cheque print jobs: fronts and backs on the text printer at the bank's positions, and the
// text copies handed to the print sink as "Cheque.txt".

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

class TTextPrinter;
class TPrintSink;

// The cheque layout of a bank row (BANCO).
struct TPosicoesCheque {
    int QUANTIDADE_LINHAS = 0;
    int LARGURA = 0;
    int QUANTIDADE_CHEQUES = 0;
    int IMPRESSAO_OITAVOS = 0;
    int LINHA_VALOR = 0, COLUNA_VALOR = 0;
    int LINHA_EXTENSO1 = 0, COLUNA_EXTENSO1 = 0;
    int LINHA_EXTENSO2 = 0, COLUNA_EXTENSO2 = 0;
    int LINHA_NOMINAL = 0, COLUNA_NOMINAL = 0;
    int LINHA_DATA = 0, COLUNA_DATA = 0;
    int LINHA_ANO = 0, COLUNA_ANO = 0;
};

// Reads the layout of bank `codigoBanco`; "Banco Inexistente !" when there is no such row.
TPosicoesCheque LePosicoesCheque(std::int64_t codigoBanco);

// Refuses, naming the setting, a layout that cannot print fronts: lines, width, cheques a sheet
// or a position of 0, or a position off the cheque (line beyond the lines, column beyond the
// width).
void ValidaPosicoesFrente(const TPosicoesCheque& p);
// The same for the backs: lines, width and cheques a sheet, and the six lines from LINHA_EXTENSO1.
void ValidaPosicoesVerso(const TPosicoesCheque& p);

// One cheque of a run.
struct TChequeFrente {
    std::string Documento;  // the number it gets
    std::string Nominal;
    TDateTime Data = 0;
    Currency Valor;
    std::int64_t Movimento = 0;
    int ImprimirValorExtenso = 0;  // the movement company's switch
};

// The two words lines of a front: `palavras` is the amount in words (upper case), `valor` the
// amount as printed in figures; with `comValor` line 1 starts with the figures. Raises
// EConvertError when the words exceed the 110 characters the two lines hold.
std::pair<std::string, std::string> LinhasExtensoFrente(const std::string& palavras,
                                                        const std::string& valor, bool comValor);

// The amount in words as the cheques print it, upper case.
std::string ExtensoCheque(Currency valor);
// "Janeiro" .. "Dezembro".
std::string NomeMesCheque(int mes);

// Hands one sheet of fronts to the printer: `entrega` sends it (and raises when the printer did
// not take it); the caller records and marks the sheet's cheques around it.
using TEntregaFolhaCheque =
    std::function<void(std::span<const TChequeFrente> folha, const std::function<void()>& entrega)>;

// The fronts. Every cheque's words are checked first (a cheque that does not fit is refused,
// naming it, before the job opens). A cancelled set-up abandons the job and answers false;
// otherwise true is answered. Each sheet is a print job of its own, handed to the printer through
// `entregaFolha` before the next one is laid out: a printer failing part way leaves here with the
// sheets before it out. A preview is one job of every sheet and goes through no `entregaFolha`.
bool ImprimeFrentesCheque(TTextPrinter& rd, const TPosicoesCheque& p,
                          const std::vector<TChequeFrente>& cheques, const std::string& cidade,
                          const TEntregaFolhaCheque& entregaFolha = {});

// The text of a back: the titles a cheque pays (species code, "-", number).
struct TVersoCheque {
    std::string Documento;
    std::string Titulos;  // empty: the cheque prints no back and takes no place
};
// The backs; texts over 320 characters are refused before the job opens. Answers false when the
// set-up was cancelled (nothing printed).
bool ImprimeVersosCheque(TTextPrinter& rd, const TPosicoesCheque& p,
                         const std::vector<TVersoCheque>& versos);

// One line of a copy's detail.
struct TDetalheCopia {
    std::string CodigoEspecie;
    std::string NumeroTitulo;
    std::string RazaoSocial;  // already padded
    Currency ValorLiquido;
};
struct TCopiaCheque {
    std::string Documento;
    std::string Nominal;
    std::string NomeBanco;
    TDateTime Data = 0;
    Currency Valor;  // the work row's
    std::vector<TDetalheCopia> Detalhes;
};
// The lines of one copy (pages of 34 lines as the copy layout says).
std::vector<std::string> LinhasCopiaCheque(const TCopiaCheque& copia, int numeroCopia,
                                           const std::string& agencia);
// Writes the copies (numbered from `primeiraCopia`; a cheque without detail makes none) as
// "Cheque.txt" in a fresh folder, hands the file to `sink` and waits for it; the folder goes
// afterwards. Words beyond 165 characters are refused, naming the cheque, before the file is
// written. Answers the number of copies written.
int ImprimeCopiasCheque(TPrintSink& sink, const std::vector<TCopiaCheque>& copias,
                        int primeiraCopia, const std::string& agencia);

}  // namespace zv

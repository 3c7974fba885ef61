#pragma once
// What the modality window does with a typed or scanned bar code before anything reaches the row:
// the check of a boleto's bar code or typeable line, its cut into row columns by the bank's layout
// rows, and the decomposition of a FEBRABAN bill or tax bar code. Each returns what to write, or
// the message to show; the window writes nothing when a message comes back.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

// Layout group index: the layout rows of TIPO 0 cut a bar code, of TIPO 1 a typeable line.
enum class TipoLeiauteCodBar { CodigoBarra = 0, LinhaDigitavel = 1 };

// "" when the text is a boleto bar code (exactly 44 digits, general check digit right) or a
// typeable line (exactly 47 digits, every check digit right), as the layout asks; else the message
// of the window (count or check digit) to show.
std::string ChecaCodigoBoleto(std::string_view texto, TipoLeiauteCodBar tipo);

// One row of the bank's layout (V_Config_Boleto) for the row's bar-code type and layout.
struct LinhaLeiauteCodBar {
    int ordem = 0;
    std::string nomeCampo;
    std::string descricao;
    int posicao = 1;  // first character, from 1
    int tamanho = 0;
};

// How the window's row types a column the cut writes.
enum class TipoCampoCorte { Texto, Numero };

// One column of the row and what the cut writes into it.
struct CampoCortado {
    std::string nomeCampo;
    TipoCampoCorte tipo = TipoCampoCorte::Texto;
    std::string texto;  // the pieces joined (a text column's value)
    Currency valor;     // a numeric column's value: the joined digits; VALOR_DOCUMENTO in cents
};

struct ResultadoCorte {
    std::string mensagem;              // not empty: shown, and nothing is written
    std::vector<CampoCortado> campos;  // in the order the layout first names them
};

// The cut of a checked text: every layout row (taken in ORDEM order) gives the piece of TAMANHO
// characters from POSICAO; pieces of a column named twice are joined first and converted once.
// The whole cut or none: a text shorter than the layout, or a numeric piece that is not digits,
// returns the message and no column. `tipoDe` tells each named column's type.
ResultadoCorte CortaCodigoBoleto(
    std::string_view texto, std::vector<LinhaLeiauteCodBar> leiaute,
    const std::function<TipoCampoCorte(const std::string& nomeCampo)>& tipoDe);

// A FEBRABAN bill or tax bar code taken apart.
struct TCodBarFEBRABAN {
    std::string codigoBarra;
    std::string linhaDigitavelBloco1;
    std::string linhaDigitavelBloco2;
    std::string linhaDigitavelBloco3;
    std::string linhaDigitavelBloco4;
    TDateTime DataVencimento;  // 0: the code carries none (or one before the title's issue)
    Currency Valor;
};

// "" and `out` filled, or the message to show (`out` cleared). The code must be exactly 44
// digits with its general check digit right (modulus 10 for value indicator 6 or 7, else 11).
std::string DecompoeCodBarFEBRABAN(std::string_view texto, TDateTime emissao, TCodBarFEBRABAN& out);
// The due date a 44-digit FEBRABAN code carries, when it is a real date not before `emissao`;
// 0 otherwise.
TDateTime VencimentoCodBarFEBRABAN(std::string_view texto, TDateTime emissao);
// What is wrong with a typed block of the four (12 digits each: 11 of the bar code and their
// check digit, by the modulus block 1 selects); the window puts the focus by it.
enum class FalhaBlocoFEBRABAN { Nenhuma, Tamanho, Bloco1Vazio, Digito };
// `bloco1` is what block 1 holds now.
FalhaBlocoFEBRABAN ChecaBlocoFEBRABAN(std::string_view bloco, std::string_view bloco1);
// The window's message for a failure (empty for none).
std::string MensagemFalhaBloco(FalhaBlocoFEBRABAN falha);

}  // namespace zv

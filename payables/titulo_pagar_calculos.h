#pragma once
// The computations of the title detail window that need no window: the net value of a title, the
// rounding to the cent, the title number and file name clean-up, the settled gross total and the
// check that the cost apportionment adds up to the value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {

// The title row's figures that the net value reads.
struct FigurasTitulo {
    std::optional<TDateTime> dataBaixa;
    Currency valor;
    Currency abatimento;
    std::optional<TDateTime> vencimentoOriginal;
    Currency multa;
    Currency moraDiaria;
    Currency valorJuros;
    std::optional<TDateTime> dataDesconto;
    Currency desconto;
    // "%" for a percentage, anything else for an amount.
    std::string descTipoDesconto;
    Currency descontoDiario;
    Currency taxaBoleto;
};

// An amount kept exactly: units of 10^-10, enough for a percentage of a 4-decimal value.
struct ValorExato {
    static constexpr std::int64_t Escala = 10000000000LL;
    __int128 unidades = 0;

    static ValorExato de(Currency c);
    friend bool operator==(const ValorExato&, const ValorExato&) = default;
};

// The net value on `hoje` (a day): zero for a settled title; the weekend after a due date falls on
// the next Monday only when today is that Monday.
ValorExato ValorLiquidoCalculado(const FigurasTitulo& t, TDateTime hoje);

// The integer nearest to value x 10^places, a half going to the even neighbour, over 10^places.
Currency Arredonda(int places, const ValorExato& value);
Currency Arredonda(int places, Currency value);

// The title number as stored: the marks and accented vowels of the map replaced, the rest kept.
std::string NormalizaNumeroTitulo(const std::string& texto);

// A file name with blanks and the characters files may not carry replaced by "_".
std::string NomeArquivoValido(const std::string& nome);

// One settlement row as the settled gross total reads it.
struct LinhaBaixa {
    bool estorno = false;
    Currency valorBruto;
};
// Reversals subtract their gross value, the other rows add it.
Currency SomaBrutoBaixado(const std::vector<LinhaBaixa>& linhas);

// The apportionment adds up when the sum and the value show the same cents.
bool RateioConfere(Currency valorTitulo, Currency somaRateio);

}  // namespace zv

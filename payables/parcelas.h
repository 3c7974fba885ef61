#pragma once
// Rules of a title's installment run: how the numbers follow the title's number, how due dates
// advance, how the apportionment is carried to each installment and what an invoice still
// leaves for the last one. Everything is computed before the run writes a row.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace zv {

// The pieces of a title number: prefix, installment counter and suffix ("1234-1/3").
struct NumeroTituloCortado {
    std::string prefixo;
    std::string sufixo;  // empty when there is no second separator
    bool temSufixo = false;
    std::int64_t contador = 1;  // the first installment's counter
};

// Cuts a title number with "/" read as "-": the counter starts after the installment part,
// at 1 when that part is not a whole number.
NumeroTituloCortado CortaNumeroTitulo(const std::string& numero);

// The number of the installment with `contador`.
std::string NumeroParcela(const NumeroTituloCortado& corte, std::int64_t contador);

// How due dates advance: 0 "Data Fixa", 1 "Dia Fixo", 2 "Projeção Dias".
enum class ModoVencimento { DataFixa = 0, DiaFixo = 1, ProjecaoDias = 2 };

// Due dates of `n` installments; `somaMeses`(date, months) is the database's month arithmetic.
std::vector<TDateTime> VencimentosParcelas(
    ModoVencimento modo, TDateTime inicio, int n, int dias,
    const std::function<TDateTime(TDateTime, int)>& somaMeses);

// Values of `n` installments of a title worth `valor`. For a title of an invoice the last one
// takes what the invoice still leaves after the other titles and the run's first n-1; with no
// positive remainder the run is refused (returns false and the remainder in `resto`).
bool ValoresParcelas(Currency valor, int n, bool daNota, Currency totalNota,
                     Currency somaTitulosNota, std::vector<Currency>& valores, Currency& resto);

// An installment's apportionment: the source rows (ordered by key) scaled to `valorParcela`,
// each cut to the cent and the remainder on the last row, which never goes negative.
// Rows that add up to zero cannot be scaled: they are returned unchanged.
std::vector<Currency> RateioParcela(const std::vector<Currency>& origem, Currency valorParcela);

}  // namespace zv

namespace zv {

// What the installment window asks for.
struct PedidoParcelas {
    std::int64_t titulo = 0;  // the title the installments copy
    int quantidade = 1;
    ModoVencimento modo = ModoVencimento::ProjecaoDias;
    TDateTime inicio;
    int dias = 30;
    bool previsao = false;  // forecast: origin "P", the local company and issue date below
    std::int64_t empresaLocal = 0;
    TDateTime emissao;
};

// A run refused before anything was written; the message is the user's.
class EParcelaRecusada : public Exception {
  public:
    using Exception::Exception;
};

// Creates the installments and their apportionment in one transaction and returns their keys
// in order; a refusal or a database error leaves nothing written.
std::vector<std::int64_t> GeraParcelas(const PedidoParcelas& pedido);

}  // namespace zv

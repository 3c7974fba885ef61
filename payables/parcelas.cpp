/*
 * Works out the numbers, due dates, values and apportionment of an installment run from its
 * arguments alone; the one outside step is the month addition, passed in as a function.
 * CortaNumeroTitulo has to run before NumeroParcela, which builds each number from the cut pieces.
 * Money is handled as scaled integers where it is split, so that no cent is lost.
 */
#include "payables/parcelas.h"

#include "platform/rtl/format.h"

namespace zv {

NumeroTituloCortado CortaNumeroTitulo(const std::string& numero) {
    std::string s = numero;
    for (char& c : s)
        if (c == '/') c = '-';
    NumeroTituloCortado r;
    std::string parte;
    auto p1 = s.find('-');
    if (p1 == std::string::npos) {
        parte = s;
    } else {
        r.prefixo = s.substr(0, p1);
        auto p2 = s.find('-', p1 + 1);
        if (p2 == std::string::npos) {
            parte = s.substr(p1 + 1);
        } else {
            parte = s.substr(p1 + 1, p2 - p1 - 1);
            r.sufixo = s.substr(p2 + 1);
            r.temSufixo = true;
        }
    }
    // An empty part counts as installment 1, so "1234-" goes on at 2, while "1234-A" starts at 1.
    if (parte.empty()) parte = "1";
    std::int64_t n = 0;
    r.contador = TryStrToInt64(parte, n) ? n + 1 : 1;
    return r;
}

std::string NumeroParcela(const NumeroTituloCortado& corte, std::int64_t contador) {
    std::string n = corte.prefixo + "-" + std::to_string(contador);
    if (corte.temSufixo && !corte.sufixo.empty()) n += "/" + corte.sufixo;
    return n;
}

std::vector<TDateTime> VencimentosParcelas(
    ModoVencimento modo, TDateTime inicio, int n, int dias,
    const std::function<TDateTime(TDateTime, int)>& somaMeses) {
    std::vector<TDateTime> datas;
    TDateTime atual = inicio.datePart();
    for (int i = 1; i <= n; ++i) {
        switch (modo) {
            case ModoVencimento::ProjecaoDias:
                // Each date builds on the one before, and the first is already one step on: 01/03
                // with 30 days gives 31/03, then 30/04.
                atual = IncDay(atual, dias);
                datas.push_back(atual);
                break;
            case ModoVencimento::DiaFixo:
                // Months are counted from the start date, not from the previous due date, so a
                // short February does not shift the day of later installments.
                datas.push_back(somaMeses(inicio.datePart(), i));
                break;
            case ModoVencimento::DataFixa:
                datas.push_back(inicio.datePart());
                break;
        }
    }
    return datas;
}

bool ValoresParcelas(Currency valor, int n, bool daNota, Currency totalNota,
                     Currency somaTitulosNota, std::vector<Currency>& valores, Currency& resto) {
    valores.assign(n > 0 ? n : 0, valor);
    resto = Currency();
    if (!daNota || n < 1) return true;
    // With an invoice of 350, other titles of 100 and three installments of 100, 250 - 200 leaves
    // 50 for the last one.
    resto = totalNota - somaTitulosNota;
    for (int i = 0; i < n - 1; ++i) resto = resto - valor;
    if (resto <= Currency()) return false;
    valores.back() = resto;
    return true;
}

std::vector<Currency> RateioParcela(const std::vector<Currency>& origem, Currency valorParcela) {
    std::int64_t total = 0;
    for (Currency v : origem) total += v.raw();
    if (origem.empty() || total == 0) return origem;
    std::vector<Currency> out;
    std::int64_t usado = 0;
    constexpr std::int64_t centavo = Currency::Scale / 100;
    for (std::size_t i = 0; i + 1 < origem.size(); ++i) {
        // Cut toward zero: the rows before the last never take more than their share.
        __int128 share = static_cast<__int128>(origem[i].raw()) * valorParcela.raw() / total;
        std::int64_t v = static_cast<std::int64_t>(share) / centavo * centavo;
        out.push_back(Currency::fromRaw(v));
        usado += v;
    }
    // The last row takes what the cuts left over, so the sum is exact: 100.00 over three equal
    // rows gives 33.33, 33.33 and 33.34.
    out.push_back(Currency::fromRaw(valorParcela.raw() - usado));
    return out;
}

}  // namespace zv

/*
 * Works out a title's net value without losing fractions and rounds only when asked. Amounts are
 * lifted from Currency into ValorExato, whose 128-bit units keep daily charges and percentages
 * exact while they are summed, and Arredonda brings a result back to Currency. The other functions
 * clean texts and total or compare amounts, working on their arguments alone.
 */
#include "payables/titulo_pagar_calculos.h"

#include <map>

#include "platform/rtl/utf8.h"

namespace zv {

namespace {

constexpr std::int64_t kPorCurrency = ValorExato::Escala / Currency::Scale;

ValorExato operator+(ValorExato a, ValorExato b) {
    return ValorExato{a.unidades + b.unidades};
}
ValorExato operator-(ValorExato a, ValorExato b) {
    return ValorExato{a.unidades - b.unidades};
}
ValorExato vezesDias(Currency c, std::int64_t dias) {
    return ValorExato{static_cast<__int128>(c.raw()) * kPorCurrency * dias};
}

std::int64_t dia(TDateTime t) {
    return t.datePart().dayNumber();
}

}  // namespace

ValorExato ValorExato::de(Currency c) {
    return ValorExato{static_cast<__int128>(c.raw()) * kPorCurrency};
}

ValorExato ValorLiquidoCalculado(const FigurasTitulo& t, TDateTime hojeData) {
    if (t.dataBaixa) return {};
    const Currency zero;
    ValorExato base = ValorExato::de(t.valor);
    if (t.abatimento > zero) base = base - ValorExato::de(t.abatimento);

    const std::int64_t hoje = dia(hojeData);
    std::int64_t referencia = t.vencimentoOriginal ? dia(*t.vencimentoOriginal) : 0;
    // Example: due on Saturday, today Monday: the reference moves 2 days to today, so nothing is
    // overdue. On Tuesday there is no shift and 3 days of interest are charged.
    if (DayOfWeek(hojeData) == 2) {
        int semana = DayOfWeek(TDateTime(static_cast<double>(referencia)));
        if (semana == 7)
            referencia += 2;
        else if (semana == 1)
            referencia += 1;
    }
    const bool vencido = hoje > referencia;
    ValorExato multa = vencido && t.multa > zero ? ValorExato::de(t.multa) : ValorExato{};
    ValorExato juros =
        vencido && t.moraDiaria > zero ? vezesDias(t.moraDiaria, hoje - referencia) : ValorExato{};
    // Added whether or not the title is overdue, unlike the fine and the daily interest.
    ValorExato valorJuros = t.valorJuros > zero ? ValorExato::de(t.valorJuros) : ValorExato{};

    ValorExato desconto;
    // The discount date itself still qualifies. Example: 10% of 250.00 is 100000 x 2500000 = 2.5 x
    // 10^11 units, that is 25.00.
    if (t.dataDesconto && dia(*t.dataDesconto) >= hoje && t.desconto > zero) {
        if (t.descTipoDesconto == "%")
            // desconto / 100 x valor, exact at 10^-10: raw(d) x raw(v) units.
            desconto.unidades = static_cast<__int128>(t.desconto.raw()) * t.valor.raw();
        else
            desconto = ValorExato::de(t.desconto);
    }
    ValorExato descontoDiario;
    // Counts days to the stored due date, without the Monday shift.
    if (t.vencimentoOriginal && dia(*t.vencimentoOriginal) > hoje && t.descontoDiario > zero)
        descontoDiario = vezesDias(t.descontoDiario, dia(*t.vencimentoOriginal) - hoje);

    ValorExato soma = base + multa + juros + valorJuros;
    // With an abatement only one discount applies, the dated one first. Example: value 100,
    // discount 5, daily discount 3 gives 92; an abatement of 10 makes it 100 - 10 - 5 = 85.
    if (!(t.abatimento > zero))
        soma = soma - desconto - descontoDiario;
    else if (desconto.unidades > 0)
        soma = soma - desconto;
    else
        soma = soma - descontoDiario;
    return soma + ValorExato::de(t.taxaBoleto);
}

Currency Arredonda(int places, const ValorExato& value) {
    if (places < 0) places = 0;
    // Beyond 4 places the step would be smaller than one raw Currency unit and passo /
    // kPorCurrency would become 0.
    if (places > 4) places = 4;
    __int128 passo = ValorExato::Escala;
    for (int i = 0; i < places; ++i) passo /= 10;
    bool negativo = value.unidades < 0;
    __int128 v = negativo ? -value.unidades : value.unidades;
    __int128 inteiro = v / passo;
    __int128 resto = v % passo;
    // Example at 2 places: 2.345 is 234 steps and a half, 234 is even, result 2.34; 2.355 goes to
    // 2.36. Working on the magnitude makes -2.345 give -2.34.
    if (resto * 2 > passo || (resto * 2 == passo && inteiro % 2 != 0)) ++inteiro;
    __int128 raw = inteiro * (passo / kPorCurrency);
    return Currency::fromRaw(static_cast<std::int64_t>(negativo ? -raw : raw));
}

Currency Arredonda(int places, Currency value) {
    return Arredonda(places, ValorExato::de(value));
}

std::string NormalizaNumeroTitulo(const std::string& texto) {
    static const std::map<char32_t, char32_t> mapa = [] {
        std::map<char32_t, char32_t> m;
        for (char32_t c : std::u32string(U"$@^`~ª´º")) m[c] = U'.';
        auto faixa = [&](char32_t de, char32_t ate, char32_t para) {
            for (char32_t c = de; c <= ate; ++c) m[c] = para;
        };
        faixa(U'À', U'Ä', U'A');
        faixa(U'È', U'Ë', U'E');
        faixa(U'Ì', U'Ï', U'I');
        faixa(U'Ò', U'Ö', U'O');
        faixa(U'Ù', U'Ü', U'U');
        faixa(U'à', U'ä', U'a');
        faixa(U'è', U'ë', U'e');
        faixa(U'ì', U'ï', U'i');
        faixa(U'ò', U'ö', U'o');
        faixa(U'ù', U'ü', U'u');
        return m;
    }();
    // Decoded first because the mapped characters outside ASCII take several bytes in UTF-8; a
    // byte-wise replacement would break them.
    std::u32string s = utf8::decode(texto);
    for (char32_t& c : s)
        if (auto it = mapa.find(c); it != mapa.end()) c = it->second;
    return utf8::encode(std::u32string_view(s));
}

// The dot is replaced too, so "nota 1.pdf" becomes "nota_1_pdf"; an extension has to be added
// afterwards.
std::string NomeArquivoValido(const std::string& nome) {
    std::string out;
    out.reserve(nome.size());
    for (char c : nome) {
        switch (c) {
            case ' ':
            case '"':
            case '%':
            case '*':
            case ',':
            case '.':
            case '/':
            case ':':
            case '<':
            case '>':
            case '?':
            case '\\':
            case '|':
                out += '_';
                break;
            default:
                out += c;
        }
    }
    return out;
}

Currency SomaBrutoBaixado(const std::vector<LinhaBaixa>& linhas) {
    Currency soma;
    for (const LinhaBaixa& l : linhas) {
        if (l.estorno)
            soma -= l.valorBruto;
        else
            soma += l.valorBruto;
    }
    return soma;
}

// Rounding both sides absorbs fractions of a cent: three shares of 33.3333 add up to 99.9999 and
// match 100.00.
bool RateioConfere(Currency valorTitulo, Currency somaRateio) {
    return valorTitulo.rounded(2) == somaRateio.rounded(2);
}

}  // namespace zv

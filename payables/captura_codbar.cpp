/*
 * Checks and takes apart typed or scanned payment codes without touching any window or row. Boleto
 * texts are first checked for count, digits and check digits, and then cut into named columns by
 * layout rows. Collection codes have their own path: the whole code is verified and split into
 * four blocks, an amount and a due date, or one typed block is checked by itself. Failures come
 * back as a message or an enum value, and results are handed over only when every step succeeded.
 */
#include "payables/captura_codbar.h"

#include <algorithm>

#include "core/codigo_arrecadacao.h"
#include "core/rotinas.h"
#include "platform/rtl/strutils.h"

namespace zv {

namespace {

// Position `pos` (from 1) of the text, `len` characters, fewer where the text ends.
std::string_view trecho(std::string_view s, int pos, int len) {
    // A position below 1 is read as 1, and a start past the end gives an empty piece; without that
    // test substr would throw.
    std::size_t from = static_cast<std::size_t>(std::max(pos, 1) - 1);
    if (from >= s.size() || len <= 0) return {};
    return s.substr(from, static_cast<std::size_t>(len));
}

// Digits as an exact amount: whole units, or cents when `centavos`.
Currency valorDosDigitos(std::string_view digitos, bool centavos) {
    // The caller must have checked that the text is all digits and short enough not to overflow.
    // With centavos, "00000012345" becomes 123.45; without it, 12345.
    std::int64_t n = 0;
    for (char c : digitos) n = n * 10 + (c - '0');
    return Currency::fromRaw(n * (centavos ? Currency::Scale / 100 : Currency::Scale));
}

const char* const kContagemCodigo = "Atenção! Quantidade de dígitos do Código de Barra Incorreta!";
const char* const kContagemLinha = "Atenção! Quantidade de dígitos da Linha Digitável Incorreta!";
const char* const kSoDigitos = "Atenção! O Código de Barra deve conter somente dígitos!";

}  // namespace

std::string ChecaCodigoBoleto(std::string_view texto, TipoLeiauteCodBar tipo) {
    bool linha = tipo == TipoLeiauteCodBar::LinhaDigitavel;
    // Count first, then digits, then check digits, so the validators below get only digits of the
    // expected length.
    if (texto.size() != (linha ? 47u : 44u)) return linha ? kContagemLinha : kContagemCodigo;
    if (!allDigits(texto)) return kSoDigitos;
    if (linha) {
        if (!ValidaLinhaDigitavel(texto))
            return "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
    } else if (!ValidaCodigoBarras(texto)) {
        return "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não "
               "confere!";
    }
    return {};
}

ResultadoCorte CortaCodigoBoleto(
    std::string_view texto, std::vector<LinhaLeiauteCodBar> leiaute,
    const std::function<TipoCampoCorte(const std::string& nomeCampo)>& tipoDe) {
    ResultadoCorte r;
    // An empty layout gives no message and no columns, so the caller cannot tell it from success
    // by the message alone.
    if (leiaute.empty()) return r;
    // The sort is stable, so rows with the same ordem keep the order they came in, which decides
    // how their pieces join.
    std::stable_sort(leiaute.begin(), leiaute.end(),
                     [](const auto& a, const auto& b) { return a.ordem < b.ordem; });
    int maxima = 0;
    // Last character any row needs: posicao 10 with tamanho 10 reaches 19.
    for (const auto& l : leiaute) maxima = std::max(maxima, l.posicao + l.tamanho - 1);
    if (static_cast<int>(texto.size()) < maxima) {
        r.mensagem =
            "Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a "
            "parametrização desse banco!\rExistem campos parametrizados que vão até a "
            "posição " +
            std::to_string(maxima) +
            " e o código de barras informado "
            "possui apenas " +
            std::to_string(texto.size()) + " posições.";
        return r;
    }
    // Gather first: a column named twice gets its pieces joined in ORDEM order.
    std::vector<CampoCortado> campos;
    for (const auto& l : leiaute) {
        auto it = std::find_if(campos.begin(), campos.end(),
                               [&](const CampoCortado& c) { return c.nomeCampo == l.nomeCampo; });
        if (it == campos.end()) {
            CampoCortado c;
            c.nomeCampo = l.nomeCampo;
            // VALOR_DOCUMENTO is always numeric and never put to tipoDe; each other name is asked
            // about once, at its first row.
            c.tipo =
                l.nomeCampo == "VALOR_DOCUMENTO" ? TipoCampoCorte::Numero : tipoDe(l.nomeCampo);
            campos.push_back(std::move(c));
            // push_back may have moved the elements, so the iterator is taken again.
            it = campos.end() - 1;
        }
        it->texto += trecho(texto, l.posicao, l.tamanho);
    }
    for (auto& c : campos) {
        // Conversion waits until all pieces are joined: "0012" and "34" give 1234, not two
        // numbers.
        if (c.tipo != TipoCampoCorte::Numero) continue;
        // Fourteen digits of whole units still fit the exact amount.
        if (!allDigits(c.texto) || c.texto.size() > 14) {
            r.mensagem = "Atenção! O trecho \"" + c.texto +
                         "\" do Código de Barra não é um número "
                         "válido para o campo " +
                         c.nomeCampo + "!";
            return r;
        }
        c.valor = valorDosDigitos(c.texto, c.nomeCampo == "VALOR_DOCUMENTO");
    }
    // Columns are handed over only here, so a failed number leaves campos empty even when earlier
    // columns converted.
    r.campos = std::move(campos);
    return r;
}

TDateTime VencimentoCodBarFEBRABAN(std::string_view texto, TDateTime emissao) {
    if (texto.size() != 44 || !allDigits(texto)) return TDateTime();
    // A 6 as second digit makes the free part start at 24 instead of 20, leaving 21 characters
    // instead of 25. Its first eight digits are read as year, month and day: 20240315 is 15 March
    // 2024.
    std::string_view livre = texto[1] == '6' ? trecho(texto, 24, 21) : trecho(texto, 20, 25);
    auto num = [&](int from, int len) {
        int n = 0;
        for (char ch : livre.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(len)))
            n = n * 10 + (ch - '0');
        return n;
    };
    TDateTime data;
    if (!TryEncodeDate(num(0, 4), num(4, 2), num(6, 2), data)) return TDateTime();
    // A date equal to emissao is kept; only an earlier one is dropped.
    if (emissao > data) return TDateTime();
    return data;
}

std::string DecompoeCodBarFEBRABAN(std::string_view texto, TDateTime emissao,
                                   TCodBarFEBRABAN& out) {
    // out is reset before texto is read, so texto must not be a view into one of its strings.
    out = TCodBarFEBRABAN{};
    if (texto.size() != 44) return kContagemCodigo;
    if (!allDigits(texto)) return kSoDigitos;
    int modulo = ModuloArrecadacao(texto[2]);
    // The fourth digit is the general check digit and is computed over the other 43, so it is left
    // out here.
    std::string semDigito = std::string(texto.substr(0, 3)) + std::string(texto.substr(4));
    if (DigitoVerificador(semDigito, modulo) != texto[3] - '0')
        return "Atenção! Dígito Verificador não confere!";
    out.codigoBarra = std::string(texto);
    std::string* blocos[] = {&out.linhaDigitavelBloco1, &out.linhaDigitavelBloco2,
                             &out.linhaDigitavelBloco3, &out.linhaDigitavelBloco4};
    for (int i = 0; i < 4; ++i) {
        // Four pieces of 11 cover all 44 digits, general check digit included; each gets its own
        // check digit and becomes 12 long.
        std::string onze(texto.substr(static_cast<std::size_t>(i) * 11, 11));
        *blocos[i] = onze + std::to_string(DigitoVerificador(onze, modulo));
    }
    out.Valor = valorDosDigitos(texto.substr(4, 11), true);
    // A zero date is not a failure: the code is still accepted.
    out.DataVencimento = VencimentoCodBarFEBRABAN(texto, emissao);
    return {};
}

FalhaBlocoFEBRABAN ChecaBlocoFEBRABAN(std::string_view bloco, std::string_view bloco1) {
    if (bloco.size() != 12) return FalhaBlocoFEBRABAN::Tamanho;
    // Block 1 is needed because its third digit selects the modulus for all four blocks. Only its
    // length is tested here, so block 1 itself is checked by passing it as both arguments.
    if (bloco1.size() < 12) return FalhaBlocoFEBRABAN::Bloco1Vazio;
    if (!allDigits(bloco)) return FalhaBlocoFEBRABAN::Digito;
    int modulo = ModuloArrecadacao(bloco1[2]);
    if (DigitoVerificador(bloco.substr(0, 11), modulo) != bloco[11] - '0')
        return FalhaBlocoFEBRABAN::Digito;
    return FalhaBlocoFEBRABAN::Nenhuma;
}

std::string MensagemFalhaBloco(FalhaBlocoFEBRABAN falha) {
    switch (falha) {
        case FalhaBlocoFEBRABAN::Nenhuma:
            return {};
        case FalhaBlocoFEBRABAN::Tamanho:
            return "Atenção! O Bloco da Linha digitável deverá conter 12 dígitos. Por favor "
                   "verifique.";
        case FalhaBlocoFEBRABAN::Bloco1Vazio:
            return "Atenção! O Bloco 1 deve ser preenchido antes de preencher os demais blocos. "
                   "Por "
                   "favor verifique.";
        case FalhaBlocoFEBRABAN::Digito:
            return "Atenção! Dígito Verificardo não confere!";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

}  // namespace zv

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"

namespace zv {

// Shared text and check-digit routines (unit Rotinas): no state, no database. Lengths and
// positions count characters, 1-based. None cuts its result to a field width.

std::string SomenteDigitos(std::string_view s);
std::string Espacos(int n);
std::string ReplicaCaracter(char32_t c, int n);
// Blanks here are U+0020 only.
std::string TiraBrancosDireita(std::string_view s);
std::string TiraBrancosEsquerda(std::string_view s);
std::string TiraBrancos(std::string_view s);
// The trimmed text filled on the left to `width` characters; a longer trimmed text comes whole.
std::string AlinhaDireita(std::string_view s, int width);
std::string ZerosEsquerda(std::string_view s, int width);
std::string TrocaCaracter(std::string_view s, char32_t oldChar, char32_t newChar);
std::string RemoveAcentos(std::string_view s);
// The digits of the text as a number zero-filled to 14 (8) digits; more significant digits come
// whole. Works on the digit text, so any number of digits is exact.
std::string Numero14(std::string_view s);
std::string Numero8(std::string_view s);
// "Janeiro" .. "Dezembro"; empty for any other number.
std::string NomeMes(int mes);

struct TDataHoraDecomposta {
    std::uint16_t Ano = 0;
    std::uint16_t Mes = 0;
    std::uint16_t Dia = 0;
    std::uint16_t Hora = 0;
    std::uint16_t Minuto = 0;
    std::uint16_t Segundo = 0;
    std::uint16_t Milissegundo = 0;
};
void DecompoeDataHora(TDateTime t, TDataHoraDecomposta& partes);

// Due-date factor of the interbank bar code: days from 07/10/1997, restarting at 1000 on
// 22/02/2025. Dates before 07/10/1997 or past the last day of the second cycle (factor 9999)
// cannot be carried and raise an Exception naming the date.
std::string FatorVencimento(TDateTime data);

// General check digit (1..9) of a 44-position boleto bar code; position 5 is left out, positions
// past the text count 0, non-digits count 0. Never throws.
int DigitoCodigoBarras(std::string_view codigo);
// EConvertError for a non-digit or more than 44 characters.
bool ValidaCodigoBarras(std::string_view codigo);
// The three field digits and the general digit of the bar code the line stands for.
// EConvertError for a non-digit or more than 47 characters.
bool ValidaLinhaDigitavel(std::string_view linha);
// The 44-character bar code a typed line stands for: its positions 1-4, 33, 34-47, 5-9, 11-20
// and 22-31, fewer where the line ends first. No digit is tested.
std::string LinhaDigitavelParaCodBarra(std::string_view linha);
// "0".."9". EConvertError for a non-digit or more than 7 characters.
std::string DigitoModulo11Pesos7(std::string_view numero);
// Modulus 10 or 11 over the digits of the text (others skipped); EConvertError for another modulus.
int DigitoVerificador(std::string_view s, int modulo);

}  // namespace zv

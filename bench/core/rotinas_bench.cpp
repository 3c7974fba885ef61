// The text and check-digit routines run once per field of every bank-file record.
#include <benchmark/benchmark.h>

#include <string>

#include "core/rotinas.h"

namespace {

// A fixed count makes each routine run equally often, instead of letting the library choose a
// count per routine.
constexpr benchmark::IterationCount Calls = 1000000;

// Mixes plain letters with accented ones, a dash and an ordinal sign, which take more than one
// byte each in UTF-8.
const std::string Nome = "José da Conceição Ávila – Comércio de Peças Ltda. nº 12";
// Fourteen digits among four separators, so the routine has both kinds of character to handle.
const std::string Cnpj = "12.345.678/0001-90";
// Shared by the modulo 10, modulo 11 and bar-code digit runs, so their times compare on the same
// input.
const std::string Codigo = "34197100000000123461090000000001234567890123";
const std::string Linha = "34191090080000000123045678901237710000000012346";

void BM_RemoveAcentos(benchmark::State& state) {
    // DoNotOptimize keeps the result alive; without it the compiler could drop a call whose value
    // nobody uses.
    for (auto _ : state) benchmark::DoNotOptimize(zv::RemoveAcentos(Nome));
}
BENCHMARK(BM_RemoveAcentos)->Iterations(Calls);

void BM_SomenteDigitos(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zv::SomenteDigitos(Cnpj));
}
BENCHMARK(BM_SomenteDigitos)->Iterations(Calls);

void BM_DigitoVerificadorModulo10(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zv::DigitoVerificador(Codigo, 10));
}
BENCHMARK(BM_DigitoVerificadorModulo10)->Iterations(Calls);

void BM_DigitoVerificadorModulo11(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zv::DigitoVerificador(Codigo, 11));
}
BENCHMARK(BM_DigitoVerificadorModulo11)->Iterations(Calls);

void BM_DigitoModulo11Pesos7(benchmark::State& state) {
    // The input here is seven digits, far shorter than Codigo, so this time does not compare
    // directly with the two above.
    for (auto _ : state) benchmark::DoNotOptimize(zv::DigitoModulo11Pesos7("1234567"));
}
BENCHMARK(BM_DigitoModulo11Pesos7)->Iterations(Calls);

void BM_DigitoCodigoBarras(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zv::DigitoCodigoBarras(Codigo));
}
BENCHMARK(BM_DigitoCodigoBarras)->Iterations(Calls);

void BM_ValidaLinhaDigitavel(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zv::ValidaLinhaDigitavel(Linha));
}
BENCHMARK(BM_ValidaLinhaDigitavel)->Iterations(Calls);

}  // namespace

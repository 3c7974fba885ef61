#pragma once
// What the bank window's sub-windows read from the bank window that opened them.

#include <cstdint>

namespace zv {

class TComponent;
class TDataSource;

// CODIGO_BANCO of the open bank window (F_Banco_Detalhe); 0 when none is open.
std::int64_t CodigoBancoAberto();
// The bar-code types' source of `owner` when it is a bank window, else nullptr.
TDataSource* FonteTiposCodBar(TComponent* owner);

}  // namespace zv

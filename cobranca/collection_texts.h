#pragma once
// Texts the collection and the records of its files share.

#include <string>
#include <string_view>

namespace zv {
class TcbTitulo;
}  // namespace zv

namespace zv::cobranca::arquivos {

// "Nosso número: %s / Seu número: %s" of a title, for the messages.
std::string identificacao(const TcbTitulo& titulo);
// A line's length in characters.
int tamanhoLinha(std::string_view linha);

}  // namespace zv::cobranca::arquivos

#pragma once
// What the user is told when a row that others refer to is not deleted: which rows refer to it,
// by what the user calls them, and how many.

#include <cstdint>
#include <exception>
#include <span>
#include <string>

namespace zv {

// A column of another table that holds a parent's key, and what the user calls its rows.
struct Referencia {
    const char* tabela;
    const char* coluna;
    const char* nome;
};

// True for the server's refusal of a change that breaks a declared reference.
bool recusaPorReferencia(const std::exception& e);

// One line "Nome: n" (each after a line break) for every reference with rows holding `chave`;
// empty when nothing refers to it.
std::string linhasDeReferencias(std::span<const Referencia> referencias, std::int64_t chave);

}  // namespace zv

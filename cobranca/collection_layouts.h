#pragma once
// The records of the collection files as tables of fields. The writer renders a record from its
// table and the reader of the same file takes its fields through that table by name; every table
// is proved while the library loads (contiguous from position 1, adding up to the record length,
// constants as wide as their fields).

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {
class TcbCobranca;
class TcbTitulo;
class TStringList;
}  // namespace zv

namespace zv::cobranca::arquivos {

enum class Tipo {
    Fixo,          // the constant text of the table
    Brancos,       // blanks
    Zeros,         // zeros
    Numero,        // right-aligned, "0" on the left, the rightmost characters kept
    Texto,         // left-aligned, blanks on the right, the leftmost characters kept
    TextoDireita,  // right-aligned, blanks on the left
    ZerosDireita,  // left-aligned, "0" on the right (postal codes)
    Lido,          // a field of a record that is only read
};

// What a field's value is made from: the collection, the record's title (the first title for the
// headers and trailers) and the record's place in the file.
struct Contexto {
    const TcbCobranca& cobranca;
    const TcbTitulo& titulo;
    int sequencial = 0;  // the record number, or the batch sequence of a 240 segment
    int quantidade = 0;  // the record count a trailer carries
};

using Valor = std::function<std::string(const Contexto&)>;

struct Campo {
    std::string nome;
    int inicio = 0;
    int largura = 0;
    Tipo tipo = Tipo::Brancos;
    std::string fixo{};
    Valor valor{};

    int fim() const { return inicio + largura - 1; }
};

// Table-building shorthands: K constant, B blanks, Z zeros, N number, X text, XD text to the
// right, CEP postal code, R a field that is only read.
Campo K(int inicio, std::string_view texto, std::string nome = {});
Campo B(int inicio, int largura);
Campo Z(int inicio, int largura);
Campo N(int inicio, int largura, std::string nome, Valor valor);
Campo X(int inicio, int largura, std::string nome, Valor valor);
Campo XD(int inicio, int largura, std::string nome, Valor valor);
Campo CEP(int inicio, int largura, std::string nome, Valor valor);
Campo R(int inicio, int largura, std::string nome);

class Registro {
  public:
    // Throws ELogicError naming the record and the field when the table is not sound.
    Registro(std::string nome, int tamanho, std::vector<Campo> campos);

    const std::string& nome() const { return nome_; }
    int tamanho() const { return tamanho_; }
    const std::vector<Campo>& campos() const { return campos_; }
    // ELogicError when the table has no such field.
    const Campo& campo(std::string_view nome) const;

    // The record's line for `ctx`. A value with a character outside Windows-1252 is refused
    // naming the title and the field.
    std::string escrever(const Contexto& ctx) const;

  private:
    std::string nome_;
    int tamanho_;
    std::vector<Campo> campos_;
    std::unordered_map<std::string_view, std::size_t> indice_;
};

// One line of a file read through its record's table. Every failure names the file, the line
// and the field with its positions.
class Linha {
  public:
    // Refuses a line whose length is not the record's.
    Linha(const TcbCobranca& cobranca, const Registro& registro, std::string_view linha,
          int numeroLinha);

    // The field as it stands.
    std::string_view texto(std::string_view campo) const;
    std::string aparado(std::string_view campo) const;
    // Digits only.
    int inteiro(std::string_view campo) const;
    // Blanks around allowed; an all-blank field is 0.
    int inteiroAparado(std::string_view campo) const;
    // Whole cents, digits only.
    Currency valor(std::string_view campo) const;
    // Whole cents with blanks around allowed; an all-blank field is 0.
    Currency valorAparado(std::string_view campo) const;
    // "ddmmyy" (two-digit years above 69 are 19yy) or "ddmmyyyy"; all zeros or all blanks are
    // no date (0).
    TDateTime data(std::string_view campo) const;

    int numero() const { return numeroLinha_; }
    [[noreturn]] void erro(std::string_view campo, std::string_view problema) const;

  private:
    const Campo& def(std::string_view campo) const;
    std::string_view bruto(const Campo& c) const;

    const TcbCobranca& cobranca_;
    const Registro& registro_;
    std::string_view linha_;
    bool ascii_;
    int numeroLinha_;
};

// "Arquivo <nome>, linha <n>: " for the messages of a reader.
std::string ondeLinha(const TcbCobranca& cobranca, int numeroLinha);
// A line's length in characters.
int tamanhoLinha(std::string_view linha);

// Values shared by the formats.
std::string ddmmyy(TDateTime data);
std::string ddmmyyyy(TDateTime data);
// Whole cents, rounded; a negative amount is refused naming the title and the field.
std::string centavos(const TcbTitulo& titulo, Currency valor, std::string_view campo);
// "Nosso número: %s / Seu número: %s" of a title, for the messages.
std::string identificacao(const TcbTitulo& titulo);
// The payer's street, number and complement in one text.
std::string enderecoSacado(const TcbTitulo& titulo);

// Every table of the collection files, built (and so proved) once.
std::vector<const Registro*> todosOsRegistros();

}  // namespace zv::cobranca::arquivos

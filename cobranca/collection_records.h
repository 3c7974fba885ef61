#pragma once
// The collection files' records over the layout engine: the shapes of layouts/collection_shapes.h
// with the value rules of the remittance writers bound to them by field name, and the reading of
// a return line through its shape with the collection messages.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cobranca/collection_texts.h"
#include "layouts/layout.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace zv {
class TcbCobranca;
class TcbContaBancaria;
class TcbTitulo;
}  // namespace zv

namespace zv::cobranca::arquivos {

// What a field's value is made from: the collection, the record's title (the first title for the
// headers and trailers) and the record's place in the file.
struct Contexto {
    const TcbCobranca& cobranca;
    const TcbTitulo& titulo;
    int sequencial = 0;  // the record number, or the batch sequence of a 240 segment
    int quantidade = 0;  // the record count a trailer carries
};

using Valor = std::function<std::string(const Contexto&)>;
using Regra = layouts::FieldRule<Valor>;
using LayoutRemessa = layouts::RecordLayout<Contexto>;

// The remittance record of `shape` with `regras` bound to its fields by name. Each value is
// refused when it has a character outside Windows-1252 (naming the title and the field), and is
// otherwise formed by FormatarCampoBoleto as the field's picture says: upper case, accents
// folded, aligned, filled and cut to the width. Constants and fillers come from the shape.
LayoutRemessa layoutRemessa(const layouts::RecordShape& shape, std::vector<Regra> regras);

// The payee's account of the record's title.
const TcbContaBancaria& contaCedente(const Contexto& c);

// Rules the formats bind alike, by field name.
std::vector<Regra> mais(std::vector<Regra> a, std::vector<Regra> b);
// The payer's registration number, name and address.
std::vector<Regra> regrasSacado();
// The 400-character remittances of Itaú and Caixa: the header's payee, bank code and date; the
// detail's payee, title and payer; the record number of details and trailers.
std::vector<Regra> regrasCabecalho400();
std::vector<Regra> regrasDetalhe400();
Regra regraNumeroRegistro();

// Every remittance record of the collection files bound to its rules, and every return record,
// built (and so proved) once.
void provarRegistrosCobranca();

// One line of a file read through its record's shape. Every failure names the file, the line
// and the field with its positions.
class Linha {
  public:
    // Refuses a line whose length is not the record's.
    Linha(const TcbCobranca& cobranca, const layouts::RecordShape& registro, std::string_view linha,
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

    int numero() const { return static_cast<int>(registro_.lineNumber()); }
    [[noreturn]] void erro(std::string_view campo, std::string_view problema) const;

  private:
    const TcbCobranca& cobranca_;
    layouts::ParsedRecord registro_;
};

// "Arquivo <nome>, linha <n>: " for the messages of a reader.
std::string ondeLinha(const TcbCobranca& cobranca, int numeroLinha);

// Values shared by the formats.
std::string ddmmyy(TDateTime data);
std::string ddmmyyyy(TDateTime data);
// Whole cents, rounded; a negative amount is refused naming the title and the field.
std::string centavos(const TcbTitulo& titulo, Currency valor, std::string_view campo);
// The payer's street, number and complement in one text.
std::string enderecoSacado(const TcbTitulo& titulo);
// Refuses a title whose occurrence the format has no remittance code for.
[[noreturn]] void ocorrenciaInvalida(const TcbTitulo& titulo);

}  // namespace zv::cobranca::arquivos

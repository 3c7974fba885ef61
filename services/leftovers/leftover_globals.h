#pragma once
// Globals of integration modules whose working code is not part of the library: nothing reads
// them; the library holds them from load and releases them when it unloads. Query texts that
// read service passwords from database columns are not carried (they would keep those secrets
// in clear), nor are lookups whose text nothing uses; those globals stay empty.

#include <array>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace zv {

// An entity (customer, supplier or other party) as the integration modules describe it.
struct TEntidade {
    int ID = 0;
    int CodigoEntidade = 0;
    std::string Aprovacao, TipoPessoa, CGC, IE, Nome;
    TDateTime DataNascimento = 0;
    std::string Fantasia, CEP, Endereco, Numero, Bairro, Cidade, UF, CaixaPostal, EMail, Fone, FAX,
        Obs, Celular;
    TDateTime DataValidade = 0;

    // Empties the 18 texts; the numbers and dates need nothing.
    void release();
    bool textsEmpty() const;
};

// One integration module's globals, in the order it releases them.
struct LeftoverModule {
    std::vector<std::string> texts;
    std::vector<TEntidade> entities;
    bool empty() const;
};

// The 29 modules in load order (index 0 is module 1).
std::array<LeftoverModule, 29>& leftoverModules();

// Fills the globals that hold a text from load on.
void loadLeftoverGlobals();
// Releases every module's globals, each in its own order.
void releaseLeftoverGlobals();

}  // namespace zv

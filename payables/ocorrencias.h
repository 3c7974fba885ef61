#pragma once
// Rules of a payable title's occurrences: what the complement edit shows for each occurrence
// type, the refusal texts of the type permission, and which occurrences may be deleted.

#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace zv {

// An occurrence type as the record window reads it.
struct TipoOcorrencia {
    std::string descricao;
    int complemento = 0;           // 1: the type takes a complement
    std::string tipoComplemento;   // "D" date, "C" text, "V" none
    std::string campoModificacao;  // for "C": "U" title number, "R" bank number, "G" none
};

// What the complement edit becomes after a type is chosen.
struct EstadoComplemento {
    bool habilitado = true;
    std::string mascara;                 // edit mask of the complement
    std::optional<std::string> texto;    // the edit's new text; none leaves it for typing
    std::optional<std::string> gravado;  // what goes to COMPLEMENTO at once
};

EstadoComplemento ComplementoDoTipo(const TipoOcorrencia& tipo, const std::string& numeroTitulo,
                                    const std::string& numeroTituloBanco);

// Refusal when the user may not use a type: on choosing or storing, and on deleting.
std::string SemPermissaoTipo(const std::string& usuario, const std::string& descricao);
std::string SemPermissaoExcluir(const std::string& usuario);

// An occurrence of the title, as the delete checks see it.
struct OcorrenciaTitulo {
    long long id = 0;
    bool temNota = false;
    std::string origem;
    std::string observacao;
    bool atualizaTitulo = false;
    TDateTime criacao;
};

// The refusal text when `alvo` may not be deleted among the title's `todas`, else empty:
// the fixed-day due-date rule's own occurrences stay, and occurrences that change the title go
// last-in first-out.
std::string RecusaExclusao(const OcorrenciaTitulo& alvo,
                           const std::vector<OcorrenciaTitulo>& todas);

}  // namespace zv

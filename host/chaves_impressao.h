#pragma once
// The keys a printing command is given: whole numbers, each naming a row, so that a key that names
// nothing is an error naming it and never a blank form.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "host/job.h"
#include "host/session.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace zv::host {

// The words from `primeira` on as keys; UsageError for one that is not a whole number.
inline std::vector<std::int64_t> lerChaves(const std::vector<std::string>& palavras,
                                           std::size_t primeira, const std::string& oque) {
    std::vector<std::int64_t> chaves;
    for (std::size_t i = primeira; i < palavras.size(); ++i) {
        std::int64_t n = 0;
        if (!TryStrToInt64(palavras[i], n) || n < 0)
            throw UsageError(oque + " inválido: " + palavras[i]);
        chaves.push_back(n);
    }
    return chaves;
}

// Raises "`ausente`: k1, k2" for the keys that `sql` (one parameter, :CHAVE) finds no row for.
inline void exigirChaves(const std::vector<std::int64_t>& chaves, const std::string& sql,
                         const std::string& ausente) {
    TQuery q(kHostAlias);
    q.SQL().Add(sql);
    std::string faltam;
    for (std::int64_t chave : chaves) {
        q.Close();
        q.ParamByName("CHAVE").SetAsLargeInt(chave);
        q.Open();
        if (q.IsEmpty()) faltam += (faltam.empty() ? "" : ", ") + std::to_string(chave);
    }
    if (!faltam.empty()) throw Exception(ausente + ": " + faltam);
}

// What a printing command says when it ends: how many jobs went out, or, when none did (every
// set-up cancelled, nothing left to print), "nada impresso" and the cancelled ending (exit 1).
inline void relatarImpressos(std::ostream& out, long impressos, const std::string& oque) {
    if (impressos <= 0) {
        out << "nada impresso\n";
        throw EAbort("nada impresso");
    }
    out << oque << ": " << impressos << "\n";
}

}  // namespace zv::host

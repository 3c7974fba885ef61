/*
 * Reads row fields without throwing on a missing or null one, the number reading built on the text
 * reading, and looks up codes in lists.
 */
#include "payables/modalidade_comum.h"

#include <sstream>

#include "platform/rtl/format.h"
#include "platform/rtl/strutils.h"

namespace zv {

std::string textoCampo(const TDataSet& d, const std::string& campo) {
    TField* f = d.FindField(campo);
    return f && !f->IsNull() ? f->AsString() : std::string();
}

std::int64_t inteiroCampo(const TDataSet& d, const std::string& campo) {
    std::int64_t n = 0;
    return TryStrToInt64(Trim(textoCampo(d, campo)), n) ? n : 0;
}

bool codigoNaLista(const std::string& codigo, const std::string& lista) {
    std::stringstream in(lista);
    // Whole items are compared after trimming, so "30" matches in "01, 02, 30" but "3" does not.
    for (std::string x; std::getline(in, x, ',');)
        if (Trim(x) == codigo) return true;
    return false;
}

}  // namespace zv

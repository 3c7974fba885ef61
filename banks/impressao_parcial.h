#pragma once
// What a printing run that stops part way tells the user: which of its documents went out (and
// are marked) and which did not, after the error itself.

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace zv {

struct TDocumentosImpressos {
    std::string singular;  // "duplicata"
    std::string plural;    // "duplicatas"
    bool feminino = false;
    std::vector<std::string> impressos;
    std::vector<std::string> naoImpressos;

    // "Duplicatas impressas: 1002-1; não impressas: 1002-2, 1002-3." or "Nenhuma duplicata foi
    // impressa; não impressas: ...".
    std::string resumo() const {
        auto lista = [](const std::vector<std::string>& v) {
            std::string out;
            for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
            return out;
        };
        const std::string impressa = feminino ? "impressa" : "impresso";
        std::string out;
        if (impressos.empty()) {
            out = std::string(feminino ? "Nenhuma " : "Nenhum ") + singular + " foi " + impressa;
        } else {
            out = plural + " " + impressa + "s: " + lista(impressos);
            if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
                out[0] = static_cast<char>(out[0] - 32);
        }
        if (!naoImpressos.empty()) out += "; não " + impressa + "s: " + lista(naoImpressos);
        return out + ".";
    }

    // The error's own message followed by the summary.
    void acrescentaA(Exception& e) const {
        std::string m = e.Message();
        while (!m.empty() && (m.back() == ' ' || m.back() == '\n')) m.pop_back();
        if (!m.empty() && m.back() != '.' && m.back() != '!') m += '.';
        e.setMessage(m + " " + resumo());
    }
};

}  // namespace zv

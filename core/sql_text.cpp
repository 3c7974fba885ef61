/*
 * Rewrites SQL text before it reaches a query. SubstituiTexto does the replacing for the other
 * two: SubstituiNoSQL applies it line by line, and AlternaTrechosSQL applies it to one block at a
 * time, three times over, to swap the two markers and then the colons.
 */
#include "core/sql_text.h"

namespace zv {

std::string SubstituiTexto(std::string_view text, std::string_view oldText,
                           std::string_view newText) {
    if (oldText.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(oldText, from)) != std::string_view::npos;
         from = at + oldText.size()) {
        out.append(text.substr(from, at - from));
        out.append(newText);
    }
    out.append(text.substr(from));
    return out;
}

void SubstituiNoSQL(TStringList& sql, std::string_view oldText, std::string_view newText) {
    for (int i = 0; i < sql.Count(); ++i) {
        std::string line = SubstituiTexto(sql[i], oldText, newText);
        // Unchanged lines are not written back to the list.
        if (line != sql[i]) sql.setString(i, std::move(line));
    }
}

std::string AlternaTrechosSQL(std::string_view sql, const std::vector<std::string>& nomes,
                              bool ligar) {
    std::string s(sql);
    for (const std::string& n : nomes) {
        const std::string on1 = "/*" + n + "(I)*/";
        const std::string on2 = "/*" + n + "(F)*/";
        const std::string off1 = "/*" + n + "(R)";
        const std::string off2 = n + "(R)*/";
        const std::string& a = ligar ? off1 : on1;
        const std::string& b = ligar ? off2 : on2;
        const std::string& a2 = ligar ? on1 : off1;
        const std::string& b2 = ligar ? on2 : off2;
        // Each block's closing marker is looked for after its opening one, and the next block
        // after the rewritten one, so every block is visited once whatever the text holds.
        std::size_t from = 0;
        for (;;) {
            const std::size_t p = s.find(a, from);
            if (p == std::string::npos) break;
            const std::size_t q = s.find(b, p + a.size());
            // An opening marker without its closing one ends the work for this name; blocks
            // already rewritten stay rewritten.
            if (q == std::string::npos) break;
            const std::size_t end = q + b.size();
            std::string block = SubstituiTexto(std::string_view(s).substr(p, end - p), a, a2);
            block = SubstituiTexto(block, b, b2);
            // A block that is already off is not matched by the on markers, so switching off a
            // second time leaves its colons alone: ":p" becomes "::p" once, and switching on
            // brings ":p" back.
            block = ligar ? SubstituiTexto(block, "::", ":") : SubstituiTexto(block, ":", "::");
            s = s.substr(0, p) + block + s.substr(end);
            from = p + block.size();
        }
    }
    return s;
}

}  // namespace zv

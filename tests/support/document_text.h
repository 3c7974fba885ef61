#pragma once

#include <string>
#include <variant>

#include "platform/report/document.h"

namespace zv::test {

// Every text of the document, page by page, each followed by "|".
inline std::string allText(const Document& doc) {
    std::string out;
    for (const DocPage& p : doc.Pages) {
        for (const DocElement& e : p.Elements) {
            if (const auto* t = std::get_if<DocText>(&e)) out += t->Text + "|";
        }
    }
    return out;
}

}  // namespace zv::test

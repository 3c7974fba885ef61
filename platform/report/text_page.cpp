/*
 * Lays out the items of a text-mode job in two forms: one line as plain characters, and whole
 * pages as a Document in millimetres. The layout takes each start position from the job's normal
 * pitch but each character's width from the item's own attributes, so compressed text begins at
 * its column and takes less room. Both forms read Itens in the order printed and count lines and
 * columns from 1.
 */
#include "platform/report/text_page.h"

#include <algorithm>

#include "platform/report/document.h"
#include "platform/rtl/utf8.h"

namespace zv {

std::string TTextPage::Linha(int linha) const {
    std::u32string chars;
    for (const TTextItem& item : Itens) {
        if (item.Linha != linha) continue;
        const std::u32string text = utf8::decode(item.Texto);
        // Coluna must be 1 or more, as ImpF ensures: 0 would wrap round to a huge offset.
        const std::size_t start = static_cast<std::size_t>(item.Coluna - 1);
        if (chars.size() < start + text.size()) chars.resize(start + text.size(), U' ');
        std::copy(text.begin(), text.end(), chars.begin() + static_cast<std::ptrdiff_t>(start));
    }
    while (!chars.empty() && chars.back() == U' ') chars.pop_back();
    return utf8::encode(chars);
}

namespace {

// The densest compression set wins, in the same order as spanEnd tests them; the overlap check and
// this layout must agree on widths.
int pitchOf(TFonteAtributos a, TFonteTamanho normal) {
    if (a & Comp20) return 20;
    if (a & Comp17) return 17;
    if (a & Comp12) return 12;
    return static_cast<int>(normal);
}

}  // namespace

Document textPagesToDocument(const std::vector<TTextPage>& pages, const TTextSetup& setup,
                             const std::string& title) {
    constexpr double kMargin = 5;
    constexpr double kMonoAdvance = 1233.0 / 2048;  // DejaVu Sans Mono advance, in ems
    const double column = 25.4 / static_cast<int>(setup.Fonte);
    const double line = 25.4 / static_cast<int>(setup.Espacamento);
    Document doc;
    doc.Title = title;
    for (const TTextPage& page : pages) {
        // The page is never narrower or shorter than what was printed on it: no text is cut.
        double width = setup.Colunas * column;
        double height = std::max(setup.Linhas, 1) * line;
        for (const TTextItem& item : page.Itens) {
            const double pitch = 25.4 / pitchOf(item.Atributos, setup.Fonte);
            const double wide = (item.Atributos & Expandido) ? 2 : 1;
            width =
                std::max(width, (item.Coluna - 1) * column +
                                    static_cast<double>(utf8::length(item.Texto)) * pitch * wide);
            height = std::max(height, item.Linha * line);
        }
        DocPage& out = doc.addPage(width + 2 * kMargin, height + 2 * kMargin);
        for (const TTextItem& item : page.Itens) {
            // every character takes exactly its pitch; a face too tall for the line spacing is
            // set smaller and widened back to the pitch
            const double pitch = 25.4 / pitchOf(item.Atributos, setup.Fonte);
            const double em = std::min(pitch / kMonoAdvance, line * 1.1);
            DocFont font;
            font.Name = "DejaVu Sans Mono";
            font.Size = em * 72 / 25.4;
            font.Stretch = pitch / (em * kMonoAdvance) * ((item.Atributos & Expandido) ? 2 : 1);
            font.Bold = item.Atributos & Negrito;
            font.Italic = item.Atributos & Italico;
            font.Underline = item.Atributos & Sublinhado;
            const double x = kMargin + (item.Coluna - 1) * column;
            const double y = kMargin + (item.Linha - 1) * line;
            out.Elements.push_back(DocText{x, y, 0, 0, item.Texto, font, taLeftJustify});
        }
    }
    return doc;
}

}  // namespace zv

/*
 * Adds pages to a document, turns colours into RGB values and writes a whole document as plain
 * text. The dump walks the pages in order and visits each element with a Dumper, which appends one
 * line to a string shared by the whole run. Small helpers fix how numbers, colours and texts are
 * written, so that equal documents give equal dumps.
 */
#include "platform/report/document.h"

#include <cstdio>

namespace zv {

// The reference points into the Pages vector, so the next addPage may move the page and leave it
// dangling. Fill a page before adding another, or fetch it again by index.
DocPage& Document::addPage(double width, double height) {
    DocPage& page = Pages.emplace_back();
    page.Width = width;
    page.Height = height;
    return page;
}

std::uint32_t colorToRgb(TColor c) {
    switch (c) {
        case clWindow:
        case clHighlightText:
        case clNone:
            return 0xFFFFFF;
        case clBtnFace:
        case clMenu:
        case clScrollBar:
            return 0xF0F0F0;
        case clGrayText:
            return 0x808080;
        case clHighlight:
            return 0x0078D7;
        case clWindowText:
        case clWindowFrame:
        case clDefault:
            return 0x000000;
        default:
            break;
    }
    // A plain TColor holds red in its lowest byte, so red and blue change places: 0x0000FF becomes
    // 0xFF0000, while green stays in the middle.
    const auto v = static_cast<std::uint32_t>(c);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

namespace {

// A value such as -0.001 rounds to "-0.00", which is rewritten as "0.00" so that rounding noise
// does not show up as a difference between dumps.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v + 0.0);  // + 0.0 turns -0 into 0
    std::string s = buf;
    return s == "-0.00" ? "0.00" : s;
}

std::string color(TColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(colorToRgb(c)));
    return buf;
}

// Line feeds, quotes and backslashes are escaped, so a text of several lines still takes a single
// line of the dump.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '\n') {
            out += "\\n";
        } else {
            if (ch == '"' || ch == '\\') out += '\\';
            out += ch;
        }
    }
    return out + "\"";
}

const char* alignName(TAlignment a) {
    switch (a) {
        case taRightJustify:
            return "right";
        case taCenter:
            return "center";
        default:
            return "left";
    }
}

// Each alternative of DocElement needs an overload here; std::visit does not compile for one that
// has none.
struct Dumper {
    std::string& out;
    void operator()(const DocText& t) {
        std::string style;
        if (t.Font.Bold) style += 'B';
        if (t.Font.Italic) style += 'I';
        if (t.Font.Underline) style += 'U';
        // The dash keeps the style field present for plain text. Bold at double width reads
        // "B*2.00", plain at double width "-*2.00".
        if (style.empty()) style = "-";
        if (t.Font.Stretch != 1) style += "*" + num(t.Font.Stretch);
        char size[16];
        std::snprintf(size, sizeof size, "%.1f", t.Font.Size);
        out += "text " + num(t.Left) + "," + num(t.Top) + " " + num(t.Width) + "x" + num(t.Height) +
               " " + alignName(t.Alignment) + " " + quoted(t.Font.Name) + " " + size + " " + style +
               " " + color(t.Font.Color) + " " + quoted(t.Text) + "\n";
    }
    void operator()(const DocLine& l) {
        out += "line " + num(l.X1) + "," + num(l.Y1) + " " + num(l.X2) + "," + num(l.Y2) + " " +
               num(l.PenWidth) + " " + color(l.Color) + "\n";
    }
    void operator()(const DocRect& r) {
        out += "rect " + num(r.Left) + "," + num(r.Top) + " " + num(r.Width) + "x" + num(r.Height);
        out += r.Filled ? " fill " + color(r.FillColor) : std::string(" nofill");
        out += r.Stroked ? " stroke " + num(r.PenWidth) + " " + color(r.PenColor)
                         : std::string(" nostroke");
        out += "\n";
    }
    void operator()(const DocImage& i) {
        // Only the picture's byte count is written, 0 when there is no picture, so different
        // images of equal size dump alike.
        out += "image " + num(i.Left) + "," + num(i.Top) + " " + num(i.Width) + "x" +
               num(i.Height) + " " + std::to_string(i.Png ? i.Png->size() : 0) + " bytes\n";
    }
};

}  // namespace

std::string dumpDocument(const Document& doc) {
    std::string out;
    for (std::size_t p = 0; p < doc.Pages.size(); ++p) {
        const DocPage& page = doc.Pages[p];
        out +=
            "page " + std::to_string(p + 1) + " " + num(page.Width) + "x" + num(page.Height) + "\n";
        for (const DocElement& e : page.Elements) std::visit(Dumper{out}, e);
    }
    return out;
}

}  // namespace zv

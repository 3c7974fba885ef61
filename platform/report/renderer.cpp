/*
 * Draws laid-out pages through cairo, as a PDF of many pages or a PNG of one, and measures and
 * wraps text in the same units. All drawing is in millimetres: each output first scales its
 * context, then paintPage sends every element to the Painter overload for its type. Measuring and
 * drawing share setFont, splitLines and advance, so both see the same lines and widths. The bytes
 * cairo produces pass through streamToFile into an OutputFile. The functions that take a path
 * publish that file as their last step, after cairo has finished writing.
 */
#include "platform/report/renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/report/font_substitutes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"

namespace zv {

namespace {

// A point is 1/72 inch, so this is about 0.353 mm. It turns font sizes into millimetres, and its
// inverse turns millimetres into the points a PDF surface works in.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Distance between baselines as a multiple of the font size: a 10 point font is 3.53 mm high and
// its lines are 4.23 mm apart. drawText and lineHeightMm both use it, so the height computed for a
// text matches the one drawn.
constexpr double kLineFactor = 1.2;

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;

// Fonts, once loaded, stay cached for the life of the process; they are handed back at exit so that
// a leak check sees only real leaks.
void releaseFontCachesAtExit() {
    // The static initialiser runs once even when several threads set a font, so the exit handler
    // is registered a single time.
    static const bool registered = [] {
        std::atexit([] {
            // Cairo goes first because its cached fonts hold fontconfig objects; FcFini expects
            // those to have been released already.
            cairo_debug_reset_static_data();
            FcFini();
        });
        return true;
    }();
    (void)registered;
}

// Unhinted metrics: text measures the same on every surface and at every scale, so the widths the
// layout measured are the widths drawn.
const cairo_font_options_t* fontOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        return o;
    }();
    return options;
}

// Expects a context whose unit is the millimetre, since the point size is converted here: 12
// points become 4.23 units. Stretch and underline are not part of the cairo font; drawText applies
// them.
void setFont(cairo_t* cr, const DocFont& font) {
    releaseFontCachesAtExit();
    cairo_set_font_options(cr, fontOptions());
    cairo_select_font_face(cr, substituteFontFamily(font.Name).c_str(),
                           font.Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.Size * kMmPerPoint);
}

// Splits a 0xRRGGBB value into the 0 to 1 channels cairo takes: 0xFF8000 gives 1.0, 0.502 and 0.
void setColor(cairo_t* cr, TColor color) {
    const std::uint32_t c = colorToRgb(color);
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
}

// Width by which the pen moves for a single line in the font last set on the context. Unlike the
// ink width it counts trailing spaces. Stretch is not included, so callers multiply by it.
double advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

// A context in millimetres used only for measuring.
cairo_t* measureContext() {
    // One context per thread, because a cairo context must not be used by two threads at once.
    // Nothing is drawn on it, so one pixel is enough. It stays unscaled, and setFont's millimetre
    // sizes make its results millimetres.
    thread_local SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)};
    thread_local CairoPtr cr{cairo_create(surface.get())};
    return cr.get();
}

// The result has at least one entry: an empty text gives one empty line, and "a\n" gives "a" and
// an empty line. Carriage returns before the break are dropped, so CRLF text splits like LF text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string line =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Byte length of a UTF-8 character judged by its first byte: 0xC3 gives 2. A stray continuation or
// invalid byte counts as 1, so a loop stepping by this value moves forward on malformed text too.
std::size_t utf8CharLen(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

void drawText(cairo_t* cr, const DocText& t) {
    setFont(cr, t.Font);
    setColor(cr, t.Font.Color);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double lineHeight = t.Font.Size * kMmPerPoint * kLineFactor;
    cairo_save(cr);
    // Text is cut at its box only when the box has both a width and a height; otherwise it runs
    // free.
    if (t.Width > 0 && t.Height > 0) {
        cairo_rectangle(cr, t.Left, t.Top, t.Width, t.Height);
        cairo_clip(cr);
    }
    const double stretch = t.Font.Stretch > 0 ? t.Font.Stretch : 1;
    // Cairo places text by its baseline, so the first line starts one ascent below the top of the
    // box.
    double y = t.Top + fe.ascent;
    for (const std::string& line : splitLines(t.Text)) {
        const double w = advance(cr, line) * stretch;
        double x = t.Left;
        if (t.Alignment == taRightJustify) x = t.Left + t.Width - w;
        if (t.Alignment == taCenter) x = t.Left + (t.Width - w) / 2;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Stretch acts on the horizontal axis alone and from the line's own origin, which is why
        // the translation comes first. The inner restore then undoes both, leaving the underline
        // in plain page coordinates.
        cairo_scale(cr, stretch, 1);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, line.c_str());
        cairo_restore(cr);
        if (t.Font.Underline && !line.empty()) {
            cairo_set_line_width(cr, t.Font.Size * kMmPerPoint / 14);
            cairo_move_to(cr, x, y + fe.descent / 2);
            cairo_line_to(cr, x + w, y + fe.descent / 2);
            cairo_stroke(cr);
        }
        y += lineHeight;
    }
    cairo_restore(cr);
}

// Feeds PNG bytes from memory to cairo's decoder. The bytes are borrowed, so they must outlive the
// decoding. A request past the end is an error rather than a short read, because cairo expects
// exactly the length it asked for.
struct PngReader {
    const std::vector<std::uint8_t>* data;
    std::size_t pos = 0;
    static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<PngReader*>(closure);
        if (r->pos + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data->data() + r->pos, length);
        r->pos += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

void drawImage(cairo_t* cr, const DocImage& img) {
    if (!img.Png || img.Png->empty() || img.Width <= 0 || img.Height <= 0) return;
    PngReader reader{img.Png.get()};
    SurfacePtr pic{cairo_image_surface_create_from_png_stream(&PngReader::read, &reader)};
    // A picture that does not decode leaves its box empty, as a missing logo does.
    if (cairo_surface_status(pic.get()) != CAIRO_STATUS_SUCCESS) return;
    const int w = cairo_image_surface_get_width(pic.get());
    const int h = cairo_image_surface_get_height(pic.get());
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, img.Left, img.Top);
    // Maps picture pixels onto the box, each axis on its own: 200 pixels across a 50 mm box give a
    // factor of 0.25. The picture fills the box even if that changes its proportions.
    cairo_scale(cr, img.Width / w, img.Height / h);
    cairo_set_source_surface(cr, pic.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct Painter {
    cairo_t* cr;
    void operator()(const DocText& t) const { drawText(cr, t); }
    void operator()(const DocLine& l) const {
        setColor(cr, l.Color);
        cairo_set_line_width(cr, l.PenWidth);
        cairo_move_to(cr, l.X1, l.Y1);
        cairo_line_to(cr, l.X2, l.Y2);
        cairo_stroke(cr);
    }
    void operator()(const DocRect& r) const {
        cairo_rectangle(cr, r.Left, r.Top, r.Width, r.Height);
        if (r.Filled) {
            setColor(cr, r.FillColor);
            // Keeps the rectangle's path so that the outline below can use it, and paints the fill
            // first so that it does not cover the outline.
            cairo_fill_preserve(cr);
        }
        if (r.Stroked) {
            setColor(cr, r.PenColor);
            cairo_set_line_width(cr, r.PenWidth);
            cairo_stroke(cr);
        }
        // A rectangle that is not stroked still has its path here; left in place, it would be
        // drawn along with the next element's stroke.
        cairo_new_path(cr);
    }
    void operator()(const DocImage& i) const { drawImage(cr, i); }
};

// Elements are painted in list order, so later ones cover earlier ones. The context must already
// be scaled to millimetres.
void paintPage(cairo_t* cr, const DocPage& page) {
    for (const DocElement& e : page.Elements) std::visit(Painter{cr}, e);
}

// Cairo writes its stream through the output file, which keeps the first failed write: the status
// cairo_surface_finish gives back may not tell it any more.
cairo_status_t streamToFile(void* closure, const unsigned char* data, unsigned int length) {
    return OutputFile::streamWrite(closure, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                               : CAIRO_STATUS_WRITE_ERROR;
}

// A surface that went wrong without a failed write (no memory, a bad font) fails the file too.
void keepSurfaceStatus(OutputFile& file, cairo_surface_t* surface) {
    const cairo_status_t st = cairo_surface_status(surface);
    if (st != CAIRO_STATUS_SUCCESS) file.setFailed(EIO, cairo_status_to_string(st));
}

OutputFileOptions rendered(const std::string& what, const char* stagedSuffix) {
    OutputFileOptions o;
    o.what = what;
    o.stagedSuffix = stagedSuffix;
    return o;
}

}  // namespace

int openOwnerOnly(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

// Repeats until all bytes are out, since write may take only part: if 4 of 10 are accepted, the
// next call offers the other 6. An interrupted call is retried. A result of zero counts as
// failure, which avoids looping forever. After false, some bytes may already have been written.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Leaves publishing to the caller. The size given at creation is only a start, A4 for a document
// without pages, as each page sets its own.
void renderPdf(const Document& doc, OutputFile& file) {
    const double w0 = doc.Pages.empty() ? 210 : doc.Pages.front().Width;
    const double h0 = doc.Pages.empty() ? 297 : doc.Pages.front().Height;
    {
        SurfacePtr surface{cairo_pdf_surface_create_for_stream(&streamToFile, &file,
                                                               w0 / kMmPerPoint, h0 / kMmPerPoint)};
        keepSurfaceStatus(file, surface.get());
        file.throwIfFailed();
        if (!doc.Title.empty())
            cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                           doc.Title.c_str());
        CairoPtr cr{cairo_create(surface.get())};
        for (const DocPage& page : doc.Pages) {
            // The size has to be set before anything is drawn on the page. It is in points,
            // outside the millimetre scale: 210 mm becomes 595.3.
            cairo_pdf_surface_set_size(surface.get(), page.Width / kMmPerPoint,
                                       page.Height / kMmPerPoint);
            cairo_save(cr.get());
            cairo_scale(cr.get(), 1 / kMmPerPoint, 1 / kMmPerPoint);
            paintPage(cr.get(), page);
            cairo_restore(cr.get());
            cairo_show_page(cr.get());
        }
        // The context holds a reference to the surface, so it goes first. Finishing the surface
        // writes the rest of the PDF, and only then can its final status be read and the file be
        // finished.
        cr.reset();
        cairo_surface_finish(surface.get());
        keepSurfaceStatus(file, surface.get());
    }
    file.finish();
}

void renderPdf(const Document& doc, const std::string& path) {
    OutputFile file(path, rendered("o arquivo PDF", kStagedPdf));
    renderPdf(doc, file);
    file.publish();
}

// Members are destroyed in reverse order: context, surface, file. Destroying an unfinished surface
// still makes cairo write through streamToFile, so the file must be declared first. Cairo also
// keeps the file's address, which stays fixed because this struct is held by pointer.
struct PdfPageWriter::Surface {
    explicit Surface(const std::string& path) : file(path, rendered("o arquivo PDF", kStagedPdf)) {}
    OutputFile file;  // outlives the surface that writes to it
    SurfacePtr surface;
    CairoPtr cr;
};

PdfPageWriter::PdfPageWriter(const std::string& path, const std::string& title)
    : surface_(std::make_unique<Surface>(path)) {
    surface_->surface.reset(cairo_pdf_surface_create_for_stream(
        &streamToFile, &surface_->file, 210 / kMmPerPoint, 297 / kMmPerPoint));
    keepSurfaceStatus(surface_->file, surface_->surface.get());
    surface_->file.throwIfFailed();
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface_->surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       title.c_str());
    surface_->cr.reset(cairo_create(surface_->surface.get()));
}

// Unfinished, the file is dropped: nothing is left under its name.
PdfPageWriter::~PdfPageWriter() = default;

// Writes one page with its own size, so pages of different sizes or orientations can follow one
// another and the caller need not keep them all in memory.
void PdfPageWriter::addPage(const DocPage& page) {
    cairo_t* cr = surface_->cr.get();
    cairo_pdf_surface_set_size(surface_->surface.get(), page.Width / kMmPerPoint,
                               page.Height / kMmPerPoint);
    cairo_save(cr);
    cairo_scale(cr, 1 / kMmPerPoint, 1 / kMmPerPoint);
    paintPage(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
    ++pages_;
    // A disk that filled up stops the file here, not after every page is drawn.
    surface_->file.throwIfFailed();
}

// To be called once, after the last page: the context and surface are gone afterwards, so addPage
// can no longer be used. Cairo's closing bytes must reach the file before it is finished and
// published.
void PdfPageWriter::finish() {
    surface_->cr.reset();
    cairo_surface_finish(surface_->surface.get());
    keepSurfaceStatus(surface_->file, surface_->surface.get());
    surface_->surface.reset();
    surface_->file.finish();
    surface_->file.publish();
}

// pageIndex counts from zero, while the error message counts from one. The index is checked and
// the page painted before the output file is created.
void renderPng(const Document& doc, std::size_t pageIndex, const std::string& path, double dpi) {
    if (pageIndex >= doc.Pages.size()) {
        throw EInOutError("Página " + std::to_string(pageIndex + 1) + " inexistente no relatório");
    }
    const DocPage& page = doc.Pages[pageIndex];
    const double scale = dpi / 25.4;
    // Pixels at the requested resolution, rounded to the nearest: an A4 page at 96 dpi is 793.7 by
    // 1122.5, giving 794 by 1123.
    const int w = static_cast<int>(std::lround(page.Width * scale));
    const int h = static_cast<int>(std::lround(page.Height * scale));
    SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)};
    CairoPtr cr{cairo_create(surface.get())};
    // A new image surface starts out black, so the paper is painted white first.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale, scale);
    paintPage(cr.get(), page);
    cr.reset();
    cairo_surface_flush(surface.get());
    OutputFile file(path, rendered("o arquivo PNG", ".parcial-png"));
    const cairo_status_t st =
        cairo_surface_write_to_png_stream(surface.get(), &streamToFile, &file);
    if (st != CAIRO_STATUS_SUCCESS) file.setFailed(EIO, cairo_status_to_string(st));
    file.finish();
    file.publish();
}

double lineHeightMm(const DocFont& font) {
    return font.Size * kMmPerPoint * kLineFactor;
}

// Width of the widest line, with stretch applied once at the end because it scales all lines
// alike. An empty text measures 0.
double textWidthMm(const std::string& text, const DocFont& font) {
    cairo_t* cr = measureContext();
    setFont(cr, font);
    double widest = 0;
    for (const std::string& line : splitLines(text)) widest = std::max(widest, advance(cr, line));
    return widest * (font.Stretch > 0 ? font.Stretch : 1);
}

// Fills each line with as many words as fit. Line breaks in the text are kept, an empty paragraph
// gives an empty line, and runs of spaces shrink to one. With words 12 wide, spaces 3 and a width
// of 30, two words take 27 and the third, needing 42, starts a new line.
std::vector<std::string> wrapText(const std::string& text, const DocFont& font, double widthMm) {
    cairo_t* cr = measureContext();
    setFont(cr, font);
    std::vector<std::string> out;
    for (const std::string& para : splitLines(text)) {
        std::vector<std::string> words;
        for (std::size_t i = 0; i < para.size();) {
            std::size_t j = para.find(' ', i);
            if (j == std::string::npos) j = para.size();
            if (j > i) words.push_back(para.substr(i, j - i));
            i = j + 1;
        }
        std::string line;
        for (std::size_t w = 0; w < words.size();) {
            const std::string candidate = line.empty() ? words[w] : line + " " + words[w];
            if (advance(cr, candidate) <= widthMm) {
                line = candidate;
                ++w;
            } else if (!line.empty()) {
                // The word index stays put, so the same word is tried again on the empty line.
                out.push_back(line);
                line.clear();
            } else {
                // one word wider than the line: cut it after the last character that fits
                const std::string& word = words[w];
                std::string part;
                for (std::size_t p = 0; p < word.size();) {
                    const std::size_t n = utf8CharLen(static_cast<unsigned char>(word[p]));
                    // Cuts only between whole UTF-8 characters. A piece takes its first character
                    // even when that alone is too wide, so the loop ends for any width.
                    if (!part.empty() && advance(cr, part + word.substr(p, n)) > widthMm) {
                        out.push_back(part);
                        part.clear();
                    }
                    part += word.substr(p, n);
                    p += n;
                }
                // The last piece stays open as the current line, so the next word may still join
                // it.
                line = part;
                ++w;
            }
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace zv

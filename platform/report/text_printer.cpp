/*
 * Collects a job's text into pages and hands them over whole when the job ends. Abrir starts the
 * job, ImpF checks each item and adds it to the last page, Novapagina begins another page, and
 * Fechar lays the pages out for the preview or passes them to the sink. A refused item throws
 * before it is stored, so the pages stay as they were.
 */
#include "platform/report/text_printer.h"

#include "platform/report/document.h"
#include "platform/report/print_sink.h"
#include "platform/report/text_printer_dialogs.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/utf8.h"

namespace zv {

namespace {

// Overlaps smaller than this (rounding of compressed pitches) are no overlaps.
constexpr double kOverlap = 0.01;

// Where an item sits on its line, in columns of the job's normal pitch from the left margin.
double spanStart(const TTextItem& item) {
    return item.Coluna - 1;
}
// Widths are counted in normal columns: ten Comp20 characters from column 1 at a normal pitch of
// 10 end at 0 + 10 x 10 / 20 = 5, or at 10 with Expandido too. The pitch tests keep the order of
// pitchOf in text_page.cpp.
double spanEnd(const TTextItem& item, double normalPitch) {
    double pitch = normalPitch;
    if (item.Atributos & Comp20)
        pitch = 20;
    else if (item.Atributos & Comp17)
        pitch = 17;
    else if (item.Atributos & Comp12)
        pitch = 12;
    const double wide = (item.Atributos & Expandido) ? 2 : 1;
    // Trailing blanks print nothing over what follows.
    return spanStart(item) +
           static_cast<double>(utf8::length(TrimRight(item.Texto))) * wide * normalPitch / pitch;
}

}  // namespace

TTextPrinter::TTextPrinter() : sink_(defaultPrintSink()) {}
TTextPrinter::~TTextPrinter() = default;

TTextSetup TTextPrinter::setup() const {
    return TTextSetup{TamanhoQteLinhas, TamanhoQteColunas, FonteTamanhoPadrao, TamanhoQteLPP};
}

void TTextPrinter::Abrir() {
    paginas_.clear();
    // ImpF writes to paginas_.back(), so an open job needs at least one page.
    paginas_.emplace_back();
    aberto_ = true;
}

bool TTextPrinter::Setup() {
    return OnSetup ? OnSetup() : showTextPrinterSetup(*this);
}

void TTextPrinter::requireOpen(const char* operation) const {
    if (!aberto_)
        throw Exception(std::string("Impressão não iniciada: ") + operation + " antes de Abrir");
}

void TTextPrinter::Imp(int linha, int coluna, const std::string& texto) {
    ImpF(linha, coluna, texto, Normal);
}

void TTextPrinter::ImpF(int linha, int coluna, const std::string& texto,
                        TFonteAtributos atributos) {
    requireOpen("Imp");
    // A position off the page would print on the wrong line or page of a preprinted form.
    if (linha < 1 || linha > TamanhoQteLinhas) {
        throw Exception("Linha " + std::to_string(linha) + " fora da página (1 a " +
                        std::to_string(TamanhoQteLinhas) + "): \"" + texto + "\"");
    }
    if (coluna < 1)
        throw Exception("Coluna " + std::to_string(coluna) + " inválida: \"" + texto + "\"");
    // A text printed over another cuts it: refused, naming both.
    const TTextItem novo{linha, coluna, texto, atributos};
    const double pitch = static_cast<int>(FonteTamanhoPadrao);
    // Blank text prints nothing, so it neither cuts another item nor is cut by one.
    if (!Trim(texto).empty()) {
        for (const TTextItem& item : paginas_.back().Itens) {
            if (item.Linha != linha || Trim(item.Texto).empty()) continue;
            // Two spans overlap when each starts before the other ends. Five characters at column
            // 1 and more at column 6 span from 0 to 5 and from 5 on: they touch and are accepted.
            if (spanStart(novo) < spanEnd(item, pitch) - kOverlap &&
                spanStart(item) < spanEnd(novo, pitch) - kOverlap)
                throw Exception("Impressão recusada: " + Titulo + ", linha " +
                                std::to_string(linha) + ": \"" + texto + "\" (coluna " +
                                std::to_string(coluna) + ") seria impresso sobre \"" + item.Texto +
                                "\" (coluna " + std::to_string(item.Coluna) +
                                "); nada deste documento foi impresso.");
        }
    }
    paginas_.back().Itens.push_back(novo);
}

void TTextPrinter::Novapagina() {
    requireOpen("Novapagina");
    paginas_.emplace_back();
}

void TTextPrinter::Fechar() {
    requireOpen("Fechar");
    // Closed first, so an exception from the preview or the sink still leaves the job ended. The
    // pages stay readable until the next Abrir or Abandonar.
    aberto_ = false;
    if (Preview) {
        Document doc = textPagesToDocument(paginas_, setup(), Titulo);
        if (OnPreview) {
            OnPreview(doc);
        } else {
            showTextPrinterPreview(Titulo, doc);
        }
        return;
    }
    sink_->print(paginas_, setup(), Titulo);
}

void TTextPrinter::Abandonar() {
    aberto_ = false;
    paginas_.clear();
}

void TTextPrinter::setSink(std::unique_ptr<TPrintSink> sink) {
    // A null sink is ignored and the present one kept, as Fechar and sink() dereference sink_
    // without a test.
    if (sink) sink_ = std::move(sink);
}

TPrintSink& TTextPrinter::sink() {
    return *sink_;
}

}  // namespace zv

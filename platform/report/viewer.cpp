/*
 * Keeps a document, the number of the page on show and its zoom, and works out the scroll ranges
 * from them. A report is prepared late: calls that need its pages go through ensurePages, which
 * fills doc_ and starts at page 1. Moving to another page ends in pageChanged, which updates the
 * scroll bars, then the status, then tells the listener. A zoom change recomputes the scroll bars
 * without those events. Printing and saving use the same doc_.
 */
#include "platform/report/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/report/document_printer.h"
#include "platform/report/quick_report.h"
#include "platform/report/renderer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/output_file.h"
#include "platform/ui/dialogs.h"

namespace zv {

namespace {
constexpr int kPageGap = 20;  // screen pixels round the page
}

TDocumentViewer::TDocumentViewer(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
}
TDocumentViewer::~TDocumentViewer() = default;

void TDocumentViewer::SetDocument(Document doc) {
    report_ = nullptr;
    doc_ = std::move(doc);
    prepared_ = true;
    page_ = doc_.Pages.empty() ? 0 : 1;
    pageChanged();
}

// The report is not owned and has to live at least until ensurePages has run it. No event fires
// here, and page_ stays 0 until the pages are prepared.
void TDocumentViewer::SetReport(TQuickRep* report) {
    report_ = report;
    prepared_ = false;
    doc_ = Document{};
    page_ = 0;
}

void TDocumentViewer::ensurePages() {
    if (prepared_ || !report_) return;
    setStatus("Gerando as páginas...");
    doc_ = report_->Prepare();
    // Set after Prepare returns, so a report that throws is tried again at the next call, and
    // before pageChanged, so a page listener asking for PageCount does not prepare it twice.
    prepared_ = true;
    page_ = doc_.Pages.empty() ? 0 : 1;
    pageChanged();
}

void TDocumentViewer::PrintToScreen() {
    ensurePages();
}

const Document& TDocumentViewer::Pages() {
    ensurePages();
    return doc_;
}

int TDocumentViewer::PageCount() {
    ensurePages();
    return static_cast<int>(doc_.Pages.size());
}

void TDocumentViewer::GotoPage(int page) {
    ensurePages();
    if (doc_.Pages.empty()) return;
    page = std::clamp(page, 1, static_cast<int>(doc_.Pages.size()));
    if (page == page_) return;
    page_ = page;
    pageChanged();
}

void TDocumentViewer::FirstPage() {
    GotoPage(1);
}
void TDocumentViewer::PriorPage() {
    GotoPage(page_ - 1);
}
void TDocumentViewer::NextPage() {
    // page_ is read before GotoPage prepares a report, so the first call on a fresh one asks for 0
    // + 1 and lands on page 1.
    GotoPage(page_ + 1);
}
void TDocumentViewer::LastPage() {
    GotoPage(PageCount());
}

int TDocumentViewer::ZoomPercentage() const {
    return static_cast<int>(std::lround(scale() * 100));
}

void TDocumentViewer::SetZoomSetting(TZoomSetting z) {
    zoomSetting_ = z;
    updateScroll();
}

void TDocumentViewer::SetZoomPercentage(int percent) {
    zoomPercent_ = std::max(1, percent);
    zoomSetting_ = zsPercentage;
    updateScroll();
}

double TDocumentViewer::scale() const {
    // With no page there is nothing to fit, so the fit modes fall back on the percentage.
    if (page_ < 1 || page_ > static_cast<int>(doc_.Pages.size())) return zoomPercent_ / 100.0;
    const DocPage& p = doc_.Pages[static_cast<std::size_t>(page_ - 1)];
    // Millimetres to pixels at 96 per inch: a page 210 wide gives 793.7, and a client width of 800
    // fits it at 780 / 793.7 = 0.98.
    const double pw = p.Width * 96 / 25.4, ph = p.Height * 96 / 25.4;
    switch (zoomSetting_) {
        case zsPageWidth:
            // The floor keeps the scale positive when the window is narrower than the gap.
            return std::max(0.01, (ClientWidth - kPageGap) / pw);
        case zsWholePage:
            return std::max(
                0.01, std::min((ClientWidth - kPageGap) / pw, (ClientHeight - kPageGap) / ph));
        default:
            return zoomPercent_ / 100.0;
    }
}

void TDocumentViewer::updateScroll() {
    if (page_ < 1) {
        VertScrollBar.Range = HorzScrollBar.Range = 0;
    } else {
        const DocPage& p = doc_.Pages[static_cast<std::size_t>(page_ - 1)];
        VertScrollBar.Range =
            static_cast<int>(std::lround(p.Height * 96 / 25.4 * scale())) + kPageGap;
        HorzScrollBar.Range =
            static_cast<int>(std::lround(p.Width * 96 / 25.4 * scale())) + kPageGap;
    }
    // A smaller page or zoom can leave the old position past the new end, so both are clamped
    // again.
    SetVertPosition(VertScrollBar.Position);
    SetHorzPosition(HorzScrollBar.Position);
}

int TDocumentViewer::VertMax() const {
    // A page smaller than the window gives 0, not a negative upper bound, which clamp does not
    // allow.
    return std::max(0, VertScrollBar.Range - ClientHeight);
}
int TDocumentViewer::HorzMax() const {
    return std::max(0, HorzScrollBar.Range - ClientWidth);
}
void TDocumentViewer::SetVertPosition(int pos) {
    VertScrollBar.Position = std::clamp(pos, 0, VertMax());
}
void TDocumentViewer::SetHorzPosition(int pos) {
    HorzScrollBar.Position = std::clamp(pos, 0, HorzMax());
}

void TDocumentViewer::setStatus(std::string s) {
    status_ = std::move(s);
    if (OnStatusChange) OnStatusChange(this);
}

void TDocumentViewer::pageChanged() {
    updateScroll();
    setStatus(page_ ? "Página " + std::to_string(page_) + " de " + std::to_string(doc_.Pages.size())
                    : std::string("Nenhuma página"));
    if (OnPageChange) OnPageChange(this);
}

bool TDocumentViewer::Print() {
    ensurePages();
    TPrintDialog dialog(nullptr);
    dialog.MinPage = doc_.Pages.empty() ? 0 : 1;
    dialog.MaxPage = static_cast<int>(doc_.Pages.size());
    dialog.FromPage = dialog.MinPage;
    dialog.ToPage = dialog.MaxPage;
    if (!dialog.Execute()) return false;
    TDocumentPrintJob job;
    job.PrinterName = dialog.PrinterName;
    job.Copies = dialog.Copies;
    if (dialog.PrintRange == prPageNums) {
        job.FromPage = dialog.FromPage;
        job.ToPage = dialog.ToPage;
    }
    setStatus("Imprimindo...");
    printDocument(doc_, job);
    setStatus("Relatório enviado para a impressora");
    return true;
}

bool TDocumentViewer::SaveToPdf() {
    ensurePages();
    TSaveDialog dialog(nullptr);
    dialog.Title = "Salvar como PDF";
    dialog.Filter = "Arquivo PDF (*.pdf)|*.pdf";
    dialog.DefaultExt = "pdf";
    dialog.FileName = (doc_.Title.empty() ? std::string("relatorio") : doc_.Title) + ".pdf";
    dialog.Options.insert(ofOverwritePrompt);
    if (!dialog.Execute()) return false;
    std::string path = dialog.FileName;
    // The length is tested first, since size() - 4 would wrap round on a shorter name. The match
    // is case-sensitive: "a.PDF" becomes "a.PDF.pdf".
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".pdf") != 0) path += ".pdf";
    // The dialog asked before the file it names is replaced: the new one takes its place whole.
    // A name the extension was added to was never asked about, and is never replaced.
    OutputFileOptions options;
    options.what = "o arquivo PDF";
    options.stagedSuffix = ".parcial-salvar";
    options.replaces = path == dialog.FileName;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Done before the OutputFile is made with the same suffix, so this save's own staged copy is
    // not swept away. A bare file name has no parent path, hence the ".".
    removeStaleStagedCopies(folder.empty() ? "." : folder, options.stagedSuffix);
    OutputFile file(path, options);
    renderPdf(doc_, file);
    file.publish();
    setStatus("Arquivo gravado: " + path);
    return true;
}

void TDocumentViewer::SaveCurrentPagePng(const std::string& path) {
    ensurePages();
    if (page_ < 1) return;
    renderPng(doc_, static_cast<std::size_t>(page_ - 1), path, 96 * scale());
}

}  // namespace zv

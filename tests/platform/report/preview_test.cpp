/*
 * Drives the preview window without a display and checks its paging, zoom, PDF saving and
 * captions. The steps are queued on a HeadlessScreen first and run once the call under test opens
 * the window, so they must be queued before that call and in the order a user would act. Failures
 * from queued steps are gathered by the screen. The window is reached from a plain document, from
 * the text printer and from a report.
 */
#include "platform/report/preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/report/quick_report.h"
#include "platform/report/text_printer.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// The page number is written into the text, giving the pages distinct contents.
Document pages(int n) {
    Document doc;
    for (int i = 1; i <= n; ++i) {
        doc.addPage(210, 297).Elements.push_back(
            DocText{10, 10, 50, 6, "página " + std::to_string(i), DocFont{}, taLeftJustify});
    }
    return doc;
}

TEST(ReportPreview, PagesThroughTheToolBarAndSavesAsPdf) {
    HeadlessScreen screen;
    const std::string pdf = zv::test::uniqueTempPath("zv-preview-saved").string();
    std::filesystem::remove(pdf + ".pdf");
    // Queues a check that the viewer, the page box and the status line agree on page n. The inner
    // lambda copies n because it runs after this helper has returned.
    const auto page = [&](int n) {
        screen.Do("page", [n](TCustomForm& f) {
            auto& p = static_cast<TQRPreviewForm&>(f);
            EXPECT_EQ(p.Viewer->AbsolutePageNo(), n);
            EXPECT_EQ(p.E_Pagina->Text(), std::to_string(n));
            EXPECT_EQ(p.L_Status->Caption, "Página " + std::to_string(n) + " de 3");
        });
    };
    screen.ExpectWindow("QRPreviewForm");
    page(1);
    screen.Do("first page", [](TCustomForm& f) {
        EXPECT_FALSE(static_cast<TQRPreviewForm&>(f).B_Anterior->Enabled);
        EXPECT_EQ(static_cast<TQRPreviewForm&>(f).Viewer->ZoomSetting(), zsWholePage)
            << "fitted to the window";
    });
    screen.Click("B_Proxima");
    page(2);
    screen.Click("B_Ultima");
    page(3);
    screen.Click("B_Primeira");
    page(1);
    // Setting the text stands in for typing; moving the focus to another control is what makes the
    // viewer go to page 3. The check before this left it on page 1, so the move is a real one.
    screen.Focus("E_Pagina");
    screen.Do("type",
              [](TCustomForm& f) { static_cast<TQRPreviewForm&>(f).E_Pagina->SetText("3"); });
    screen.Focus("B_Fechar");
    page(3);
    // The name is given without an extension on purpose: the saved file is looked for under pdf +
    // ".pdf".
    screen.Click("B_SalvarPDF").ChooseFile(pdf);
    screen.Click("B_Fechar");
    // The queued steps run inside this call, which returns after B_Fechar closes the window.
    previewDocument(pages(3), "Títulos");
    EXPECT_TRUE(std::filesystem::exists(pdf + ".pdf")) << "the .pdf extension is added";
    std::filesystem::remove(pdf + ".pdf");
    EXPECT_TRUE(screen.Failures().empty());
}

TEST(ReportPreview, TextPrinterPreviewShowsItsPages) {
    HeadlessScreen screen;
    TTextPrinter printer;
    printer.Preview = true;
    printer.Titulo = "Duplicatas";
    screen.ExpectWindow("QRPreviewForm");
    screen.Do("two pages", [](TCustomForm& f) {
        EXPECT_EQ(f.Caption, "Duplicatas");
        EXPECT_EQ(static_cast<TQRPreviewForm&>(f).Viewer->PageCount(), 2);
    });
    screen.Click("B_Fechar");
    printer.Abrir();
    printer.Imp(1, 1, "a");
    // Nothing is printed on the page this opens, yet it counts: the viewer is expected to have 2
    // pages.
    printer.Novapagina();
    printer.Fechar();

    // Setup returns the answer given in the print dialog, so both answers are tried.
    screen.AnswerPrint(true);
    EXPECT_TRUE(printer.Setup());
    screen.AnswerPrint(false);
    EXPECT_FALSE(printer.Setup());
}

TEST(ReportPreview, ReportPreviewPreparesTheReport) {
    HeadlessScreen screen;
    TQuickRep rep;
    rep.ReportTitle = "Cheques emitidos";
    auto* band = rep.CreateBand(rbTitle);
    // One label on a title band, with no data set, is enough to make a page.
    new TQRLabel(band);
    screen.Do("one page", [](TCustomForm& f) {
        EXPECT_EQ(f.Caption, "Cheques emitidos");
        EXPECT_EQ(static_cast<TQRPreviewForm&>(f).Viewer->PageCount(), 1);
    });
    screen.CloseWindow();
    rep.Preview();
    // The page count can still be read after the window is gone.
    EXPECT_EQ(rep.PageCount(), 1);
}

}  // namespace
}  // namespace zv

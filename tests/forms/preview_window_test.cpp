/*
 * Plays keyboard, mouse and menu steps against the report preview window and checks page, scroll
 * position, zoom and printing. A six-row dataset feeds a report of three pages, which Execute()
 * shows; the steps queued beforehand run during that call, and the last one closes the window so
 * that it returns. The printing test swaps the print command for a recording program and reads
 * back what it was given. Each test frees the form it created.
 */
#include "forms/preview_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/memory_dataset.h"
#include "platform/report/document_printer.h"
#include "platform/report/quick_report.h"
#include "platform/ui/headless_screen.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

// Six rows of a 400 px detail band: two a page, three pages.
struct ThreePages {
    // Declared before the report, which keeps a pointer to it, so that the dataset is destroyed
    // after the report.
    TMemoryDataset ds;
    TQuickRep rep;
    ThreePages() {
        ds.addFieldDef("N", ftInteger);
        ds.CreateDataSet();
        for (int i = 1; i <= 6; ++i) {
            ds.Append();
            ds.FieldByName("N").SetAsInteger(i);
            ds.Post();
        }
        rep.DataSet = &ds;
        TQRBand* detail = rep.CreateBand(rbDetail);
        detail->Height = 400;
        auto* n = new TQRDBText(detail);
        n->DataSet = &ds;
        n->DataField = "N";
    }
};

TEST(Preview, PagingKeysZoomAndGoToPage) {
    ThreePages r;
    HeadlessScreen screen;
    auto* f = CreateForm<TF_Preview>(nullptr);
    TDocumentViewer* v = f->ppViewer1;
    // Queues a check instead of making it now. The label, page and position are copied because the
    // step runs during Execute(), long after this call has returned; the viewer and the form are
    // still alive then.
    const auto expect = [&](const char* what, int page, int pos) {
        screen.Do(what, [&, what, page, pos](TCustomForm&) {
            EXPECT_EQ(v->AbsolutePageNo(), page) << what;
            EXPECT_EQ(v->VertScrollBar.Position, pos) << what;
            EXPECT_EQ(f->NumEdit1->Text(), std::to_string(page)) << what;
        });
    };
    screen.ExpectWindow("F_Preview");
    screen.Do("shown", [&](TCustomForm&) {
        EXPECT_FALSE(f->Executed());
        EXPECT_EQ(f->AdrockComboBox1->Text(), "Largura da Página");
        EXPECT_EQ(v->ZoomSetting(), zsPageWidth);
        EXPECT_EQ(f->L_Status->Caption, "Página 1 de 3");
        // The first page down must have room for ten whole steps, otherwise it would reach the
        // bottom and the position expected below would not hold. That position, 80, is ten steps
        // of 8.
        ASSERT_GT(v->VertMax(), 10 * v->VertScrollBar.Increment)
            << "the page is taller than the window";
    });
    screen.Key("NumEdit1", VK_NEXT);
    screen.Do("first focus renders every page", [&](TCustomForm&) { EXPECT_TRUE(f->Executed()); });
    expect("page down inside the page scrolls ten steps", 1, 80);
    // End moves to the bottom of the current page without turning it, which sets up the edge case
    // for the next page down.
    screen.Key("NumEdit1", VK_END);
    screen.Do("end", [&](TCustomForm&) { EXPECT_EQ(v->VertScrollBar.Position, v->VertMax()); });
    screen.Key("NumEdit1", VK_NEXT);
    expect("page down at the bottom goes to the top of the next page", 2, 0);
    screen.Key("NumEdit1", VK_PRIOR);
    screen.Do("page up at the top goes to the bottom of the previous page", [&](TCustomForm&) {
        EXPECT_EQ(v->AbsolutePageNo(), 1);
        EXPECT_EQ(v->VertScrollBar.Position, v->VertMax());
    });
    // The same key again, but now from the bottom of page 1: there is room above, so it scrolls
    // back 80 instead of turning the page.
    screen.Key("NumEdit1", VK_PRIOR);
    screen.Do("page up inside the page",
              [&](TCustomForm&) { EXPECT_EQ(v->VertScrollBar.Position, v->VertMax() - 80); });
    screen.Key("NumEdit1", VK_END, {ssCtrl});
    screen.Do("ctrl+end", [&](TCustomForm&) { EXPECT_EQ(v->AbsolutePageNo(), 3); });
    // The page jump needs exactly Ctrl. With Shift added the key acts as a plain Home, so page 3
    // stays and only the scroll position goes to 0.
    screen.Key("NumEdit1", VK_HOME, {ssCtrl, ssShift});
    screen.Do("home with more than ctrl only scrolls", [&](TCustomForm&) {
        EXPECT_EQ(v->AbsolutePageNo(), 3);
        EXPECT_EQ(v->VertScrollBar.Position, 0);
    });
    screen.Key("NumEdit1", VK_HOME, {ssCtrl});
    expect("ctrl+home", 1, 0);
    // Setting the text does not turn the page by itself; Enter or leaving the field does.
    screen.Do("type 2", [&](TCustomForm&) { f->NumEdit1->SetText("2"); });
    screen.Key("NumEdit1", VK_RETURN);
    expect("enter goes to the typed page", 2, 0);
    screen.Do("type 9", [&](TCustomForm&) { f->NumEdit1->SetText("9"); });
    // 9 is beyond the three pages, so it is brought down to 3, and the page field then shows 3 as
    // well.
    screen.Focus("AdrockComboBox1");
    expect("leaving the field goes to the page (the last one)", 3, 0);
    screen.Choose("AdrockComboBox1", "50%");
    screen.Do("zoom", [&](TCustomForm&) {
        EXPECT_EQ(v->ZoomPercentage(), 50);
        EXPECT_EQ(f->ActiveControl(), f->NumEdit1)
            << "the page field takes the focus after a zoom change";
    });
    screen.Choose("AdrockComboBox1", "Página Inteira");
    screen.Do("whole page", [&](TCustomForm&) {
        EXPECT_EQ(v->ZoomSetting(), zsWholePage);
        // A page that fits the window whole leaves nothing to scroll, so the range is 0.
        EXPECT_EQ(v->VertMax(), 0);
    });
    screen.Click("B_Sair");
    // None of the steps queued above has run before this call.
    f->Execute(&r.rep);
    EXPECT_TRUE(screen.Failures().empty());
    freeComponent(f);
}

TEST(Preview, PrintsThroughThePrinterDialog) {
    ThreePages r;
    HeadlessScreen screen;
    const std::string out = zv::test::uniqueTempPath("zv-preview-print").string();
    // The print command is shared by the whole process, so it is kept here and put back after the
    // run for the sake of later tests.
    const auto saved = documentPrintCommand();
    setDocumentPrintCommand(
        {std::string(ZV_SOURCE_DIR) + "/tests/platform/report/fixtures/record-print", out});
    auto* f = CreateForm<TF_Preview>(nullptr);
    // Two print requests, one from the button and one from the menu. The first dialog is cancelled
    // and must not reach the print command; only the second, accepted with a printer name, may.
    screen.Click("B_Imprime").AnswerPrint(false);
    screen.MenuClick("Imprime1").AnswerPrint(true, "laser-financeiro");
    screen.MenuClick("Sair1");
    f->Execute(&r.rep);
    setDocumentPrintCommand(saved);
    freeComponent(f);
    // The option and the printer name were recorded as two separate arguments, one per line.
    EXPECT_EQ(zv::test::readFile(out), "-d\nlaser-financeiro\n")
        << "printed once, on the chosen printer";
    // The job file lies beside the argument file and must not be empty, which shows that a
    // document was passed along with the printer name.
    EXPECT_TRUE(std::filesystem::file_size(out + ".job") > 0);
    std::filesystem::remove(out);
    std::filesystem::remove(out + ".job");
}

}  // namespace
}  // namespace zv

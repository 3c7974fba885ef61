/*
 * Checks how two listing reports turn a grid's columns into header labels and detail texts, and
 * what comes out when one is printed. CriaRelatorio places the columns from left to right, turns
 * the page to landscape when they do not fit, and leaves out those that are still too wide. The
 * layout tests pass plain column descriptions, while later ones start from real grids and views
 * over an in-memory data set. The last test exports 200 rows to a PDF and reads its text back.
 */
#include "forms/listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/db/data_source.h"
#include "platform/db/memory_dataset.h"
#include "platform/report/renderer.h"
#include "platform/ui/cx_controls.h"
#include "platform/ui/db_controls.h"
#include "tests/support/pdf_text.h"
#include "tests/support/run_command.h"
#include "tests/support/test_folder.h"

namespace zv {
namespace {

using test::run;

// "caption@left" for each column label of the header band, in order.
template <class L>
std::string placed(const L& listing) {
    // A template because both report classes are passed in and each has its own header band. Items
    // that are not labels are skipped, and an empty band gives an empty string.
    std::string out;
    for (TQRPrintable* p : listing.ColumnHeaderBand1->Items()) {
        auto* l = dynamic_cast<TQRLabel*>(p);
        if (!l) continue;
        if (!out.empty()) out += " ";
        out += l->Caption + "@" + std::to_string(l->Left);
    }
    return out;
}

// The defaults let a case give just a caption and a width.
struct Col {
    const char* caption;
    int width;
    bool visible = true;
    TFieldType type = ftString;
};

std::vector<TListingColumn> columns(std::initializer_list<Col> cols) {
    std::vector<TListingColumn> out;
    for (const Col& c : cols) {
        TListingColumn lc;
        lc.Caption = c.caption;
        lc.Width = c.width;
        // The caption doubles as the field name; the layout cases use a data set without fields,
        // so it need not exist there.
        lc.FieldName = c.caption;
        lc.Visible = c.visible;
        lc.FieldType = c.type;
        out.push_back(lc);
    }
    return out;
}

// The first value selects the older report class. The other three select the newer one and tell it
// what kind of grid the columns came from, which decides whether hidden columns are printed.
enum Kind { Listagem, Listagem5Grid, Listagem5View, Listagem5Banded };

struct LayoutCase {
    const char* name;
    Kind kind;
    std::vector<TListingColumn> cols;
    const char* placed;
    TPrinterOrientation orientation;
    // Where the footer label must end up: its starting place, or 328 px further right once the
    // page has turned.
    int label5Left;
    std::vector<std::string> omitted;
};

// Columns of 400, 300 and 200 start at 1, 411 and 721. The third would end at 921, past 718, so
// the page turns. With 500, 400, 600 and 100 the third would run from 921 to 1521, past 1047, and
// is dropped without moving the position, so the fourth takes 921. A column of 717 ends exactly at
// 718 and still fits.
TEST(Listing, ColumnLayout) {
    // Portrait bands are 718 px wide, landscape ones 1047; each column goes 10 px right of the
    // last.
    const LayoutCase cases[] = {
        {"fits in portrait",
         Listagem,
         columns({{"A", 100}, {"B", 200}}),
         "A@1 B@111",
         poPortrait,
         435,
         {}},
        {"turns to landscape once",
         Listagem,
         columns({{"A", 400}, {"B", 300}, {"C", 200}}),
         "A@1 B@411 C@721",
         poLandscape,
         435 + 328,
         {}},
        {"too wide even in landscape, narrower later column still fits",
         Listagem,
         columns({{"A", 500}, {"B", 400}, {"C", 600}, {"D", 100}}),
         "A@1 B@511 D@921",
         poLandscape,
         763,
         {"C"}},
        {"first column wider than the landscape band",
         Listagem,
         columns({{"A", 1100}, {"B", 50}}),
         "B@1",
         poLandscape,
         763,
         {"A"}},
        {"exactly the portrait width", Listagem, columns({{"A", 717}}), "A@1", poPortrait, 435, {}},
        {"hidden column left out of a data-grid listing",
         Listagem,
         columns({{"A", 100}, {"B", 100, false}, {"C", 100}}),
         "A@1 C@111",
         poPortrait,
         435,
         {}},
        {"hidden column printed by the newer listing",
         Listagem5Grid,
         columns({{"A", 100}, {"B", 100, false}, {"C", 100}}),
         "A@1 B@111 C@221",
         poPortrait,
         393,
         {}},
        {"hidden column printed from a table view",
         Listagem5View,
         columns({{"A", 100}, {"B", 100, false}}),
         "A@1 B@111",
         poPortrait,
         393,
         {}},
        {"hidden column left out of a banded view",
         Listagem5Banded,
         columns({{"A", 100}, {"B", 100, false}}),
         "A@1",
         poPortrait,
         393,
         {}},
        {"newer listing footer moves once",
         Listagem5Grid,
         columns({{"A", 700}, {"B", 300}, {"C", 1000}}),
         "A@1 B@711",
         poLandscape,
         393 + 328,
         {"C"}},
    };
    // It has no fields or rows, but it must be there: without a data set no columns are placed at
    // all.
    TMemoryDataset ds;
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Listagem) {
            TF_Listagem l;
            l.CriaRelatorio(&ds, c.cols);
            EXPECT_EQ(placed(l), c.placed);
            EXPECT_EQ(l.Page.Orientation, c.orientation);
            EXPECT_EQ(l.QRLabel5->Left, c.label5Left);
            // 676 and 435 are the starting places of the two items, so their distance must be the
            // same whether or not the page has turned.
            EXPECT_EQ(l.QRSysData2->Left - l.QRLabel5->Left, 676 - 435)
                << "footer items move together";
            EXPECT_EQ(l.ColunasOmitidas(), c.omitted);
            // A dropped column must lose its detail text along with its title, or the values would
            // print under the wrong headings.
            EXPECT_EQ(l.DetailBand1->Items().size(), l.ColumnHeaderBand1->Items().size());
        } else {
            TF_Listagem5 l;
            const TListingSource src = c.kind == Listagem5Grid   ? TListingSource::DataGrid
                                       : c.kind == Listagem5View ? TListingSource::TableView
                                                                 : TListingSource::BandedView;
            l.CriaRelatorio(&ds, c.cols, src);
            EXPECT_EQ(placed(l), c.placed);
            EXPECT_EQ(l.Page.Orientation, c.orientation);
            EXPECT_EQ(l.QRLabel5->Left, c.label5Left);
            EXPECT_EQ(l.ColunasOmitidas(), c.omitted);
        }
    }
}

// Código ends at 501 and Observação would end at 1411, so it is dropped. Fornecedor takes its
// place at 511 and ends at 911, and Histórico would end at 1621. The note names both dropped
// columns in their original order.
TEST(Listing, LeftOutColumnsAreNamedInTheFooter) {
    TMemoryDataset ds;
    TF_Listagem l;
    l.CriaRelatorio(
        &ds,
        columns({{"Código", 500}, {"Observação", 900}, {"Fornecedor", 400}, {"Histórico", 700}}));
    EXPECT_EQ(l.ColunasOmitidas(), (std::vector<std::string>{"Observação", "Histórico"}));
    // The note is created by the report at run time, so it is looked up by name.
    auto* note = dynamic_cast<TQRLabel*>(l.QRBand4->FindComponent("QRLabelColunasOmitidas"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Caption, "Colunas não impressas por falta de espaço: Observação, Histórico");
    EXPECT_EQ(l.QRBand4->Height, 34 + 14) << "the footer grows once for the note";
    // It must start at or below the old bottom edge, 34, so that it does not cover the footer's
    // own items.
    EXPECT_GE(note->Top, 34);
}

// A missing data set, or a grid not connected to one, gives an empty report and no exception. The
// second call reuses the report of the first.
TEST(Listing, NoDataSetGivesNoColumns) {
    TF_Listagem l;
    l.CriaRelatorio(nullptr, columns({{"A", 100}}));
    EXPECT_TRUE(l.ColumnHeaderBand1->Items().empty());
    TDBGrid grid;
    l.CriaRelatorio(&grid);
    EXPECT_TRUE(l.ColumnHeaderBand1->Items().empty());
}

// Numbers are right-aligned from either source. Strings and date-times differ: left from a data
// grid, right from a table or banded view. Plain dates, booleans and memos stay left in both.
TEST(Listing, AlignmentByFieldTypeAndSource) {
    struct Case {
        TFieldType type;
        TAlignment grid, view;
    } cases[] = {
        {ftSmallint, taRightJustify, taRightJustify}, {ftInteger, taRightJustify, taRightJustify},
        {ftWord, taRightJustify, taRightJustify},     {ftLargeint, taRightJustify, taRightJustify},
        {ftFloat, taRightJustify, taRightJustify},    {ftCurrency, taRightJustify, taRightJustify},
        {ftBCD, taRightJustify, taRightJustify},      {ftString, taLeftJustify, taRightJustify},
        {ftDateTime, taLeftJustify, taRightJustify},  {ftDate, taLeftJustify, taLeftJustify},
        {ftBoolean, taLeftJustify, taLeftJustify},    {ftMemo, taLeftJustify, taLeftJustify},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alinhamentoPorTipo(c.type, TListingSource::DataGrid), c.grid)
            << fieldTypeName(c.type);
        EXPECT_EQ(alinhamentoPorTipo(c.type, TListingSource::TableView), c.view)
            << fieldTypeName(c.type);
        EXPECT_EQ(alinhamentoPorTipo(c.type, TListingSource::BandedView), c.view)
            << fieldTypeName(c.type);
    }
}

// The source keeps the address of the data set, so the data set is declared first and outlives it.
struct TitleRows {
    TMemoryDataset ds;
    TDataSource source{&ds};
    explicit TitleRows(int n) {
        ds.addFieldDef("CODIGO", ftInteger);
        ds.addFieldDef("FORNECEDOR", ftString, 40);
        ds.addFieldDef("VALOR", ftFloat);
        ds.CreateDataSet();
        for (int i = 1; i <= n; ++i) {
            ds.Append();
            ds.FieldByName("CODIGO").SetAsInteger(i);
            ds.FieldByName("FORNECEDOR").SetAsString("Fornecedor Ação " + std::to_string(i));
            // A different value for each row; row 200 gets 2100, which the PDF test looks for.
            ds.FieldByName("VALOR").SetAsFloat(i * 10.5);
            ds.Post();
        }
    }
};

// The same grid goes through both classes. The older one copies the alignments set on the column
// and its title and skips the hidden VALOR; the newer one aligns by field type and prints all
// three columns.
TEST(Listing, DataGridColumnsKeepTheirTitlesAndAlignments) {
    TitleRows rows(1);
    TDBGrid grid;
    grid.SetDataSource(&rows.source);
    TColumn* codigo = grid.AddColumn("CODIGO", "Código");
    codigo->Width = 60;
    codigo->Alignment = taRightJustify;
    // Title and column get different alignments, so mixing them up would show.
    codigo->Title.Alignment = taCenter;
    grid.AddColumn("FORNECEDOR", "Fornecedor")->Width = 300;
    grid.AddColumn("VALOR", "Valor")->Visible = false;

    TF_Listagem l;
    l.CriaRelatorio(&grid);
    EXPECT_EQ(l.DataSet, &rows.ds);
    ASSERT_EQ(l.ColumnHeaderBand1->Items().size(), 2u);
    auto* title = static_cast<TQRLabel*>(l.ColumnHeaderBand1->Items()[0]);
    auto* text = static_cast<TQRDBText*>(l.DetailBand1->Items()[0]);
    EXPECT_EQ(title->Alignment, taCenter);
    EXPECT_TRUE(title->Font.Style.count(fsBold));
    EXPECT_EQ(text->Alignment, taRightJustify);
    EXPECT_EQ(text->DataField, "CODIGO");
    EXPECT_EQ(text->DataSet, &rows.ds);

    TF_Listagem5 l5;
    l5.CriaRelatorio(&grid);
    ASSERT_EQ(l5.ColumnHeaderBand1->Items().size(), 3u);
    // The title was centred in the grid; here the integer type decides, and the label is
    // right-aligned.
    EXPECT_EQ(static_cast<TQRLabel*>(l5.ColumnHeaderBand1->Items()[0])->Alignment, taRightJustify)
        << "integer";
    EXPECT_EQ(static_cast<TQRLabel*>(l5.ColumnHeaderBand1->Items()[1])->Alignment, taLeftJustify)
        << "string";

    // For a view the field type decides too, but by the other table: a string goes to the right.
    TcxGridDBTableView view;
    view.DataController.DataSource = &rows.source;
    TcxGridDBColumn* c = view.CreateColumn();
    c->Caption = "Fornecedor";
    c->DataBinding.FieldName = "FORNECEDOR";
    c->Width = 200;
    TF_Listagem5 lv;
    lv.CriaRelatorio(&view);
    ASSERT_EQ(lv.DetailBand1->Items().size(), 1u);
    EXPECT_EQ(static_cast<TQRDBText*>(lv.DetailBand1->Items()[0])->Alignment, taRightJustify)
        << "text, from a view";
}

// The columns end at 481 px, so the page stays portrait, and its height of 1123 px is what the
// page count below is worked out from.
TEST(Listing, TwoHundredRowsRenderToAMultiPagePdf) {
    TitleRows rows(200);
    TDBGrid grid;
    grid.SetDataSource(&rows.source);
    grid.AddColumn("CODIGO", "Código")->Width = 60;
    grid.AddColumn("FORNECEDOR", "Fornecedor")->Width = 300;
    grid.AddColumn("VALOR", "Valor")->Width = 100;

    TF_Listagem l;
    l.CriaRelatorio(&grid);
    l.QRLabel1->Caption = "Listagem Títulos a Pagar";
    const std::string pdf = zv::test::uniqueTempPath("zv-listing-200").string() + ".pdf";
    l.ExportToPDF(pdf);
    // 14 px rows between a 49 px header plus an 18 px column header and a 34 px footer on 1123 - 76
    // px
    const int perPage = (1047 - 49 - 18 - 34) / 14;
    // Rounds up: 946 px hold 67 whole rows of 14, and 200 rows then need 3 pages, the last one
    // partly filled.
    const int pages = (200 + perPage - 1) / perPage;
    EXPECT_EQ(l.PageCount(), pages);

    const std::string text = zv::test::pdfText(pdf);
    for (int i = 1; i <= 200; ++i) {
        // The blank after the number keeps "Ação 1" from being found inside "Ação 10". It stops at
        // the first missing row instead of reporting up to 200.
        ASSERT_NE(text.find("Fornecedor Ação " + std::to_string(i) + " "), std::string::npos)
            << "row " << i;
    }
    EXPECT_NE(text.find("Listagem Títulos a Pagar"), std::string::npos);
    EXPECT_NE(text.find("Código"), std::string::npos);
    EXPECT_NE(text.find("Emissão:"), std::string::npos);
    EXPECT_NE(text.find("2100"), std::string::npos);
    std::size_t pageLabels = 0;
    // The page label is printed once a page, so counting it in the text confirms the page count
    // from the PDF itself.
    for (std::size_t at = text.find("Página:"); at != std::string::npos;
         at = text.find("Página:", at + 1))
        ++pageLabels;
    EXPECT_EQ(pageLabels, static_cast<std::size_t>(pages));
    std::remove(pdf.c_str());

    // for looking at; a picture is never written over, so the last run's goes first
    const auto png = std::filesystem::path(ZV_BINARY_DIR) / "listing-200-page1.png";
    // Removing a file that does not exist is no error, so the first run passes too.
    std::filesystem::remove(png);
    // Pages are counted from 0 here, so this is the one the file name calls page 1.
    renderPng(l.Prepared(), 0, png.string());
}

}  // namespace
}  // namespace zv

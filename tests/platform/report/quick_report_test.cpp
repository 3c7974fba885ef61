/*
 * Lays out banded reports over in-memory rows and compares the resulting Document as text. Rows
 * supplies the data, GroupedReport wires up a header, group, detail, sums and footer on a small
 * page, and texts() reduces the dump to positions, boxes and contents. Tests then change one or
 * two properties and call Prepare again on the same report, so a run must not carry sums or pages
 * over from the one before. Expected positions follow from 24 pixel bands, which are 6.35 mm high.
 */
#include "platform/report/quick_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/db/memory_dataset.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Every text element of a dump, with its position, box and alignment.
std::string texts(const Document& doc) {
    std::istringstream in(dumpDocument(doc));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("page ", 0) == 0) {
            out += line + "\n";
        } else if (line.rfind("text ", 0) == 0) {
            // drop font and colour: "text X,Y WxH align "font" size style color "text""
            std::istringstream l(line);
            std::string kind, pos, box, align;
            l >> kind >> pos >> box >> align;
            // The font name may hold spaces, so the line can't be read word by word beyond the
            // alignment. Quotes inside a text are dumped with a backslash before them, so the last
            // space followed directly by a quote is the one before the text. A text that ends in a
            // space would break this.
            out += pos + " " + box + " " + align + " " + line.substr(line.rfind(" \"") + 1) + "\n";
        }
    }
    return out;
}

// Builds a data set with a group, a name and an amount column, and posts one row per tuple in the
// order given. Groups are found by a change of value, so rows of one group must be listed
// together.
struct Rows {
    TMemoryDataset ds;
    Rows(std::initializer_list<std::tuple<const char*, const char*, double>> rows) {
        ds.addFieldDef("GRUPO", ftString, 10);
        ds.addFieldDef("NOME", ftString, 30);
        ds.addFieldDef("VALOR", ftFloat);
        ds.CreateDataSet();
        for (const auto& [g, n, v] : rows) {
            ds.Append();
            ds.FieldByName("GRUPO").SetAsString(g);
            ds.FieldByName("NOME").SetAsString(n);
            ds.FieldByName("VALOR").SetAsFloat(v);
            ds.Post();
        }
    }
};

// Puts a new item on the band at the given left edge, in a box 24 pixels high and by default 96
// wide, 25.40x6.35 mm in the dump. The item is created with the band as its parent and callers
// don't delete it. Labels lose AutoSize, since otherwise the box could follow the text and the
// expected sizes would not hold.
template <class T>
T* at(TQRBand* band, int left, int width = 96) {
    T* p = new T(band);
    p->Left = left;
    p->Width = width;
    p->Height = 24;
    if constexpr (std::is_base_of_v<TQRCustomLabel, T>) p->AutoSize = false;
    return p;
}

// A 100 x 80 mm page, 10 mm margins, every band 24 px (6.35 mm) high: a page holds the header and
// seven more bands above the footer (which starts at 80 - 10 - 6.35 = 63.65 mm).
struct GroupedReport {
    TQuickRep rep;
    TQRBand *header, *group, *detail, *footerOfGroup, *summary, *footer;
    TQRDBSum *groupSum, *total;
    // The report keeps the address of ds, so the data set must outlive it; the tests declare the
    // data first for that reason.
    explicit GroupedReport(TDataSet& ds) {
        rep.Page.PaperWidth = 100;
        rep.Page.PaperLength = 80;
        rep.DataSet = &ds;
        header = rep.CreateBand(rbPageHeader);
        group = rep.CreateBand(rbGroupHeader);
        detail = rep.CreateBand(rbDetail);
        footerOfGroup = rep.CreateBand(rbGroupFooter);
        summary = rep.CreateBand(rbSummary);
        footer = rep.CreateBand(rbPageFooter);
        for (TQRBand* b : rep.Bands()) b->Height = 24;
        // A new group starts when the value of GRUPO differs from the previous row's. The footer
        // band is tied to the group header, and so prints when that group ends.
        group->Expression = "GRUPO";
        group->FooterBand = footerOfGroup;
        at<TQRLabel>(header, 0)->Caption = "Cabeçalho";
        at<TQRDBText>(group, 0)->DataSet = &ds;
        // The text item just made is the only one on the group band, hence index 0.
        static_cast<TQRDBText*>(group->Items()[0])->DataField = "GRUPO";
        auto* nome = at<TQRDBText>(detail, 0);
        nome->DataSet = &ds;
        nome->DataField = "NOME";
        // The amount is created last on the detail band, and the sums are the last items on
        // theirs. A later test reaches all three through Items().back(), so items added here must
        // go before them.
        auto* valor = at<TQRDBText>(detail, 96);
        valor->DataSet = &ds;
        valor->DataField = "VALOR";
        valor->Mask = "#,##0.00";
        valor->Alignment = taRightJustify;
        groupSum = at<TQRDBSum>(footerOfGroup, 96);
        groupSum->DataSet = &ds;
        groupSum->DataField = "VALOR";
        groupSum->Alignment = taRightJustify;
        total = at<TQRDBSum>(summary, 96);
        total->DataSet = &ds;
        total->DataField = "VALOR";
        // The total runs through the whole report, while the group's sum keeps the default and
        // starts again after it is printed.
        total->ResetAfterPrint = false;
        total->Alignment = taRightJustify;
        auto* page = at<TQRSysData>(footer, 0);
        page->Data = qrsPageNumber;
        // The page number is appended to this text, giving "Página: 1".
        page->Text = "Página: ";
    }
};

TEST(QuickReport, GroupsSumsPageBreaksAndFooters) {
    Rows rows{{"A", "Ana", 10.5}, {"A", "Bia", 2}, {"B", "Caio", 1234.5}};
    GroupedReport r(rows.ds);
    // 100 mm is 378 pixels at 96 to the inch and each 10 mm margin is 38, which leaves 302.
    EXPECT_EQ(r.rep.BandWidth(), 378 - 38 - 38);
    const Document doc = r.rep.Prepare();
    // Page 1 fills from 10.00 in steps of 6.35. Caio's group footer starts at 54.45 and ends at
    // 60.80; the summary would end at 67.15, past the footer's start at 63.65, so it moves to page
    // 2 under a repeated header. The group sums are 12,50 and 1.234,50, and the total is 1.247,00.
    EXPECT_EQ(texts(doc),
              "page 1 100.00x80.00\n"
              "10.00,10.00 25.40x6.35 left \"Cabeçalho\"\n"
              "10.00,16.35 25.40x6.35 left \"A\"\n"
              "10.00,22.70 25.40x6.35 left \"Ana\"\n"
              "35.40,22.70 25.40x6.35 right \"10,50\"\n"
              "10.00,29.05 25.40x6.35 left \"Bia\"\n"
              "35.40,29.05 25.40x6.35 right \"2,00\"\n"
              "35.40,35.40 25.40x6.35 right \"12,50\"\n"
              "10.00,41.75 25.40x6.35 left \"B\"\n"
              "10.00,48.10 25.40x6.35 left \"Caio\"\n"
              "35.40,48.10 25.40x6.35 right \"1.234,50\"\n"
              "35.40,54.45 25.40x6.35 right \"1.234,50\"\n"
              "10.00,63.65 25.40x6.35 left \"Página: 1\"\n"
              "page 2 100.00x80.00\n"
              "10.00,10.00 25.40x6.35 left \"Cabeçalho\"\n"
              "35.40,16.35 25.40x6.35 right \"1.247,00\"\n"
              "10.00,63.65 25.40x6.35 left \"Página: 2\"\n");
    // A second run starts its sums again.
    EXPECT_EQ(texts(r.rep.Prepare()), texts(doc));
}

// Amounts print and add up to the cent at sixteen digits, past what a double holds.
TEST(QuickReport, AmountsAndTheirSumsKeepEveryDigit) {
    TMemoryDataset ds;
    ds.addFieldDef("GRUPO", ftString, 10);
    ds.addFieldDef("NOME", ftString, 30);
    ds.addFieldDef("VALOR", ftCurrency);
    ds.CreateDataSet();
    // In cents the first amount is one short of 10^15, so the two single cents carry through all
    // its digits: 9.999.999.999.999,99 becomes 10.000.000.000.000,01.
    for (const auto& [nome, centavos] :
         {std::pair{"Ana", 999999999999999LL}, std::pair{"Bia", 1LL}, std::pair{"Caio", 1LL}}) {
        ds.Append();
        ds.FieldByName("GRUPO").SetAsString("A");
        ds.FieldByName("NOME").SetAsString(nome);
        ds.FieldByName("VALOR").SetAsCurrency(Currency::fromCents(centavos));
        ds.Post();
    }
    GroupedReport r(ds);
    // Too narrow a box for the figure would clip it on the page: the report is refused, naming
    // the field; a box wide enough prints every digit.
    try {
        r.rep.Prepare();
        // Reached only if Prepare returns, which would mean that the figure was cut silently.
        ADD_FAILURE() << "a figure wider than its box was printed";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("Impressão recusada: relatório, linha 1: o campo \"VALOR\" "
                                   "(\"9.999.999.999.999,99\") tem "),
                  std::string::npos)
            << e.Message();
        // The message is checked in two pieces because the figure's measured width, which stands
        // between them, depends on the font. 25,4 mm is the 96 pixel box.
        EXPECT_NE(e.Message().find(" mm e o formulário leva 25,4 mm; nada deste documento foi "
                                   "impresso."),
                  std::string::npos)
            << e.Message();
    }
    // A box that may set its figure smaller prints it whole within its own width.
    for (TQRBand* b : {r.detail, r.footerOfGroup, r.summary})
        static_cast<TQRCustomLabel*>(b->Items().back())->ShrinkToFit = true;
    // The box in the dump keeps its 25.40 mm, so the fit comes from the font size, which texts()
    // leaves out.
    const std::string shrunk = texts(r.rep.Prepare());
    EXPECT_NE(shrunk.find("25.40x6.35 right \"9.999.999.999.999,99\""), std::string::npos)
        << shrunk;
    EXPECT_NE(shrunk.find("25.40x6.35 right \"10.000.000.000.000,01\""), std::string::npos)
        << shrunk;
    // 200 pixels are about 52.9 mm.
    for (TQRBand* b : {r.detail, r.footerOfGroup, r.summary})
        static_cast<TQRPrintable*>(b->Items().back())->Width = 200;
    const std::string t = texts(r.rep.Prepare());
    EXPECT_NE(t.find("right \"9.999.999.999.999,99\""), std::string::npos) << t;
    // the group's sum and the report's total
    const std::size_t sum = t.find("\"10.000.000.000.000,01\"");
    // The group's sum and the total print the same figure, so the second search starts just past
    // the first hit.
    ASSERT_NE(sum, std::string::npos) << t;
    EXPECT_NE(t.find("\"10.000.000.000.000,01\"", sum + 1), std::string::npos) << t;
}

TEST(QuickReport, BeforePrintSkipsBandsAndItems) {
    Rows rows{{"A", "Ana", 1}, {"A", "Bia", 2}, {"A", "Caio", 3}};
    GroupedReport r(rows.ds);
    // The handler is called per detail row with the data set on that row, and clearing print drops
    // the whole band. The handler on the footer's item, set next, drops the item alone.
    r.detail->BeforePrint = [&](TObject*, bool& print) {
        print = rows.ds.FieldByName("NOME").AsString() != "Bia";
    };
    r.footer->Items()[0]->BeforePrint = [](TObject*, bool& print) { print = false; };
    const std::string t = texts(r.rep.Prepare());
    EXPECT_EQ(t.find("Bia"), std::string::npos);
    EXPECT_EQ(t.find("Página"), std::string::npos);
    // 29.05 is the second detail place, which Bia would have taken: header at 10.00, group at
    // 16.35, Ana at 22.70.
    EXPECT_NE(t.find("10.00,29.05 25.40x6.35 left \"Caio\""), std::string::npos)
        << "Caio moves up: " << t;
    // the skipped row is still summed: the sum follows the data, not what was printed
    EXPECT_NE(t.find("\"6,00\""), std::string::npos) << t;

    bool printReport = true;
    // The flag is captured by reference, so changing it afterwards changes the handler's answer. A
    // report refused this way has no pages at all, not one blank page.
    r.rep.BeforePrint = [&](TObject*, bool& p) { p = printReport; };
    printReport = false;
    EXPECT_EQ(r.rep.Prepare().pageCount(), 0u);
}

TEST(QuickReport, EmptyDataSetPrintsOnlyWhenAsked) {
    // Rows has no default constructor, so the empty braces call the list constructor with no rows:
    // the columns exist and the set is open but empty.
    Rows rows{};
    GroupedReport r(rows.ds);
    r.rep.PrintIfEmpty = false;
    EXPECT_EQ(r.rep.Prepare().pageCount(), 0u);
    r.rep.PrintIfEmpty = true;
    const std::string t = texts(r.rep.Prepare());
    EXPECT_NE(t.find("Cabeçalho"), std::string::npos);
    EXPECT_NE(t.find("\"0,00\""), std::string::npos) << "summary prints its zero total: " << t;
}

TEST(QuickReport, PageHeaderAndFooterOptions) {
    // Page 1 has room for seven bands below its header, the group header and six rows. Rows 7 and
    // 8, the group footer and the summary go to page 2, which makes two pages.
    Rows rows{{"A", "1", 0}, {"A", "2", 0}, {"A", "3", 0}, {"A", "4", 0},
              {"A", "5", 0}, {"A", "6", 0}, {"A", "7", 0}, {"A", "8", 0}};
    GroupedReport r(rows.ds);
    r.header->FirstPageOnly = true;
    r.rep.Options.LastPageFooter = false;
    const Document doc = r.rep.Prepare();
    ASSERT_EQ(doc.pageCount(), 2u);
    const std::string t = texts(doc);
    const std::size_t page2 = t.find("page 2");
    EXPECT_NE(t.find("Cabeçalho"), std::string::npos);
    EXPECT_EQ(t.find("Cabeçalho", page2), std::string::npos) << "first-page-only header on page 2";
    EXPECT_NE(t.find("Página: 1"), std::string::npos);
    EXPECT_EQ(t.find("Página: 2"), std::string::npos) << "last page footer suppressed";

    r.header->FirstPageOnly = false;
    r.rep.Options.FirstPageHeader = false;
    const std::string t2 = texts(r.rep.Prepare());
    EXPECT_LT(t2.find("Cabeçalho"), std::string::npos);
    // The first header found must lie after the start of page 2, so page 1 has none.
    EXPECT_GT(t2.find("Cabeçalho"), t2.find("page 2")) << "header skipped on page 1 only: " << t2;
}

TEST(QuickReport, StretchingTextGrowsItsBand) {
    Rows rows{{"A", "uma descrição bem longa que não cabe em uma linha só", 1}, {"A", "curta", 2}};
    GroupedReport r(rows.ds);
    auto* nome = static_cast<TQRDBText*>(r.detail->Items()[0]);
    // With AutoStretch the text wraps within its width and the band grows with it, instead of
    // staying at 24 pixels.
    nome->AutoStretch = true;
    const std::string t = texts(r.rep.Prepare());
    // the long name wraps; the next row starts below all of its lines
    const std::size_t longRow = t.find("\"uma");
    ASSERT_NE(longRow, std::string::npos);
    // The dump writes a line break inside a text as a backslash and an n, so that pair shows the
    // name was wrapped.
    EXPECT_NE(t.substr(longRow, 200).find("\\n"), std::string::npos) << t;
    // 29.05 is where the second row would start had the first kept its height of 6.35 mm.
    EXPECT_EQ(t.find("10.00,29.05 25.40x6.35 left \"curta\""), std::string::npos)
        << "no room left: " << t;
    EXPECT_NE(t.find("left \"curta\""), std::string::npos);
}

TEST(QuickReport, SubDetailPrintsItsRowsAfterEachMasterRow) {
    Rows master{{"A", "Ana", 1}, {"B", "Bia", 2}};
    Rows lines{{"x", "l1", 0}, {"x", "l2", 0}};
    GroupedReport r(master.ds);
    TQRBand* sub = r.rep.CreateBand(rbSubDetail);
    sub->Height = 24;
    // The sub-detail has its own data set and nothing here ties its rows to the master's, so the
    // full list is expected to start over under Bia as it did under Ana.
    sub->DataSet = &lines.ds;
    auto* t = at<TQRDBText>(sub, 192);
    t->DataSet = &lines.ds;
    t->DataField = "NOME";
    const std::string out = texts(r.rep.Prepare());
    const std::size_t ana = out.find("\"Ana\""), bia = out.find("\"Bia\"");
    // The second search starts at Bia and so finds the repeat of l1. The wanted order is Ana, l1,
    // Bia, l1 again.
    const std::size_t l1 = out.find("\"l1\""), l1b = out.find("\"l1\"", bia);
    ASSERT_NE(l1b, std::string::npos) << out;
    EXPECT_LT(ana, l1);
    EXPECT_LT(l1, bia);
}

TEST(QuickReport, ItemsCreatedAtRunTimeArePlacedSideBySide) {
    TQuickRep rep;
    TQRBand* band = rep.CreateBand(rbColumnHeader);
    auto* a = band->AddPrintable<TQRLabel>();
    EXPECT_EQ(a->Left, 1);
    a->Width = 50;
    auto* b = band->AddPrintable<TQRLabel>();
    // A new item goes 10 pixels to the right of the previous one: 1 + 50 + 10 = 61.
    EXPECT_EQ(b->Left, 61);
    b->Width = 30;
    freeComponent(b);
    EXPECT_EQ(band->Items().size(), 1u);
    // Once b is freed it no longer takes up room. The new shape is placed after a again, at 61,
    // not after the place where b ended.
    EXPECT_EQ(band->AddPrintable<TQRShape>()->Left, 61);

    rep.Page.Orientation = poLandscape;
    // On its side the page is 297 mm wide, 1123 pixels, less two margins of 38.
    EXPECT_EQ(rep.BandWidth(), 1123 - 76);
}

TEST(QuickReport, SystemDataAndShapes) {
    // Fixes the current time for the rest of the test, so the printed date and time can be
    // compared exactly.
    ScopedClock clock([] { return EncodeDateTime(2026, 3, 15, 14, 5, 9); });
    TQuickRep rep;
    rep.ReportTitle = "Títulos";
    TQRBand* band = rep.CreateBand(rbTitle);
    band->Height = 24;
    band->Color = clSilver;
    band->Frame.DrawTop = true;
    auto* d = at<TQRSysData>(band, 0, 200);
    d->Data = qrsDateTime;
    d->Text = "Emissão: ";
    auto* title = at<TQRSysData>(band, 0, 96);
    title->Data = qrsReportTitle;
    title->Alignment = taRightJustify;
    // AlignToBand makes the item ignore its Left of 0 and take the band's right edge: 10 + 189.97
    // - 25.40 = 174.57 mm.
    title->AlignToBand = true;
    auto* line = at<TQRShape>(band, 0, 96);
    line->Shape = qrsHorLine;
    // A horizontal line is drawn halfway down its box: 24 of 48 pixels is 6.35 mm, so it appears
    // at 16.35.
    line->Height = 48;
    const std::string dump = dumpDocument(rep.Prepare());
    // The band is 794 - 76 = 718 pixels wide, which is 189.97 mm. Its colour gives a filled
    // rectangle without an outline, and the top frame a separate line.
    EXPECT_NE(dump.find("rect 10.00,10.00 189.97x6.35 fill #C0C0C0 nostroke"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\"Emissão: 15/03/2026 14:05:09\""), std::string::npos) << dump;
    // right-justified to the band: its box ends at the band's right edge (10 + 718 px)
    EXPECT_NE(dump.find("text 174.57,10.00 25.40x6.35 right"), std::string::npos) << dump;
    EXPECT_NE(dump.find("line 10.00,16.35 35.40,16.35"), std::string::npos) << dump;
    EXPECT_NE(dump.find("line 10.00,10.00 199.97,10.00"), std::string::npos)
        << "band frame: " << dump;
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(QuickReport, GroupKeptTogetherStartsOnANewPageWhenItDoesNotFit) {
    Rows rows{{"A", "Ana", 1},  {"A", "Bia", 2}, {"A", "Caio", 3},
              {"B", "Dani", 4}, {"B", "Eva", 5}, {"B", "Fabi", 6}};
    GroupedReport r(rows.ds);
    // A page holds seven bands: A takes five (header, three rows, footer), B needs five more.
    const std::string loose = texts(r.rep.Prepare());
    EXPECT_NE(loose.find("\"Fabi\"\n"), std::string::npos);
    // Two places are left on page 1 after group A, so by default B's header and first row still go
    // there.
    EXPECT_LT(loose.find("\"B\"\n"), loose.find("page 2"));
    r.group->KeepTogether = true;
    const std::string kept = texts(r.rep.Prepare());
    EXPECT_GT(kept.find("\"B\"\n"), kept.find("page 2"));
    // B opens page 2 directly below the page header, so the group moved as a whole and its header
    // was not left behind.
    EXPECT_NE(kept.find("page 2 100.00x80.00\n"
                        "10.00,10.00 25.40x6.35 left \"Cabeçalho\"\n"
                        "10.00,16.35 25.40x6.35 left \"B\"\n"),
              std::string::npos)
        << kept;
    // A group taller than a page still starts where it is.
    Rows tall{{"A", "1", 1}, {"A", "2", 1}, {"A", "3", 1}, {"A", "4", 1},
              {"A", "5", 1}, {"A", "6", 1}, {"A", "7", 1}};
    GroupedReport t(tall.ds);
    // The group needs nine bands, header, seven rows and footer, and no page holds more than
    // seven, so moving it to a new page could not keep it whole.
    t.group->KeepTogether = true;
    EXPECT_EQ(texts(t.rep.Prepare())
                  .find("page 2 100.00x80.00\n10.00,10.00 25.40x6.35 left "
                        "\"Cabeçalho\"\n10.00,16.35"),
              texts(t.rep.Prepare()).find("page 2"));
}

TEST(QuickReport, CheckBoxMarksWriteTheirState) {
    TQuickRep rep;
    TQRBand* b = rep.CreateBand(rbTitle);
    // The mark is written as text in front of the caption, "[X] " or "[ ] ", so the state can be
    // read in the dump. Checked is left at its default for the second box.
    auto* on = new TQRCheckBox(b);
    on->Checked = true;
    on->Caption = "Abertos";
    auto* off = new TQRCheckBox(b);
    off->Left = 130;
    off->Caption = "Liquidados";
    const std::string t = texts(rep.Prepare());
    EXPECT_NE(t.find("\"[X] Abertos\""), std::string::npos) << t;
    EXPECT_NE(t.find("\"[ ] Liquidados\""), std::string::npos) << t;
}

}  // namespace
}  // namespace zv

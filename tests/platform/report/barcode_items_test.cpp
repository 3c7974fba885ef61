/*
 * Checks the bar widths, QR modules and dotted lines that report items put into a prepared
 * Document, plus the font name substitution. An item is built on a detail band without margins,
 * Prepare lays the band out, and the elements of page 0 are compared in millimetres. Pixels count
 * as 96 to the inch.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/report/barcode_items.h"
#include "platform/report/font_substitutes.h"
#include "platform/report/quick_report.h"
#include "platform/rtl/exceptions.h"

namespace zv {
namespace {

// Zero margins make an item's pixel position its page position, so Left 96 comes out as 25.4 mm.
// banda is initialised from rep, so rep must stay declared before it.
struct Relatorio {
    TQuickRep rep;
    TQRBand* banda = rep.CreateBand(rbDetail);
    Relatorio() {
        rep.Page.LeftMargin = 0;
        rep.Page.TopMargin = 0;
        banda->Height = 200;
    }
};

TEST(BarcodeItems, Interleaved2of5BarsStretchedIntoTheBox) {
    Relatorio r;
    auto* b = new TQRBarras2de5(r.banda);
    b->Left = 96;  // 1 inch: 25.4 mm
    b->Top = 0;
    b->Width = 96;
    b->Height = 48;
    // Characters alternate bar and space, starting with a bar; 0 is one unit wide and 1 is three,
    // 13 units in all.
    b->Elementos = "0100110";  // bar n, space w, bar n, space n, bar w, space w, bar n
    ASSERT_EQ(b->Larguras(), 1 + 3 + 1 + 1 + 3 + 3 + 1);
    Document d = r.rep.Prepare();
    std::vector<DocRect> barras;
    for (const DocElement& e : d.Pages.at(0).Elements)
        if (const auto* rect = std::get_if<DocRect>(&e)) barras.push_back(*rect);
    ASSERT_EQ(barras.size(), 4u);
    const double u = 25.4 / 13;
    // Start and width in units. The second bar starts after a narrow bar and a wide space, 1 + 3 =
    // 4; the last at 12, ending at 13.
    const double esperado[4][2] = {{0, 1}, {4, 1}, {6, 3}, {12, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(barras[i].Left, 25.4 + esperado[i][0] * u, 1e-9) << i;
        EXPECT_NEAR(barras[i].Width, esperado[i][1] * u, 1e-9) << i;
        EXPECT_NEAR(barras[i].Height, 12.7, 1e-9);
        EXPECT_TRUE(barras[i].Filled);
        EXPECT_FALSE(barras[i].Stroked);
    }
    EXPECT_NEAR(barras[3].Left + barras[3].Width, 50.8, 1e-9);
}

TEST(BarcodeItems, QrCodeHasAOneModuleQuietZoneAndEncodesTheBytesAsGiven) {
    Relatorio r;
    auto* q = new TQRCodigoQR(r.banda);
    q->SetTexto("000201 São");
    // The smallest QR symbol has 21 modules a side, so a count that includes the quiet zone must
    // exceed it.
    ASSERT_GT(q->Modulos(), 21);
    const int n = q->Modulos();
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(q->Preto(i, 0));
        EXPECT_FALSE(q->Preto(0, i));
        EXPECT_FALSE(q->Preto(i, n - 1));
        EXPECT_FALSE(q->Preto(n - 1, i));
    }
    // the finder pattern starts right inside the quiet zone
    EXPECT_TRUE(q->Preto(1, 1));
    // The finder pattern is 7 modules wide and so covers 1 to 7; (2, 2) falls in its white ring.
    EXPECT_TRUE(q->Preto(7, 1));
    EXPECT_FALSE(q->Preto(2, 2));
    EXPECT_EQ(q->Texto(), "000201 São");
    q->Clear();
    EXPECT_EQ(q->Modulos(), 0);
    Document d = r.rep.Prepare();
    EXPECT_TRUE(d.Pages.at(0).Elements.empty());
}

TEST(BarcodeItems, DottedLineSpansTheWidth) {
    Relatorio r;
    auto* l = new TQRLinhaPontilhada(r.banda);
    l->Left = 0;
    l->Width = 40;
    l->Passo = 4;
    Document d = r.rep.Prepare();
    // 40 pixels at a step of 4 give 10 dashes.
    ASSERT_EQ(d.Pages.at(0).Elements.size(), 10u);
    const auto& ultimo = std::get<DocLine>(d.Pages[0].Elements.back());
    EXPECT_LE(ultimo.X2, pixelsToMm(40) + 1e-9);
}

TEST(BarcodeItems, ArialIsDrawnWithItsMetricTwin) {
    EXPECT_EQ(substituteFontFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(substituteFontFamily("arial"), "Liberation Sans");
    EXPECT_EQ(substituteFontFamily("DejaVu Sans"), "DejaVu Sans");
}

}  // namespace
}  // namespace zv

/*
 * Draws bar codes, QR codes and dotted lines as vector elements on a report page. Each print
 * method turns the item's pixel box into millimetres, divides it by the symbol's own unit count
 * and appends the dark parts to the page. A QR text is encoded once, when it is set, and printing
 * only reads the stored module grid; the 2 of 5 pattern is measured again at each print.
 */
#include "platform/report/barcode_items.h"

#include <qrencode.h>

#include <memory>

#include "platform/rtl/exceptions.h"

namespace zv {

TQRBarras2de5::TQRBarras2de5(TQRBand* band) : TQRPrintable(band) {}
TQRBarras2de5::~TQRBarras2de5() = default;

// Any character but '1' counts as narrow: "0110" gives 1 + 3 + 3 + 1 = 8 units. print repeats the
// same 3 to 1 rule, and the two must agree or the bars would not fill the box.
int TQRBarras2de5::Larguras() const {
    int w = 0;
    for (char e : Elementos) w += e == '1' ? 3 : 1;
    return w;
}

void TQRBarras2de5::print(const TQRPrintContext&, DocPage& page, double originX, double originY,
                          int) {
    const int unidades = Larguras();
    // An empty pattern would make the unit width a division by zero.
    if (unidades == 0) return;
    const double x0 = originX + pixelsToMm(Left), y = originY + pixelsToMm(Top);
    const double unidade = pixelsToMm(Width) / unidades, h = pixelsToMm(Height);
    int pos = 0;
    for (std::size_t k = 0; k < Elementos.size(); ++k) {
        const int w = Elementos[k] == '1' ? 3 : 1;
        // Spaces only advance pos. For "0110" the bars are elements 0 and 2: one unit wide at 0
        // and three units wide at 4.
        if (k % 2 == 0)
            page.Elements.push_back(
                DocRect{x0 + pos * unidade, y, w * unidade, h, true, clBlack, false});
        pos += w;
    }
}

TQRCodigoQR::TQRCodigoQR(TQRBand* band) : TQRPrintable(band) {}
TQRCodigoQR::~TQRCodigoQR() = default;

void TQRCodigoQR::Clear() {
    texto_.clear();
    lado_ = 0;
    modulos_.clear();
}

void TQRCodigoQR::SetTexto(const std::string& texto) {
    // Cleared first, so a text that cannot be encoded leaves the item empty instead of showing the
    // previous code.
    Clear();
    if (texto.empty()) return;
    struct Free {
        void operator()(QRcode* q) const { QRcode_free(q); }
    };
    std::unique_ptr<QRcode, Free> qr{
        QRcode_encodeData(static_cast<int>(texto.size()),
                          reinterpret_cast<const unsigned char*>(texto.data()), 0, QR_ECLEVEL_M)};
    if (!qr) throw EConvertError("Não foi possível gerar o QR Code do texto informado");
    constexpr int margem = 1;
    // The margin counts on both sides: a symbol of 21 modules gives a grid of 23 by 23, and its
    // top-left module lands at (1, 1).
    lado_ = qr->width + 2 * margem;
    modulos_.assign(static_cast<std::size_t>(lado_ * lado_), '\0');
    // Only the lowest bit of a libqrencode module byte says black or white; the higher bits
    // describe the module's role.
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                modulos_[static_cast<std::size_t>((y + margem) * lado_ + x + margem)] = 1;
    texto_ = texto;
}

void TQRCodigoQR::print(const TQRPrintContext&, DocPage& page, double originX, double originY,
                        int) {
    if (lado_ == 0) return;
    const double x0 = originX + pixelsToMm(Left), y0 = originY + pixelsToMm(Top);
    const double mw = pixelsToMm(Width) / lado_, mh = pixelsToMm(Height) / lado_;
    // The white box goes in first, so that the black modules lie over it and the quiet zone is
    // white on any background.
    page.Elements.push_back(
        DocRect{x0, y0, pixelsToMm(Width), pixelsToMm(Height), true, clWhite, false});
    // one rectangle per run of black modules in a row keeps the page small
    for (int y = 0; y < lado_; ++y) {
        for (int x = 0; x < lado_;) {
            if (!Preto(x, y)) {
                ++x;
                continue;
            }
            // Black at x = 3, 4 and 5 gives fim = 6 and one rectangle three modules wide, and the
            // scan goes on at 6.
            int fim = x;
            while (fim < lado_ && Preto(fim, y)) ++fim;
            page.Elements.push_back(
                DocRect{x0 + x * mw, y0 + y * mh, (fim - x) * mw, mh, true, clBlack, false});
            x = fim;
        }
    }
}

TQRLinhaPontilhada::TQRLinhaPontilhada(TQRBand* band) : TQRPrintable(band) {
    Height = 1;
}
TQRLinhaPontilhada::~TQRLinhaPontilhada() = default;

void TQRLinhaPontilhada::print(const TQRPrintContext&, DocPage& page, double originX,
                               double originY, int) {
    const double y = originY + pixelsToMm(Top) + pixelsToMm(Height) / 2;
    const double x0 = originX + pixelsToMm(Left), fim = x0 + pixelsToMm(Width);
    // Steps below 2 pixels are raised to 2; a zero step would never end the loop. The default of 4
    // draws 2 pixels and skips 2, and the last dot is cut at the right edge.
    const double passo = pixelsToMm(Passo > 1 ? Passo : 2), ponto = passo / 2;
    for (double x = x0; x < fim; x += passo)
        page.Elements.push_back(DocLine{x, y, std::min(x + ponto, fim), y, pixelsToMm(1), clBlack});
}

}  // namespace zv

#pragma once
// Report items drawn as vectors: bar-code bars, QR codes and dotted cut lines. Each stretches its
// picture into its box, as a stretched image does.

#include <string>

#include "platform/report/quick_report.h"

namespace zv {

// Interleaved 2 of 5 bars from a narrow/wide pattern ("0" narrow, "1" wide), the first element a
// bar and then alternating with spaces; a narrow element is one unit, a wide one three.
class TQRBarras2de5 : public TQRPrintable {
  public:
    explicit TQRBarras2de5(TQRBand* band);
    ~TQRBarras2de5() override;

    std::string Elementos;
    int Larguras() const;  // the pattern's width in units
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

// A QR code of a text, encoded byte for byte (UTF-8, no byte-order mark), error correction M,
// with a quiet zone of one module; black modules on white.
class TQRCodigoQR : public TQRPrintable {
  public:
    explicit TQRCodigoQR(TQRBand* band);
    ~TQRCodigoQR() override;

    const std::string& Texto() const { return texto_; }
    // Raises EConvertError when the text cannot be encoded.
    void SetTexto(const std::string& texto);
    void Clear();
    // Modules a side, quiet zone included; 0 when empty.
    int Modulos() const { return lado_; }
    bool Preto(int x, int y) const {
        return modulos_[static_cast<std::size_t>(y * lado_ + x)] != 0;
    }

    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;

  private:
    std::string texto_;
    int lado_ = 0;
    std::string modulos_;
};

// A horizontal dotted line across the item's width, at its vertical middle.
class TQRLinhaPontilhada : public TQRPrintable {
  public:
    explicit TQRLinhaPontilhada(TQRBand* band);
    ~TQRLinhaPontilhada() override;
    int Passo = 4;  // pixels from one dot to the next
    void print(const TQRPrintContext& ctx, DocPage& page, double originX, double originY,
               int bandHeight) override;
};

}  // namespace zv

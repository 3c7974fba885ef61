#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {

// A 1-bit picture: black or white pixels, plus the text written on it (bar codes that could not
// be drawn carry "Erro" and no pixels).
class TcbImagemBarras {
  public:
    TcbImagemBarras(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Black(int x, int y) const { return pixels_[index(x, y)] != 0; }
    void SetBlack(int x, int y, bool black) { pixels_[index(x, y)] = black ? 1 : 0; }

    std::string Texto;

  private:
    std::size_t index(int x, int y) const;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// The finished 44-digit bar code of a boleto and what the boleto prints from it.
class TcbCobCodBar {
  public:
    std::string Codigo;

    // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE"; check digits raise
    // EConvertError for a non-digit in the code.
    std::string LinhaDigitavel() const;
    // Interleaved 2 of 5 bars, 1 px narrow, 3 px wide, 50 px high; the caller owns it.
    std::unique_ptr<TcbImagemBarras> Imagem() const;

    // Narrow ("0") and wide ("1") elements from the start to the stop pattern, or "Erro" when
    // the code has a character other than a digit.
    std::string MontarBarras2de5() const;
};

}  // namespace zv

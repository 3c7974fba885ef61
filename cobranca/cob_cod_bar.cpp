/*
 * Turns the digits in Codigo into the two forms a boleto shows: the line a person types and the
 * bars a scanner reads. For the bars, the digits first become a string of narrow and wide
 * elements, and the picture is then painted from that string, one element after another. Nothing
 * is cached, so a change to Codigo shows in the next call.
 */
#include "cobranca/cob_cod_bar.h"

#include "cobranca/boleto_routines.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

namespace zv {

// Negative sizes become zero before the pixel count is computed, since a negative int cast to
// size_t would ask for a huge buffer. This relies on width_ and height_ being declared before
// pixels_.
TcbImagemBarras::TcbImagemBarras(int width, int height)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

// Pixels are stored row by row: in a picture 10 wide, x = 3, y = 2 is element 23. In a picture of
// zero width every access throws.
std::size_t TcbImagemBarras::index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw ELogicError("pixel outside the picture");
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

namespace {

// 1-based slice that stops at the end of the text, as the shorter codes need.
std::string fatia(const std::string& s, std::size_t de, std::size_t ate) {
    if (de > s.size()) return {};
    return s.substr(de - 1, ate - de + 1);
}

std::string campoComPonto(const std::string& campo) {
    if (campo.size() <= 5) return campo;
    return campo.substr(0, 5) + "." + campo.substr(5);
}

// Indexed by the digit; each pattern has five elements, two of them wide.
constexpr const char* padroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                     "10100", "01100", "00011", "10010", "01010"};

}  // namespace

std::string TcbCobCodBar::LinhaDigitavel() const {
    const std::string& c = Codigo;
    std::string campo1 = fatia(c, 1, 4) + fatia(c, 20, 24);
    std::string campo2 = fatia(c, 25, 34);
    std::string campo3 = fatia(c, 35, 44);
    // Check digits are computed on the bare digits, before campoComPonto puts in the dot.
    campo1 += DigitoModulo10(campo1);
    campo2 += DigitoModulo10(campo2);
    campo3 += DigitoModulo10(campo3);
    return campoComPonto(campo1) + " " + campoComPonto(campo2) + " " + campoComPonto(campo3) + " " +
           fatia(c, 5, 5) + " " + fatia(c, 6, 19);
}

std::string TcbCobCodBar::MontarBarras2de5() const {
    std::string digitos = Codigo;
    // An empty code draws the start and stop patterns alone.
    if (!digitos.empty() && !allDigits(digitos)) return "Erro";
    // Digits are drawn in pairs, so an odd count gets a leading zero: "123" is drawn as "0123".
    if (digitos.size() % 2 != 0) digitos.insert(digitos.begin(), '0');
    std::string r = "0000";
    r.reserve(4 + digitos.size() * 5 + 3);
    // The first digit of a pair gives the bars and the second the spaces between them. For "12",
    // 10001 and 01001 interleave to 1001000011.
    for (std::size_t i = 0; i < digitos.size(); i += 2) {
        const char* barras = padroes[digitos[i] - '0'];
        const char* espacos = padroes[digitos[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            r += barras[k];
            r += espacos[k];
        }
    }
    return r + "100";
}

std::unique_ptr<TcbImagemBarras> TcbCobCodBar::Imagem() const {
    constexpr int altura = 50;
    std::string padrao = MontarBarras2de5();
    if (padrao == "Erro") {
        auto imagem = std::make_unique<TcbImagemBarras>(0, altura);
        imagem->Texto = "Erro";
        return imagem;
    }
    int largura = 0;
    // Each pair takes 18 px, the start 4 and the stop 5, so 44 digits make 22 * 18 + 9 = 405 px.
    for (char e : padrao) largura += e == '0' ? 1 : 3;
    auto imagem = std::make_unique<TcbImagemBarras>(largura, altura);
    int x = 0;
    for (std::size_t k = 0; k < padrao.size(); ++k) {
        // The start has four elements and each pair ten, both even, so every digit pair and the
        // stop pattern begin on a bar.
        bool preto = k % 2 == 0;  // the first element (k = 1 counted from one) is a bar
        int linhas = padrao[k] == '0' ? 1 : 3;
        for (int l = 0; l < linhas; ++l, ++x)
            for (int y = 0; y < altura; ++y) imagem->SetBlack(x, y, preto);
    }
    return imagem;
}

}  // namespace zv

/*
 * Holds the plain values that describe appearance: colours, fonts, brushes, border styles,
 * alignments and cursors. Nothing here draws; the structs only carry settings between the code
 * that sets them and the code that reads them.
 */
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace zv {

// Colours are 0x00BBGGRR values; system colours have the high byte set, as in the toolkit.
using TColor = std::int32_t;

// Red sits in the lowest byte: RGB(255, 128, 0) gives 0x0080FF. Parts are not clamped, so each
// must lie in 0 to 255 or it spills into its neighbours.
constexpr TColor RGB(int r, int g, int b) {
    return (b << 16) | (g << 8) | r;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
// The digits read blue, green, red, the reverse of web notation.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
// This and clDefault lie above 0xFFFFFF, so they cannot equal a colour built from three byte-sized
// parts.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// The literal does not fit a signed 32-bit value, hence the cast; system colours therefore come
// out negative, and their low byte tells them apart.
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000);
constexpr TColor clMenu = static_cast<TColor>(0xFF000004);
constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
constexpr TColor clHighlight = static_cast<TColor>(0xFF00000D);
constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000E);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
constexpr TColor clGrayText = static_cast<TColor>(0xFF000011);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    // The default is a system colour, so its low three bytes are not a blue, green and red mix.
    TColor Color = clWindowText;
    TFontStyles Style;
};

struct TBrush {
    TColor Color = clWindow;
};

// What a custom cell-drawing handler may change; tests read it back.
struct TCanvas {
    TBrush Brush;
    TFont Font;
};

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crHandPoint = -21;

}  // namespace zv

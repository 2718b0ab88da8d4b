#pragma once
// A font value as the story format and the settings file carry it. Fonts are
// never shared: assigning one copies every attribute.
#include <cstdint>
#include <string>
#include <utility>

namespace qor {

// Colours are 0x00BBGGRR: red in the lowest byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clSilver = 0xC0C0C0;

constexpr TColor MakeColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
constexpr std::uint8_t RedOf(TColor c) {
    return c & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor c) {
    return (c >> 16) & 0xFF;
}

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 10; // points
    TFontStyles Style = 0;
    TColor Color = clBlack;
    int Charset = 1; // DEFAULT_CHARSET; carried along, never interpreted

    bool Has(TFontStyle s) const { return (Style & s) != 0; }
    void Set(TFontStyle s, bool on) { Style = on ? (Style | s) : (Style & ~unsigned(s)); }

    friend bool operator==(const TFont& a, const TFont& b) {
        return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Color == b.Color &&
               a.Charset == b.Charset;
    }
    friend bool operator!=(const TFont& a, const TFont& b) { return !(a == b); }
};

inline TFont MakeFont(std::string name, int size, TFontStyles style, TColor color) {
    TFont font;
    font.Name = std::move(name);
    font.Size = size;
    font.Style = style;
    font.Color = color;
    return font;
}

} // namespace qor

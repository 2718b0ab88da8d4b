/*
 * Translates fonts and colours field by field between TFont and Qt's types. The two directions are
 * not symmetrical: a QFont lacks colour and charset, which the caller supplies, while a character
 * format may leave attributes unset, which are then taken from a fallback or read as off.
 */
#include "widgets/FontConversion.h"

#include "widgets/Windows1252.h"

#include <algorithm>
#include <cmath>

namespace qor {

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor FromQColor(const QColor& color) {
    // Converts a colour held in another model, such as HSV, to RGB first; any transparency is
    // dropped.
    const QColor rgb = color.toRgb();
    return MakeColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                     static_cast<std::uint8_t>(rgb.blue()));
}

QFont ToQFont(const TFont& font) {
    QFont q(DecodeWindows1252(font.Name));
    // Qt refuses sizes below one point; such a size can only come from a hand-edited file.
    q.setPointSize(std::max(1, font.Size));
    q.setBold(font.Has(fsBold));
    q.setItalic(font.Has(fsItalic));
    q.setUnderline(font.Has(fsUnderline));
    q.setStrikeOut(font.Has(fsStrikeOut));
    return q;
}

TFont FromQFont(const QFont& font, TColor color, int charset) {
    TFont f;
    // family() gives the name requested, not the substitute Qt draws with, so a substituted face
    // keeps its own name.
    f.Name = EncodeWindows1252(font.family());
    f.Size =
        font.pointSize() > 0 ? font.pointSize() : static_cast<int>(std::lround(font.pointSizeF()));
    f.Style = 0;
    f.Set(fsBold, font.bold());
    f.Set(fsItalic, font.italic());
    f.Set(fsUnderline, font.underline());
    f.Set(fsStrikeOut, font.strikeOut());
    f.Color = color;
    f.Charset = charset;
    return f;
}

QTextCharFormat ToCharFormat(const TFont& font) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{DecodeWindows1252(font.Name)});
    format.setFontPointSize(std::max(1, font.Size));
    format.setFontWeight(font.Has(fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Has(fsItalic));
    format.setFontUnderline(font.Has(fsUnderline));
    format.setFontStrikeOut(font.Has(fsStrikeOut));
    format.setForeground(ToQColor(font.Color));
    return format;
}

TFont FromCharFormat(const QTextCharFormat& format, const TFont& fallback) {
    // Starting from the fallback also carries over its Charset, which the format does not hold.
    TFont f = fallback;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        f.Name = EncodeWindows1252(families.front());
    // An unset size would read as 0, hence the check. Fractions are rounded: 10.5 points become
    // 11.
    if (format.hasProperty(QTextFormat::FontPointSize))
        f.Size = static_cast<int>(std::lround(format.fontPointSize()));
    // Styles are cleared first, so none of the fallback's remain. Weights above Medium, DemiBold
    // included, count as bold.
    f.Style = 0;
    f.Set(fsBold, format.fontWeight() > QFont::Medium);
    f.Set(fsItalic, format.fontItalic());
    f.Set(fsUnderline, format.fontUnderline());
    f.Set(fsStrikeOut, format.fontStrikeOut());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        f.Color = FromQColor(format.foreground().color());
    return f;
}

} // namespace qor

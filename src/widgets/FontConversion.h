#pragma once
// Between the story's font values (TFont, colours 0x00BBGGRR) and Qt's fonts,
// colours and character formats. Face names are Windows-1252 bytes in TFont.
#include "core/Font.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

namespace qor {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// Face, point size and style; the colour is not part of a QFont.
QFont ToQFont(const TFont& font);
// `color` and `charset` complete what a QFont does not carry.
TFont FromQFont(const QFont& font, TColor color = clBlack, int charset = 1);

// Every attribute set explicitly (styles switched off included), so the format
// wins over whatever font the text would otherwise show in.
QTextCharFormat ToCharFormat(const TFont& font);
// Reads back what ToCharFormat wrote. Styles the format leaves unset read as off;
// an unset face, size or colour is that of `fallback`.
TFont FromCharFormat(const QTextCharFormat& format, const TFont& fallback = TFont{});

} // namespace qor

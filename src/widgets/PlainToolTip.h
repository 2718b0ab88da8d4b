#pragma once
// Tooltips that quote story text or file names. Qt renders a tooltip as rich text
// whenever it looks like markup, so a marker or link target such as
// "<img src=...><h1>...</h1>" would load an image and show a heading: the text
// goes in escaped, as a paragraph that keeps its blanks and line breaks, and shows
// exactly as written.
#include <QString>

namespace qor {

inline QString PlainToolTip(const QString& text) {
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace qor

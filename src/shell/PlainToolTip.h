#pragma once
// Tooltips that quote story text or file names. Qt renders a tooltip as rich text
// whenever it looks like markup, so a marker or link target such as
// "<img src=...><h1>...</h1>" would load an image and show a heading: the text
// goes in escaped, as a paragraph, and shows exactly as written.
#include <QString>
#include <QTextDocument>

namespace qor {

inline QString PlainToolTip(const QString& text) {
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace qor

#pragma once
// What a label, message box or tooltip shows of its text, as Qt decides it: text
// in `format`, or under Qt::AutoText (a tooltip's) as rich text when it looks like
// markup. Rich text loses its tags; plain text shows every character.
#include <QString>
#include <QTextDocument>

namespace qor::test {

inline QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    const bool rich =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

} // namespace qor::test

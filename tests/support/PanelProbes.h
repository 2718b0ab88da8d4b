#pragma once
// What tests read off the panels and the story control: places of the selection
// and of the find bar's marks, and what the section quick list shows.
#include "panels/SectionQuickList.h"
#include "storycontrol/TextMarks.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <ostream>
#include <vector>

namespace qor::test {

// A stretch of one line: the line (from 0), its column (from 0) and its length.
struct TPlace {
    int Line;
    int Column;
    int Length;
    bool operator==(const TPlace& other) const {
        return Line == other.Line && Column == other.Column && Length == other.Length;
    }
};

inline std::ostream& operator<<(std::ostream& out, const TPlace& place) {
    return out << "line " << place.Line << " column " << place.Column << " length " << place.Length;
}

inline void PutCaret(QPlainTextEdit& edit, int line, int column) {
    QTextCursor caret(edit.document()->findBlockByNumber(line));
    caret.setPosition(caret.position() + column);
    edit.setTextCursor(caret);
}

inline TPlace SelectionPlace(const QPlainTextEdit& edit) {
    const QTextCursor cursor = edit.textCursor();
    const QTextBlock block = edit.document()->findBlock(cursor.selectionStart());
    return {block.blockNumber(), cursor.selectionStart() - block.position(),
            cursor.selectionEnd() - cursor.selectionStart()};
}

// The find bar's marks, in text order.
inline std::vector<TPlace> SearchMarkPlaces(const QTextDocument& document) {
    std::vector<TPlace> places;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const TMarkRange& range : BlockMarks(block, TMarkLayer::Search))
            places.push_back({block.blockNumber(), range.Position, range.Length});
    return places;
}

// The quick list's entries the filter leaves, as shown, and the chosen one.
inline QStringList ShownSections(const TSectionQuickList& quick) {
    QStringList shown;
    for (int row = 0; row < quick.Sections->count(); ++row)
        if (!quick.Sections->item(row)->isHidden())
            shown << quick.Sections->item(row)->text();
    return shown;
}

inline QString CurrentSection(const TSectionQuickList& quick) {
    const QListWidgetItem* item = quick.Sections->currentItem();
    return item ? item->text() : QString();
}

} // namespace qor::test

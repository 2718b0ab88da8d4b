#pragma once
// What tests read off the panels and the story control: places of the selection
// and of the find bar's marks, and what the section quick list shows; and the
// stories the panels' tests share.
#include "panels/SectionQuickList.h"
#include "storycontrol/TextMarks.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <ostream>
#include <string>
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

// The find bar's story. Lines from 0; "cat" in any case stands on lines 3, 4, 5, 6 and three times
// on 7.
inline const std::string FindBarStory = "<BODY>\r\n"
                                        "$$Start\r\n"
                                        "\"Hello,\" said Anna. (An aside.)\r\n"
                                        "The cat sat on the mat.\r\n"
                                        "// the cat remark\r\n"
                                        "\xA7POS Go on ?= Cat\r\n"
                                        "$$Cat\r\n"
                                        "Cats and a CAT and concat.\r\n"
                                        "<END>\r\n";

inline const std::vector<TPlace> AllCats = {{3, 4, 3}, {4, 7, 3},  {5, 14, 3}, {6, 2, 3},
                                            {7, 0, 3}, {7, 11, 3}, {7, 22, 3}};

// The quick list's story. Line numbers from 1: the markers are on lines 2, 4, 6 and 8.
inline const std::string QuickListStory = "<BODY>\r\n"
                                          "$$Forest\r\n"
                                          "Trees.\r\n"
                                          "$$Cave #x\r\n"
                                          "Dark.\r\n"
                                          "$$Deep forest\r\n"
                                          "Deeper.\r\n"
                                          "$$Cavern\r\n"
                                          "<END>\r\n";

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

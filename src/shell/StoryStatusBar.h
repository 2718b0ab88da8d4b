#pragma once
// The permanent fields of the main window's status bar: the caret's line and
// column, the section it is in, whether the story is modified, and the encoding.
// Temporary messages (showMessage) still show on the bar's left.
#include <QObject>

class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTextBlock;

namespace qor {

class TStoryStatusBar : public QObject {
    Q_OBJECT
public:
    TStoryStatusBar(QStatusBar* bar, QPlainTextEdit* edit);

    void SetModified(bool modified);

    QLabel* Position = nullptr; // "Ln 3, Col 7", both counted from 1
    QLabel* Section = nullptr;  // the name of the nearest "$$" line at or above the caret
    QLabel* Modified = nullptr; // "modified" or empty
    QLabel* Encoding = nullptr;

private:
    void CaretMoved();

    QPlainTextEdit* edit_;
};

// The marker name of the nearest line containing "$$" at or above `block`, read as
// the sections list reads it (the line without its first two characters); empty
// when there is none. Searches backwards, so typing stays cheap in long stories.
QString SectionOf(QTextBlock block);

} // namespace qor

#pragma once
// The permanent fields of the main window's status bar: the caret's line and
// column, the section it is in, whether the story is modified, and the encoding.
// Temporary messages (showMessage) still show on the bar's left.
#include <QObject>
#include <QTimer>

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
    QLabel* Section = nullptr;  // the nearest "$$" line at or above the caret, once it rests
    QLabel* Modified = nullptr; // "modified" or empty
    QLabel* Encoding = nullptr;

private:
    void CaretMoved();
    void ShowSection();

    QPlainTextEdit* edit_;
    // The section waits until the caret rests: in a long story without markers
    // its search goes back to the first line, which no keystroke should pay for.
    QTimer sectionTimer_;
};

// The marker name of the nearest line containing "$$" at or above `block`, read as
// the sections list reads it (the line without its first two characters); empty
// when there is none. Searches backwards, so typing stays cheap in long stories.
QString SectionOf(QTextBlock block);

} // namespace qor

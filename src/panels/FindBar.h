#pragma once
// The find and replace bar under the story: a field for what to find (Enter goes
// to the next match, Shift+Enter to the previous one, both wrapping round), the
// options match case, whole word and regular expression, a count ("3 of 17"),
// and in replace mode a field for the replacement with Replace and Replace All.
// Escape closes it.
//
// While the bar is open every match is marked on the story's search layer (a
// layout format: no edit, no undo step, no change of colour). The marks follow
// edits of the story once typing pauses, and at most MatchLimit matches are
// marked and counted, so a large story stays responsive.
#include "panels/TextSearch.h"
#include "panels/TypingPause.h"
#include "storycontrol/TextMarks.h"

#include <QWidget>

#include <cstddef>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QToolButton;

namespace qor {

class TQtRichEdit;

class TFindBar : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t MatchLimit = 10000;

    // The bar starts hidden.
    explicit TFindBar(TQtRichEdit* edit, QWidget* parent = nullptr);

    // Opens the bar without or with its replace row and focuses the find field,
    // filled with the selection when that lies within one line.
    void ShowFind();
    void ShowReplace();
    // Hides the bar, clears the marks and gives the story the focus back.
    void Close();

    // Select the next or previous match, opening the bar when it is closed;
    // nothing when there is none.
    void FindNext();
    void FindPrevious();
    // Replaces the selected match, if the selection is one, and goes on to the next.
    void Replace();
    // Replaces every match of the story in one undo step.
    void ReplaceAll();

    // The marked matches as positions of the story's document, in order.
    const std::vector<TMarkRange>& Matches() const { return matches_; }
    // Searches now instead of when the pause after an edit ends.
    void RefreshNow();

    QLineEdit* FindEdit = nullptr;
    QToolButton* PreviousButton = nullptr;
    QToolButton* NextButton = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* RegularExpressionBox = nullptr;
    QLabel* CountLabel = nullptr;
    QToolButton* CloseButton = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;

signals:
    // The story's text was changed by `count` replacements (the change event has
    // been raised already).
    void textReplaced(int count);
    // The replacement held characters that Windows-1252 lacks (listed once each);
    // they went in as "?".
    void charactersRefused(const QString& characters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Open(bool withReplace);
    TSearchOptions Options() const;
    // Searches, marks the matches and shows the count.
    void Refresh();
    void ShowCount();
    void GoToMatch(bool forward);
    void Select(const TMarkRange& range);
    // False, with the characters reported, when the story cannot hold the
    // replacement text.
    bool ReplacementFitsTheStory();

    TQtRichEdit* edit_;
    QWidget* replaceButtons_ = nullptr;
    std::vector<TMarkRange> matches_;
    bool moreMatches_ = false; // further matches beyond MatchLimit
    QString error_;
    // How long edits of the story or of the pattern pause before the search runs.
    static constexpr int RefreshDelay = 150;
    TTypingPause refreshPause_{RefreshDelay, [this] { Refresh(); }};
};

// Puts `bar` under the window's central widget.
void PlaceBelowCentralWidget(QMainWindow& window, QWidget* bar);

} // namespace qor

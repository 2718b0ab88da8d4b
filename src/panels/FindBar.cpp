/*
 * Searches the story for the pattern in the find field, marks the matches on the editor's search
 * layer, and steps through or replaces them. Typing and story edits only start a pause; when it
 * ends, Refresh runs the search, rebuilds matches_, moreMatches_ and error_, and hands over the
 * marks. That list serves the marks and the count alone: stepping and replacing build a fresh
 * TTextSearch from the current options and work on the document itself. Code that changes the text
 * must therefore refresh before the count is right again.
 */
#include "panels/FindBar.h"

#include "storycontrol/QtRichEdit.h"
#include "widgets/Windows1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// The start is the smaller end whichever way the selection was drawn: anchor 12 and caret 7 give
// {7, 5}. Without a selection this is the caret with length 0.
TMarkRange SelectionOf(const QTextCursor& cursor) {
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

QToolButton* MakeToolButton(const QString& text, const QString& tip, QWidget* parent) {
    auto* const button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TFindBar::TFindBar(TQtRichEdit* edit, QWidget* parent) : QWidget(parent), edit_(edit) {
    FindEdit = new QLineEdit(this);
    FindEdit->setPlaceholderText(QStringLiteral("Find"));
    PreviousButton = MakeToolButton(QStringLiteral("Previous"),
                                    QStringLiteral("Previous match (Shift+Enter)"), this);
    NextButton = MakeToolButton(QStringLiteral("Next"), QStringLiteral("Next match (Enter)"), this);
    MatchCaseBox = new QCheckBox(QStringLiteral("Match case"), this);
    WholeWordBox = new QCheckBox(QStringLiteral("Whole word"), this);
    RegularExpressionBox = new QCheckBox(QStringLiteral("Regular expression"), this);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("matchCount"));
    // Both %1 take the limit, so room is kept for "10000 of 10000+" and the row does not shift as
    // the count changes.
    CountLabel->setMinimumWidth(
        CountLabel->fontMetrics().horizontalAdvance(QStringLiteral("%1 of %1+").arg(MatchLimit)));
    CloseButton = MakeToolButton(QStringLiteral("\u00D7"), QStringLiteral("Close (Escape)"), this);

    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setPlaceholderText(QStringLiteral("Replace"));
    replaceButtons_ = new QWidget(this);
    ReplaceButton = new QPushButton(QStringLiteral("Replace"), replaceButtons_);
    ReplaceButton->setToolTip(QStringLiteral("Replace this match and go to the next (Enter)"));
    ReplaceAllButton = new QPushButton(QStringLiteral("Replace &All"), replaceButtons_);
    // Inside a dialog, push buttons are auto-default and would react to Enter themselves.
    for (QPushButton* button : {ReplaceButton, ReplaceAllButton})
        button->setAutoDefault(false);
    auto* const buttons = new QHBoxLayout(replaceButtons_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(ReplaceButton);
    buttons->addWidget(ReplaceAllButton);
    buttons->addStretch();

    auto* const grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->addWidget(FindEdit, 0, 0);
    int column = 1;
    for (QWidget* control :
         std::initializer_list<QWidget*>{PreviousButton, NextButton, MatchCaseBox, WholeWordBox,
                                         RegularExpressionBox, CountLabel, CloseButton})
        grid->addWidget(control, 0, column++);
    grid->addWidget(ReplaceEdit, 1, 0);
    // Spans all the controls of the row above: the loop leaves column at 8, so the span is 7.
    grid->addWidget(replaceButtons_, 1, 1, 1, column - 1);
    grid->setColumnStretch(0, 1);
    FindEdit->setMinimumWidth(120);

    // By default Tab follows the order of creation and would pass through the upper row's buttons
    // before it reached the replacement field.
    setTabOrder(FindEdit, ReplaceEdit);
    setTabOrder(ReplaceEdit, PreviousButton);

    connect(FindEdit, &QLineEdit::textChanged, this, [this] { refreshPause_.Note(); });
    // Unlike typing, a toggle is a single change, so it searches at once. While hidden nothing is
    // needed, because opening the bar refreshes.
    for (QCheckBox* option : {MatchCaseBox, WholeWordBox, RegularExpressionBox})
        connect(option, &QCheckBox::toggled, this, [this] {
            if (!isHidden())
                Refresh();
        });
    connect(PreviousButton, &QToolButton::clicked, this, &TFindBar::FindPrevious);
    connect(NextButton, &QToolButton::clicked, this, &TFindBar::FindNext);
    connect(CloseButton, &QToolButton::clicked, this, &TFindBar::Close);
    connect(ReplaceButton, &QPushButton::clicked, this, &TFindBar::Replace);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &TFindBar::ReplaceAll);
    FindEdit->installEventFilter(this);
    ReplaceEdit->installEventFilter(this);

    // Marks follow the story's edits once they pause; the count follows the caret.
    connect(edit_->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!isHidden())
            refreshPause_.Note();
    });
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!isHidden())
            ShowCount();
    });

    hide();
}

void TFindBar::ShowFind() {
    Open(false);
}

void TFindBar::ShowReplace() {
    Open(true);
}

void TFindBar::Open(bool withReplace) {
    ReplaceEdit->setVisible(withReplace);
    replaceButtons_->setVisible(withReplace);
    const QTextCursor caret = edit_->textCursor();
    const QString selected = caret.selectedText();
    // selectedText() marks a line break with U+2029, so a selection over several lines leaves the
    // former pattern in place. In regular expression mode the text is escaped to be found
    // literally: a.b becomes a\.b.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        FindEdit->setText(RegularExpressionBox->isChecked() ? QRegularExpression::escape(selected)
                                                            : selected);
    show();
    FindEdit->setFocus();
    FindEdit->selectAll();
    // Needed even when the pattern is unchanged, since Close cleared the marks. It also stops the
    // pause that setText may have started, so the search runs once.
    Refresh();
}

void TFindBar::Close() {
    // A pause still running would search after the bar has closed and put the marks back.
    refreshPause_.Stop();
    hide();
    matches_.clear();
    moreMatches_ = false;
    edit_->StoryDocument().SetMarks(TMarkLayer::Search, {});
    edit_->setFocus();
}

TSearchOptions TFindBar::Options() const {
    TSearchOptions options;
    options.Pattern = FindEdit->text();
    options.MatchCase = MatchCaseBox->isChecked();
    options.WholeWord = WholeWordBox->isChecked();
    options.RegularExpression = RegularExpressionBox->isChecked();
    return options;
}

void TFindBar::RefreshNow() {
    // Without a pending pause no edit has been noted since the last search, so its result stands.
    if (refreshPause_.IsActive())
        Refresh();
}

void TFindBar::Refresh() {
    refreshPause_.Stop();
    const TTextSearch search(Options());
    error_ = search.Error();
    matches_ = search.FindAll(*edit_->document(), MatchLimit, moreMatches_);
    std::vector<TMarkRange> marks;
    marks.reserve(matches_.size());
    // A pattern such as ^ can match without covering any text. Such a range has nothing to mark,
    // but it stays in matches_ and is counted.
    std::copy_if(matches_.begin(), matches_.end(), std::back_inserter(marks),
                 [](const TMarkRange& range) { return range.Length > 0; });
    edit_->StoryDocument().SetMarks(TMarkLayer::Search, marks);
    ShowCount();
}

void TFindBar::ShowCount() {
    QPalette palette = CountLabel->palette();
    // The normal colour comes from the bar's own palette, not the label's, which may still be red
    // from an earlier error.
    palette.setColor(QPalette::WindowText, error_.isEmpty()
                                               ? this->palette().color(QPalette::WindowText)
                                               : QColor(Qt::red));
    CountLabel->setPalette(palette);
    CountLabel->setToolTip(error_);
    if (!error_.isEmpty()) {
        CountLabel->setText(QStringLiteral("Invalid regular expression"));
        return;
    }
    if (FindEdit->text().isEmpty()) {
        CountLabel->clear();
        return;
    }
    if (matches_.empty()) {
        CountLabel->setText(QStringLiteral("No matches"));
        return;
    }
    const QString total = QString::number(matches_.size()) + (moreMatches_ ? "+" : "");
    const TMarkRange selection = SelectionOf(edit_->textCursor());
    // The binary search needs matches_ ordered by position, then length. Only a selection that
    // equals a match gets a number: with matches of length 3 at 4, 20 and 31, selecting {20, 3}
    // shows "2 of 3", while a bare caret at 20 shows "3 matches".
    const auto at = std::lower_bound(
        matches_.begin(), matches_.end(), selection, [](const TMarkRange& a, const TMarkRange& b) {
            return a.Position < b.Position || (a.Position == b.Position && a.Length < b.Length);
        });
    if (at != matches_.end() && *at == selection)
        CountLabel->setText(QStringLiteral("%1 of %2").arg(at - matches_.begin() + 1).arg(total));
    else if (matches_.size() == 1 && !moreMatches_)
        CountLabel->setText(QStringLiteral("1 match"));
    else
        CountLabel->setText(QStringLiteral("%1 matches").arg(total));
}

void TFindBar::FindNext() {
    GoToMatch(true);
}

void TFindBar::FindPrevious() {
    GoToMatch(false);
}

void TFindBar::GoToMatch(bool forward) {
    // Opens with the pattern last used and, unlike Open, leaves the focus where it is. The refresh
    // restores the marks that Close cleared.
    if (isHidden()) {
        show();
        Refresh();
    }
    RefreshNow();
    const TTextSearch search(Options());
    // Starts from the current selection and searches the document rather than matches_, so
    // stepping is not bound by MatchLimit. When nothing is found the selection stays.
    if (const auto found =
            search.FindNext(*edit_->document(), SelectionOf(edit_->textCursor()), forward))
        Select(*found);
}

void TFindBar::Select(const TMarkRange& range) {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(range.Position);
    cursor.setPosition(range.Position + range.Length, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
    // The caret signal fires only when the position changes. If the caret already stood at the
    // match's end, the count would otherwise keep its old text.
    ShowCount();
}

bool TFindBar::ReplacementFitsTheStory() {
    // A replacement the story cannot hold would put "?" where the author typed
    // something else: nothing is replaced, and the characters are named.
    const QString refused = CharactersOutsideWindows1252(ReplaceEdit->text());
    if (refused.isEmpty())
        return true;
    emit charactersRefused(refused);
    return false;
}

void TFindBar::Replace() {
    if (!ReplacementFitsTheStory())
        return;
    RefreshNow();
    const TTextSearch search(Options());
    QTextCursor cursor = edit_->textCursor();
    const std::optional<QString> replacement =
        search.ReplacementAt(*edit_->document(), SelectionOf(cursor), ReplaceEdit->text());
    // No value means there is nothing to replace at the selection, and the call merely steps on to
    // a match. That differs from an empty string, which deletes the match.
    if (replacement) {
        if (replacement->isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(*replacement);
        // textCursor() returned a copy; setting it back puts the editor's caret behind the
        // inserted text, which is where GoToMatch goes on from.
        edit_->setTextCursor(cursor);
        // The edit has shifted the later matches and started a pause; searching now settles both
        // before the signal goes out.
        Refresh();
        emit textReplaced(1);
    }
    GoToMatch(true);
}

void TFindBar::ReplaceAll() {
    if (!ReplacementFitsTheStory())
        return;
    const TTextSearch search(Options());
    // Works on the document and not on matches_, so a pending pause does not matter beforehand and
    // the count may exceed MatchLimit.
    const int count = search.ReplaceAll(*edit_->document(), ReplaceEdit->text());
    Refresh();
    if (count == 0)
        return;
    emit textReplaced(count);
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* const key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // The numeric keypad's Enter carries KeypadModifier, so that one is let through along with
    // Shift.
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return QWidget::eventFilter(watched, event); // Ctrl+Return follows a link
    // Shift makes no difference in the replacement field: Enter replaces either way.
    if (watched == ReplaceEdit)
        Replace();
    else if (key->modifiers() & Qt::ShiftModifier)
        FindPrevious();
    else
        FindNext();
    return true;
}

// Catches Escape when a button or check box has the focus; the two fields are served by the event
// filter.
void TFindBar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        Close();
    else
        QWidget::keyPressEvent(event);
}

void PlaceBelowCentralWidget(QMainWindow& window, QWidget* bar) {
    // Taking the widget out first keeps it alive, because setCentralWidget deletes the one it
    // replaces. The layout then makes column the parent of both the text and the bar.
    QWidget* const text = window.takeCentralWidget();
    auto* const column = new QWidget(&window);
    auto* const layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (text)
        layout->addWidget(text);
    layout->addWidget(bar);
    window.setCentralWidget(column);
}

} // namespace qor

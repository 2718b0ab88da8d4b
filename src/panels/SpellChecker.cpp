/*
 * Keeps two sets of byte ranges in step with the text and turns them into underlines. An edit
 * lands in OnSpliced, which moves both sets and the existing marks along and notes the edited
 * bytes as uncoloured. The colouring that follows reaches OnRunsApplied, which adds those bytes,
 * and those whose category changed, to the pending set and calls CheckSome. What its budget leaves
 * goes to CheckIdleSlice through a timer. The checking paths meet in CheckLines, which sets a
 * line's marks and takes it off the pending set.
 */
#include "panels/SpellChecker.h"

#include "spelling/CheckedText.h"
#include "spelling/StorySpelling.h"
#include "storycontrol/LongLines.h"
#include "storycontrol/QtRichEdit.h"
#include "storycontrol/TextMarks.h"
#include "widgets/Windows1252.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace qor {

namespace {

// Lines checked at once after a colouring, beside those on screen.
constexpr std::size_t LinesAtOnce = 100;
// Waiting work of more bytes than this looks for the lines on screen first.
constexpr std::size_t ScreenFirstBytes = 16384;
// Lines checked between two looks at the clock while idle, and how long a slice lasts.
constexpr std::size_t LinesPerStep = 200;
constexpr qint64 IdleSliceMs = 8;

// An offset on a line's first byte gives that same offset, and the bytes of a line break belong to
// the line they end. In "ab\r\ncd" offsets 4 and 5 give 4, and offset 3 gives 0.
std::size_t LineStartOf(const TTextView& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    const std::size_t lf = text.rfind('\n', offset - 1);
    return lf == std::string::npos ? 0 : lf + 1;
}

} // namespace

TSpellChecker::TSpellChecker(TQtRichEdit& edit, QObject* parent) : QObject(parent), edit_(edit) {
    TStoryTextDocument& story = edit_.StoryDocument();
    connect(&story, &TStoryTextDocument::textSpliced, this, &TSpellChecker::OnSpliced);
    connect(&story, &TStoryTextDocument::textReplaced, this, &TSpellChecker::OnReplaced);
    connect(&story, &TStoryTextDocument::runsApplied, this, &TSpellChecker::OnRunsApplied);
    idle_.setSingleShot(true);
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &TSpellChecker::CheckIdleSlice);
    caretMoved_.setSingleShot(true);
    caretMoved_.setInterval(0);
    connect(&caretMoved_, &QTimer::timeout, this, &TSpellChecker::OnCaretMoved);
    // Restarting the single-shot timer folds several moves into one look at the caret; while no
    // word is held back it is not started at all.
    connect(&edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (caretWord_)
            caretMoved_.start();
    });
}

void TSpellChecker::SetSpeller(std::unique_ptr<TSpeller> speller) {
    speller_ = std::move(speller);
    edit_.StoryDocument().SetMarks(TMarkLayer::Spelling, {});
    pending_.Clear();
    idle_.stop();
    // Without known categories nothing is queued here; OnRunsApplied queues the whole text once
    // they are known.
    if (!speller_ || !categoriesKnown_)
        return;
    pending_.Add(0, edit_.TextSize());
    CheckSome(LinesAtOnce);
}

// ---- Following the text ----

void TSpellChecker::OnSpliced(std::size_t at, std::size_t removed, std::size_t added) {
    caretWord_.reset(); // its line is checked again after the edit
    if (categoriesKnown_)
        categories_.Splice(at, removed, added);
    pending_.Splice(at, removed, added);
    uncoloured_.Splice(at, removed, added);
    // The older ranges are moved first, because this one is given in offsets of the text after the
    // edit. The extra byte keeps it from being empty when text was only removed: a deletion at 40
    // gives [40, 41).
    uncoloured_.Add(at, at + added + 1);
    RefreshBodyStart(at, added);
    if (speller_)
        FollowEdit(at, removed, added);
}

void TSpellChecker::OnReplaced() {
    caretWord_.reset();
    categoriesKnown_ = false;
    pending_.Clear();
    uncoloured_.Clear();
    idle_.stop();
}

// An edit at or behind a known start leaves the start as it is; one before it has the whole text
// searched again.
void TSpellChecker::RefreshBodyStart(std::size_t at, std::size_t added) {
    const std::size_t before = bodyStart_;
    if (bodyStart_ > 0 && at < bodyStart_) {
        bodyStart_ = BodyStart(edit_.Text());
    } else if (bodyStart_ == 0) {
        // Without a body tag so far, only the edit can have made one.
        const TTextView text = edit_.TextView();
        const std::size_t from = at >= 5 ? at - 5 : 0;
        const std::size_t to = std::min(text.size(), at + added + 5);
        // The result counts from the window's start, so `from` is added to it. In a longer text,
        // one byte typed at 100 searches [95, 106), and a result of 8 there means 103.
        const std::size_t found = BodyStart(text.substr(from, to - from));
        bodyStart_ = found > 0 ? from + found : 0;
    }
    if (bodyStart_ != before)
        uncoloured_.Add(std::min(before, bodyStart_), std::max(before, bodyStart_));
}

void TSpellChecker::FollowEdit(std::size_t at, std::size_t removed, std::size_t added) {
    const QTextBlock block = edit_.document()->findBlock(edit_.ToDocumentPosition(at));
    const std::vector<TMarkRange>& marks = BlockMarks(block, TMarkLayer::Spelling);
    if (marks.empty())
        return;
    // Read in place: gathering a long text into one piece on every keystroke
    // would cost more than the edit.
    const TTextView text = edit_.TextView();
    const int column = static_cast<int>(at - LineStartOf(text, at));
    const bool split = added > 0 && text.find('\n', at, at + added) != TTextView::npos;
    const int shift = static_cast<int>(added) - static_cast<int>(removed);
    std::vector<TMarkRange> kept;
    for (const TMarkRange& mark : marks) {
        // Marks that merely touch the edit go too, since typing at a word's edge changes the word.
        // With 2 bytes inserted at column 4, a mark over [0, 3) stays, one over [0, 4) is dropped
        // and one at 10 moves to 12. After a split the marks behind the edit are dropped, as their
        // text now stands in another block.
        if (mark.Position + mark.Length < column)
            kept.push_back(mark);
        else if (!split && mark.Position > column + static_cast<int>(removed))
            kept.push_back({mark.Position + shift, mark.Length});
    }
    edit_.StoryDocument().SetBlockMarks(block, TMarkLayer::Spelling, std::move(kept));
}

void TSpellChecker::OnRunsApplied(std::size_t begin, std::size_t end,
                                  const std::vector<TFontRun>& runs) {
    const std::size_t size = edit_.TextSize();
    if (!categoriesKnown_ || categories_.Size() != size) {
        // Only a colouring of the whole text makes the categories known again.
        if (begin != 0 || end != size)
            return;
        categories_.Reset(size);
        categories_.Apply(0, end, runs);
        categoriesKnown_ = true;
        bodyStart_ = BodyStart(edit_.Text());
        uncoloured_.Clear();
        pending_.Clear();
        if (speller_) {
            edit_.StoryDocument().SetMarks(TMarkLayer::Spelling, {});
            pending_.Add(0, size);
        }
    } else {
        for (const TByteRange& changed : categories_.Apply(begin, end, runs))
            pending_.Add(changed.first, changed.second);
        for (const TByteRange& edited : uncoloured_.Stretches())
            pending_.Add(edited.first, edited.second);
        uncoloured_.Clear();
    }
    // The categories are kept up to date even without a speller, so that SetSpeller can start
    // checking at once.
    if (!speller_) {
        pending_.Clear();
        return;
    }
    CheckSome(LinesAtOnce);
}

// ---- Checking ----

void TSpellChecker::CheckSome(std::size_t budget) {
    if (!speller_ || !categoriesKnown_)
        return;
    // Much to do: the lines on screen first.
    if (!pending_.Empty() &&
        pending_.Stretches().back().second - pending_.Stretches().front().first >
            ScreenFirstBytes) {
        // The span runs from the first waiting byte to the last, so two small edits 20000 bytes
        // apart also come here. The lines on screen are checked without a limit and do not count
        // against the budget.
        QWidget* const view = edit_.viewport();
        const std::size_t top =
            edit_.ToTextOffset(edit_.cursorForPosition(QPoint(0, 0)).position());
        const std::size_t bottom = edit_.ToTextOffset(
            edit_.cursorForPosition(QPoint(view->width(), view->height())).position());
        const std::size_t screenEnd =
            std::min(edit_.TextView().find('\r', bottom), edit_.TextSize());
        while (const std::optional<TByteRange> shown = pending_.FirstWithin(top, screenEnd + 1))
            CheckLines(shown->first, shown->second, static_cast<std::size_t>(-1));
    }
    while (budget > 0 && !pending_.Empty()) {
        const TByteRange next = pending_.Stretches().front();
        // A call counts as at least one line, so the loop ends even if a range holds none, and the
        // inner minimum keeps the unsigned budget from wrapping. With 100 to spend, a range of 30
        // lines leaves 70 for the next.
        budget -=
            std::min(budget, std::max<std::size_t>(CheckLines(next.first, next.second, budget), 1));
    }
    if (!pending_.Empty())
        idle_.start();
}

void TSpellChecker::CheckIdleSlice() {
    if (!speller_ || !categoriesKnown_)
        return;
    QElapsedTimer clock;
    clock.start();
    // The clock is read only between steps, so a slice can outlast its limit by one step.
    // Restarting the zero timer afterwards lets waiting events in before the next slice.
    while (!pending_.Empty() && clock.elapsed() < IdleSliceMs) {
        const TByteRange next = pending_.Stretches().front();
        CheckLines(next.first, next.second, LinesPerStep);
    }
    if (!pending_.Empty())
        idle_.start();
}

void TSpellChecker::CheckPending() {
    while (speller_ && categoriesKnown_ && !pending_.Empty()) {
        const TByteRange next = pending_.Stretches().front();
        CheckLines(next.first, next.second, static_cast<std::size_t>(-1));
    }
    idle_.stop();
}

std::size_t TSpellChecker::CheckLines(std::size_t begin, std::size_t end, std::size_t maxLines) {
    const std::string& text = edit_.Text();
    TStoryTextDocument& story = edit_.StoryDocument();
    const std::size_t first = LineStartOf(text, begin);
    std::size_t line = first;
    QTextBlock block = edit_.document()->findBlock(edit_.ToDocumentPosition(line));
    std::vector<TByteRange> words;
    std::vector<TMarkRange> marks;
    std::size_t count = 0;
    const std::optional<std::size_t> caret = CaretOffset();
    while (count < maxLines && line < end && line < text.size() && block.isValid()) {
        std::size_t lineEnd = text.find('\r', line);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        words.clear();
        // A line too long to be drawn with marks is not checked (LongLineLimit).
        if (lineEnd - line <= static_cast<std::size_t>(LongLineLimit))
            AppendMisspeltWords(text, line, lineEnd, bodyStart_, categories_, *speller_, words);
        marks.clear();
        for (const TByteRange& word : words) {
            // Both ends count, since the caret stands right behind a word while it is being typed:
            // for [10, 15) a caret at 10 to 15 holds the underline back.
            if (caret && *caret >= word.first && *caret <= word.second) {
                caretWord_ = word;
                continue;
            }
            marks.push_back(
                {static_cast<int>(word.first - line), static_cast<int>(word.second - word.first)});
        }
        // Set even when empty, so that a line now free of mistakes, or grown too long to check,
        // loses its old underlines.
        story.SetBlockMarks(block, TMarkLayer::Spelling, marks);
        // Steps over the two bytes of the line break; `line` and `block` must advance together, or
        // marks would land on the wrong line.
        line = lineEnd + 2;
        block = block.next();
        ++count;
    }
    const bool done = line >= end || line >= text.size() || !block.isValid();
    // A finished range is removed up to its own end even where that lies behind the text, as it
    // can after an edit at the very end; a remainder there would keep the callers' loops busy. If
    // `maxLines` stopped the loop, the lines from `line` on stay waiting.
    pending_.Remove(std::min(first, begin), done ? std::max(end, line) : line);
    return count;
}

std::optional<std::size_t> TSpellChecker::CaretOffset() const {
    const QTextCursor cursor = edit_.textCursor();
    if (cursor.hasSelection())
        return std::nullopt;
    return edit_.ToTextOffset(cursor.position());
}

void TSpellChecker::OnCaretMoved() {
    // An edit that is still to be coloured checks the line itself.
    if (!caretWord_ || !speller_ || !categoriesKnown_ || !uncoloured_.Empty())
        return;
    const TByteRange word = *caretWord_;
    const std::optional<std::size_t> caret = CaretOffset();
    if (caret && *caret >= word.first && *caret <= word.second)
        return;
    // Reset before the check, because CheckLines may hold back another word of this line, the one
    // the caret has moved to.
    caretWord_.reset();
    CheckLines(word.first, word.second, 1);
}

void TSpellChecker::RecheckMarkedLines() {
    // Making a word known can only take underlines away, so lines without marks need no look.
    for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next())
        if (!BlockMarks(block, TMarkLayer::Spelling).empty()) {
            const std::size_t line = edit_.ToTextOffset(block.position());
            CheckLines(line, line + 1, 1);
        }
}

// ---- The context menu's commands ----

std::optional<TByteRange> TSpellChecker::MisspeltWordAt(std::size_t offset) const {
    const QTextBlock block = edit_.document()->findBlock(edit_.ToDocumentPosition(offset));
    // The column is taken in document positions and the line start in text offsets, as a line
    // break is two bytes in the text but one position in the document. A mark at column 4 of
    // length 5 on the line at 100 gives [104, 109).
    const int column = edit_.ToDocumentPosition(offset) - block.position();
    const std::size_t line = edit_.ToTextOffset(block.position());
    for (const TMarkRange& mark : BlockMarks(block, TMarkLayer::Spelling))
        if (column >= mark.Position && column < mark.Position + mark.Length)
            return TByteRange{line + static_cast<std::size_t>(mark.Position),
                              line + static_cast<std::size_t>(mark.Position + mark.Length)};
    return std::nullopt;
}

void TSpellChecker::ReplaceWord(const TByteRange& word, const std::string& replacement) {
    QTextCursor cursor(edit_.document());
    // Where the step starts is where Undo puts the caret back: at the word.
    cursor.setPosition(edit_.ToDocumentPosition(word.first));
    cursor.beginEditBlock();
    // The insertion replaces this selection. The range must fit the text as it stands now; one
    // fetched before another edit may cover different bytes.
    cursor.setPosition(edit_.ToDocumentPosition(word.second), QTextCursor::KeepAnchor);
    cursor.insertText(DecodeWindows1252(replacement));
    cursor.endEditBlock();
}

void TSpellChecker::AddToDictionary(const std::string& word) {
    if (!speller_)
        return;
    speller_->AddToPersonalList(word);
    RecheckMarkedLines();
}

void TSpellChecker::IgnoreWord(const std::string& word) {
    if (!speller_)
        return;
    speller_->Ignore(word);
    RecheckMarkedLines();
}

} // namespace qor

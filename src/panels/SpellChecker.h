#pragma once
// Spelling over the story control: misspelt words of the checked text
// (spelling/CheckedText.h) get the Spelling mark layer, a red wavy underline that
// is never part of the document, its undo history or the saved file.
//
// The checker follows the control's text and colouring on its own: the
// categories of the bytes come from the runs each colouring hands the control,
// and after a colouring only the lines that were edited or changed category are
// checked again. Lines on screen are checked at once; a large stretch (a story
// just opened) is checked a slice at a time while the program is idle. The word
// at the caret is not underlined while it is being typed: its line is checked
// again once the caret leaves it.
#include "spelling/CategoryRuns.h"
#include "spelling/PendingStretches.h"
#include "spelling/Speller.h"

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor {

class TQtRichEdit;

class TSpellChecker : public QObject {
    Q_OBJECT
public:
    explicit TSpellChecker(TQtRichEdit& edit, QObject* parent = nullptr);

    // The speller to check with; none switches the checking off and takes every
    // underline away.
    void SetSpeller(std::unique_ptr<TSpeller> speller);
    TSpeller* Speller() const { return speller_.get(); }

    // The misspelt word underlined at an offset of the text: its bytes [first, second).
    std::optional<TByteRange> MisspeltWordAt(std::size_t offset) const;
    // Puts `replacement` in place of the word's bytes, as one undo step.
    void ReplaceWord(const TByteRange& word, const std::string& replacement);
    // The word becomes known (in the personal word list, or for this run), and
    // its underlines go.
    void AddToDictionary(const std::string& word);
    void IgnoreWord(const std::string& word);

    // Checks now every line still waiting for it.
    void CheckPending();
    bool HasPending() const { return !pending_.Empty(); }

private:
    void OnSpliced(std::size_t at, std::size_t removed, std::size_t added);
    void OnReplaced();
    void OnRunsApplied(std::size_t begin, std::size_t end, const std::vector<TFontRun>& runs);

    // Checks the waiting lines on screen, then others up to `budget` lines; the
    // rest waits for the idle timer.
    void CheckSome(std::size_t budget);
    void CheckIdleSlice();
    // Checks the whole lines holding [begin, end), at most `maxLines` of them,
    // takes them off the waiting list and returns how many it checked.
    std::size_t CheckLines(std::size_t begin, std::size_t end, std::size_t maxLines);
    // Lines whose underlines may no longer be right: the marked ones.
    void RecheckMarkedLines();
    // Moves the marks of the edited line along with an edit, dropping those it touched.
    void FollowEdit(std::size_t at, std::size_t removed, std::size_t added);
    void RefreshBodyStart(std::size_t at, std::size_t added);
    // The caret's offset in the text while nothing is selected.
    std::optional<std::size_t> CaretOffset() const;
    void OnCaretMoved();

    TQtRichEdit& edit_;
    std::unique_ptr<TSpeller> speller_;
    TCategoryRuns categories_;
    bool categoriesKnown_ = false; // false from a whole-text replacement to its colouring
    std::size_t bodyStart_ = 0;
    TPendingStretches pending_;    // lines to check after the next colouring or when idle
    TPendingStretches uncoloured_; // edited since the last colouring
    QTimer idle_;
    std::optional<TByteRange> caretWord_; // left without an underline at the caret
    QTimer caretMoved_;                   // looks at the caret once its move is done
};

} // namespace qor

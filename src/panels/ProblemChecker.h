#pragma once
// The story's problems while it is written: the command line's check (--check)
// over the story control's text, run once the user pauses, on a worker thread
// with its own copy of the text, so that no keystroke waits for it. Each finding
// is underlined in the text through the Problem mark layer.
//
// A result whose text has changed while it was checked is dropped; the pause
// after that change starts the next check.
#include "core/StoryCheck.h"
#include "panels/TypingPause.h"
#include "storycontrol/TextMarks.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor {

class TQtRichEdit;

struct TProblem {
    int Line = 0;   // 1-based
    int Column = 0; // 1-based; 0 when the whole line is meant
    int Length = 0; // characters from Column
    TFindingKind Kind = TFindingKind::Error;
    QString Message;
    // A finding on the story's flow that a reader can reach: the shortest path there.
    std::optional<std::vector<int>> Path;
};

// What --check reports for a story's bytes, in its order: the warning of a text
// that looks like UTF-8 first, then the findings of CheckStory (the files the
// story names sought in `storyFolder`, none when it is empty).
std::vector<TProblem> CheckStoryProblems(const std::string& bytes,
                                         const std::string& storyFolder = {});

class TProblemChecker : public QObject {
    Q_OBJECT
public:
    // How long the user must pause before the text is checked, in milliseconds.
    static constexpr int DefaultDelay = 400;

    // Follows the edits of `edit`, which must outlive the checker; the text it
    // holds now is checked after the first pause.
    explicit TProblemChecker(TQtRichEdit& edit, QObject* parent = nullptr);
    ~TProblemChecker() override; // waits for a running check

    // The findings of the last check that matched the text, in line order.
    const std::vector<TProblem>& Problems() const { return problems_; }

    // An inactive checker ignores edits, has no findings and underlines nothing;
    // made active again, it checks the text at once.
    void SetActive(bool active);
    bool Active() const { return active_; }

    void SetDelay(int milliseconds) { pause_.SetDelay(milliseconds); }

    // The text the control holds now is no story (the welcome text): it is not
    // checked, and checking starts with its first change.
    void WaitForStory() { waitingForStory_ = true; }

    // The folder of the story's file, where the pictures and stories it names are
    // sought; empty for a story without a file. Checks again when it changes.
    void SetStoryFolder(const std::string& folder);

    // Checks the text now, without waiting for the pause (when active).
    void CheckNow();

    // A check is waiting for the user's pause or running.
    bool Pending() const { return pause_.IsActive() || running_; }

    // The place of a finding in the control's document: its start and length in
    // Qt characters; the whole line's text when the finding gives no column.
    TMarkRange Place(const TProblem& problem) const;

signals:
    // A check of the text as it is finished and its findings were taken (or the
    // checker was made inactive and dropped them).
    void checked();

private:
    void TextChanged();
    void CheckFinished(std::uint64_t revision, const std::string& text, const std::string& folder,
                       std::vector<TProblem> problems);
    void ShowUnderlines();

    TQtRichEdit& edit_;
    TTypingPause pause_{DefaultDelay, [this] { CheckNow(); }};
    std::vector<TProblem> problems_;
    std::string storyFolder_;
    bool active_ = true;
    bool running_ = false;
    bool waitingForStory_ = false;
    std::uint64_t revision_ = 0; // counts the text's changes
    // Last member: it is destroyed first and waits for a running check, whose
    // result then goes nowhere.
    QThreadPool worker_;
};

} // namespace qor

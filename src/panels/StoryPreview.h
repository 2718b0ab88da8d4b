#pragma once
// View > Preview: the story played as its reader will see it, beside the text.
//
// The dock shows what the reader reads now (the stretch since the last choice) in
// the header's fonts on the editor's background, and below it the choice with one
// button per option, or the ending. A key letter (or the number of an option
// without one) picks an option; Back (Backspace) takes back one choice, Restart
// goes to the start, Escape gives the keys back to the story; the bar on top shows
// the path ("2/1/3") and the sections passed. A click on shown text puts the
// editor's caret on its line.
//
// The preview follows the text: 500 ms after typing pauses, while the dock is on
// screen (and once when it comes on screen), a worker thread reads a copy of the
// text and replays the same path on it, so the reader stays where they were. Where
// the path no longer fits, it stops at the last choice that still exists and says
// so. A long stretch is read in pages as it scrolls into view.
#include "core/StoryFlow.h"
#include "panels/PreviewPlay.h"
#include "panels/TypingPause.h"

#include <QDockWidget>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qor {

class TQtRichEdit;
class TPreviewText;

class TStoryPreview : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int PauseMs = 500;
    // Items read at a time from a long stretch.
    static constexpr std::size_t PageItems = 200;

    // Follows the text of `edit`, which must outlive the dock; hidden until shown.
    explicit TStoryPreview(TQtRichEdit& edit, QWidget* parent = nullptr);
    ~TStoryPreview() override; // waits for a running reading

    // Plays `path` from the start, as far as it fits.
    void Play(const TFlowPath& path);
    // Plays the shortest path to a line (from 0) of the text, or to its section;
    // says so when neither can be reached.
    void PlayToLine(int line);
    void Restart();
    void Back();
    // Picks the option (from 1) of the choice shown; false when there is none such.
    bool Pick(int option);

    // Gives the preview the keyboard focus, so that keys pick options.
    void TakeKeys();

    // The story's file (empty for none): pictures and the stories "%%OPEN" names
    // are sought beside it. Another file starts the play over.
    void SetStoryFile(const QString& path);

    // The path played: the options that fitted.
    const TFlowPath& Path() const { return stop_.Play.Path; }
    // The path and what the reader reads, as plain text, top to bottom.
    QString ShownText() const;
    // A reading or a replay waits for the pause or runs.
    bool Pending() const { return pause_.IsActive() || running_ || again_; }
    // The preview shows the text as it is now.
    bool UpToDate() const;

    QPushButton* RestartButton = nullptr;
    QPushButton* BackButton = nullptr;
    QLabel* Breadcrumb = nullptr;
    QLabel* Note = nullptr; // why the preview is not where it was asked to be
    TPreviewText* Text = nullptr;
    QLabel* Prompt = nullptr;
    QLabel* Ending = nullptr;
    QPushButton* OpenButton = nullptr; // goes on in the story "%%OPEN" names
    const std::vector<QPushButton*>& OptionButtons() const { return optionButtons_; }

signals:
    // A new stop is shown (after a replay, a pick, Back, Restart).
    void shown();
    // The reader chose to go on in the story at this path.
    void openStoryRequested(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TReading;
    void TextChanged();
    // Reads the text now on the worker, unless the reading shown is of it.
    void Refresh();
    void StartReading();
    void ReadingFinished(const std::shared_ptr<TReading>& reading);
    // Shows `stop`; `keepPlace` keeps as much read and the scroll where it was.
    void Show(TPreviewStop stop, bool keepPlace);
    void ShowBreadcrumb();
    void ShowChoiceOrEnding();
    void ClearOptions();
    void ReadMore();
    void ReadMoreSoon();
    // Escape goes back to the story, Backspace takes back a choice, a key letter
    // or number picks an option.
    bool HandleKey(const QKeyEvent& event);
    bool PickByKey(const QKeyEvent& event);
    void MoveCaretTo(int line);
    QString StoryFolder() const;
    QString OpenPath(const std::string& file) const;

    TQtRichEdit& edit_;
    QWidget* choicePanel_ = nullptr;
    QVBoxLayout* optionsLayout_ = nullptr;
    std::vector<QPushButton*> optionButtons_;
    QString storyFile_;
    QString openTarget_;

    std::shared_ptr<const TPreviewStory> story_; // the reading shown
    TPreviewStop stop_;
    int next_ = 0;               // where the stretch shown goes on
    TFlowPath wanted_;           // the path asked for; a replay may fit less of it
    std::optional<int> toLine_;  // Play from Here waits for its reading
    std::uint64_t revision_ = 0; // counts the text's changes
    std::uint64_t storyRevision_ = 0;
    bool running_ = false;
    bool again_ = false; // asked for while a reading ran
    bool readMoreQueued_ = false;
    TTypingPause pause_{PauseMs, [this] { Refresh(); }};
    // Last member: destroyed first, it waits for a running reading.
    QThreadPool worker_;
};

} // namespace qor

#pragma once
// View > Story Map: a dock beside the story that draws its sections as boxes and
// its options as arrows, laid out by Graphviz. A click on a box puts the caret on
// the section's marker line, a click on an arrow or its label on the option's
// "§POS" line.
//
// The map follows the text: 700 ms after the last change, while the dock is on
// screen, a worker thread reads a copy of the text into the story graph, and
// Graphviz lays it out in a child process (map/LayoutProcess.h). A change of the
// text kills the layout of the old text at once, and so does closing the dock or
// the program; a layout that runs longer than the time limit (30 s) is killed
// too, and the dock says the story is too large, offering to try again without a
// limit. While a layout runs the dock says so, with a button to cancel it.
//
// A story whose map took longer than the slow build limit (one second) to build
// is not followed as it is edited: the dock offers "Large story: press to
// refresh" instead.
#include "map/StoryMapLayout.h"

#include <QDockWidget>
#include <QPointer>

#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QThread;
class QTimer;

namespace qor {

class TQtRichEdit;
class TStoryMapCanvas;
class TTypingPause;

class TStoryMapView : public QDockWidget {
    Q_OBJECT
public:
    // Follows the text of `editor` and moves its caret; hidden until shown.
    TStoryMapView(TQtRichEdit* editor, QWidget* parent);
    ~TStoryMapView() override;

    static constexpr int DebounceMs = 700;

    // The build time above which edits no longer refresh the map by themselves.
    void SetSlowBuildLimit(int milliseconds) { slowBuildLimitMs_ = milliseconds; }
    // How long a layout may run before it is killed; 0: no limit.
    void SetLayoutTimeLimit(double seconds) { layoutTimeLimitSeconds_ = seconds; }
    // The program that lays the map out (empty: qor-map-layout).
    void SetLayoutProgram(const std::string& program) { layoutProgram_ = program; }
    // A layout is running.
    bool IsLayingOut() const { return worker_ != nullptr; }

    // The map on screen, as laid out for the text it was built from.
    const TStoryMapLayout& Layout() const { return layout_; }
    TStoryMapCanvas* Canvas() const { return canvas_; }
    QPushButton* RefreshButton() const { return refreshButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* RetryButton() const { return retryButton_; }
    // What the dock says about the map: laying out, too large, cancelled, failed.
    QString Note() const;

    // The text changed: the map is refreshed after the pause, if it is followed.
    void TextChanged();
    // Builds the map of the text now (in the worker).
    void Refresh();
    // Kills the running layout; the dock offers to retry.
    void CancelLayout();

signals:
    // A new map is on screen, or the note says why it could not be drawn.
    void mapShown();
    // A build ended, however it ended.
    void buildEnded();
    // The dock was opened or closed (not merely covered or minimised).
    void openChanged(bool open);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TBuild;
    void StartBuild(double timeLimitSeconds);
    void BuildFinished(const std::shared_ptr<TBuild>& build);
    // Kills the running layout, whose result is of no more use.
    void AbandonBuild();
    void ShowBusy();
    void ShowEnd(TBuild& build);
    void RefreshWithin(double timeLimitSeconds);
    void JumpToLine(int line);
    // The first drawing: zoomed to fit where that stays readable, its top in view.
    void ShowStoryStart();
    void ShowNote(const QString& text);
    // A build of `size` bytes of text would take longer than the limit, judged
    // by the last one.
    bool LooksSlow(std::size_t size) const;

    QPointer<TQtRichEdit> editor_;
    TStoryMapCanvas* canvas_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QLabel* note_ = nullptr;
    TTypingPause* debounce_ = nullptr;
    QTimer* busyNotice_ = nullptr; // the note "Laying out" for a build that takes a while
    QThread* worker_ = nullptr;
    std::shared_ptr<TBuild> build_; // the worker's
    bool userCancelled_ = false;
    bool retryUnlimited_ = false; // the retry after a timeout runs without a limit

    TStoryMapLayout layout_;
    unsigned textVersion_ = 0;  // counts the changes of the text
    unsigned shownVersion_ = 0; // the text version of the map on screen
    bool shownAny_ = false;
    bool buildAgain_ = false; // a build was asked for while the worker was busy
    int slowBuildLimitMs_ = 1000;
    double layoutTimeLimitSeconds_ = 30;
    std::string layoutProgram_;
    double lastBuildMs_ = 0;
    std::size_t lastBuildSize_ = 0;
};

} // namespace qor

#pragma once
// View > Story Map: a dock beside the story that draws its sections as boxes and
// its options as arrows. Options that end in no section (script commands, the
// terminator, missing markers) are badges inside their section's box. A click on
// a box puts the caret on the section's marker line, a click on an arrow, its
// label or a badge on the option's "§POS" line.
//
// "Around here", the default, shows the caret's section and the sections up to two
// links away (at most about a hundred, with a "+N more" box for the rest), laid
// out by Graphviz as a flow chart with the options' text; it is drawn again when
// the caret moves to another section. "Whole story" shows every section in layers
// (igraph), the arrows without text, with the caret's section in view.
//
// The map follows the text: 700 ms after the last change, while the dock is on
// screen, a worker thread reads a copy of the text into the story graph, and
// Graphviz lays it out in a child process (map/LayoutProcess.h). A change of the
// text kills the layout of the old text at once, and so does closing the dock or
// the program; a layout that runs longer than the time limit (30 s) is killed
// too, and the dock says the story is too large, offering to try again without a
// limit. While a layout runs the dock says so, with a button to cancel it.
#include "core/StoryGraph.h"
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

// What the map shows.
enum class TMapScope { AroundHere, WholeStory };

class TStoryMapView : public QDockWidget {
    Q_OBJECT
public:
    // Follows the text of `editor` and moves its caret; hidden until shown.
    TStoryMapView(TQtRichEdit* editor, QWidget* parent);
    ~TStoryMapView() override;

    static constexpr int DebounceMs = 700;

    TMapScope Scope() const { return scope_; }
    // Shows the map of `scope`, laid out anew.
    void SetScope(TMapScope scope);
    // How long a layout may run before it is killed; 0: no limit.
    void SetLayoutTimeLimit(double seconds) { layoutTimeLimitSeconds_ = seconds; }
    // The program that lays the map out (empty: qor-map-layout).
    void SetLayoutProgram(const std::string& program) { layoutProgram_ = program; }
    // A layout is running.
    bool IsLayingOut() const { return worker_ != nullptr; }
    // The map on screen is of the text, the scope and (around here) the caret's
    // section as they are now.
    bool UpToDate() const;

    // The map on screen, as laid out for the text it was built from.
    const TStoryMapLayout& Layout() const { return layout_; }
    TStoryMapCanvas* Canvas() const { return canvas_; }
    QPushButton* AroundButton() const { return aroundButton_; }
    QPushButton* WholeButton() const { return wholeButton_; }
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

    // What the marks on the boxes mean: the colour of a section with no way out,
    // and the dashed frame of an unreachable one.
    QLabel* Legend = nullptr;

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
    // The caret moved: around here, a new section is drawn with its neighbours.
    void CaretMoved();
    int CaretLine() const;
    // A new drawing: a neighbourhood zoomed to fit where that stays readable, the
    // whole story at full size; either with its middle (the caret's section) in view.
    void ShowFocus();
    void ShowNote(const QString& text);

    QPointer<TQtRichEdit> editor_;
    TStoryMapCanvas* canvas_ = nullptr;
    QPushButton* aroundButton_ = nullptr;
    QPushButton* wholeButton_ = nullptr;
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
    TMapScope scope_ = TMapScope::AroundHere;
    // The story graph of the text version graphVersion_, kept so that a caret move
    // needs no new reading of the text.
    std::shared_ptr<const TStoryGraph> graph_;
    unsigned graphVersion_ = 0;
    unsigned textVersion_ = 0;  // counts the changes of the text
    unsigned shownVersion_ = 0; // the text version of the map on screen
    bool shownAny_ = false;
    TMapScope shownScope_ = TMapScope::AroundHere;
    bool buildAgain_ = false; // a build was asked for while the worker was busy
    double layoutTimeLimitSeconds_ = 30;
    std::string layoutProgram_;
};

} // namespace qor

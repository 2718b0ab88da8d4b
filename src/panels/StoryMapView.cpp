/*
 * Keeps a drawing of the story in step with the editor by running one build at a time on a worker
 * thread. A build carries its own copy of the input and is handed back to the window's thread,
 * where BuildFinished stores the story graph and ShowEnd draws the layout or explains why there is
 * none. Text changes raise a version number, and comparing it with the versions of the build, the
 * graph and the drawing decides what is stale. Requests that arrive while a build runs are
 * remembered and decided when it ends. The window's thread owns the widgets and the members, and
 * the worker sees only the build.
 */
#include "panels/StoryMapView.h"

#include "core/StoryGraph.h"
#include "map/StoryNeighbourhood.h"
#include "panels/StoryMapCanvas.h"
#include "panels/StoryMapScene.h"
#include "panels/TypingPause.h"
#include "storycontrol/QtRichEdit.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace qor {

namespace {

// A build that ends sooner than this shows no notice, so quick redraws do not make the note and
// the Cancel button flicker.
constexpr int BusyNoticeDelayMs = 300;

// Three significant digits without trailing zeros: 30 gives "30" and 2.5 gives "2.5".
QString Seconds(double seconds) {
    return QString::number(seconds, 'g', 3);
}

} // namespace

// One build in the worker: the text's version (or its story graph, when that is
// known already), the scope and the caret's line in; the graph and the layout, or
// how it ended, out.
struct TStoryMapView::TBuild {
    enum class TOutcome { Drawn, Failed, TimedOut, Cancelled };

    // Compared with textVersion_ when the build ends, to tell whether the text has moved on
    // meanwhile.
    unsigned Version = 0;
    std::string Text; // unused when Graph is given
    std::shared_ptr<const TStoryGraph> Graph;
    TMapScope Scope = TMapScope::AroundHere;
    int CaretLine = 1;
    TLayoutRun Run;
    TLayoutCancel Cancel; // from the window's thread
    TOutcome Outcome = TOutcome::Drawn;
    TStoryMapLayout Layout;
    std::string Error;

    // Runs in the worker. Exceptions derived from std::exception end here as an outcome, since one
    // leaving the thread's function would end the program. The timeout and cancel handlers come
    // first so that the general one does not take their place.
    void Work() {
        Run.Cancel = &Cancel;
        try {
            if (!Graph)
                Graph = std::make_shared<const TStoryGraph>(ExtractStoryGraph(Text));
            // A story without sections skips the layout and still counts as Drawn, with an empty
            // layout, so the old drawing is cleared.
            if (!Graph->Sections.empty()) {
                const std::size_t focus = SectionAtLine(*Graph, CaretLine);
                if (Scope == TMapScope::AroundHere) {
                    Layout = LayOutNeighbourhood(*Graph, focus, Run);
                } else {
                    Layout = LayOutWholeStory(*Graph, Run);
                    // The whole-story layout is not told the caret's section, so it is entered
                    // afterwards for ShowFocus and UpToDate to use.
                    Layout.Focus = focus;
                }
            }
        } catch (const ELayoutTimeout&) {
            Outcome = TOutcome::TimedOut;
        } catch (const ELayoutCancelled&) {
            Outcome = TOutcome::Cancelled;
        } catch (const std::exception& error) {
            Outcome = TOutcome::Failed;
            Error = error.what();
        }
        // The graph has replaced the text by now, and the build lives on until the window's thread
        // has handled it. Clearing alone would keep the memory reserved.
        Text.clear();
        Text.shrink_to_fit();
    }
};

TStoryMapView::TStoryMapView(TQtRichEdit* editor, QWidget* parent)
    : QDockWidget(QStringLiteral("Story Map"), parent), editor_(editor) {
    // QMainWindow saves and restores a dock's place under its object name, so changing the name
    // loses saved layouts.
    setObjectName(QStringLiteral("StoryMapView"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    aroundButton_ = new QPushButton(QStringLiteral("Around here"), body);
    wholeButton_ = new QPushButton(QStringLiteral("Whole story"), body);
    // A button group is exclusive by default: checking one scope unchecks the other.
    auto* scopes = new QButtonGroup(this);
    auto* scopeRow = new QHBoxLayout;
    for (QPushButton* button : {aroundButton_, wholeButton_}) {
        button->setCheckable(true);
        scopes->addButton(button);
        scopeRow->addWidget(button);
    }
    scopeRow->addStretch(1);
    // What the marks on the boxes mean.
    Legend = new QLabel(body);
    Legend->setTextFormat(Qt::RichText);
    Legend->setText(QStringLiteral("<span style=\"background:%1\">&nbsp;&nbsp;&nbsp;&nbsp;</span> "
                                   "no way out &nbsp; <span style=\"border:1px dashed black\">"
                                   "&nbsp;&nbsp;&nbsp;&nbsp;</span> unreachable")
                        .arg(QLatin1String(NoWayOutFill)));
    Legend->setToolTip(QStringLiteral("A section with no way out loops forever: no ending can be "
                                      "reached from it. No path from the start reaches a dashed "
                                      "section."));
    scopeRow->addWidget(Legend);
    aroundButton_->setChecked(true);
    note_ = new QLabel(body);
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText); // Graphviz's errors quote the story's names
    note_->hide();
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), body);
    cancelButton_->hide();
    retryButton_ = new QPushButton(QStringLiteral("Retry"), body);
    retryButton_->hide();
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note_, 1);
    noteRow->addWidget(cancelButton_);
    noteRow->addWidget(retryButton_);
    canvas_ = new TStoryMapCanvas(body);
    layout->addLayout(scopeRow);
    layout->addLayout(noteRow);
    layout->addWidget(canvas_, 1);
    setWidget(body);

    // Each change of the text notes the pause anew, and Refresh runs once typing has rested for
    // DebounceMs.
    debounce_ = new TTypingPause(
        DebounceMs, [this] { Refresh(); }, this);
    busyNotice_ = new QTimer(this);
    busyNotice_->setSingleShot(true);
    busyNotice_->setInterval(BusyNoticeDelayMs);
    connect(busyNotice_, &QTimer::timeout, this, &TStoryMapView::ShowBusy);
    connect(aroundButton_, &QPushButton::clicked, this,
            [this] { SetScope(TMapScope::AroundHere); });
    connect(wholeButton_, &QPushButton::clicked, this, [this] { SetScope(TMapScope::WholeStory); });
    connect(cancelButton_, &QPushButton::clicked, this, &TStoryMapView::CancelLayout);
    // The flag is read at the click, so the one button serves both cases: after a timeout it
    // passes 0, no limit, and after a cancel the usual limit.
    connect(retryButton_, &QPushButton::clicked, this,
            [this] { RefreshWithin(retryUnlimited_ ? 0 : layoutTimeLimitSeconds_); });
    connect(canvas_, &TStoryMapCanvas::lineClicked, this, &TStoryMapView::JumpToLine);
    if (editor_) {
        connect(editor_->document(), &QTextDocument::contentsChanged, this,
                &TStoryMapView::TextChanged);
        connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &TStoryMapView::CaretMoved);
    }
    // An explicit hide keeps the dock closed when its parent window is shown.
    hide();
}

TStoryMapView::~TStoryMapView() {
    // The layout is killed; the worker holds only its own copy of the text, but it
    // must end before the thread object goes.
    if (worker_) {
        // The order matters: disconnected first, so that BuildFinished is not called on a
        // half-destroyed view, then cancelled, so that the wait is short, and deleted only once
        // the thread has ended.
        worker_->disconnect(this);
        build_->Cancel.Cancel();
        worker_->wait();
        delete worker_;
    }
}

// Asks whether the label itself was hidden, not whether it is on screen, so the note can be read
// while the dock is closed.
QString TStoryMapView::Note() const {
    return note_->isHidden() ? QString() : note_->text();
}

void TStoryMapView::TextChanged() {
    // Raised before AbandonBuild, which kills the running build only if its version differs from
    // this one. It counts while the dock is hidden too, so that showEvent finds the map out of
    // date.
    ++textVersion_;
    AbandonBuild();
    if (!isVisible())
        return; // shown again, the map catches up then
    debounce_->Note();
}

void TStoryMapView::SetScope(TMapScope scope) {
    // Set here as well as by the click, so that a call from code moves the buttons too. setChecked
    // does not emit clicked, so this does not call itself again.
    aroundButton_->setChecked(scope == TMapScope::AroundHere);
    wholeButton_->setChecked(scope == TMapScope::WholeStory);
    if (scope == scope_)
        return;
    scope_ = scope;
    if (isVisible())
        Refresh();
}

int TStoryMapView::CaretLine() const {
    return editor_ ? editor_->textCursor().blockNumber() + 1 : 1;
}

bool TStoryMapView::UpToDate() const {
    if (!shownAny_ || shownVersion_ != textVersion_ || shownScope_ != scope_)
        return false;
    // The caret matters only around here, and its section can be looked up only in a graph of the
    // present text. Without one, matching version and scope are enough.
    if (scope_ == TMapScope::WholeStory || !graph_ || graphVersion_ != textVersion_ ||
        graph_->Sections.empty())
        return true;
    // A caret moving within the same section leaves the map up to date.
    return layout_.Focus == SectionAtLine(*graph_, CaretLine());
}

void TStoryMapView::CaretMoved() {
    // A changed text is drawn after the pause in typing, from where the caret is then.
    if (!isVisible() || scope_ != TMapScope::AroundHere || graphVersion_ != textVersion_ ||
        debounce_->IsActive())
        return;
    if (!UpToDate())
        Refresh();
}

void TStoryMapView::Refresh() {
    RefreshWithin(layoutTimeLimitSeconds_);
}

// Starts a build, or leaves the request with the running one. That one is killed only if its text
// is outdated; a build of the present text may finish, and BuildFinished then checks whether its
// result already answers the request.
void TStoryMapView::RefreshWithin(double timeLimitSeconds) {
    debounce_->Stop();
    if (worker_) {
        // Built again once this one ends, unless it then shows what is asked for.
        buildAgain_ = true;
        AbandonBuild();
        return;
    }
    StartBuild(timeLimitSeconds);
}

void TStoryMapView::CancelLayout() {
    if (!worker_)
        return;
    // Lets ShowEnd tell the user's cancel, which offers a retry, from that of a closed dock, which
    // does not.
    userCancelled_ = true;
    build_->Cancel.Cancel();
}

void TStoryMapView::AbandonBuild() {
    if (worker_ && build_->Version != textVersion_)
        build_->Cancel.Cancel();
}

// Gathers the whole input on the window's thread, because the editor must not be read from the
// worker. Callers make sure that no worker is running.
void TStoryMapView::StartBuild(double timeLimitSeconds) {
    if (!editor_)
        return;
    std::shared_ptr<TBuild> build;
    try {
        build = std::make_shared<TBuild>();
    } catch (const std::runtime_error& error) { // no pipe to spare
        ShowNote(QStringLiteral("The map could not be drawn: %1").arg(error.what()));
        return;
    }
    build->Version = textVersion_;
    // A caret move or a change of scope leaves the text as it was, so the graph is reused and the
    // text is neither copied nor read again.
    if (graph_ && graphVersion_ == textVersion_)
        build->Graph = graph_;
    else
        build->Text = editor_->Text();
    build->Scope = scope_;
    build->CaretLine = CaretLine();
    build->Run.Program = layoutProgram_;
    build->Run.TimeLimitSeconds = timeLimitSeconds;
    // The build is shared by this member, the thread's function and the finished handler, so it
    // outlives whichever lets go first.
    build_ = build;
    userCancelled_ = false;
    ShowNote(QString());
    retryButton_->hide();
    worker_ = QThread::create([build] { build->Work(); });
    // With this view as the context, the handler runs on the window's thread although the worker
    // emits the signal.
    connect(worker_, &QThread::finished, this, [this, build] { BuildFinished(build); });
    worker_->start(QThread::LowPriority);
    busyNotice_->start();
}

void TStoryMapView::ShowBusy() {
    ShowNote(QStringLiteral("Laying out the map..."));
    retryButton_->hide();
    cancelButton_->show();
}

void TStoryMapView::BuildFinished(const std::shared_ptr<TBuild>& build) {
    // The finished signal comes shortly before the thread has really ended, and deleting a QThread
    // that still runs is fatal.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    build_.reset();
    busyNotice_->stop();
    cancelButton_->hide();
    // The graph is kept even if the layout was cancelled or timed out, so a retry on the same text
    // skips the reading. Its version is stored with it, as the text may have changed since.
    if (build->Graph) {
        graph_ = build->Graph;
        graphVersion_ = build->Version;
    }

    const bool current = build->Version == textVersion_;
    if (current)
        ShowEnd(*build);
    else
        ShowNote(QString());
    emit buildEnded();
    // The request may have been met meanwhile, for instance if the caret has gone back to the
    // section just drawn; then nothing is built.
    if (buildAgain_) {
        buildAgain_ = false;
        if (!UpToDate())
            StartBuild(layoutTimeLimitSeconds_);
    } else if (!current && isVisible()) {
        debounce_->Note(); // the text changed while the worker ran
    }
}

void TStoryMapView::ShowEnd(TBuild& build) {
    using TOutcome = TBuild::TOutcome;
    switch (build.Outcome) {
    case TOutcome::Drawn: {
        // Worked out before shownScope_ is overwritten below, as it compares the old drawing with
        // the new.
        const bool keepView = shownAny_ && build.Scope == TMapScope::WholeStory &&
                              shownScope_ == TMapScope::WholeStory;
        layout_ = std::move(build.Layout);
        DrawStoryMap(*canvas_->scene(), layout_);
        shownScope_ = build.Scope;
        if (!keepView) // an edit of the whole story keeps the place the user scrolled to
            ShowFocus();
        ShowNote(QString());
        break;
    }
    // A failure leaves the switch by break and records its version as shown, whereas a timeout or
    // a cancel returns early and leaves the record as it was.
    case TOutcome::Failed:
        ShowNote(QStringLiteral("The map could not be drawn: %1")
                     .arg(QString::fromStdString(build.Error)));
        break;
    case TOutcome::TimedOut:
        ShowNote(QStringLiteral("The story is too large to lay out in %1 s.")
                     .arg(Seconds(build.Run.TimeLimitSeconds)));
        retryButton_->setText(QStringLiteral("Try without a time limit"));
        retryButton_->show();
        retryUnlimited_ = true;
        return;
    case TOutcome::Cancelled:
        if (userCancelled_) {
            ShowNote(QStringLiteral("Laying out the map was cancelled."));
            retryButton_->setText(QStringLiteral("Retry"));
            retryButton_->show();
            retryUnlimited_ = false;
        } else {
            ShowNote(QString()); // closed while laying out: built again when shown
        }
        return;
    }
    shownVersion_ = build.Version;
    shownAny_ = true;
    emit mapShown();
}

void TStoryMapView::ShowFocus() {
    const QRectF drawing = canvas_->scene()->itemsBoundingRect();
    const QSize view = canvas_->viewport()->size();
    // An empty drawing or viewport would mean a division by zero below.
    if (drawing.isEmpty() || view.isEmpty())
        return;
    // A neighbourhood as whole as stays readable; the whole story at full size.
    double scale = 1;
    if (shownScope_ == TMapScope::AroundHere) {
        const double fit =
            std::min(view.width() / drawing.width(), view.height() / drawing.height());
        // In a view of 800 by 600, a drawing of 1000 by 1500 fits at 0.4 and is shown at 0.5; one
        // of 400 by 300 would fit at 2 and stays at 1.
        scale = std::clamp(fit, 0.5, 1.0);
    }
    canvas_->resetTransform();
    canvas_->scale(scale, scale);
    // Nodes are found by name, "s" and the section's index: section 7 is the node "s7".
    const std::string focus =
        layout_.Focus == TStoryMapLayout::NoSection ? "" : "s" + std::to_string(layout_.Focus);
    for (const TMapNode& node : layout_.Nodes)
        if (node.Name == focus) {
            canvas_->centerOn(node.Center.X, node.Center.Y);
            return;
        }
    // No box to centre on: the top of the drawing goes to the top of the view. A view 600 high at
    // scale 0.5 shows 1200 scene units, so the centre lies 600 below the top.
    canvas_->centerOn(drawing.center().x(), drawing.top() + view.height() / (2 * scale));
}

void TStoryMapView::JumpToLine(int line) {
    if (!editor_)
        return;
    QTextDocument* const document = editor_->document();
    // Lines count from 1 and blocks from 0. The map may be older than the text, so a line can lie
    // past its end.
    if (line < 1 || line > document->blockCount())
        return;
    editor_->setTextCursor(QTextCursor(document->findBlockByNumber(line - 1)));
    editor_->ensureCursorVisible();
    editor_->setFocus();
}

void TStoryMapView::ShowNote(const QString& text) {
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void TStoryMapView::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restored window, and do not count
    // as opening the dock.
    if (!isHidden() && !event->spontaneous())
        emit openChanged(true);
    if (!UpToDate())
        Refresh();
}

void TStoryMapView::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    debounce_->Stop();
    // A dock that is merely covered or minimised is not hidden in this sense, so its layout runs
    // on.
    if (isHidden()) {
        // Closed: a layout no one will see is not worth a core.
        if (worker_)
            build_->Cancel.Cancel();
        emit openChanged(false);
    }
}

} // namespace qor

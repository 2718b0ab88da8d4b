#include "panels/StoryMapView.h"

#include "core/StoryGraph.h"
#include "panels/StoryMapCanvas.h"
#include "panels/StoryMapScene.h"
#include "panels/TypingPause.h"
#include "storycontrol/QtRichEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>

namespace qor {

namespace {

constexpr int BusyNoticeDelayMs = 300;

QString Seconds(double seconds) {
    return QString::number(seconds, 'g', 3);
}

} // namespace

// One build in the worker: the text's version in, the layout or how it ended out.
struct TStoryMapView::TBuild {
    enum class TOutcome { Drawn, Failed, TimedOut, Cancelled };

    unsigned Version = 0;
    std::string Text;
    std::size_t Size = 0; // of the text
    TLayoutRun Run;
    TLayoutCancel Cancel; // from the window's thread
    TOutcome Outcome = TOutcome::Drawn;
    TStoryMapLayout Layout;
    std::string Error;
    double Milliseconds = 0;

    void Work() {
        const auto start = std::chrono::steady_clock::now();
        Run.Cancel = &Cancel;
        try {
            Layout = LayOutStoryMap(ExtractStoryGraph(Text), Run);
        } catch (const ELayoutTimeout&) {
            Outcome = TOutcome::TimedOut;
        } catch (const ELayoutCancelled&) {
            Outcome = TOutcome::Cancelled;
        } catch (const std::exception& error) {
            Outcome = TOutcome::Failed;
            Error = error.what();
        }
        Milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        Text.clear();
        Text.shrink_to_fit();
    }
};

TStoryMapView::TStoryMapView(TQtRichEdit* editor, QWidget* parent)
    : QDockWidget(QStringLiteral("Story Map"), parent), editor_(editor) {
    setObjectName(QStringLiteral("StoryMapView"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    refreshButton_ = new QPushButton(QStringLiteral("Large story: press to refresh"), body);
    refreshButton_->hide();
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
    layout->addWidget(refreshButton_);
    layout->addLayout(noteRow);
    layout->addWidget(canvas_, 1);
    setWidget(body);

    debounce_ = new TTypingPause(
        DebounceMs, [this] { Refresh(); }, this);
    busyNotice_ = new QTimer(this);
    busyNotice_->setSingleShot(true);
    busyNotice_->setInterval(BusyNoticeDelayMs);
    connect(busyNotice_, &QTimer::timeout, this, &TStoryMapView::ShowBusy);
    connect(refreshButton_, &QPushButton::clicked, this, [this] {
        refreshButton_->hide();
        Refresh();
    });
    connect(cancelButton_, &QPushButton::clicked, this, &TStoryMapView::CancelLayout);
    connect(retryButton_, &QPushButton::clicked, this,
            [this] { RefreshWithin(retryUnlimited_ ? 0 : layoutTimeLimitSeconds_); });
    connect(canvas_, &TStoryMapCanvas::lineClicked, this, &TStoryMapView::JumpToLine);
    if (editor_)
        connect(editor_->document(), &QTextDocument::contentsChanged, this,
                &TStoryMapView::TextChanged);
    hide();
}

TStoryMapView::~TStoryMapView() {
    // The layout is killed; the worker holds only its own copy of the text, but it
    // must end before the thread object goes.
    if (worker_) {
        worker_->disconnect(this);
        build_->Cancel.Cancel();
        worker_->wait();
        delete worker_;
    }
}

QString TStoryMapView::Note() const {
    return note_->isHidden() ? QString() : note_->text();
}

void TStoryMapView::TextChanged() {
    ++textVersion_;
    AbandonBuild();
    if (!isVisible())
        return; // shown again, the map catches up then
    if (editor_ && LooksSlow(editor_->Text().size())) {
        debounce_->Stop();
        refreshButton_->show();
        return;
    }
    debounce_->Note();
}

void TStoryMapView::Refresh() {
    RefreshWithin(layoutTimeLimitSeconds_);
}

void TStoryMapView::RefreshWithin(double timeLimitSeconds) {
    debounce_->Stop();
    if (worker_) {
        // The running layout is of this text unless it was abandoned.
        if (build_->Version != textVersion_ || build_->Cancel.Cancelled())
            buildAgain_ = true;
        AbandonBuild();
        return;
    }
    StartBuild(timeLimitSeconds);
}

void TStoryMapView::CancelLayout() {
    if (!worker_)
        return;
    userCancelled_ = true;
    build_->Cancel.Cancel();
}

void TStoryMapView::AbandonBuild() {
    if (worker_ && build_->Version != textVersion_)
        build_->Cancel.Cancel();
}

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
    build->Text = editor_->Text();
    build->Size = build->Text.size();
    build->Run.Program = layoutProgram_;
    build->Run.TimeLimitSeconds = timeLimitSeconds;
    build_ = build;
    userCancelled_ = false;
    ShowNote(QString());
    retryButton_->hide();
    worker_ = QThread::create([build] { build->Work(); });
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
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    build_.reset();
    busyNotice_->stop();
    cancelButton_->hide();
    using TOutcome = TBuild::TOutcome;
    // A cancelled build says nothing of how long the text takes.
    if (build->Outcome != TOutcome::Cancelled) {
        lastBuildMs_ = build->Milliseconds;
        lastBuildSize_ = build->Size;
    }

    const bool current = build->Version == textVersion_;
    if (current)
        ShowEnd(*build);
    else
        ShowNote(QString());
    emit buildEnded();
    if (buildAgain_) {
        buildAgain_ = false;
        StartBuild(layoutTimeLimitSeconds_);
    } else if (!current && isVisible()) {
        // The text changed while the worker ran.
        if (editor_ && LooksSlow(editor_->Text().size()))
            refreshButton_->show();
        else
            debounce_->Note();
    }
}

void TStoryMapView::ShowEnd(TBuild& build) {
    using TOutcome = TBuild::TOutcome;
    switch (build.Outcome) {
    case TOutcome::Drawn:
        layout_ = std::move(build.Layout);
        DrawStoryMap(*canvas_->scene(), layout_);
        if (!shownAny_)
            ShowStoryStart();
        ShowNote(QString());
        break;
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

void TStoryMapView::ShowStoryStart() {
    // As much of the map as stays readable, from its top, where the first section is.
    const QRectF drawing = canvas_->scene()->itemsBoundingRect();
    const QSize view = canvas_->viewport()->size();
    if (drawing.isEmpty() || view.isEmpty())
        return;
    const double fit = std::min(view.width() / drawing.width(), view.height() / drawing.height());
    const double scale = std::clamp(fit, 0.5, 1.0);
    canvas_->resetTransform();
    canvas_->scale(scale, scale);
    canvas_->centerOn(drawing.center().x(), drawing.top() + view.height() / (2 * scale));
}

bool TStoryMapView::LooksSlow(std::size_t size) const {
    if (lastBuildSize_ == 0)
        return lastBuildMs_ > slowBuildLimitMs_;
    return lastBuildMs_ * static_cast<double>(size) / static_cast<double>(lastBuildSize_) >
           slowBuildLimitMs_;
}

void TStoryMapView::JumpToLine(int line) {
    if (!editor_)
        return;
    QTextDocument* const document = editor_->document();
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
    if (!isHidden() && !event->spontaneous())
        emit openChanged(true);
    if (!shownAny_ || shownVersion_ != textVersion_) {
        if (editor_ && LooksSlow(editor_->Text().size()) && shownAny_)
            refreshButton_->show();
        else
            Refresh();
    }
}

void TStoryMapView::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    debounce_->Stop();
    if (isHidden()) {
        // Closed: a layout no one will see is not worth a core.
        if (worker_)
            build_->Cancel.Cancel();
        emit openChanged(false);
    }
}

} // namespace qor

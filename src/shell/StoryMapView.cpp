/*
 * Keeps a drawn map in step with the editor's text: a worker thread computes the layout, the GUI
 * thread draws it. Every text change raises textVersion_, and a typing pause, the button or
 * showing the dock leads to Refresh, which starts a build or, while worker_ is set, notes that
 * another is wanted. BuildFinished draws a result only if its version is still current. The time
 * and size of the last build decide whether the next one starts by itself or waits for the button.
 */
#include "shell/StoryMapView.h"

#include "core/StoryGraph.h"
#include "shell/QtRichEdit.h"
#include "shell/StoryMapCanvas.h"
#include "shell/StoryMapScene.h"
#include "shell/TypingPause.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include <algorithm>
#include <chrono>
#include <exception>

namespace qor {

// One build in the worker: the text's version in, the layout or an error out.
struct TStoryMapView::TBuild {
    unsigned Version = 0;
    std::string Text;
    std::size_t Size = 0; // of the text
    TStoryMapLayout Layout;
    std::string Error;
    double Milliseconds = 0;

    void Run() {
        const auto start = std::chrono::steady_clock::now();
        // An exception leaving the thread's function would end the program, so it travels to the
        // GUI thread as text in Error.
        try {
            Layout = LayOutStoryMap(ExtractStoryGraph(Text));
        } catch (const std::exception& error) {
            Error = error.what();
        }
        Milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // The finished connection keeps the build alive after Run, so the copy of the story is
        // released here; Size was noted beforehand.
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
    canvas_ = new TStoryMapCanvas(body);
    layout->addWidget(refreshButton_);
    layout->addWidget(note_);
    layout->addWidget(canvas_, 1);
    setWidget(body);

    debounce_ = new TTypingPause(
        DebounceMs, [this] { Refresh(); }, this);
    connect(refreshButton_, &QPushButton::clicked, this, [this] {
        refreshButton_->hide();
        Refresh();
    });
    connect(canvas_, &TStoryMapCanvas::lineClicked, this, &TStoryMapView::JumpToLine);
    if (editor_)
        connect(editor_->document(), &QTextDocument::contentsChanged, this,
                &TStoryMapView::TextChanged);
    hide();
}

TStoryMapView::~TStoryMapView() {
    // The worker holds only its own copy of the text, but it must end before
    // the thread object goes.
    if (worker_) {
        // Without the disconnect, a finished signal could still call BuildFinished on a view being
        // destroyed. A build cannot be cancelled, so wait lasts as long as the layout does.
        worker_->disconnect(this);
        worker_->wait();
        delete worker_;
    }
}

void TStoryMapView::TextChanged() {
    // Counted even while hidden, so that showEvent can tell the map is behind.
    ++textVersion_;
    if (!isVisible())
        return; // shown again, the map catches up then
    if (editor_ && LooksSlow(editor_->Text().size())) {
        // A pause noted earlier would otherwise still start the slow build.
        debounce_->Stop();
        refreshButton_->show();
        return;
    }
    debounce_->Note();
}

void TStoryMapView::Refresh() {
    debounce_->Stop();
    if (worker_) {
        // One flag is enough: however many requests come during a build, a single later build
        // covers them.
        buildAgain_ = true;
        return;
    }
    StartBuild();
}

void TStoryMapView::StartBuild() {
    if (!editor_)
        return;
    auto build = std::make_shared<TBuild>();
    build->Version = textVersion_;
    // The text is copied here, in the GUI thread; the worker never touches the editor.
    build->Text = editor_->Text();
    build->Size = build->Text.size();
    worker_ = QThread::create([build] { build->Run(); });
    // With this view as the receiver, the signal is queued to the view's thread, where
    // BuildFinished may touch widgets and the scene.
    connect(worker_, &QThread::finished, this, [this, build] { BuildFinished(build); });
    worker_->start(QThread::LowPriority);
}

void TStoryMapView::BuildFinished(const std::shared_ptr<TBuild>& build) {
    // finished is emitted shortly before the thread has really ended, and a running QThread must
    // not be deleted. Clearing worker_ then lets Refresh start builds again.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    lastBuildMs_ = build->Milliseconds;
    lastBuildSize_ = build->Size;
    const bool slow = build->Milliseconds > slowBuildLimitMs_;

    // A build of version 7 that ends when the text is at version 9 is dropped, its error included.
    if (build->Version == textVersion_) {
        if (build->Error.empty()) {
            layout_ = std::move(build->Layout);
            DrawStoryMap(*canvas_->scene(), layout_);
            if (!shownAny_)
                ShowStoryStart();
            ShowNote(QString());
        } else {
            ShowNote(QStringLiteral("The map could not be drawn: %1")
                         .arg(QString::fromStdString(build->Error)));
        }
        // Set after a failure too, so that showing the dock again does not retry a text that has
        // just failed.
        shownVersion_ = build->Version;
        shownAny_ = true;
        emit mapShown();
    }
    // With the dock hidden, a quick story schedules nothing here; showEvent compares the versions
    // again.
    if (buildAgain_ || shownVersion_ != textVersion_) {
        buildAgain_ = false;
        // The text changed while the worker ran.
        if (slow)
            refreshButton_->show();
        else if (isVisible())
            debounce_->Note();
    }
}

void TStoryMapView::ShowStoryStart() {
    // As much of the map as stays readable, from its top, where the first section is.
    const QRectF drawing = canvas_->scene()->itemsBoundingRect();
    const QSize view = canvas_->viewport()->size();
    if (drawing.isEmpty() || view.isEmpty())
        return;
    // A drawing of 1600 by 600 in a view of 400 by 300 would fit at 0.25; the clamp makes it 0.5,
    // and the map runs past the view's edges.
    const double fit = std::min(view.width() / drawing.width(), view.height() / drawing.height());
    const double scale = std::clamp(fit, 0.5, 1.0);
    canvas_->resetTransform();
    canvas_->scale(scale, scale);
    // The view shows height / scale scene units, so a centre half of that below the top puts the
    // drawing's top at the view's top edge: 300 pixels at 0.5 show 600 units, centred 300 down.
    canvas_->centerOn(drawing.center().x(), drawing.top() + view.height() / (2 * scale));
}

// Assumes time grows in proportion to size: 300 ms for 100000 bytes predicts 600 ms for 200000. A
// last size of zero gives nothing to scale by, so the time alone is compared.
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
    // Spontaneous events come from the window system, such as a minimized window restored; the
    // dock was not opened then.
    if (!isHidden() && !event->spontaneous())
        emit openChanged(true);
    if (!shownAny_ || shownVersion_ != textVersion_) {
        // The first map is built without asking, however large the story; only later ones wait for
        // the button.
        if (editor_ && LooksSlow(editor_->Text().size()) && shownAny_)
            refreshButton_->show();
        else
            Refresh();
    }
}

void TStoryMapView::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    debounce_->Stop();
    // True when the dock itself was closed, not when it merely vanished along with its window.
    if (isHidden())
        emit openChanged(false);
}

} // namespace qor

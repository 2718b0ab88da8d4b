// View > Preview, Search > Play from Here, and the Problems panel's "Play to here".
#include "panels/ProblemsDock.h"
#include "panels/StoryPreview.h"
#include "shell/MainForm.h"
#include "storycontrol/QtRichEdit.h"

#include <QAction>
#include <QFile>

namespace qor {

void TMainForm::CreatePreview() {
    PreviewDock = new TStoryPreview(*RTFEdit, this);
    addDockWidget(Qt::RightDockWidgetArea, PreviewDock);
    PreviewDock->hide();
    // A page of reading beside the story: a third of the window, unless wider.
    connect(PreviewDock->toggleViewAction(), &QAction::triggered, this, [this](bool open) {
        if (open && PreviewDock->width() < width() / 3)
            resizeDocks({PreviewDock}, {width() / 3}, Qt::Horizontal);
    });
    // "%%OPEN": going on in another story replaces this one, as File > Open does.
    connect(PreviewDock, &TStoryPreview::openStoryRequested, this, [this](const QString& path) {
        const std::string file = QFile::encodeName(path).toStdString();
        RunFormCommand([this, &file] { OpenDroppedFile(file); });
    });
    connect(ProblemsDock, &TProblemsDock::playPathRequested, this,
            [this](const std::vector<int>& path) {
                ShowPreview();
                PreviewDock->Play(path);
            });
}

void TMainForm::ShowPreview() {
    if (PreviewDock->isHidden()) {
        PreviewDock->show();
        if (PreviewDock->width() < width() / 3)
            resizeDocks({PreviewDock}, {width() / 3}, Qt::Horizontal);
    }
    PreviewDock->raise();
    PreviewDock->TakeKeys(); // the keys pick the options
}

void TMainForm::PlayFromHere1Click() {
    const int line = RTFEdit->textCursor().blockNumber();
    ShowPreview();
    PreviewDock->PlayToLine(line);
}

} // namespace qor

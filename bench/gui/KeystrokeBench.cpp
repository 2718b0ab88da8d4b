// What colouring costs on screen: the story control shown offscreen at the main
// window's size, against the same work in Qt without colouring.
//
// - One keystroke in the middle of a 20,000- and an 80,000-line story, followed by
//   the update-mode-0 recolour (Highlight on key release) and a repaint, against
//   the same keystroke and repaint with no colouring: in the same control, and in
//   a bare QPlainTextEdit holding the same text. Goals: at most 2x at 20,000 lines
//   and 3x at 80,000.
// - Opening the 80,000-line story (LoadFromFile: read, parse, rewrite the header,
//   colour, show) against setPlainText of the same text into a bare
//   QPlainTextEdit. Goal: at most 2x.
#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/QOREditorRTF.h"
#include "shell/FontSubstitutes.h"
#include "shell/QtRichEdit.h"
#include "shell/Windows1252.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

using bench::InterleavedMedians;
using bench::TTimes;

// One line of figures: wall and processor time, and how many times `measured`
// takes as long as this.
void Report(const char* what, const TTimes& t, const TTimes* measured = nullptr, double goal = 0) {
    std::printf("  %-44s %9.3f ms %9.3f ms", what, t.Wall, t.Cpu);
    if (measured) {
        const double wallRatio = measured->Wall / t.Wall;
        const double cpuRatio = measured->Cpu / t.Cpu;
        std::printf("   %5.2f x %5.2f x  (goal %.0f x: %s)", wallRatio, cpuRatio, goal,
                    cpuRatio <= goal ? "met" : "MISSED");
    }
    std::printf("\n");
}

void Show(QWidget& widget) {
    widget.resize(696, 480);
    widget.show();
    QCoreApplication::processEvents();
}

// The user's keystroke: press and release, as the window system delivers them.
void Key(QWidget& widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

// Everything the screen needs after an edit, done now.
void Settle(QPlainTextEdit& edit) {
    QCoreApplication::processEvents();
    edit.viewport()->repaint();
}

void PutCaretInTheMiddle(QPlainTextEdit& edit) {
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(cursor);
    edit.centerCursor();
    Settle(edit);
}

std::string WriteStory(const QTemporaryDir& folder, std::size_t lines) {
    const QString path = folder.filePath(QString("story%1.qor").arg(lines));
    const std::string story = GenerateStory(lines);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(story.data(), static_cast<qint64>(story.size())) !=
            static_cast<qint64>(story.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return QFile::encodeName(path).toStdString();
}

void MeasureKeystroke(const QTemporaryDir& folder, std::size_t lines, double goal) {
    const std::string path = WriteStory(folder, lines);

    TQtRichEdit edit;
    Show(edit);
    TQOREditorRTF document(edit);
    document.LoadFromFile(path);
    bool colouring = true;
    // Update mode 0: colour after every key release.
    edit.OnKeyUp = [&](std::uint16_t&) {
        if (colouring)
            document.Highlight();
    };
    PutCaretInTheMiddle(edit);

    QPlainTextEdit bare;
    Show(bare);
    bare.setPlainText(DecodeWindows1252(edit.Text()));
    PutCaretInTheMiddle(bare);

    const auto type = [](QPlainTextEdit& target) {
        Key(target, Qt::Key_X, "x");
        Settle(target);
    };
    const std::vector<TTimes> ms = InterleavedMedians(
        31,
        {
            [&] {
                colouring = true;
                type(edit);
            },
            [&] {
                colouring = false;
                type(edit);
            },
            [&] { type(bare); },
        },
        [&] { // take the letter back, untimed, so every round sees the same text
            for (QPlainTextEdit* target : {static_cast<QPlainTextEdit*>(&edit), &bare})
                if (target->textCursor().position() > 0) {
                    Key(*target, Qt::Key_Backspace, "\b");
                    Settle(*target);
                }
        });

    std::printf("%6zu lines, %zu bytes, one keystroke:\n", lines, edit.Text().size());
    Report("keystroke + Highlight + repaint", ms[0]);
    Report("  against: same control, no colouring", ms[1], &ms[0], goal);
    Report("  against: bare QPlainTextEdit", ms[2], &ms[0], goal);
}

void MeasureOpening(const QTemporaryDir& folder, std::size_t lines, double goal) {
    const std::string path = WriteStory(folder, lines);
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QString text = DecodeWindows1252(std::string_view(bytes.constData(), bytes.size()));

    TQtRichEdit edit;
    Show(edit);
    TQOREditorRTF document(edit);
    QPlainTextEdit bare;
    Show(bare);

    const std::vector<TTimes> ms = InterleavedMedians(7, {
                                                             [&] {
                                                                 document.LoadFromFile(path);
                                                                 Settle(edit);
                                                             },
                                                             [&] {
                                                                 bare.setPlainText(text);
                                                                 Settle(bare);
                                                             },
                                                         });
    std::printf("%6zu lines, opening the story:\n", lines);
    Report("LoadFromFile + shown", ms[0]);
    Report("  against: setPlainText, bare QPlainTextEdit", ms[1], &ms[0], goal);
}

} // namespace
} // namespace qor

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qor::InstallFontSubstitutes();
    std::printf("QOR story control on screen (offscreen, 696x480; medians of interleaved runs; "
                "build type Release for figures worth reading)\n");
    std::printf("  %-44s %12s %12s   %s\n\n", "", "wall", "processor",
                "coloured / this: wall, processor");
    // An argument picks one measurement (for a profiler): 20000, 80000 or open.
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    const QTemporaryDir folder;
    if (only.isEmpty() || only == "20000")
        qor::MeasureKeystroke(folder, 20000, 2.0);
    if (only.isEmpty() || only == "80000")
        qor::MeasureKeystroke(folder, 80000, 3.0);
    if (only.isEmpty() || only == "open")
        qor::MeasureOpening(folder, 80000, 2.0);
    return 0;
}

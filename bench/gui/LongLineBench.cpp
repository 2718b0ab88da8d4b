// One body line of a megabyte or more: an author pastes such a line only by
// accident, but the editor must stay usable with it.
//
// - The keystroke: key press and release (the colouring of update mode 0 runs on
//   the release), the events that follow at once and a repaint. Goal: well under
//   100 ms on a 1 MB line.
// - What the rest of the keystroke costs the GUI thread once the typing pauses
//   (the spelling of the changed line, the problems check's findings, the status
//   bar's section): processor time of the GUI thread over the keystroke and the
//   pause after it.
#include "LongLineBench.h"

#include "BenchTiming.h"
#include "core/QOREditorRTF.h"
#include "panels/ProblemChecker.h"
#include "panels/SpellChecker.h"
#include "panels/StoryStatusBar.h"
#include "spelling/DictionaryFolders.h"
#include "spelling/Speller.h"
#include "storycontrol/QtRichEdit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>
#include <memory>
#include <vector>

namespace qor {
namespace {

void Key(QWidget& widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &release);
}

void Settle(TQtRichEdit& edit) {
    QCoreApplication::processEvents();
    edit.viewport()->repaint();
}

// Lets the work that waits for a typing pause run: events for `ms` milliseconds.
void Pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A new story's header, then one body line of narrative, speech, comments and
// a misspelt word over and over, then "<END>".
std::string LongLineStory(TQtRichEdit& edit, TQOREditorRTF& document, std::size_t bytes) {
    document.NewDocument();
    std::string header = edit.Text();
    header.resize(header.find("<END>"));
    const std::string piece = "The knight rode on. \"Who goes there?\" asked teh guard (quietly). ";
    std::string line;
    line.reserve(bytes + piece.size());
    while (line.size() < bytes)
        line += piece;
    line.resize(bytes);
    return header + line + "\r\n<END>\r\n";
}

} // namespace

bool MeasureLongLineKeystroke(std::size_t bytes, const std::string& tag) {
    const QString previous = QDir::currentPath();
    const QTemporaryDir folder; // the personal word list goes to the working folder
    QDir::setCurrent(folder.path());
    bool unchanged = false;
    {
        // The story control with what follows it in the editor: colouring on every
        // key release, the problems check, the spelling check and the status bar.
        QMainWindow window;
        auto* control = new TQtRichEdit(&window);
        TQtRichEdit& edit = *control;
        window.setCentralWidget(control);
        TQOREditorRTF document(edit);
        edit.OnKeyUp = [&](std::uint16_t&) { document.HighlightEdits(); };
        TProblemChecker problems(edit);
        TSpellChecker spelling(edit);
        spelling.SetSpeller(
            OpenSpeller(DefaultDictionaryName,
                        QFile::encodeName(folder.filePath("QOREditor.dic")).toStdString()));
        TStoryStatusBar status(window.statusBar(), control);
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();

        const std::string story = LongLineStory(edit, document, bytes);
        const QString path = folder.filePath(QStringLiteral("long.qor"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(story.data(), static_cast<qint64>(story.size()));
        file.close();
        const auto opening = bench::Measure([&] {
            document.LoadFromFile(QFile::encodeName(path).toStdString());
            Settle(edit);
        });
        const std::string before = edit.Text();

        // The caret in the middle of the long line.
        const std::size_t lineStart = before.find("<BODY>\r\n") + 8;
        edit.SetSelStart(lineStart + bytes / 2);
        edit.setFocus();
        edit.ensureCursorVisible();
        Settle(edit);
        Pause(1500); // the checks of the text as opened

        const std::vector<bench::TTimes> ms =
            bench::InterleavedMedians(5, {
                                             [&] {
                                                 Key(edit, Qt::Key_X, QStringLiteral("x"));
                                                 Settle(edit);
                                             },
                                             [&] {
                                                 Key(edit, Qt::Key_Backspace, QStringLiteral("\b"));
                                                 Settle(edit);
                                             },
                                         });
        // Processor time of the GUI thread for a keystroke and everything that
        // follows it once the typing pauses.
        std::vector<double> withPause;
        for (int round = 0; round < 2; ++round)
            for (const auto& [key, text] : {std::pair{Qt::Key_X, "x"}, {Qt::Key_Backspace, "\b"}}) {
                const bench::TTimes t = bench::Measure(
                    [&] {
                        Key(edit, key, QString::fromLatin1(text));
                        Settle(edit);
                        Pause(1500);
                    },
                    CLOCK_THREAD_CPUTIME_ID);
                withPause.push_back(t.Cpu);
            }
        unchanged = edit.Text() == before;

        std::printf("a %zu-byte line in the story control with its checks:\n", bytes);
        std::printf("  %-44s %9.3f ms %9.3f ms\n", "opening (LoadFromFile + shown)", opening.Wall,
                    opening.Cpu);
        std::printf("  %-44s %9.3f ms %9.3f ms  (goal < 100 ms)\n", "keystroke: a letter",
                    ms[0].Wall, ms[0].Cpu);
        std::printf("  %-44s %9.3f ms %9.3f ms\n", "keystroke: backspace", ms[1].Wall, ms[1].Cpu);
        std::printf("  %-44s %9.3f ms\n", "GUI thread, keystroke and the pause after it",
                    bench::Median(withPause));
        std::printf("  text unchanged after the rounds: %s\n", unchanged ? "yes" : "NO");
        std::printf("BENCH keystroke_ms_%s %.4g\n", tag.c_str(), ms[0].Wall);
        std::printf("BENCH keystroke_cpu_ms_%s %.4g\n", tag.c_str(), ms[0].Cpu);
        std::printf("BENCH backspace_ms_%s %.4g\n", tag.c_str(), ms[1].Wall);
        std::printf("BENCH keystroke_pause_gui_ms_%s %.4g\n", tag.c_str(),
                    bench::Median(withPause));
        std::printf("BENCH open_ms_%s %.4g\n", tag.c_str(), opening.Wall);
    }
    QDir::setCurrent(previous);
    return unchanged;
}

} // namespace qor

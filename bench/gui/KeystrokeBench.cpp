// What colouring costs on screen: the story control shown offscreen at the main
// window's size, against the same work in Qt without colouring.
//
// - One keystroke in a 20,000-, an 80,000- and a 1,150,000-line (50 MB) story,
//   followed by the update-mode-0 recolour (HighlightEdits on key release) and a
//   repaint, against the same keystroke and repaint with no colouring: in the same
//   control, and in a bare QPlainTextEdit holding the same text. In the middle of
//   the text, and for the 80,000-line and 50 MB stories also at its start and its end. Goals for
//   the coloured keystroke against the same control without colouring: 1.3x at 20,000 and 80,000
//   lines, 1.5x at 1,150,000. Every round takes its letter back, and the texts must be unchanged at
//   the end.
// - The same coloured keystroke with the problems checker (the Problems panel's
//   check) attached to the control, against the same control without colouring:
//   it must cost no more than the coloured keystroke alone. And one check of the
//   whole story after an edit: its wall time, run on the checker's thread, and
//   what it costs the GUI thread (copying the text, showing the findings).
// - The same coloured keystroke in the 80,000-line story with the preview dock on
//   screen (View > Preview, following the text), against the same control without
//   colouring: it must stay within 0.1 of the coloured keystroke's ratio, as the
//   preview only notes the edit and reads the text once typing pauses.
// - A double quote typed at the top of the 50 MB story's body, which colours all
//   that follows as speech: its time, no goal.
// - Opening the 80,000-line story (LoadFromFile: read, parse, rewrite the header,
//   colour, show) against setPlainText of the same text into a bare
//   QPlainTextEdit. Goal: at most 2x.
//
// - A keystroke in a 1 MB body line, in the whole main window (LongLineBench.cpp).
//
// Each figure is also printed as one line "BENCH <name> <value>".
#include "BenchTiming.h"
#include "LongLineBench.h"
#include "StoryGenerator.h"
#include "core/QOREditorRTF.h"
#include "panels/PreviewText.h"
#include "panels/ProblemChecker.h"
#include "panels/SpellChecker.h"
#include "panels/StoryPreview.h"
#include "spelling/DictionaryFolders.h"
#include "spelling/Speller.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/FontSubstitutes.h"
#include "widgets/Windows1252.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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
        std::printf("   %5.2f x %5.2f x", wallRatio, cpuRatio);
        if (goal > 0)
            std::printf("  (goal %.1f x: %s)", goal, cpuRatio <= goal ? "met" : "MISSED");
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

// Where the keystrokes go, as a share of the document: 0 the start, 1 the end.
void PutCaretAt(QPlainTextEdit& edit, double share) {
    QTextCursor cursor = edit.textCursor();
    const int last = edit.document()->characterCount() - 1;
    cursor.setPosition(static_cast<int>(share * last));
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

void Bench(const std::string& name, double value) {
    std::printf("BENCH %s %.4g\n", name.c_str(), value);
}

// One check of the whole story after a keystroke, started at once: wall time
// until its findings are shown, and the GUI thread's share of it.
void MeasureProblemCheck(TQtRichEdit& edit, const std::string& tag) {
    TProblemChecker checker(edit);
    int checks = 0;
    QObject::connect(&checker, &TProblemChecker::checked, [&] { ++checks; });
    const auto waitForCheck = [&](int count) {
        while (checks < count)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    checker.CheckNow();
    waitForCheck(1); // the text as it was
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_X, "x"}, {Qt::Key_Backspace, "\b"}};
    std::vector<double> wall;
    std::vector<double> gui;
    for (int round = 0; round < 5; ++round)
        for (const auto& [key, text] : keys) {
            Key(edit, key, text);
            Settle(edit);
            const int count = checks + 1;
            const TTimes t = bench::Measure(
                [&] {
                    checker.CheckNow();
                    waitForCheck(count);
                },
                CLOCK_THREAD_CPUTIME_ID);
            wall.push_back(t.Wall);
            gui.push_back(t.Cpu);
        }
    const TTimes median{bench::Median(wall), bench::Median(gui)};
    std::printf("  the problems check after a keystroke (%zu findings):\n",
                checker.Problems().size());
    Report("wall; processor time of the GUI thread", median);
    Bench("problems_check_ms_" + tag, median.Wall);
    Bench("problems_gui_thread_ms_" + tag, median.Cpu);
}

// A story of about 50 MB, as the 50 MB benchmark builds it.
constexpr std::size_t BigStoryLines = 1'150'000;

struct TPlace {
    const char* Name;
    double Share;
};

// Keystrokes at the given places; `tag` names the story in the BENCH lines. Returns
// false when a round did not leave the text as it found it. With `spelling`, a
// spell checker (en_US) follows the control, every line checked before the rounds.
bool MeasureKeystroke(const QTemporaryDir& folder, std::size_t lines, const std::string& tag,
                      double goal, const std::vector<TPlace>& places, bool typeQuote = false,
                      bool spelling = false) {
    const std::string path = WriteStory(folder, lines);

    TQtRichEdit edit;
    Show(edit);
    TQOREditorRTF document(edit);
    std::unique_ptr<TSpellChecker> checker;
    if (spelling) {
        checker = std::make_unique<TSpellChecker>(edit);
        checker->SetSpeller(
            OpenSpeller(DefaultDictionaryName,
                        QFile::encodeName(folder.filePath("QOREditor.dic")).toStdString()));
    }
    document.LoadFromFile(path);
    if (checker)
        checker->CheckPending();
    bool colouring = true;
    // Update mode 0: colour after every key release.
    edit.OnKeyUp = [&](std::uint16_t&) {
        if (colouring)
            document.HighlightEdits();
    };
    QPlainTextEdit bare;
    Show(bare);
    bare.setPlainText(DecodeWindows1252(edit.Text()));
    const std::string storyText = edit.Text();
    const QString bareText = bare.toPlainText();
    std::printf("%7zu lines, %zu bytes, one keystroke:\n", lines, storyText.size());

    bool unchanged = true;
    for (const TPlace& place : places) {
        PutCaretAt(edit, place.Share);
        PutCaretAt(bare, place.Share);
        QPlainTextEdit* typedIn = nullptr;
        // Attached only for its own rounds (and built and dropped between rounds,
        // untimed), so that the other rounds pay nothing for it.
        std::unique_ptr<TProblemChecker> problemChecker;
        std::size_t roundsDone = 0;
        const auto type = [&](QPlainTextEdit& target) {
            typedIn = &target;
            Key(target, Qt::Key_X, "x");
            Settle(target);
        };
        const std::vector<TTimes> ms =
            InterleavedMedians(lines > 100000 ? 15 : 31,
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
                                   [&] {
                                       colouring = true;
                                       type(edit);
                                   },
                               },
                               [&] { // take the letter back where it was typed, untimed
                                   colouring = true;
                                   Key(*typedIn, Qt::Key_Backspace, "\b");
                                   Settle(*typedIn);
                                   // The checker is there for the fourth work only.
                                   if (++roundsDone % 4 == 3)
                                       problemChecker = std::make_unique<TProblemChecker>(edit);
                                   else
                                       problemChecker.reset();
                               });
        std::printf("  at the %s:\n", place.Name);
        Report("keystroke + HighlightEdits + repaint", ms[0]);
        Report("  against: same control, no colouring", ms[1], &ms[0], goal);
        Report("  against: bare QPlainTextEdit", ms[2], &ms[0]);
        Report("with the problems checker attached", ms[3]);
        Report("  against: same control, no colouring", ms[1], &ms[3], goal);
        Report("  against: coloured, no checker", ms[0], &ms[3]);
        const std::string where = tag + (places.size() > 1 ? std::string("_") + place.Name : "");
        Bench("keystroke_ratio_" + where, ms[0].Cpu / ms[1].Cpu);
        Bench("keystroke_ratio_wall_" + where, ms[0].Wall / ms[1].Wall);
        Bench("keystroke_ratio_bare_" + where, ms[0].Cpu / ms[2].Cpu);
        Bench("keystroke_coloured_ms_" + where, ms[0].Wall);
        Bench("keystroke_uncoloured_ms_" + where, ms[1].Wall);
        Bench("keystroke_ratio_problems_" + where, ms[3].Cpu / ms[1].Cpu);
        Bench("keystroke_ratio_wall_problems_" + where, ms[3].Wall / ms[1].Wall);
        Bench("keystroke_problems_ms_" + where, ms[3].Wall);
        unchanged = unchanged && edit.Text() == storyText && bare.toPlainText() == bareText;
    }

    if (typeQuote) {
        // A quote at the top of the body opens speech that runs to the next quote:
        // everything after it changes colour.
        const std::size_t body = storyText.find("<BODY>\r\n") + 8;
        edit.SetSelStart(body);
        Settle(edit);
        colouring = true;
        const TTimes t = bench::Measure([&] {
            Key(edit, Qt::Key_QuoteDbl, "\"");
            Settle(edit);
        });
        Report("a quote at the top of the body", t);
        Bench("quote_at_top_ms_" + tag, t.Wall);
        Key(edit, Qt::Key_Backspace, "\b");
        Settle(edit);
        unchanged = unchanged && edit.Text() == storyText;
    }
    MeasureProblemCheck(edit, tag);
    unchanged = unchanged && edit.Text() == storyText;
    std::printf("  text unchanged after the rounds: %s\n", unchanged ? "yes" : "NO");
    return unchanged;
}

// The coloured keystroke in the middle of the story with and without the preview on
// screen. Before each of its rounds (untimed) the preview is made and has read the
// story and shown it; for the other rounds it is gone.
void MeasurePreviewKeystroke(const QTemporaryDir& folder, std::size_t lines,
                             const std::string& tag) {
    const std::string path = WriteStory(folder, lines);
    TQtRichEdit edit;
    Show(edit);
    TQOREditorRTF document(edit);
    document.LoadFromFile(path);
    bool colouring = true;
    edit.OnKeyUp = [&](std::uint16_t&) {
        if (colouring)
            document.HighlightEdits();
    };
    PutCaretAt(edit, 0.5);
    std::unique_ptr<TStoryPreview> preview;
    std::size_t roundsDone = 0;
    const auto type = [&] {
        Key(edit, Qt::Key_X, "x");
        Settle(edit);
    };
    const std::vector<TTimes> ms = InterleavedMedians(
        31,
        {
            [&] {
                colouring = true;
                type();
            },
            [&] {
                colouring = false;
                type();
            },
            [&] {
                colouring = true;
                type();
            },
        },
        [&] {
            colouring = true;
            Key(edit, Qt::Key_Backspace, "\b");
            Settle(edit);
            preview.reset();
            if (++roundsDone % 3 == 2) {
                preview = std::make_unique<TStoryPreview>(edit);
                preview->resize(400, 480);
                preview->show();
                QElapsedTimer waited;
                waited.start();
                while (!(preview->UpToDate() && !preview->Pending()) && waited.elapsed() < 60000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                // What the preview shows laid out and drawn, as after a pause.
                QTextDocument* shown = preview->Text->document();
                shown->documentLayout()->blockBoundingRect(shown->lastBlock());
                preview->repaint();
                QCoreApplication::processEvents();
            }
            // Typing goes on: the first keystroke after the preview read the story, or
            // after it was dropped, pays once (about half a millisecond here) for the
            // memory that went through; every round is timed after such a keystroke.
            type();
            Key(edit, Qt::Key_Backspace, "\b");
            Settle(edit);
        });
    std::printf("%7zu lines, one keystroke in the middle with the preview on screen:\n", lines);
    Report("keystroke + HighlightEdits + repaint", ms[0]);
    Report("  against: same control, no colouring", ms[1], &ms[0]);
    Report("with the preview on screen", ms[2]);
    Report("  against: same control, no colouring", ms[1], &ms[2]);
    Report("  against: coloured, no preview", ms[0], &ms[2]);
    Bench("keystroke_ratio_preview_" + tag, ms[2].Cpu / ms[1].Cpu);
    Bench("keystroke_ratio_wall_preview_" + tag, ms[2].Wall / ms[1].Wall);
    Bench("keystroke_preview_ms_" + tag, ms[2].Wall);
    std::printf("  coloured keystroke ratio of the same run: %.3g\n", ms[0].Cpu / ms[1].Cpu);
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
    std::printf("%7zu lines, opening the story:\n", lines);
    Report("LoadFromFile + shown", ms[0]);
    Report("  against: setPlainText, bare QPlainTextEdit", ms[1], &ms[0], goal);
    Bench("open_ratio_80k", ms[0].Cpu / ms[1].Cpu);
    Bench("open_ms_80k", ms[0].Wall);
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
    // An argument picks one measurement (for a profiler): 20000, 80000, preview, big, open,
    // longline (a 1 MB line) or longline10 (a 10 MB line);
    // "spelling" and "big-spelling" measure keystrokes with the spell checker attached.
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    const QTemporaryDir folder;
    bool unchanged = true;
    const std::vector<qor::TPlace> middle = {{"middle", 0.5}};
    if (only.isEmpty() || only == "20000")
        unchanged = qor::MeasureKeystroke(folder, 20000, "20k", 1.3, middle) && unchanged;
    if (only.isEmpty() || only == "80000")
        unchanged = qor::MeasureKeystroke(folder, 80000, "80k", 1.3,
                                          {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}}) &&
                    unchanged;
    if (only.isEmpty() || only == "80000" || only == "preview")
        qor::MeasurePreviewKeystroke(folder, 80000, "80k");
    if (only.isEmpty() || only == "big")
        unchanged = qor::MeasureKeystroke(folder, qor::BigStoryLines, "50mb", 1.5,
                                          {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}}, true) &&
                    unchanged;
    if (only.isEmpty() || only == "spelling") {
        unchanged =
            qor::MeasureKeystroke(folder, 20000, "20k_spelling", 1.3, middle, false, true) &&
            unchanged;
        unchanged =
            qor::MeasureKeystroke(folder, 80000, "80k_spelling", 1.3, middle, false, true) &&
            unchanged;
    }
    if (only == "big-spelling")
        unchanged =
            qor::MeasureKeystroke(folder, qor::BigStoryLines, "50mb_spelling", 1.5,
                                  {{"start", 0.0}, {"middle", 0.5}, {"end", 1.0}}, true, true) &&
            unchanged;
    if (only.isEmpty() || only == "open")
        qor::MeasureOpening(folder, 80000, 2.0);
    if (only.isEmpty() || only == "longline")
        unchanged = qor::MeasureLongLineKeystroke(1'000'000, "1mb_line") && unchanged;
    if (only == "longline10")
        unchanged = qor::MeasureLongLineKeystroke(10'000'000, "10mb_line") && unchanged;
    if (!unchanged)
        std::printf("FAILED: a keystroke round changed the text\n");
    return unchanged ? 0 : 1;
}

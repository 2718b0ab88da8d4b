// A story of at least 50,000,000 bytes through both story controls: the core's
// MemoryRichEdit alone, and the editor's TQtRichEdit shown offscreen at the main
// window's size. For each: open (LoadFromFile: read, parse, rewrite the header,
// colour), colour again (Highlight), save, reopen the saved file, save it again.
// Every phase prints wall and processor time, the size of what it read or wrote,
// the time per MB (10^6 bytes) and the resident high-water mark so far as a
// multiple of the story's size. Both saves must give back the input byte for byte;
// the program exits with 1 when one does not.
//
// Opening side by side: the story opened in TQtRichEdit (LoadFromFile, shown)
// against QPlainTextEdit::setPlainText of the same text into a bare control, each
// in a fresh child process of this program so that each has a peak memory of its
// own. Goals: at most 1.25x the bare control's time and peak memory. The argument
// "open" measures this alone.
#include "BenchTiming.h"
#include "StoryGenerator.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/RichEditControl.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/FontSubstitutes.h"
#include "widgets/Windows1252.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The core benchmarks' story generator, built into this program as well.

namespace qor {
namespace {

constexpr std::size_t TargetBytes = 50'000'000;
constexpr double BytesPerMB = 1e6;

// ---- The story -------------------------------------------------------------

// The header reader reads on past "<BODY>": a tag line naming "<TITLE>" in the body
// (the generator writes such lines now and then) makes the next ordinary line the
// title. Returns the title a load ends with, given the one the header states. The
// generator's body holds no other section tags, so only TITLE is followed here.
std::string TitleAfterReadingTheBody(std::string_view story, std::string title) {
    std::size_t pos = story.find("\r\n<BODY>\r\n") + 10;
    bool titleNext = false;
    while (pos < story.size()) {
        const std::size_t end = story.find("\r\n", pos);
        const std::string_view line = story.substr(pos, end - pos);
        pos = end + 2;
        if (line.find("<END>") != std::string_view::npos)
            break;
        if (line.find('<') != std::string_view::npos && line.find('>') != std::string_view::npos) {
            if (line.find("<TITLE>") != std::string_view::npos)
                titleNext = true;
        } else if (titleNext) {
            title = line;
            titleNext = false;
        }
    }
    return title;
}

// The generator's story scaled to at least TargetBytes, with the header written
// exactly as the editor writes it back after a load, so that a save must equal it.
std::string GenerateBigStory() {
    constexpr std::size_t sampleLines = 100'000;
    const double bytesPerLine = double(GenerateStory(sampleLines).size()) / sampleLines;
    std::size_t lines = std::size_t(double(TargetBytes) / bytesPerLine) + 1;
    std::string story = GenerateStory(lines);
    while (story.size() < TargetBytes) {
        lines += lines / 100 + 1;
        story = GenerateStory(lines);
    }
    const std::string titleTag = "\r\n<TITLE>\r\n";
    const std::size_t titleStart = story.find(titleTag) + titleTag.size();
    const std::size_t titleEnd = story.find("\r\n", titleStart);
    const std::string title = story.substr(titleStart, titleEnd - titleStart);
    story.replace(titleStart, titleEnd - titleStart, TitleAfterReadingTheBody(story, title));
    return story;
}

// ---- Measuring -------------------------------------------------------------

using bench::Measure;
using bench::TTimes;

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 if unreadable.
std::uintmax_t StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Hands freed memory back to the system, then sets the high-water mark to the
// resident size of now. Returns false when the system does not allow the reset.
bool ResetPeakMemory() {
    malloc_trim(0);
    std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

// ---- Checking --------------------------------------------------------------

struct TDifference {
    std::uintmax_t Offset = 0;
    std::uintmax_t Line = 0; // zero-based
};

// The first byte at which the two files differ (a shorter file differs at its
// end); nothing when they are identical. Reads both in blocks, holding neither.
std::optional<TDifference> FirstDifference(const std::string& pathA, const std::string& pathB) {
    std::ifstream a(pathA, std::ios::binary);
    std::ifstream b(pathB, std::ios::binary);
    if (!a || !b)
        return TDifference{};
    std::vector<char> bufferA(1 << 20);
    std::vector<char> bufferB(1 << 20);
    TDifference at;
    for (;;) {
        a.read(bufferA.data(), std::streamsize(bufferA.size()));
        b.read(bufferB.data(), std::streamsize(bufferB.size()));
        const std::streamsize countA = a.gcount();
        const std::streamsize countB = b.gcount();
        const std::streamsize common = std::min(countA, countB);
        for (std::streamsize i = 0; i < common; ++i, ++at.Offset) {
            if (bufferA[i] != bufferB[i])
                return at;
            at.Line += bufferA[i] == '\n';
        }
        if (countA != countB)
            return at;
        if (countA == 0)
            return std::nullopt;
    }
}

bool ReportComparison(const char* what, const std::string& saved, const std::string& input) {
    const std::optional<TDifference> difference = FirstDifference(saved, input);
    if (!difference) {
        std::printf("  %-38s identical\n", what);
        return true;
    }
    std::printf("  %-38s DIFFERS from byte %ju on (line %ju); sizes %ju and %ju bytes\n", what,
                difference->Offset, difference->Line, std::filesystem::file_size(saved),
                std::filesystem::file_size(input));
    return false;
}

// ---- One control -----------------------------------------------------------

struct TFiles {
    std::string Input;
    std::string Folder;
    std::string In(const std::string& name) const { return Folder + "/" + name; }
};

using TMakeControl = std::function<std::unique_ptr<TRichEditControl>()>;
using TSettle = std::function<void(TRichEditControl&)>;

// Runs the five phases on a fresh control; true when both saves equal the input.
bool MeasureControl(const char* name, const char* tag, const TFiles& files,
                    const TMakeControl& makeControl, const TSettle& settle) {
    const std::uintmax_t inputSize = std::filesystem::file_size(files.Input);
    const bool reset = ResetPeakMemory();
    std::printf("\n%s\n", name);
    const std::uintmax_t resident = StatusBytes("VmRSS");
    if (reset)
        std::printf("  peak memory reset; resident at the start: %.1f MB (%.2f x the story)\n",
                    double(resident) / BytesPerMB, double(resident) / double(inputSize));
    else
        std::printf("  peak memory could NOT be reset (clear_refs not allowed): the peaks "
                    "below include everything since the program started\n");
    std::printf("  %-22s %10s %10s %9s %9s %9s %9s %8s\n", "phase", "wall ms", "cpu ms", "size MB",
                "wall/MB", "cpu/MB", "peak MB", "peak x");

    const std::unique_ptr<TRichEditControl> control = makeControl();
    TQOREditorRTF document(*control);
    const std::string saved = files.In(std::string(tag) + "-saved.qor");
    const std::string savedAgain = files.In(std::string(tag) + "-saved-again.qor");

    const auto row = [&](const char* phase, const TTimes& t, std::uintmax_t bytes) {
        const double mb = double(bytes) / BytesPerMB;
        const std::uintmax_t peak = StatusBytes("VmHWM");
        std::printf("  %-22s %10.1f %10.1f %9.2f %9.2f %9.2f %9.1f %8.2f\n", phase, t.Wall, t.Cpu,
                    mb, t.Wall / mb, t.Cpu / mb, double(peak) / BytesPerMB,
                    double(peak) / double(inputSize));
        std::string name = std::string("big_") + tag + "_" + phase + "_ms";
        std::replace(name.begin(), name.end(), ' ', '_');
        std::printf("BENCH %s %.4g\n", name.c_str(), t.Wall);
    };
    const auto fileSize = [](const std::string& path) { return std::filesystem::file_size(path); };

    // Each phase is measured before its row reads the size of what it wrote.
    TTimes t = Measure([&] {
        document.LoadFromFile(files.Input);
        settle(*control);
    });
    row("open", t, inputSize);
    t = Measure([&] {
        document.Highlight();
        settle(*control);
    });
    row("colour again", t, control->Text().size());
    t = Measure([&] { document.SaveToFile(saved); });
    row("save", t, fileSize(saved));
    t = Measure([&] {
        document.LoadFromFile(saved);
        settle(*control);
    });
    row("reopen saved", t, fileSize(saved));
    t = Measure([&] { document.SaveToFile(savedAgain); });
    row("save again", t, fileSize(savedAgain));

    const bool first = ReportComparison("save = input:", saved, files.Input);
    const bool second =
        ReportComparison("save of the reopened file = input:", savedAgain, files.Input);
    return first && second;
}

// The Qt control is shown, so opening and colouring include laying out and
// painting what the window shows.
void SettleOnScreen(TRichEditControl& control) {
    QCoreApplication::processEvents();
    static_cast<TQtRichEdit&>(control).viewport()->repaint();
}

// ---- Opening side by side ---------------------------------------------------

constexpr double OpenGoal = 1.25;

// The child's side: opens the story in one control, shown, and prints
// "OPENED <wall ms> <processor ms> <peak bytes> <resident bytes at the start> <resident bytes
// kept>". The peak is reset once the control is on screen, before the story is read; what is
// kept is the resident growth once the opening's temporaries are gone.
int OpenInChild(const std::string& which, const std::string& path) {
    const auto show = [](QPlainTextEdit& edit) {
        edit.resize(696, 480);
        edit.show();
        QCoreApplication::processEvents();
    };
    const auto settle = [](QPlainTextEdit& edit) {
        QCoreApplication::processEvents();
        edit.viewport()->repaint();
    };
    TTimes t;
    std::uintmax_t start = 0;
    std::uintmax_t peak = 0;
    std::uintmax_t kept = 0;
    // The peak, then the resident growth that stays with the control shown.
    const auto takeMemory = [&] {
        peak = StatusBytes("VmHWM");
        malloc_trim(0);
        const std::uintmax_t now = StatusBytes("VmRSS");
        kept = now > start ? now - start : 0;
    };
    if (which == "bare") {
        QPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::NoWrap); // as the story control
        show(bare);
        ResetPeakMemory();
        start = StatusBytes("VmRSS");
        QString text;
        {
            // The text as the document holds it: one '\n' per line break.
            QFile file(QString::fromStdString(path));
            if (!file.open(QIODevice::ReadOnly))
                return 2;
            QByteArray bytes = file.readAll();
            bytes.replace("\r\n", "\n");
            text = DecodeWindows1252(std::string_view(bytes.constData(), bytes.size()));
        }
        t = Measure([&] {
            bare.setPlainText(text);
            settle(bare);
        });
        text = QString(); // the file as read, not the control's
        takeMemory();
    } else {
        TQtRichEdit edit;
        show(edit);
        TQOREditorRTF document(edit);
        ResetPeakMemory();
        start = StatusBytes("VmRSS");
        t = Measure([&] {
            document.LoadFromFile(path);
            settle(edit);
        });
        takeMemory();
    }
    std::printf("OPENED %.3f %.3f %ju %ju %ju\n", t.Wall, t.Cpu, peak, start, kept);
    return 0;
}

struct TOpened {
    double Wall = 0;
    double Cpu = 0;
    double Peak = 0;
    double Start = 0;
    double Kept = 0;
};

// Runs this program as a child opening the story in one control.
std::optional<TOpened> OpenInProcess(const char* which, const std::string& path) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--open", which, QString::fromStdString(path)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        TOpened opened;
        if (std::sscanf(line.constData(), "OPENED %lf %lf %lf %lf %lf", &opened.Wall, &opened.Cpu,
                        &opened.Peak, &opened.Start, &opened.Kept) == 5)
            return opened;
    }
    return std::nullopt;
}

void MeasureOpeningSideBySide(const TFiles& files) {
    const double size = double(std::filesystem::file_size(files.Input));
    std::printf("\nOpening side by side (each in a child process; peak memory from a reset "
                "with the control on screen)\n");
    std::optional<TOpened> bare = OpenInProcess("bare", files.Input);
    std::optional<TOpened> qt = OpenInProcess("qt", files.Input);
    if (!bare || !qt) {
        std::printf("  a child process failed\n");
        return;
    }
    const auto row = [size](const char* what, const TOpened& o) {
        std::printf("  %-36s %9.1f ms wall %9.1f ms cpu  peak %7.1f MB (%.2f x the story), kept "
                    "%7.1f MB (%.2f x)\n",
                    what, o.Wall, o.Cpu, o.Peak / BytesPerMB, o.Peak / size, o.Kept / BytesPerMB,
                    o.Kept / size);
    };
    row("setPlainText, bare QPlainTextEdit", *bare);
    row("LoadFromFile, TQtRichEdit", *qt);
    // Processor time: the wall time of a run varies with what else the machine does.
    const double timeRatio = qt->Cpu / bare->Cpu;
    const double memoryRatio = qt->Peak / bare->Peak;
    std::printf(
        "  processor time %.2f x the bare control (goal %.2f x: %s), peak memory %.2f x (goal "
        "%.2f x: %s)\n",
        timeRatio, OpenGoal, timeRatio <= OpenGoal ? "met" : "MISSED", memoryRatio, OpenGoal,
        memoryRatio <= OpenGoal ? "met" : "MISSED");
    std::printf("BENCH big_open_time_ratio_bare %.4g\n", timeRatio);
    std::printf("BENCH big_open_wall_ratio_bare %.4g\n", qt->Wall / bare->Wall);
    std::printf("BENCH big_open_peak_ratio_bare %.4g\n", memoryRatio);
    std::printf("BENCH big_open_peak_x_story_bare %.4g\n", bare->Peak / size);
    std::printf("BENCH big_open_peak_x_story_qt %.4g\n", qt->Peak / size);
    std::printf("BENCH big_open_kept_x_story_bare %.4g\n", bare->Kept / size);
    std::printf("BENCH big_open_kept_x_story_qt %.4g\n", qt->Kept / size);
}

// With `openOnly`, only the side-by-side opening is measured.
int Run(bool openOnly) {
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }
    TFiles files;
    files.Folder = QFile::encodeName(folder.path()).toStdString();
    files.Input = files.In("story.qor");
    {
        const std::string story = GenerateBigStory();
        std::ofstream out(files.Input, std::ios::binary);
        out.write(story.data(), std::streamsize(story.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", files.Input.c_str());
            return 2;
        }
        std::printf("Story: %zu bytes (%.2f MB), %zu lines, in %s\n", story.size(),
                    double(story.size()) / BytesPerMB,
                    std::size_t(std::count(story.begin(), story.end(), '\n')),
                    files.Folder.c_str());
    } // the story's bytes are freed before anything is measured
    std::printf("Expected: each save equals the input byte for byte (the input's header is "
                "generated as the editor writes it).\n"
                "One run per phase; peak = resident high-water mark (VmHWM) since the reset "
                "before the control; x = multiple of the story's size.\n");

    MeasureOpeningSideBySide(files);
    if (openOnly)
        return 0;

    bool ok = MeasureControl(
        "MemoryRichEdit (the core alone)", "memory", files,
        [] { return std::make_unique<MemoryRichEdit>(); }, [](TRichEditControl&) {});
    ok = MeasureControl(
             "TQtRichEdit (offscreen, shown at 696x480)", "qt", files,
             [] {
                 auto edit = std::make_unique<TQtRichEdit>();
                 edit->resize(696, 480);
                 edit->show();
                 QCoreApplication::processEvents();
                 return std::unique_ptr<TRichEditControl>(std::move(edit));
             },
             SettleOnScreen) &&
         ok;

    std::printf("\n%s\n",
                ok ? "All saves equal the input." : "FAILED: a saved file differs from the input.");
    return ok ? 0 : 1;
}

} // namespace
} // namespace qor

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qor::InstallFontSubstitutes();
    if (argc == 4 && std::string(argv[1]) == "--open")
        return qor::OpenInChild(argv[2], argv[3]);
    std::printf("QOR 50 MB story benchmark (build type Release for figures worth reading)\n");
    try {
        return qor::Run(argc == 2 && std::string(argv[1]) == "open");
    } catch (const std::exception& error) {
        std::printf("FAILED: %s\n", error.what());
        return 2;
    }
}

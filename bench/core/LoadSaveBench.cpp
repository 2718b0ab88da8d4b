// Loading and saving a large story, each as a multiple of moving the same bytes
// with plain stdio, plus the steps of a load on their own.
#include "Benchmarks.h"
#include "StoryGenerator.h"

#include "core/FileIO.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace qor {

namespace {

constexpr std::size_t StoryLineCount = 80000;
constexpr int Runs = 7;

// Wall time of the middle run, so one slow outlier, such as a first run on cold caches, does not
// shift the figure. With Runs = 7 the sorted index is 7 / 2 = 3, which leaves three times on
// either side; an even count would pick the upper of the two middle times.
double MedianMilliseconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int r = 0; r < Runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Reads in 64 KB pieces into a growing string, so the baseline includes the cost of building the
// result in memory as well as the file access.
std::string PlainRead(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot open " + path);
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

// "wb" empties an existing file, so repeated runs can write to the same path. With sync, the time
// includes waiting for the data to reach the device.
void PlainWrite(const std::string& path, const std::string& bytes, bool sync) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    if (sync) {
        // fsync only covers what the kernel already has, so the stdio buffer must be flushed
        // first.
        std::fflush(file);
        ::fsync(::fileno(file));
    }
    std::fclose(file);
}

// A private folder for the files, removed with everything in it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // path is taken from it only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing filesystem_error out
        // of the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace

void RunLoadSaveBenchmark() {
    const BenchFolder folder;
    const std::string story = GenerateStory(StoryLineCount);
    const std::string input = folder.File("story.qor");
    const std::string output = folder.File("saved.qor");
    PlainWrite(input, story, false);

    MemoryRichEdit edit;
    TQOREditorRTF doc(edit);

    const double plainRead = MedianMilliseconds([&] { PlainRead(input); });
    const double load = MedianMilliseconds([&] { doc.LoadFromFile(input); });

    // The steps of a load one by one, on the same text.
    const double readBytes = MedianMilliseconds([&] { ReadFileBytes(input); });
    // From here the order matters: each step works on the text and document state the one before
    // left in the same control. Each median is taken separately, so the steps need not add up to
    // the LoadFromFile figure.
    const double setText = MedianMilliseconds([&] { edit.SetText(story); });
    const double parse = MedianMilliseconds([&] { doc.ParseHeader(); });
    const double write = MedianMilliseconds([&] { doc.WriteHeader(); });
    const double highlight = MedianMilliseconds([&] { doc.Highlight(); });

    // The plain writes use the control's text instead of the generated story, because WriteHeader
    // works on the control and may have changed it.
    const std::string& text = edit.Text();
    const double plainWrite = MedianMilliseconds([&] { PlainWrite(output, text, false); });
    // SaveToFile syncs too, so this second baseline separates the wait for the device from the
    // save's own work.
    const double plainWriteSync = MedianMilliseconds([&] { PlainWrite(output, text, true); });
    const double save = MedianMilliseconds([&] { doc.SaveToFile(output); });

    std::printf("Load and save: %zu lines, %zu bytes, median of %d runs\n", StoryLineCount,
                story.size(), Runs);
    std::printf("  plain read (fopen/fread)          %9.2f ms\n", plainRead);
    std::printf("  LoadFromFile                      %9.2f ms  = %6.1f x plain read\n", load,
                load / plainRead);
    std::printf("    ReadFileBytes                   %9.2f ms\n", readBytes);
    std::printf("    SetText                         %9.2f ms\n", setText);
    std::printf("    ParseHeader                     %9.2f ms\n", parse);
    std::printf("    WriteHeader                     %9.2f ms\n", write);
    std::printf("    Highlight                       %9.2f ms\n", highlight);
    std::printf("  plain write (fopen/fwrite/fclose) %9.2f ms\n", plainWrite);
    std::printf("  plain write with fsync            %9.2f ms\n", plainWriteSync);
    std::printf("  SaveToFile (synced, renamed)      %9.2f ms  = %6.1f x plain write, "
                "%4.1f x plain write with fsync\n\n",
                save, save / plainWrite, save / plainWriteSync);
}

} // namespace qor

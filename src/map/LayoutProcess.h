#pragma once
// Graphviz's dot layout runs in a child process, qor-map-layout (built from this
// folder), so that a layout can be ended: dot takes minutes and gigabytes on a
// story of thousands of sections, and a thread inside the program cannot be
// stopped. The child is killed when its time limit runs out or when the caller
// cancels it, and it never outlives the call that started it.
#include <atomic>
#include <stdexcept>
#include <string>

namespace qor {

// Ends a running layout from another thread at once.
class TLayoutCancel {
public:
    TLayoutCancel(); // throws std::runtime_error when the system has no pipe to spare
    ~TLayoutCancel();
    TLayoutCancel(const TLayoutCancel&) = delete;
    TLayoutCancel& operator=(const TLayoutCancel&) = delete;

    // From any thread, any number of times.
    void Cancel();
    bool Cancelled() const { return cancelled_; }
    // Readable once cancelled: a layout run waits on it beside the child's output.
    int WaitHandle() const { return pipe_[0]; }

private:
    int pipe_[2] = {-1, -1};
    std::atomic<bool> cancelled_{false};
};

struct TLayoutRun {
    std::string Program;         // empty: MapLayoutProgram()
    double TimeLimitSeconds = 0; // 0: no limit
    TLayoutCancel* Cancel = nullptr;
};

// The layout took longer than its time limit and was killed.
class ELayoutTimeout : public std::runtime_error {
public:
    explicit ELayoutTimeout(double seconds);
    double Seconds() const { return seconds_; }

private:
    double seconds_;
};

// The layout was cancelled and killed.
class ELayoutCancelled : public std::runtime_error {
public:
    ELayoutCancelled() : std::runtime_error("the layout of the story map was cancelled") {}
};

// qor-map-layout beside the running program as installed
// (BINDIR/../libexec/qor-editor/), else the one in the build folder.
std::string MapLayoutProgram();

// Runs "PROGRAM MODE" with `input` on its standard input and returns what it
// writes to its standard output. Throws ELayoutTimeout or ELayoutCancelled
// after killing the child, and std::runtime_error (with the child's own
// complaint, when it made one) when it cannot start or fails.
std::string RunLayoutProgram(const TLayoutRun& run, const std::string& mode,
                             const std::string& input);

} // namespace qor

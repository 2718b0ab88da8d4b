// The layout child process: its output comes back whole, its complaints become
// the error, and a time limit or a cancel kills it, so that no layout outlives the
// call that started it.
#include "map/LayoutProcess.h"
#include "map/StoryMapLayout.h"
#include "map/StoryMapSvg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace qor {
namespace {

namespace fs = std::filesystem;

// A folder of stand-in layout programs, shell scripts written for each test.
class LayoutProcessTest : public ::testing::Test {
protected:
    // mkdtemp fills in the six X's inside the buffer it is given, so the pattern must be a
    // writable string, and folder_ takes the name only after the call has succeeded.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qor-layout-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A program running `body` under /bin/sh.
    std::string Program(const std::string& name, const std::string& body) {
        const fs::path path = folder_ / name;
        // The stream is a temporary, closed at the end of this statement. A script still open for
        // writing could be refused by exec with "text file busy".
        std::ofstream(path) << "#!/bin/sh\n" << body << '\n';
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    // A layout that never ends: it notes its process id in PidFile() and sleeps.
    std::string EndlessProgram() {
        // The id goes to pid.new and is then renamed, so a reader that sees PidFile() finds the
        // whole number in it. exec keeps the shell's process id, so the noted id is that of the
        // sleep itself.
        return Program("endless", "echo $$ > '" + PidFile() + ".new' && mv '" + PidFile() +
                                      ".new' '" + PidFile() + "'\nexec sleep 3600");
    }
    std::string PidFile() const { return (folder_ / "pid").string(); }
    // The endless program's process id, once it has noted it (up to a minute).
    pid_t WaitForPid() const {
        // 6000 waits of 10 ms make the minute. If the file never comes, the read below fails and
        // the id stays 0.
        for (int i = 0; i < 6000 && !fs::exists(PidFile()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pid_t pid = 0;
        std::ifstream(PidFile()) >> pid;
        return pid;
    }
    // Signal 0 delivers nothing and only asks whether the process exists. An error other than
    // ESRCH, such as a missing permission, still means that it does. A killed child that nobody
    // has waited for also counts as running, so the tests demand that it is reaped too.
    static bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

    fs::path folder_;
};

// cat writes while it reads. A parent that sent all its input before reading would fill both
// pipes, and each side would then wait for the other.
TEST_F(LayoutProcessTest, TheChildReadsAndWritesMoreThanAPipeHoldsWithoutStalling) {
    std::string input(5'000'000, 'x');
    // Newlines at 0, 97, 194 and so on make misplaced blocks visible: 65536 leaves 61 when divided
    // by 97, so two swapped blocks of that size would not match.
    for (std::size_t i = 0; i < input.size(); i += 97)
        input[i] = '\n';
    TLayoutRun run;
    run.Program = Program("echo", "exec cat");
    EXPECT_EQ(RunLayoutProgram(run, "layout", input), input);
}

TEST_F(LayoutProcessTest, TheModeIsTheChildsArgument) {
    TLayoutRun run;
    // The script drains its input before it answers. The newline that echo adds is expected back,
    // so output is not trimmed.
    run.Program = Program("mode", "cat > /dev/null; echo \"$1\"");
    EXPECT_EQ(RunLayoutProgram(run, "svg", "digraph {}"), "svg\n");
}

TEST_F(LayoutProcessTest, AFailingChildReportsItsOwnComplaint) {
    TLayoutRun run;
    // This child exits without reading its input, and its own words must still be what the caller
    // sees. echo ends them with a newline, which the expected error text lacks.
    run.Program = Program("fails", "echo 'syntax error in line 1' >&2\nexit 1");
    try {
        RunLayoutProgram(run, "layout", "digraph {");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "syntax error in line 1");
    }
    // With nothing on the error stream there is no text to compare, but the exit code alone must
    // be enough to throw.
    run.Program = Program("silent", "exit 1");
    EXPECT_THROW(RunLayoutProgram(run, "layout", ""), std::runtime_error);
}

TEST_F(LayoutProcessTest, AMissingProgramIsAnError) {
    TLayoutRun run;
    run.Program = (folder_ / "no-such-program").string();
    try {
        RunLayoutProgram(run, "layout", "digraph {}");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // Only the fixed part of the message is compared, as the test does not settle what else it
        // says.
        EXPECT_NE(std::string(error.what()).find("cannot start the map layout"), std::string::npos)
            << error.what();
    }
}

TEST_F(LayoutProcessTest, TheTimeLimitKillsTheChild) {
    TLayoutRun run;
    run.Program = EndlessProgram();
    // 0.5 has an exact binary form, so the limit can be compared for equality once it comes back
    // in the error.
    run.TimeLimitSeconds = 0.5;
    try {
        RunLayoutProgram(run, "layout", "digraph {}");
        FAIL() << "the endless layout returned";
    } catch (const ELayoutTimeout& error) {
        EXPECT_EQ(error.Seconds(), 0.5);
        EXPECT_STREQ(error.what(), "the story is too large to lay out in 0.5 s");
    }
    // The child noted its id before it was killed, unless the machine was so slow
    // that the limit came first.
    if (fs::exists(PidFile())) {
        // The file is already there, so this returns without waiting.
        const pid_t pid = WaitForPid();
        EXPECT_FALSE(Running(pid)) << "process " << pid << " outlived its layout";
    }
}

TEST_F(LayoutProcessTest, ACancelFromAnotherThreadKillsTheChildAtOnce) {
    TLayoutRun run;
    run.Program = EndlessProgram();
    TLayoutCancel cancel;
    run.Cancel = &cancel;
    // The canceller writes this and the test reads it only after join(), so the two threads need
    // no lock.
    pid_t pid = 0;
    std::thread canceller([&] {
        // Waiting for the noted id makes sure that the cancel meets a child already running, not
        // one still to be started.
        pid = WaitForPid();
        cancel.Cancel();
    });
    // This must not be an ASSERT: leaving the test before join() would destroy a joinable thread
    // and end the whole test program.
    EXPECT_THROW(RunLayoutProgram(run, "layout", "digraph {}"), ELayoutCancelled);
    canceller.join();
    // An id of 0 would make kill() ask about the test's own process group, and Running() would say
    // yes.
    ASSERT_GT(pid, 0);
    EXPECT_FALSE(Running(pid)) << "process " << pid << " outlived its layout";

    // A cancelled run starts no other.
    fs::remove(PidFile());
    // The same TLayoutCancel is used again without a reset, so a cancel lasts beyond the run it
    // stopped. A new child would write the pid file again.
    EXPECT_THROW(RunLayoutProgram(run, "layout", "digraph {}"), ELayoutCancelled);
    EXPECT_FALSE(fs::exists(PidFile()));
}

TEST_F(LayoutProcessTest, TheMapFunctionsPassTheLimitAndTheCancelOn) {
    TLayoutRun run;
    run.Program = EndlessProgram();
    run.TimeLimitSeconds = 0.2;
    const TStoryGraph graph = ExtractStoryGraph("$$Start\r\n");
    // The program never answers, so each function can end this way only if it hands the limit to
    // the process it starts.
    EXPECT_THROW(LayOutStoryMap(graph, run), ELayoutTimeout);
    EXPECT_THROW(RenderStoryMapSvg(graph, run), ELayoutTimeout);
}

TEST(LayoutProgram, TheBuiltLayoutProgramIsFoundAndRefusesBadText) {
    EXPECT_TRUE(fs::exists(MapLayoutProgram())) << MapLayoutProgram();
    try {
        RunLayoutProgram({}, "layout", "this is no graph {");
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Graphviz could not read the story map"),
                  std::string::npos)
            << error.what();
    }
}

TEST(StoryMapLayoutRecords, RecordsThatDoNotFitTheGraphAreRefused) {
    // One section and one option leading back to it: records that fit must hold the node s0 and
    // exactly one edge.
    const TStoryGraph graph = ExtractStoryGraph("$$Start\r\n\xA7POS Go ?= Start\r\n");
    // Each entry breaks the records in one way. The last promises four curve points and then gives
    // the numbers of only one.
    const struct {
        const char* Name;
        const char* Records;
    } cases[] = {
        {"an unknown record", "graph 10 10\nbox s0 1 1 1 1\n"},
        {"a node of no section", "graph 10 10\nnode s7 1 1 1 1\nedge 0 0 0 0 0 0 0 0 0\n"},
        {"a node name without a number", "node sx 1 1 1 1\n"},
        {"an arrow too few", "graph 10 10\nnode s0 1 1 1 1\n"},
        {"a cut record", "graph 10 10\nnode s0 1 1 1 1\nedge 4 1 2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(ReadStoryMapLayout(graph, c.Records), std::runtime_error);
    }
    // The edge reads as one curve point (1, 2), an arrow head with its tip at (3, 4), and a label
    // centred at (5, 6), 7 wide and 8 high. The label's text is not in the records; it comes from
    // the graph's link.
    const TStoryMapLayout map =
        ReadStoryMapLayout(graph, "graph 10 20\nnode s0 5 6 7 8\nedge 1 1 2 1 3 4 1 5 6 7 8\n");
    EXPECT_EQ(map.Width, 10);
    ASSERT_EQ(map.Edges.size(), 1u);
    EXPECT_EQ(map.Edges[0].Curve.size(), 1u);
    EXPECT_TRUE(map.Edges[0].HasArrowHead);
    EXPECT_EQ(map.Edges[0].Label, "Go");
    EXPECT_EQ(map.Edges[0].LabelHeight, 8);
}

} // namespace
} // namespace qor

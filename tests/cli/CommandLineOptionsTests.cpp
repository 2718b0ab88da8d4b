// The command line as the program reads it: which mode, and which stories.
#include "cli/CommandLine.h"
#include "cli/CommandLineOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using TArgs = std::vector<std::string>;

// Runs each argument list through both entry points, which must agree on the stories.
// ParseCommandLine takes the arguments without the program name, EditorStories takes argc and argv
// with it.
TEST(CommandLineOptions, StoriesTheEditorIsHanded) {
    struct Case {
        const char* what;
        TArgs args;
        TArgs stories;
    };
    // The first "--" ends the options, so a second one is itself a story name. "-platform" uses up
    // the next argument as its value, "--style=fusion" carries its value with it, and "-reverse"
    // has none, so the "story.qor" behind it still counts as a story.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one story", {"story.qor"}, {"story.qor"}},
        {"a name starting with a dash after \"--\"", {"--", "-notes.qor"}, {"-notes.qor"}},
        {"option names after \"--\"", {"--", "--check", "--"}, {"--check", "--"}},
        {"a lone dash is a name", {"-"}, {"-"}},
        {"toolkit options and their values are no stories",
         {"-platform", "offscreen", "--style=fusion", "-reverse", "story.qor"},
         {"story.qor"}},
        {"toolkit option before \"--\"", {"-platform", "offscreen", "--", "-x.qor"}, {"-x.qor"}},
        {"two stories", {"a.qor", "--", "-b.qor"}, {"a.qor", "-b.qor"}},
    };
    for (const Case& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Mode, TProgramMode::Editor) << c.what;
        EXPECT_EQ(request.Files, c.stories) << c.what;

        // The pointers borrow from c.args, which outlives the call. No null pointer closes the
        // array, so EditorStories has to stop at argc.
        std::vector<const char*> argv = {"qor-editor"};
        for (const std::string& arg : c.args)
            argv.push_back(arg.c_str());
        EXPECT_EQ(EditorStories(static_cast<int>(argv.size()), argv.data()), c.stories) << c.what;
    }
}

// Names before and after "--" end up in one list, in their order. Behind "--" a mode option loses
// its meaning: "--sections" becomes the second file and the mode stays Editor.
TEST(CommandLineOptions, ModesTakeDashNamesAfterTheEndOfOptions) {
    const TCommandLineRequest check = ParseCommandLine({"--check", "a.qor", "--", "-notes.qor"});
    EXPECT_EQ(check.Mode, TProgramMode::Check);
    EXPECT_EQ(check.Files, (TArgs{"a.qor", "-notes.qor"}));

    const TCommandLineRequest sections = ParseCommandLine({"--", "-notes.qor", "--sections"});
    EXPECT_EQ(sections.Mode, TProgramMode::Editor); // "--sections" is a name here
    EXPECT_EQ(sections.Files, (TArgs{"-notes.qor", "--sections"}));

    // A mode hands the editor nothing to open.
    const char* argv[] = {"qor-editor", "--check", "--", "-notes.qor"};
    EXPECT_TRUE(EditorStories(4, argv).empty());
}

// A dash followed by more text is read as an option unless "--" came before it, and the message
// quotes the whole argument. A lone "-" is different and counts as a name.
TEST(CommandLineOptions, ADashNameWithoutTheEndOfOptionsIsAnUnknownOption) {
    const TCommandLineRequest request = ParseCommandLine({"-notes.qor"});
    EXPECT_EQ(request.Mode, TProgramMode::UsageError);
    EXPECT_EQ(request.Error, "unrecognized option '-notes.qor'");
}

// The ending of the output name selects the format, without regard to case, and the options may
// come in either order. A bare "svg" has no dot and is refused. In "--map -o map.svg" the option
// after "--map" is not swallowed as its file, so the error is the missing FILE rather than a
// missing output.
TEST(CommandLineOptions, TheMapWritesTheFormatItsOutputNames) {
    struct Case {
        TArgs args;
        std::string error; // empty: a map request
    };
    const Case cases[] = {
        {{"--map", "s.qor", "-o", "map.svg"}, ""},
        {{"-o", "map.dot", "--map", "s.qor"}, ""},
        {{"--map", "s.qor", "--output=MAP.SVG"}, ""},
        {{"--map", "s.qor"}, "option '--map' needs '-o FILE.svg' or '-o FILE.dot'"},
        {{"--map", "-o", "map.svg"}, "option '--map' needs a FILE"},
        {{"--map", "s.qor", "-o", "map.png"},
         "option '--map' writes a .svg or .dot file, not 'map.png'"},
        {{"--map", "s.qor", "-o", "svg"}, "option '--map' writes a .svg or .dot file, not 'svg'"},
        {{"--map", "a.qor", "b.qor", "-o", "m.svg"}, "option '--map' takes one FILE, not 2"},
        {{"--check", "s.qor", "-o", "m.svg"}, "option '-o' needs '--export-html' or '--map'"},
        {{"--map", "s.qor", "--export-html", "-o", "m.svg"},
         "options '--map' and '--export-html' cannot be used together"},
    };
    for (const Case& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.args);
        // The last argument labels the failing row, so a row must have at least one argument:
        // back() on an empty vector is undefined.
        EXPECT_EQ(request.Error, c.error) << c.args.back();
        if (c.error.empty()) {
            EXPECT_EQ(request.Mode, TProgramMode::Map);
            EXPECT_EQ(request.Files, TArgs{"s.qor"});
        }
    }
}

// In the row with "-o x", x is the value of "-o" and not a file, hence the message about "-o". The
// toolkit option "-platform", which the editor mode accepts, is unrecognized together with
// "--lsp".
TEST(CommandLineOptions, TheLanguageServerTakesNoFilesOrOptions) {
    const struct {
        TArgs args;
        std::string error; // empty: the language server
    } cases[] = {
        {{"--lsp"}, ""},
        {{"--lsp", "s.qor"}, "option '--lsp' takes no FILE; the client opens the stories"},
        {{"--lsp", "-o", "x"}, "option '-o' needs '--export-html' or '--map'"},
        {{"--lsp", "--spelling"}, "option '--spelling' needs '--check'"},
        {{"--lsp", "--check", "s.qor"}, "options '--lsp' and '--check' cannot be used together"},
        {{"--lsp", "-platform", "offscreen"}, "unrecognized option '-platform'"},
    };
    for (const auto& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Error, c.error) << c.args.back();
        // A row with an error must also come back as UsageError, so a caller that goes by the mode
        // alone does not start the server on a bad command line.
        EXPECT_EQ(request.Mode,
                  c.error.empty() ? TProgramMode::LanguageServer : TProgramMode::UsageError);
    }
}

// rfind with position 0 can match at the very start only, which makes it a "starts with" test that
// returns 0 on success. Without an argument the help uses the name "qor-editor" and begins with
// that program's own usage line.
TEST(CommandLineOptions, TheHelpGoesByTheProgramsName) {
    EXPECT_EQ(HelpText("qor-story").rfind("Usage: qor-story --check", 0), 0u);
    EXPECT_EQ(HelpText("qor-story").find("qor-editor"), std::string::npos);
    EXPECT_EQ(HelpText().rfind("Usage: qor-editor [STORY]\n", 0), 0u);
}

TEST(CommandLineOptions, TheMapsLayoutTimeIsLimitedUnlessToldOtherwise) {
    const struct {
        TArgs args;
        double seconds;
    } cases[] = {
        {{"--map", "s.qor", "-o", "m.svg"}, DefaultMapTimeoutSeconds},
        {{"--map", "s.qor", "--timeout=2.5", "-o", "m.svg"}, 2.5},
        {{"--timeout", "600", "--map", "s.qor", "-o", "m.svg"}, 600},
        {{"--map", "s.qor", "-o", "m.svg", "--timeout=0"}, 0},
    };
    for (const auto& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Mode, TProgramMode::Map) << request.Error;
        EXPECT_EQ(request.TimeoutSeconds, c.seconds);
    }
    // A well-formed value is still refused when there is no map to limit. A negative number is
    // refused with its text quoted.
    EXPECT_EQ(ParseCommandLine({"s.qor", "--timeout=5"}).Error, "option '--timeout' needs '--map'");
    EXPECT_EQ(ParseCommandLine({"--map", "s.qor", "-o", "m.svg", "--timeout=-3"}).Error,
              "option '--timeout' needs a number of seconds, not '-3'");
}

// HasAround tells whether a marker was named at all. An "--around" at the end of the line has no
// argument, while "--around=" has an empty one; the two get different messages, and neither
// becomes a map request. A marker name with a blank, such as "Dark Wood", arrives as a single
// argument.
TEST(CommandLineOptions, TheMapAroundOneMarkerNamesIt) {
    const struct {
        TArgs args;
        bool around;
        std::string marker;
        std::string error;
    } cases[] = {
        {{"--map", "s.qor", "-o", "m.svg"}, false, "", ""},
        {{"--map", "s.qor", "--around", "Forest", "-o", "m.svg"}, true, "Forest", ""},
        {{"--around=Dark Wood", "--map", "s.qor", "-o", "m.dot"}, true, "Dark Wood", ""},
        {{"--map", "s.qor", "-o", "m.svg", "--around"},
         false,
         "",
         "option '--around' requires an argument"},
        {{"--map", "s.qor", "--around=", "-o", "m.svg"},
         false,
         "",
         "option '--around' needs a marker name"},
        {{"--check", "s.qor", "--around=Forest"}, false, "", "option '--around' needs '--map'"},
        {{"s.qor", "--around=Forest"}, false, "", "option '--around' needs '--map'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(request.Mode, TProgramMode::Map);
            EXPECT_EQ(request.HasAround, c.around);
            EXPECT_EQ(request.Around, c.marker);
        }
    }
}

// "2/1/13" becomes the numbers 2, 1 and 13. They count from 1, so 0 and -1 are refused, as is the
// empty place in "2//1". An entirely empty "--path=" is valid, unlike an empty "--around=", and
// gives the same empty path as leaving the option out.
TEST(CommandLineOptions, APlayFollowsThePathItIsGiven) {
    const struct {
        TArgs args;
        TFlowPath path;
        std::string error;
    } cases[] = {
        {{"--play", "s.qor"}, {}, ""},
        {{"--play", "s.qor", "--path", "2/1/13"}, {2, 1, 13}, ""},
        {{"--path=3", "--play", "s.qor"}, {3}, ""},
        {{"--play", "s.qor", "--path="}, {}, ""},
        {{"--play", "s.qor", "--path"}, {}, "option '--path' requires an argument"},
        {{"--play", "s.qor", "--path=2/0"},
         {},
         "option '--path' needs option numbers from 1 joined by '/' (2/1/3), not '2/0'"},
        {{"--play", "s.qor", "--path=2//1"},
         {},
         "option '--path' needs option numbers from 1 joined by '/' (2/1/3), not '2//1'"},
        {{"--play", "s.qor", "--path=-1"},
         {},
         "option '--path' needs option numbers from 1 joined by '/' (2/1/3), not '-1'"},
        {{"--stats", "s.qor", "--path=1"}, {}, "option '--path' needs '--play'"},
        {{"s.qor", "--path=1"}, {}, "option '--path' needs '--play'"},
        {{"--play"}, {}, "option '--play' needs a FILE"},
        {{"--play", "a.qor", "b.qor"}, {}, "option '--play' takes one FILE, not 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(request.Mode, TProgramMode::Play);
            EXPECT_EQ(request.Path, c.path);
        }
    }
}

// The option may stand anywhere on the line, and an export works without "-o", which a map insists
// on. In "--export-html --with-header" the second option is not taken for the file name, so the
// error is the missing FILE.
TEST(CommandLineOptions, HeaderLinesAreAnOptionOfTheExportOnly) {
    struct Case {
        TArgs args;
        std::string error; // empty: an export with the header lines
    };
    const Case cases[] = {
        {{"--export-html", "s.qor", "--with-header"}, ""},
        {{"--with-header", "-o", "s.html", "--export-html", "s.qor"}, ""},
        {{"--check", "s.qor", "--with-header"}, "option '--with-header' needs '--export-html'"},
        {{"--sections", "s.qor", "--with-header"}, "option '--with-header' needs '--export-html'"},
        {{"--map", "s.qor", "-o", "m.svg", "--with-header"},
         "option '--with-header' needs '--export-html'"},
        {{"--with-header", "s.qor"}, "option '--with-header' needs '--export-html'"},
        {{"--export-html", "--with-header"}, "option '--export-html' needs a FILE"},
    };
    for (const Case& c : cases) {
        const TCommandLineRequest request = ParseCommandLine(c.args);
        EXPECT_EQ(request.Error, c.error) << c.args.front();
        if (c.error.empty()) {
            EXPECT_EQ(request.Mode, TProgramMode::ExportHtml);
            EXPECT_TRUE(request.WithHeader);
            EXPECT_EQ(request.Files, TArgs{"s.qor"});
        }
    }
    // The header lines stay out of the export unless they are asked for.
    EXPECT_FALSE(ParseCommandLine({"--export-html", "s.qor"}).WithHeader);
}

} // namespace
} // namespace qor

/*
 * Turns the argument list into one request with a mode, its files and its settings, and holds the
 * help and version texts. ParseCommandLine walks the arguments once, left to right, and rejects at
 * once what is wrong by itself: an unknown option, a bad value, two different modes. Rules that
 * tie an option to a mode wait for Finish, because the mode may come later: "--json --stats a.qor"
 * means the same as "--stats --json a.qor". A failure comes back as a request made by UsageError,
 * not as an exception.
 */
#include "cli/CommandLineOptions.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#ifndef QOR_VERSION_TEXT
// Stands in when the build defines no version. It must be a quoted literal, since VersionText
// joins it to its neighbours by placing them side by side.
#define QOR_VERSION_TEXT "1.0"
#endif

namespace qor {

namespace {

// An option is stored without its dashes. TakesValue decides whether the parser skips the next
// argument: were it false for "style", the "fusion" in "-style fusion" would be taken for a story.
struct TToolkitOption {
    std::string_view Name;
    bool TakesValue;
};

// The window toolkit's own options, which it takes out of the arguments before the
// editor looks for its story. They may be written with one dash or two, and a value
// after "=" or as the next argument.
constexpr TToolkitOption ToolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"visual", true},
    {"ncols", true},
    {"reverse", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"widgetcount", false},
    {"cmap", false},
    {"testability", false},
    {"qmljsdebugger", false},
};

// Finds the table entry for an argument, or null when there is none. The argument must start with
// a dash and have at least two characters, which the parser has checked before it calls this.
const TToolkitOption* FindToolkitOption(std::string_view arg) {
    // Two dashes are dropped from "--style" and one from "-style", so both are looked up as
    // "style".
    arg.remove_prefix(arg.size() > 2 && arg[1] == '-' ? 2 : 1);
    // Without "=" find gives npos and substr keeps the whole text; "style=fusion" is cut to
    // "style".
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const TToolkitOption& option : ToolkitOptions)
        if (option.Name == name)
            return &option;
    return nullptr;
}

// Gives the spelling of a mode for use in messages. It has to agree with the strings
// ParseCommandLine compares, so a new mode needs an entry in both places. Modes that are not
// chosen by one of these options give an empty text.
std::string_view OptionName(TProgramMode mode) {
    switch (mode) {
    case TProgramMode::Check:
        return "--check";
    case TProgramMode::Sections:
        return "--sections";
    case TProgramMode::Stats:
        return "--stats";
    case TProgramMode::Play:
        return "--play";
    case TProgramMode::ExportHtml:
        return "--export-html";
    case TProgramMode::Map:
        return "--map";
    case TProgramMode::LanguageServer:
        return "--lsp";
    default:
        return "";
    }
}

// Only the letters of `text` are lowered, and only A to Z, so the suffix must be passed in lower
// case: "MAP.SVG" ends with ".svg", but nothing with a capital ever ends with ".SVG".
bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
    // Keeps the subtraction below from wrapping round when the text is shorter than the suffix.
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = text[text.size() - suffix.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i])
            return false;
    }
    return true;
}

// A number of seconds, 0 or more; false for anything else.
bool ReadSeconds(const std::string& text, double& seconds) {
    // strtod would accept a sign or leading blank, so these are turned away first; "-0" fails here
    // although its value is zero.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // The whole text must have been read: "5s" stops at "s" and fails, and so does "abc", where
    // nothing is read. strtod also understands "inf" and "nan", which isfinite rejects. "1e2"
    // passes as 100.
    return *end == '\0' && std::isfinite(seconds) && seconds >= 0;
}

// Starts from a fresh request, so nothing gathered before the error reaches the caller; only Mode
// and Error carry meaning.
TCommandLineRequest UsageError(std::string complaint) {
    TCommandLineRequest request;
    request.Mode = TProgramMode::UsageError;
    request.Error = std::move(complaint);
    return request;
}

// The request once every argument has been read: the mode's own rules.
TCommandLineRequest Finish(TCommandLineRequest request, const std::string& toolkitOption) {
    // The checks run from general to particular and the first that fails gives the message, so
    // their order decides which of several mistakes is reported.
    const TProgramMode mode = request.Mode;
    const bool takesOutput = mode == TProgramMode::ExportHtml || mode == TProgramMode::Map;
    // These three checks stand before the editor branch because they hold there too: "--spelling
    // a.qor" without a mode is an error.
    if (request.Spelling && mode != TProgramMode::Check)
        return UsageError("option '--spelling' needs '--check'");
    // An empty name was refused while parsing, so a non-empty Dictionary means the option was
    // given. With the check above, it also implies "--check".
    if (!request.Dictionary.empty() && !request.Spelling)
        return UsageError("option '--dictionary' needs '--spelling'");
    if (request.Json && mode != TProgramMode::Stats)
        return UsageError("option '--json' needs '--stats'");
    // No mode was chosen, so every option belonging to one is an error. Toolkit options are
    // accepted here, and any number of files, including none.
    if (mode == TProgramMode::Editor) {
        if (request.HasOutput)
            return UsageError("option '-o' needs '--export-html' or '--map'");
        if (request.WithHeader)
            return UsageError("option '--with-header' needs '--export-html'");
        if (request.HasTimeout)
            return UsageError("option '--timeout' needs '--map'");
        if (request.HasAround)
            return UsageError("option '--around' needs '--map'");
        if (request.HasPath)
            return UsageError("option '--path' needs '--play'");
        return request;
    }
    const std::string name(OptionName(mode));
    // A mode that runs without a window has no use for toolkit options. The message quotes the
    // first one as typed, with its "=value" if it had one.
    if (!toolkitOption.empty())
        return UsageError("unrecognized option '" + toolkitOption + "'");
    if (request.HasOutput && !takesOutput)
        return UsageError("option '-o' needs '--export-html' or '--map'");
    if (request.WithHeader && mode != TProgramMode::ExportHtml)
        return UsageError("option '--with-header' needs '--export-html'");
    if (request.HasTimeout && mode != TProgramMode::Map)
        return UsageError("option '--timeout' needs '--map'");
    if (request.HasAround && mode != TProgramMode::Map)
        return UsageError("option '--around' needs '--map'");
    if (request.HasPath && mode != TProgramMode::Play)
        return UsageError("option '--path' needs '--play'");
    // "--output=" or an empty argument after "-o" sets HasOutput with an empty name. It is caught
    // here, after the checks on whether the mode takes an output at all.
    if (request.HasOutput && request.Output.empty())
        return UsageError("option '-o' needs a file name");
    // Returns before the file checks below, which would demand a FILE.
    if (mode == TProgramMode::LanguageServer) {
        if (!request.Files.empty())
            return UsageError("option '--lsp' takes no FILE; the client opens the stories");
        return request;
    }
    if (request.Files.empty())
        return UsageError("option '" + name + "' needs a FILE");
    // Only "--check" goes through several files; RunCommandLine gives the other modes just the
    // first, so extra ones are refused instead of being dropped unseen.
    if (mode != TProgramMode::Check && request.Files.size() > 1)
        return UsageError("option '" + name + "' takes one FILE, not " +
                          std::to_string(request.Files.size()));
    // The map's output file names its format.
    if (mode == TProgramMode::Map && !request.HasOutput)
        return UsageError("option '--map' needs '-o FILE.svg' or '-o FILE.dot'");
    // The case of the extension does not matter: "Map.SVG" passes, while "map.png" is refused with
    // its name in the message.
    if (mode == TProgramMode::Map && !EndsWithNoCase(request.Output, ".svg") &&
        !EndsWithNoCase(request.Output, ".dot"))
        return UsageError("option '--map' writes a .svg or .dot file, not '" + request.Output +
                          "'");
    return request;
}

} // namespace

TCommandLineRequest ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLineRequest request;
    std::string toolkitOption; // the first one seen, for the modes that take none
    // Once set, the loop treats each further argument as a file, even "--help" or a second "--".
    bool optionsEnded = false;

    // Sets the mode unless a different one is already set. Editor doubles as "none chosen yet",
    // and repeating the same mode is allowed.
    auto chooseMode = [&request](TProgramMode mode) -> bool {
        if (request.Mode != TProgramMode::Editor && request.Mode != mode)
            return false;
        request.Mode = mode;
        return true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test makes a lone "-" and an empty argument files, and lets the code below
        // read arg[1].
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            request.Files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Answers at once with a fresh request, so "--check --help" shows the help without asking
        // for a FILE. An error further left still wins, as the loop has already returned by then.
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            TCommandLineRequest only;
            only.Mode = arg == "--version" ? TProgramMode::Version : TProgramMode::Help;
            return only;
        }

        TProgramMode mode = TProgramMode::Editor;
        if (arg == "--check")
            mode = TProgramMode::Check;
        else if (arg == "--sections")
            mode = TProgramMode::Sections;
        else if (arg == "--stats")
            mode = TProgramMode::Stats;
        else if (arg == "--play")
            mode = TProgramMode::Play;
        else if (arg == "--export-html")
            mode = TProgramMode::ExportHtml;
        else if (arg == "--map")
            mode = TProgramMode::Map;
        else if (arg == "--lsp")
            mode = TProgramMode::LanguageServer;
        // Editor here means that the argument names no mode, and the tests for the other options
        // follow.
        if (mode != TProgramMode::Editor) {
            if (!chooseMode(mode))
                return UsageError("options '" + std::string(OptionName(request.Mode)) + "' and '" +
                                  arg + "' cannot be used together");
            continue;
        }

        if (arg == "--with-header") {
            request.WithHeader = true;
            continue;
        }
        if (arg == "--json") {
            request.Json = true;
            continue;
        }
        if (arg == "--spelling") {
            request.Spelling = true;
            continue;
        }
        // compare looks at no more than the first 13 characters, the length of "--dictionary=",
        // and a shorter argument simply differs. The options with values below work the same way
        // with their own lengths.
        if (arg == "--dictionary" || arg.compare(0, 13, "--dictionary=") == 0) {
            // The separate form takes the next argument, so there must be one before `++i` steps
            // onto it.
            if (arg == "--dictionary" && i + 1 == args.size())
                return UsageError("option '--dictionary' requires an argument");
            // The next argument is taken whatever it looks like: in "--dictionary --check" the
            // name is "--check" and no mode is chosen.
            request.Dictionary = arg == "--dictionary" ? args[++i] : arg.substr(13);
            if (request.Dictionary.empty())
                return UsageError("option '--dictionary' needs a dictionary name");
            continue;
        }
        if (arg == "--timeout" || arg.compare(0, 10, "--timeout=") == 0) {
            if (arg == "--timeout" && i + 1 == args.size())
                return UsageError("option '--timeout' requires an argument");
            const std::string value = arg == "--timeout" ? args[++i] : arg.substr(10);
            // An empty value, as in "--timeout=", fails here as well and is quoted as ''.
            if (!ReadSeconds(value, request.TimeoutSeconds))
                return UsageError("option '--timeout' needs a number of seconds, not '" + value +
                                  "'");
            request.HasTimeout = true;
            continue;
        }
        if (arg == "--around" || arg.compare(0, 9, "--around=") == 0) {
            if (arg == "--around" && i + 1 == args.size())
                return UsageError("option '--around' requires an argument");
            request.Around = arg == "--around" ? args[++i] : arg.substr(9);
            // Refused here, so HasAround always comes with a name.
            if (request.Around.empty())
                return UsageError("option '--around' needs a marker name");
            request.HasAround = true;
            continue;
        }
        if (arg == "--path" || arg.compare(0, 7, "--path=") == 0) {
            if (arg == "--path" && i + 1 == args.size())
                return UsageError("option '--path' requires an argument");
            const std::string value = arg == "--path" ? args[++i] : arg.substr(7);
            // The text is converted while parsing, so a malformed path is reported before any
            // story is opened.
            const std::optional<TFlowPath> path = ReadPathText(value);
            if (!path)
                return UsageError("option '--path' needs option numbers from 1 joined by '/' "
                                  "(2/1/3), not '" +
                                  value + "'");
            request.Path = *path;
            request.HasPath = true;
            continue;
        }
        // An empty name is not refused here but in Finish, unlike the names of "--dictionary" and
        // "--around".
        if (arg == "-o" || arg == "--output") {
            if (i + 1 == args.size())
                return UsageError("option '" + arg + "' requires an argument");
            request.Output = args[++i];
            request.HasOutput = true;
            continue;
        }
        // The second character tells the forms apart: "-oMAP.svg" loses 2 characters and
        // "--output=MAP.svg" loses 9, both leaving "MAP.svg". This test must follow the one for a
        // bare "-o", which would otherwise give an empty name.
        if (arg.compare(0, 9, "--output=") == 0 || arg.compare(0, 2, "-o") == 0) {
            request.Output = arg.substr(arg[1] == 'o' ? 2 : 9);
            request.HasOutput = true;
            continue;
        }

        // Toolkit options are noted but do not enter the request. Whether they are allowed depends
        // on the mode, which may still follow, so Finish decides.
        if (const TToolkitOption* option = FindToolkitOption(arg)) {
            if (toolkitOption.empty())
                toolkitOption = arg;
            // Skips a value given as its own argument, so "-style fusion a.qor" leaves only
            // "a.qor" as a file. With "-style=fusion" nothing is skipped, and a missing value at
            // the end is not an error here.
            if (option->TakesValue && arg.find('=') == std::string::npos && i + 1 < args.size())
                ++i;
            continue;
        }
        return UsageError("unrecognized option '" + arg + "'");
    }
    return Finish(std::move(request), toolkitOption);
}

std::string HelpText(const std::string& program) {
    // qor-story has no window: its usage starts with the modes.
    const bool editor = program != "qor-story";
    const std::string& p = program;
    // The parenthesised part is a std::string in both cases, and the chain needs that at its
    // start, since "+" cannot join two literals. The name goes into each usage line; the option
    // list further down is the same for both programs.
    return (editor ? "Usage: " + p + " [STORY]\n  or:  " : "Usage: ") + p +
           " --check [--spelling [--dictionary=NAME]] FILE...\n"
           "  or:  " +
           p +
           " --sections FILE\n"
           "  or:  " +
           p +
           " --stats [--json] FILE\n"
           "  or:  " +
           p +
           " --play FILE [--path=N/N/...]\n"
           "  or:  " +
           p +
           " --export-html FILE [--with-header] [-o OUT.html]\n"
           "  or:  " +
           p +
           " --map FILE [--around=MARKER] [--timeout=SECONDS] -o MAP.svg|MAP.dot\n"
           "  or:  " +
           p + " --lsp\n" +
           (editor ? "Edit QOR story files. Without options the editor starts and opens STORY.\n"
                   : "Check, list, export and serve QOR story files, without a window.\n") +
           "\n"
           "      --check FILE...     check each story's header, the links of its\n"
           "                          options and its flow (unreachable sections, loops\n"
           "                          with no way out, files it names that are missing);\n"
           "                          one line per finding:\n"
           "                          FILE:LINE: error: MESSAGE or FILE:LINE: warning: MESSAGE\n"
           "      --spelling          also report the words of the story's text that the\n"
           "                          dictionary does not know (--check), as\n"
           "                          FILE:LINE: warning: unknown word 'WORD'; the header,\n"
           "                          statements, markers and tags are not checked\n"
           "      --dictionary=NAME   the Hunspell dictionary for --spelling, by name\n"
           "                          (en_US) or path; otherwise the one chosen in the\n"
           "                          editor ([Spelling] in QOREditor.ini), else en_US;\n"
           "                          the words of QOREditor.dic count as known\n"
           "      --sections FILE     list the story's section markers with their lines\n"
           "      --stats FILE        count the story's sections, choices, options, links,\n"
           "                          endings (each with its shortest path) and the words\n"
           "                          the reader sees, for the story and each section\n"
           "      --json              write the counts as JSON (--stats)\n"
           "      --play FILE         play the story as its reader sees it, in plain text:\n"
           "                          one paragraph a line, a title as its text, a\n"
           "                          picture as [picture: PATH]; at each choice a line\n"
           "                          '? PROMPT' and its options '  N. TEXT #KEY', the one\n"
           "                          the path picks marked '> N.'; the ending as\n"
           "                          [ending: END], [ending: CLOSE], [ending: OPEN <FILE>]\n"
           "                          or [ending: runs out of text]. Stops at the first\n"
           "                          choice the path does not give, after its options\n"
           "      --path=N/N/...      the options --play picks, each numbered from 1\n"
           "                          within its choice; without it the play stops at\n"
           "                          the first choice\n"
           "      --export-html FILE  write the story as a coloured HTML page, in the fonts\n"
           "                          of the settings file QOREditor.ini in the working\n"
           "                          directory; the page shows the story's title and\n"
           "                          its body\n"
           "      --with-header       show the header lines in the page too\n"
           "                          (--export-html)\n"
           "      --map FILE          draw the story's sections and the options that link\n"
           "                          them, in layers, as SVG or as DOT text, by the\n"
           "                          extension of -o; script commands, terminators and\n"
           "                          missing markers are badges in their section's box\n"
           "      --around=MARKER     draw only the section MARKER and the sections up to\n"
           "                          two links away from it, with the options' text,\n"
           "                          laid out by Graphviz (--map)\n"
           "      --timeout=SECONDS   give up laying out the map after SECONDS (default\n"
           "                          60; 0: no limit); the DOT text needs no layout\n"
           "      --lsp               serve the stories an editor opens over the Language\n"
           "                          Server Protocol on standard input and output\n"
           "  -o, --output=OUT.html   write the page to OUT.html, not to standard output\n"
           "                          (--export-html), or the map to MAP.svg or MAP.dot\n"
           "      --                  end the options: a STORY or FILE after it may\n"
           "                          begin with '-'\n"
           "  -h, --help              display this help and exit\n"
           "      --version           output version information and exit\n"
           "\n"
           "Exit status:\n"
           "  0  no errors\n"
           "  1  a story has errors (--check), or its header cannot be read; --play:\n"
           "     a number of the path names no option of its choice, or an option\n"
           "     leads to a missing marker\n"
           "  2  a file cannot be read or written, the map cannot be laid out in time,\n"
           "     or the command line is wrong\n";
}

// The name is fixed here, unlike in HelpText, which is given the program's name.
std::string VersionText() {
    return "qor-editor " QOR_VERSION_TEXT "\n";
}

} // namespace qor

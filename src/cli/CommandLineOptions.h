#pragma once
// What the command line asks for. The program's own options select a mode that runs
// without a window; the window toolkit's own options (-platform, -style, ...) and a
// story to open start the editor as they always did.
#include "core/StoryFlow.h"

#include <string>
#include <vector>

namespace qor {

// How long --map lets Graphviz lay out a map, unless --timeout says otherwise.
constexpr double DefaultMapTimeoutSeconds = 60;

enum class TProgramMode {
    Editor,
    Help,
    Version,
    Check,
    Sections,
    Stats,
    Play,
    ExportHtml,
    Map,
    LanguageServer,
    UsageError
};

struct TCommandLineRequest {
    TProgramMode Mode = TProgramMode::Editor;
    // The mode's FILE arguments; for the editor, the stories named (it opens the
    // story when exactly one is named). The toolkit's options and their values, and
    // the "--" that ends the options, are none of them.
    std::vector<std::string> Files;
    bool HasOutput = false; // -o given
    std::string Output;
    std::string Error;       // for UsageError: the complaint, without program name
    bool WithHeader = false; // --with-header: the page shows the header lines too
    bool Spelling = false;   // --spelling: --check also reports unknown words
    std::string Dictionary;  // --dictionary=NAME: the one --spelling uses
    bool Json = false;       // --json: --stats writes JSON for tools
    bool HasTimeout = false; // --timeout given
    // --timeout=SECONDS: how long --map lets Graphviz lay out the map; 0: no limit.
    double TimeoutSeconds = DefaultMapTimeoutSeconds;
    bool HasAround = false; // --around given
    std::string Around;     // --around=MARKER: --map draws that section's neighbourhood
    bool HasPath = false;   // --path given
    TFlowPath Path;         // --path=2/1/3: the options --play picks; none: the start
};

// `args` are the arguments after the program name. Options are taken in order: the
// first of --help, --version and a usage error decides. "--" ends the options.
TCommandLineRequest ParseCommandLine(const std::vector<std::string>& args);

// The help, under the name the program was started as ("qor-editor" or
// "qor-story").
std::string HelpText(const std::string& program = "qor-editor");
std::string VersionText();

} // namespace qor

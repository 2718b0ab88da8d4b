#include "cli/CommandLine.h"

#include "cli/CommandLineOptions.h"
#include "cli/StoryModes.h"
#include "cli/StoryStats.h"
#include "cli/TerminalText.h"
#include "settings/SettingsFileName.h"
#include "spelling/PersonalWordList.h"

#include <ostream>
#include <utility>

namespace qor {

namespace {

// The arguments after the program name.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

} // namespace

std::optional<int> RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
    const TCommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
    switch (request.Mode) {
    case TProgramMode::Editor:
        return std::nullopt;
    case TProgramMode::Help:
        out << HelpText();
        return ExitOk;
    case TProgramMode::Version:
        out << VersionText();
        return ExitOk;
    case TProgramMode::UsageError:
        err << "qor-editor: " << TerminalText(request.Error) << "\n"
            << "Try 'qor-editor --help' for more information.\n";
        return ExitTrouble;
    case TProgramMode::Check:
        return RunCheck(
            request.Files, out, err,
            {request.Spelling, request.Dictionary, SettingsFileName, PersonalWordListFileName});
    case TProgramMode::Sections:
        return RunSections(request.Files.front(), out, err);
    case TProgramMode::Stats:
        return RunStats(request.Files.front(), request.Json, out, err);
    case TProgramMode::ExportHtml:
        return RunExportHtml(request.Files.front(), request.Output, request.WithHeader,
                             SettingsFileName, out, err);
    case TProgramMode::Map:
        return RunMap(request.Files.front(), request.Output, err, request.TimeoutSeconds);
    }
    return ExitTrouble;
}

std::vector<std::string> EditorStories(int argc, const char* const* argv) {
    TCommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
    if (request.Mode != TProgramMode::Editor)
        return {};
    return std::move(request.Files);
}

} // namespace qor

/*
 * Picks what the program does from its arguments. RunCommandLine has them parsed into a request
 * and hands each mode to its own function, whose result becomes the exit status; an empty result
 * sends the caller on to the editor. EditorStories parses the same arguments again to get the
 * files for that case.
 */
#include "cli/CommandLine.h"

#include "cli/CommandLineOptions.h"
#include "cli/StoryModes.h"
#include "cli/StoryPlay.h"
#include "cli/StoryStats.h"
#include "cli/TerminalText.h"
#include "lsp/DescriptorInput.h"
#include "lsp/LanguageServer.h"
#include "settings/SettingsFileName.h"
#include "spelling/PersonalWordList.h"

#include <optional>
#include <ostream>
#include <utility>

namespace qor {

namespace {

// The arguments after the program name.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
    // With argc 0 there is no program name to skip, and the range is empty instead of starting
    // past its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// The name the help goes by: the program's own file name when
// it is qor-story, else the editor's.
std::string ProgramName(int argc, const char* const* argv) {
    if (argc < 1 || !argv[0])
        return "qor-editor";
    const std::string path = argv[0];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name. "/usr/bin/qor-story" has its last slash at 8 and is cut from 9.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return name == "qor-story" ? name : "qor-editor";
}

} // namespace

std::optional<int> RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
    const TCommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
    const std::string program = ProgramName(argc, argv);
    switch (request.Mode) {
    case TProgramMode::Editor:
        return std::nullopt;
    case TProgramMode::Help:
        out << HelpText(program);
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
        // front() needs at least one file here and in the modes below; ParseCommandLine turns such
        // a mode without a FILE into a UsageError request.
        return RunSections(request.Files.front(), out, err);
    case TProgramMode::Stats:
        return RunStats(request.Files.front(), request.Json, out, err);
    case TProgramMode::Play:
        return RunPlay(request.Files.front(), request.Path, out, err);
    case TProgramMode::ExportHtml:
        return RunExportHtml(request.Files.front(), request.Output, request.WithHeader,
                             SettingsFileName, out, err);
    case TProgramMode::LanguageServer: {
        lsp::TServerOptions options;
        options.Version = QOR_VERSION_TEXT;
        options.PersonalWordList = PersonalWordListFileName;
        lsp::TDescriptorInput in(0); // standard input
        return lsp::RunLanguageServer(in, out, err, options);
    }
    case TProgramMode::Map:
        // HasAround, not an empty name, decides whether the map is limited to one marker's
        // surroundings.
        return RunMap(request.Files.front(), request.Output, err, request.TimeoutSeconds,
                      request.HasAround ? std::optional<std::string>(request.Around)
                                        : std::nullopt);
    }
    // Each case above returns, so only a mode value without a case gets here.
    return ExitTrouble;
}

std::vector<std::string> EditorStories(int argc, const char* const* argv) {
    // Not const, unlike the request in RunCommandLine, so that the files can be moved out below.
    TCommandLineRequest request = ParseCommandLine(ArgumentsOf(argc, argv));
    if (request.Mode != TProgramMode::Editor)
        return {};
    return std::move(request.Files);
}

} // namespace qor

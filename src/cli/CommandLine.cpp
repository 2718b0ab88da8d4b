#include "cli/CommandLine.h"

#include "cli/CommandLineOptions.h"
#include "cli/StoryModes.h"
#include "shell/SettingsFileName.h"

#include <ostream>

namespace qor {

std::optional<int> RunCommandLine(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const TCommandLineRequest request = ParseCommandLine(args);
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
        err << "qor-editor: " << request.Error << "\n"
            << "Try 'qor-editor --help' for more information.\n";
        return ExitTrouble;
    case TProgramMode::Check:
        return RunCheck(request.Files, out, err);
    case TProgramMode::Sections:
        return RunSections(request.Files.front(), out, err);
    case TProgramMode::ExportHtml:
        return RunExportHtml(request.Files.front(), request.Output, SettingsFileName, out, err);
    }
    return ExitTrouble;
}

} // namespace qor

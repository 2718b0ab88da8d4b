// qor-story: the editor's command-line modes as a program without a window.
#include "cli/CommandLine.h"

#include <iostream>

int main(int argc, char** argv) {
    if (const std::optional<int> status = qor::RunCommandLine(argc, argv, std::cout, std::cerr))
        return *status;
    // Without a mode the editor would open its window; this program has none.
    std::cerr << "qor-story: no mode given (--check, --sections, --stats, --play, --export-html, "
                 "--map or --lsp); see --help\n";
    return 2;
}

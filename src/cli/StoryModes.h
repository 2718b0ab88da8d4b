#pragma once
// The command-line modes that work on story files. Each writes its result to `out`,
// its complaints to `err`, and answers the program's exit status: 0 fine, 1 a
// story error, 2 a file that cannot be read or written. A mode that writes a file
// refuses an output that is one of its inputs (the story, the settings file).
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qor {

constexpr int ExitOk = 0;
constexpr int ExitStoryErrors = 1;
constexpr int ExitTrouble = 2;

// The bytes of a story file; nothing, after telling `err` why, when it cannot be read.
std::optional<std::string> ReadStory(const std::string& file, std::ostream& err);

// What --check --spelling asks for: the dictionary named (none: the settings
// file's choice, else en_US), the settings file and the personal word list.
struct TCheckSpelling {
    bool On = false;
    std::string Dictionary;
    std::string SettingsFile;
    std::string PersonalWordList;
};

// "FILE:LINE: error: MESSAGE" and "FILE:LINE: warning: MESSAGE" for each finding
// (the files a story names sought in its folder);
// with spelling on, "FILE:LINE: warning: unknown word 'WORD'" too.
int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err,
             const TCheckSpelling& spelling = {});

// "LINE: NAME" for each marker of the story.
int RunSections(const std::string& file, std::ostream& out, std::ostream& err);

// The story as an HTML page, coloured with the looks of the settings file
// `settingsFile`; written to `outputFile`, or to `out` when that is empty. The page
// shows the title and the body, and the header lines too when `withHeader`.
int RunExportHtml(const std::string& file, const std::string& outputFile, bool withHeader,
                  const std::string& settingsFile, std::ostream& out, std::ostream& err);

// The story map (sections, the options linking them, unreachable sections, and
// script commands, terminators and missing markers as badges) written to
// `outputFile`: SVG when its name ends in ".svg", DOT text otherwise. The whole
// story stands in layers; with `around` (a marker name in UTF-8), only that
// section's neighbourhood, laid out by Graphviz. The layout is given up after
// `timeoutSeconds` (0: no limit), with a message that the story is too large.
int RunMap(const std::string& file, const std::string& outputFile, std::ostream& err,
           double timeoutSeconds = 0, const std::optional<std::string>& around = std::nullopt);

} // namespace qor

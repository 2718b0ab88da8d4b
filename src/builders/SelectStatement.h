#pragma once
// The text of the "§SELECT" statement: the prompt line, one "§POS" line per option
// and the closing "§&" line. Windows-1252 bytes ("§" is 0xA7).
#include "core/ArrayList.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace qor {

// One option of a SELECT statement.
class TSwitchConfig {
public:
    enum : int { Link = 0, ScriptCommand = 1, Terminator = 2 };
    enum : int { OpenCommand = 0, CloseCommand = 1, EndCommand = 2 };

    std::string Description;
    int OptionType = Link;
    // Link: position in the available markers; script command: OpenCommand..EndCommand;
    // -1 when nothing was chosen; not used by terminators.
    int TargetIndex = 0;
    int KeyIndex = 0;     // 0 no key, 1..26 the letters A..Z, -1 nothing chosen
    std::string FileName; // the story that "%%OPEN" opens
};

// A list position that names no entry, as the list raises it:
// "List index out of bounds (5)".
class EListError : public std::out_of_range {
public:
    explicit EListError(int index);
    int Index() const { return index_; }

private:
    int index_;
};

inline const std::string SelectKeyword = "\xA7SELECT";
inline const std::string SelectEndLine = "\xA7&";

// "§SELECT " and the prompt as typed (a trailing blank stays for an empty prompt).
std::string SelectFirstLine(const std::string& prompt);

// "§POS <description> ?= <target>" and, for a key, " #<letter>". A link whose
// TargetIndex names no marker raises EListError.
std::string FormatSelectOption(const TSwitchConfig& option,
                               const std::vector<std::string>& markers);

// Appends the statement's lines to `lines`, one at a time, so that after an
// EListError `lines` holds everything written before the faulty option.
void AppendSelectLines(const std::string& prompt, const TArrayList<TSwitchConfig>& options,
                       const std::vector<std::string>& markers, std::vector<std::string>& lines);

// The statement as the dialog composes it, what keeps it from being inserted, and
// what the format allows but the author may not mean.
struct TSelectComposition {
    // Every line; a link to no available marker ends in " ?= " there.
    std::vector<std::string> Lines;
    // One sentence per fault, Windows-1252; empty when the statement is complete.
    std::vector<std::string> Problems;
    // One sentence per warning, Windows-1252; they never keep it from being inserted.
    std::vector<std::string> Warnings;

    bool Complete() const { return Problems.empty(); }
};

// The statement from the prompt and the options, never raising. It is incomplete,
// that is not fit for a story, when
// - a link names no available marker;
// - a script command has no command chosen, or "%%OPEN" no file.
// The format allows an empty or blank prompt and an option with an empty or blank
// description; they are warned of, as the reader would be asked or shown nothing.
// No options at all and options without a key are complete: the first gives the
// bare frame of a statement to fill in by hand, the second options picked by
// their description.
TSelectComposition ComposeSelect(const std::string& prompt,
                                 const TArrayList<TSwitchConfig>& options,
                                 const std::vector<std::string>& markers);

// The lines joined, each followed by CR LF: the text the dialog inserts.
std::string JoinWithLineBreaks(const std::vector<std::string>& lines);

} // namespace qor

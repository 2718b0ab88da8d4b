/*
 * Builds the text of a SELECT statement from a prompt, its options and the list of markers. Two
 * paths share OptionLine and TargetText. FormatSelectOption and AppendSelectLines raise EListError
 * at a link whose index names no marker, while ComposeSelect tests LinksToNoMarker first, writes
 * an empty target instead and reports the fault beside the lines. JoinWithLineBreaks then turns a
 * list of lines into one string.
 */
#include "builders/SelectStatement.h"

namespace qor {

EListError::EListError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")"), index_(index) {
}

std::string SelectFirstLine(const std::string& prompt) {
    return SelectKeyword + " " + prompt;
}

namespace {

std::string TargetText(const TSwitchConfig& option, const std::vector<std::string>& markers) {
    switch (option.OptionType) {
    case TSwitchConfig::Link:
        // With three markers the indexes 0 to 2 pass, while -1 and 3 raise. The size is cast to
        // int so that a negative index is compared as a negative number.
        if (option.TargetIndex < 0 || option.TargetIndex >= static_cast<int>(markers.size()))
            throw EListError(option.TargetIndex);
        return markers[static_cast<std::size_t>(option.TargetIndex)];
    case TSwitchConfig::ScriptCommand:
        switch (option.TargetIndex) {
        case TSwitchConfig::OpenCommand:
            return "%%OPEN <" + option.FileName + ">";
        case TSwitchConfig::CloseCommand:
            return "%%CLOSE";
        case TSwitchConfig::EndCommand:
            return "%%END";
        // A command index outside the three, such as -1, gives an empty target and does not raise,
        // unlike a bad link.
        default:
            return {};
        }
    case TSwitchConfig::Terminator:
        return ".";
    default:
        return {};
    }
}

std::string OptionLine(const TSwitchConfig& option, const std::string& target) {
    // The hex escape ends at "P" because that is no hex digit; a text starting with A to F would
    // be swallowed by it.
    std::string line = "\xA7POS " + option.Description + " ?= " + target;
    // Letters follow from ASCII: 1 + 64 is 65, "A", and 26 + 64 is 90, "Z". Both 0 and -1 leave
    // the key out.
    if (option.KeyIndex > 0)
        line += " #" + std::string(1, static_cast<char>(option.KeyIndex + 64));
    return line;
}

} // namespace

std::string FormatSelectOption(const TSwitchConfig& option,
                               const std::vector<std::string>& markers) {
    return OptionLine(option, TargetText(option, markers));
}

void AppendSelectLines(const std::string& prompt, const TArrayList<TSwitchConfig>& options,
                       const std::vector<std::string>& markers, std::vector<std::string>& lines) {
    lines.push_back(SelectFirstLine(prompt));
    // The line is formatted before it is pushed, so a raise at option 3 leaves the first line and
    // two options in `lines`, without the end line.
    for (int i = 0; i < options.Count(); ++i)
        lines.push_back(FormatSelectOption(*options.Get(i), markers));
    lines.push_back(SelectEndLine);
}

namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

bool LinksToNoMarker(const TSwitchConfig& option, const std::vector<std::string>& markers) {
    // These bounds must stay the same as those in TargetText, or ComposeSelect would let its
    // EListError through.
    return option.OptionType == TSwitchConfig::Link &&
           (option.TargetIndex < 0 || option.TargetIndex >= static_cast<int>(markers.size()));
}

// What is missing from one option. Short: the dialog shows it in a narrow box
// without word wrap.
std::vector<std::string> OptionFaults(const TSwitchConfig& option,
                                      const std::vector<std::string>& markers) {
    std::vector<std::string> faults;
    if (LinksToNoMarker(option, markers)) {
        // The index counts from 0 and the message from 1: index 4 with three markers reads "marker
        // 5 is missing".
        if (markers.empty())
            faults.push_back("no markers to link to");
        else if (option.TargetIndex < 0)
            faults.push_back("no marker chosen");
        else
            faults.push_back("marker " + std::to_string(option.TargetIndex + 1) + " is missing");
    }
    if (option.OptionType == TSwitchConfig::ScriptCommand) {
        if (option.TargetIndex < TSwitchConfig::OpenCommand ||
            option.TargetIndex > TSwitchConfig::EndCommand)
            faults.push_back("no command chosen");
        else if (option.TargetIndex == TSwitchConfig::OpenCommand && option.FileName.empty())
            faults.push_back("no file to open");
    }
    return faults;
}

} // namespace

TSelectComposition ComposeSelect(const std::string& prompt,
                                 const TArrayList<TSwitchConfig>& options,
                                 const std::vector<std::string>& markers) {
    TSelectComposition result;
    result.Lines.push_back(SelectFirstLine(prompt));
    if (IsBlank(prompt))
        result.Warnings.push_back("No prompt.");
    for (int i = 0; i < options.Count(); ++i) {
        const TSwitchConfig& option = *options.Get(i);
        // A faulty option still gets its line, so the result has two lines more than there are
        // options.
        result.Lines.push_back(OptionLine(option, LinksToNoMarker(option, markers)
                                                      ? std::string()
                                                      : TargetText(option, markers)));
        const std::string name = "Option " + std::to_string(i + 1) + ": ";
        if (IsBlank(option.Description))
            result.Warnings.push_back(name + "no description.");
        for (const std::string& fault : OptionFaults(option, markers))
            result.Problems.push_back(name + fault + ".");
    }
    result.Lines.push_back(SelectEndLine);
    return result;
}

std::string JoinWithLineBreaks(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace qor

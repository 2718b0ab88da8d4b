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
        default:
            return {};
        }
    case TSwitchConfig::Terminator:
        return ".";
    default:
        return {};
    }
}

} // namespace

std::string FormatSelectOption(const TSwitchConfig& option,
                               const std::vector<std::string>& markers) {
    std::string line = "\xA7POS " + option.Description + " ?= " + TargetText(option, markers);
    if (option.KeyIndex > 0)
        line += " #" + std::string(1, static_cast<char>(option.KeyIndex + 64));
    return line;
}

void AppendSelectLines(const std::string& prompt, const TArrayList<TSwitchConfig>& options,
                       const std::vector<std::string>& markers, std::vector<std::string>& lines) {
    lines.push_back(SelectFirstLine(prompt));
    for (int i = 0; i < options.Count(); ++i)
        lines.push_back(FormatSelectOption(*options.Get(i), markers));
    lines.push_back(SelectEndLine);
}

std::string JoinWithLineBreaks(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace qor

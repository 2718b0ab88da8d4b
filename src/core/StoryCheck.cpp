// Story checks: the header through the document's own reader, the statements and
// markers of the body by their written forms.
#include "StoryCheck.h"

#include "Errors.h"
#include "StoryEncoding.h"
#include "StoryGraph.h"
#include "core/QOREditorRTF.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace qor {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The 1-based column of `part` in `line`, 0 when it is not there.
int ColumnOf(std::string_view line, std::string_view part) {
    const std::size_t at = line.find(part);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The first option of the current choice that each key letter selects, by letter.
using TKeysInChoice = std::unordered_map<char, int>;

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Finds broken links on one "§POS" line, read as the story map reads it, and a key
// letter that an earlier option of the same choice has already taken.
void CheckOption(std::string_view line, int lineNumber,
                 const std::unordered_set<std::string_view>& markerNames, TKeysInChoice& keys,
                 std::vector<TStoryFinding>& findings) {
    const std::optional<TOptionTarget> target = OptionTargetOf(line);
    if (!target) {
        findings.push_back({lineNumber, TFindingKind::Warning,
                            "option without a target after ' ?= '", ColumnOf(line, OptionKeyword),
                            static_cast<int>(OptionKeyword.size())});
        return;
    }
    // A marker whose own name ends like a key suffix is still found by its full name;
    // then the suffix is part of the name, not a key.
    const bool linkedByFullName =
        !target->Terminal && !markerNames.count(target->Name) && markerNames.count(target->WithKey);
    if (target->WithKey.size() > target->Name.size() && !linkedByFullName) {
        const char key = target->WithKey.back();
        const auto [first, isNew] = keys.emplace(UpperCase(key), lineNumber);
        if (!isNew) {
            // The " #" and the letter that end the target.
            const int column = static_cast<int>(target->Start + target->Name.size()) + 2;
            findings.push_back({lineNumber, TFindingKind::Error,
                                "key " + Quoted(std::string(1, key)) +
                                    " used twice in one choice, first at line " +
                                    std::to_string(first->second),
                                column, 2});
        }
    }
    if (target->Terminal || markerNames.count(target->Name) || markerNames.count(target->WithKey))
        return;
    findings.push_back({lineNumber, TFindingKind::Error,
                        "link to missing marker " + Quoted(target->Name),
                        static_cast<int>(target->Start) + 1, static_cast<int>(target->Length)});
}

} // namespace

std::vector<TStoryFinding> CheckStoryLines(const std::vector<std::string>& lines) {
    std::vector<TStoryFinding> findings;

    std::vector<TMarkerPlace> places;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (IsMarkerLine(lines[i]))
            places.push_back({static_cast<int>(i) + 1, std::string(MarkerNameOf(lines[i]))});
    std::unordered_set<std::string_view> markerNames;
    std::unordered_map<std::string_view, int> firstDefinition;
    std::vector<TStoryFinding> duplicates;
    for (const TMarkerPlace& place : places) {
        markerNames.insert(place.Name);
        const auto [first, isNew] = firstDefinition.emplace(place.Name, place.Line);
        if (!isNew) {
            // The marker runs from its "$$" to the line's end.
            const std::string_view line = lines[static_cast<std::size_t>(place.Line) - 1];
            const int column = ColumnOf(line, MarkerTag);
            duplicates.push_back({place.Line, TFindingKind::Warning,
                                  "marker " + Quoted(place.Name) +
                                      " defined twice, first at line " +
                                      std::to_string(first->second),
                                  column, static_cast<int>(line.size()) - column + 1});
        }
    }

    int openSelect = 0; // line of a "§SELECT" still waiting for its "§&", 0 for none
    int openSelectColumn = 0;
    auto reportOpenSelect = [&] {
        if (openSelect > 0)
            findings.push_back({openSelect, TFindingKind::Warning,
                                std::string(SelectKeyword) + " without a closing " +
                                    std::string(SelectEnd) + " line",
                                openSelectColumn, static_cast<int>(SelectKeyword.size())});
    };
    TKeysInChoice keys; // of the options since the last "§SELECT" or "§&"
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;

        const std::size_t select = line.find(SelectKeyword);
        if (select != std::string_view::npos)
            keys.clear();
        if (line.find(OptionKeyword) != std::string_view::npos)
            CheckOption(line, lineNumber, markerNames, keys, findings);

        if (select != std::string_view::npos) {
            reportOpenSelect();
            openSelect = lineNumber;
            openSelectColumn = static_cast<int>(select) + 1;
        }
        const std::size_t from = select == std::string_view::npos ? 0 : select;
        if (line.find(SelectEnd, from) != std::string_view::npos) {
            openSelect = 0;
            keys.clear();
        }
    }
    reportOpenSelect();

    findings.insert(findings.end(), duplicates.begin(), duplicates.end());
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const TStoryFinding& a, const TStoryFinding& b) { return a.Line < b.Line; });
    return findings;
}

std::vector<TChoiceBlock> ChoiceBlocksOf(const std::vector<std::string>& lines) {
    std::vector<TChoiceBlock> blocks;
    bool open = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        const std::size_t select = line.find(SelectKeyword);
        if (select != std::string_view::npos) {
            if (open)
                blocks.back().Last = lineNumber - 1;
            blocks.push_back({lineNumber, lineNumber, false});
            open = true;
        }
        const std::size_t from = select == std::string_view::npos ? 0 : select;
        if (open && line.find(SelectEnd, from) != std::string_view::npos) {
            blocks.back().Last = lineNumber;
            blocks.back().Closed = true;
            open = false;
        }
    }
    if (open)
        blocks.back().Last = static_cast<int>(lines.size());
    return blocks;
}

std::string TLineTrackingEdit::Line(int index) const {
    lastLineRead_ = index;
    return MemoryRichEdit::Line(index);
}

std::vector<std::string> LinesOf(const TRichEditControl& edit) {
    std::vector<std::string> lines;
    const int count = edit.LineCount();
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(edit.Line(i));
    return lines;
}

std::optional<TStoryFinding> ParseHeaderFinding(TQOREditorRTF& document, TLineTrackingEdit& edit) {
    edit.ForgetLastLineRead();
    auto finding = [&edit](const std::exception& error) {
        const int lastLine = std::max(1, edit.LineCount());
        const int line = std::clamp(edit.LastLineRead() + 1, 1, lastLine);
        return TStoryFinding{line, TFindingKind::Error, error.what()};
    };
    // Exactly the errors the header reader raises; anything else is no story fault.
    try {
        document.ParseHeader();
    } catch (const EQORFileError& error) {
        return finding(error);
    } catch (const EConvertError& error) {
        return finding(error);
    } catch (const EAccessViolation& error) {
        return finding(error);
    }
    return std::nullopt;
}

std::vector<TStoryFinding> CheckStory(const std::string& bytes) {
    TLineTrackingEdit edit;
    TQOREditorRTF document(edit);
    std::optional<TWindows1252Conversion> converted;
    if (LooksLikeUtf8(bytes))
        converted = Utf8ToWindows1252(bytes);
    edit.SetText(converted ? converted->Bytes : bytes);
    std::optional<TStoryFinding> headerError = ParseHeaderFinding(document, edit);
    // A header that reads well but has no "<BODY>" line after it: the editor cannot
    // rewrite it, and every viewer reads the whole story as header.
    if (!headerError) {
        try {
            document.CheckBodyLine();
        } catch (const EQORFileError& error) {
            headerError = TStoryFinding{1, TFindingKind::Error, error.what()};
        }
    }

    const std::vector<std::string> lines = LinesOf(edit);
    std::vector<TStoryFinding> findings = CheckStoryLines(lines);
    if (headerError) {
        const auto at = std::find_if(findings.begin(), findings.end(), [&](const TStoryFinding& f) {
            return f.Line >= headerError->Line;
        });
        findings.insert(at, *headerError);
    }
    return findings;
}

std::optional<std::string> Utf8FileWarning(const std::string& bytes) {
    if (!LooksLikeUtf8(bytes))
        return std::nullopt;
    std::string warning = "file looks like UTF-8, but stories are Windows-1252 text";
    const std::vector<std::string> unstorable = Utf8ToWindows1252(bytes)->Unstorable;
    for (std::size_t i = 0; i < unstorable.size(); ++i)
        warning += (i == 0 ? ", which cannot store " : ", ") + Quoted(unstorable[i]);
    return warning;
}

} // namespace qor

// Story checks: the header through the document's own reader, the statements and
// markers of the body by their written forms.
#include "StoryCheck.h"

#include "Errors.h"
#include "StoryEncoding.h"
#include "StoryFlow.h"
#include "StoryGraph.h"
#include "Windows1252Utf8.h"
#include "core/QOREditorRTF.h"

#include <algorithm>
#include <filesystem>
#include <map>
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

// Folds a to z and leaves other bytes as they are, whatever the locale, so accented letters in
// upper and lower case stay different, in keys as in file names.
char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Finds broken links on one "§POS" line, read as the story map reads it, and a key
// letter that an earlier option of the same choice has already taken.
void CheckOption(std::string_view line, int lineNumber,
                 const std::unordered_set<std::string_view>& markerNames, TKeysInChoice& keys,
                 std::vector<TStoryFinding>& findings) {
    const std::optional<TOptionTarget> target = OptionTargetOf(line);
    // Without a target there is neither a key nor a link to look at, so this is the option's one
    // finding.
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
    // A longer WithKey means the target ends in a key: "CAVE #b" has the Name "CAVE" and the key
    // b. Keys are compared in upper case but quoted as written, and emplace keeps the first line,
    // so a third use still refers to the first.
    if (target->WithKey.size() > target->Name.size() && !linkedByFullName) {
        const char key = target->WithKey.back();
        const auto [first, isNew] = keys.emplace(UpperCase(key), lineNumber);
        // With Start 20 and a name of 4 bytes, the space is at offset 24 and the "#" at 25, which
        // is column 26 = 20 + 4 + 2. The length 2 then covers "#" and the letter.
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
    // A key used twice does not end the check, so one option can bring both findings. A marker
    // matching the target with or without its key satisfies the link.
    if (target->Terminal || markerNames.count(target->Name) || markerNames.count(target->WithKey))
        return;
    findings.push_back({lineNumber, TFindingKind::Error,
                        "link to missing marker " + Quoted(target->Name),
                        static_cast<int>(target->Start) + 1, static_cast<int>(target->Length)});
}

// Where a flow finding's path leads, as the end of its message.
std::string PathNote(const std::optional<TFlowPath>& path) {
    // No path and an empty path differ: without one the message gets no note, while an empty one
    // means that no option has to be picked to get there.
    if (!path)
        return "";
    return path->empty() ? " (at the start)" : " (path " + PathText(*path) + ")";
}

// Takes the flow's line, counted from 0, and makes it 1-based. The path goes into the message as
// text and into Path as numbers; the default column 0 points at the whole line.
TStoryFinding FlowFinding(int line, TFindingKind kind, std::string message,
                          const std::optional<TFlowPath>& path, int column = 0, int length = 0) {
    TStoryFinding finding{line + 1, kind, std::move(message) + PathNote(path), column, length};
    finding.Path = path;
    return finding;
}

// Left without quotes, the start section cannot be mistaken for a marker of that name, which would
// appear as '(start)'.
std::string SectionName(const TFlowSection& section) {
    return section.Implicit ? "(start)" : Quoted(section.Name);
}

bool SameLetters(const std::string& a, const std::string& b) {
    // The sizes have to be compared first: this form of std::equal has no end for `b` and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperCase(x) == UpperCase(y);
           });
}

} // namespace

// Works in two passes, because an option may link to a marker further down: the first gathers the
// marker names, the second reads options and choice statements against them.
std::vector<TStoryFinding> CheckStoryLines(const std::vector<std::string>& lines) {
    std::vector<TStoryFinding> findings;

    std::vector<TMarkerPlace> places;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (IsMarkerLine(lines[i]))
            places.push_back({static_cast<int>(i) + 1, std::string(MarkerNameOf(lines[i]))});
    // This set and the map below hold views into the names in `places`, which must therefore not
    // grow or change from here on.
    std::unordered_set<std::string_view> markerNames;
    std::unordered_map<std::string_view, int> firstDefinition;
    std::vector<TStoryFinding> duplicates;
    for (const TMarkerPlace& place : places) {
        markerNames.insert(place.Name);
        const auto [first, isNew] = firstDefinition.emplace(place.Name, place.Line);
        if (!isNew) {
            // The marker runs from its "$$" to the line's end.
            const std::string_view line = lines[static_cast<std::size_t>(place.Line) - 1];
            // Columns count from 1, so a line of 8 bytes with its "$$" at column 1 gets the length
            // 8 - 1 + 1 = 8.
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
    // Runs when the next "§SELECT" turns up and once more after the last line; with openSelect at
    // 0 it adds nothing.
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
        // Cleared before the option check below, so that an option on the same line as "§SELECT"
        // counts for the new choice and not for the one before.
        if (select != std::string_view::npos)
            keys.clear();
        if (line.find(OptionKeyword) != std::string_view::npos)
            CheckOption(line, lineNumber, markerNames, keys, findings);

        if (select != std::string_view::npos) {
            reportOpenSelect();
            openSelect = lineNumber;
            openSelectColumn = static_cast<int>(select) + 1;
        }
        // On a line with a "§SELECT" the closing sign is sought from there on. A choice written on
        // one line thus opens and closes at once, and a "§&" in front of the statement does not
        // close it.
        const std::size_t from = select == std::string_view::npos ? 0 : select;
        if (line.find(SelectEnd, from) != std::string_view::npos) {
            openSelect = 0;
            keys.clear();
        }
    }
    reportOpenSelect();

    findings.insert(findings.end(), duplicates.begin(), duplicates.end());
    // An unclosed "§SELECT" is reported at a later line than its own, and the duplicates were
    // appended in one go, hence the sort. Being stable, it keeps findings of one line in the order
    // they were added, duplicates last.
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
            // Last is provisional until the block ends by a "§&", the next "§SELECT" or the end of
            // the text. While `open` holds, blocks.back() is the block being read.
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

// The answer has three states, so compare it with true or false: testing the optional itself only
// tells whether there was an answer.
std::optional<bool> FindStoryFile(std::string_view name, const std::string& storyFolder) {
    return LookUpStoryFile(name, storyFolder).Found;
}

// Tries the path as written first and walks it part by part, ignoring case, only when that finds
// no regular file. The error_code overloads keep a missing or unreadable folder from throwing.
TStoryFileLookup LookUpStoryFile(std::string_view name, const std::string& storyFolder) {
    namespace fs = std::filesystem;
    const bool driveLetter = name.size() >= 2 && name[1] == ':';
    const bool network = name.substr(0, 2) == "\\\\";
    if (driveLetter || network || name.find_first_of("*?") != std::string_view::npos)
        return {};
    // The name comes as Windows-1252 bytes, while paths are handled as UTF-8 here. The conversion
    // comes before the backslashes are replaced, so the separators are settled before the path is
    // split.
    std::string written = Windows1252ToUtf8(name);
    std::replace(written.begin(), written.end(), '\\', '/');
    // The / operator drops storyFolder when the written path is absolute; the walk below makes the
    // same distinction by starting from the root path.
    const fs::path path = fs::path(storyFolder) / fs::path(written);
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return {true, path.string()};
    // Stories written where letter case does not matter: each part of the path
    // matched in either case.
    fs::path found = path.is_absolute() ? path.root_path() : fs::path(storyFolder);
    const fs::path relative = path.is_absolute() ? path.relative_path() : fs::path(written);
    for (const fs::path& part : relative) {
        // A directory listing leaves out "." and "..", so they would never match an entry and are
        // appended as they stand.
        if (part == "." || part == "..") {
            found /= part;
            continue;
        }
        bool matched = false;
        // For "Pics\Cave.bmp" the first round may find "PICS" and the second, inside it,
        // "cave.BMP"; the name on disk is what goes into `found`. An empty folder path is listed
        // as ".". An error ends the loop with `matched` still false, which counts as not found.
        for (fs::directory_iterator entry(found.empty() ? fs::path(".") : found, error), end;
             !error && entry != end; entry.increment(error)) {
            if (SameLetters(entry->path().filename().string(), part.string())) {
                found /= entry->path().filename();
                matched = true;
                break;
            }
        }
        if (!matched)
            return {false, {}};
    }
    // The last part may have matched a folder, which is no answer for a file.
    if (!fs::is_regular_file(found, error))
        return {false, {}};
    return {true, found.string()};
}

std::vector<TStoryFinding> CheckStoryFlow(const TStoryFlow& flow,
                                          const std::vector<std::string>& lines,
                                          const std::string& storyFolder) {
    std::vector<TStoryFinding> findings;
    // The flow's line (from 0), empty should the lists ever disagree.
    const auto lineAt = [&lines](int index) {
        // A negative index becomes a huge one in the cast and so gives the empty view too.
        return static_cast<std::size_t>(index) < lines.size()
                   ? std::string_view(lines[static_cast<std::size_t>(index)])
                   : std::string_view();
    };
    const std::vector<TFlowSection>& sections = flow.Sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        // A negative Choices marks a section that cannot be reached. The implicit start section is
        // passed over, having no marker line to point at.
        if (sections[s].Choices >= 0 || sections[s].Implicit)
            continue;
        const std::string_view line = lineAt(sections[s].Line);
        const int column = ColumnOf(line, MarkerTag);
        findings.push_back(FlowFinding(sections[s].Line, TFindingKind::Warning,
                                       "section " + SectionName(sections[s]) + " is unreachable",
                                       std::nullopt, column,
                                       static_cast<int>(line.size()) - column + 1));
    }
    for (const TFlowLoop& loop : flow.Loops()) {
        // A name defined twice is named once.
        std::vector<std::string> named;
        // Compares the finished names, which also decide the wording: a loop over two sections
        // both called A is reported as "section 'A' loops forever", in the singular.
        for (const std::size_t s : loop.Sections)
            if (std::find(named.begin(), named.end(), SectionName(sections[s])) == named.end())
                named.push_back(SectionName(sections[s]));
        std::string names;
        for (const std::string& name : named)
            names += (names.empty() ? "" : ", ") + name;
        findings.push_back(FlowFinding(
            loop.Line, TFindingKind::Warning,
            "no way out: " + (named.size() == 1 ? "section " + names + " loops forever"
                                                : "sections " + names + " loop forever"),
            loop.Path));
    }
    const std::vector<TFlowBlock>& blocks = flow.Blocks();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const TFlowBlock& block = blocks[b];
        // Only a finding needs the path here: a path for every block would cost the
        // blocks times the paths' lengths.
        std::optional<std::optional<TFlowPath>> pathHere;
        const auto pathToBlock = [&]() -> const std::optional<TFlowPath>& {
            // The outer optional tells whether the flow has been asked yet, the inner one whether
            // there is a path. A block without a path is thus asked about once, not at every
            // finding.
            if (!pathHere)
                pathHere = flow.PathToBlock(b);
            return *pathHere;
        };
        if (block.Options.empty()) {
            const std::optional<TFlowPath>& path = pathToBlock();
            const std::string_view line = lineAt(block.Line);
            findings.push_back(
                FlowFinding(block.Line, TFindingKind::Error, "choice with no options", path,
                            ColumnOf(line, SelectKeyword), static_cast<int>(SelectKeyword.size())));
        }
        // Options alike in description and target, the key aside.
        std::map<std::pair<std::string_view, std::string_view>, int> seen;
        for (std::size_t k = 0; k < block.Options.size(); ++k) {
            const TFlowOption& option = block.Options[k];
            const std::string_view line = lineAt(option.Line);
            // The keys are views into the block's options, which the flow owns and nothing changes
            // here. emplace leaves the first entry in place, so later copies all name the first
            // line.
            const auto [first, isNew] =
                seen.emplace(std::make_pair(std::string_view(option.Description),
                                            std::string_view(option.Target)),
                             option.Line);
            if (!isNew)
                findings.push_back(FlowFinding(option.Line, TFindingKind::Warning,
                                               "option duplicated, first at line " +
                                                   std::to_string(first->second + 1),
                                               pathToBlock(), ColumnOf(line, OptionKeyword),
                                               static_cast<int>(OptionKeyword.size())));
            // An optional without a value is not equal to false, so a name that cannot be judged
            // on this system, such as one with a drive letter, brings no warning.
            if (option.Kind == TTargetKind::Open && !storyFolder.empty() &&
                FindStoryFile(option.Target, storyFolder) == false) {
                // A copy, since the block's own path serves its other findings too. The option's
                // number, counted from 1, is added to it: the third option of a block reached by
                // 2/1 gives 2/1/3.
                std::optional<TFlowPath> optionPath = pathToBlock();
                if (optionPath)
                    optionPath->push_back(static_cast<int>(k) + 1);
                // The flow's option is not asked for its place in the line, so the line is read
                // again for it. If that fails, column and length are 0 and the finding means the
                // whole line.
                const std::optional<TOptionLine> read = ReadOptionLine(line);
                findings.push_back(
                    FlowFinding(option.Line, TFindingKind::Warning,
                                std::string(OpenCommand.substr(0, OpenCommand.size() - 2)) +
                                    " of missing file " + Quoted(option.Target),
                                optionPath, read ? static_cast<int>(read->TargetStart) + 1 : 0,
                                read ? static_cast<int>(read->Name.size()) : 0));
            }
        }
    }
    if (!storyFolder.empty())
        for (int i = flow.BodyFirst(); i < flow.BodyEnd(); ++i) {
            const std::string_view line = lineAt(i);
            const std::optional<std::string_view> picture = ImagePathOf(line);
            // True and "cannot tell" both differ from false, so the loop goes on to the warning
            // only for a picture known to be missing.
            if (!picture || FindStoryFile(*picture, storyFolder) != false)
                continue;
            // The column comes from the distance between two pointers, which works because
            // `picture` is a view into `line`; a copied path would break it. PathToLine is called
            // here, after the tests, so lines without a finding cost no path search.
            findings.push_back(
                FlowFinding(i, TFindingKind::Warning,
                            std::string(ImageKeyword) + " of missing picture " + Quoted(*picture),
                            flow.PathToLine(i), static_cast<int>(picture->data() - line.data()) + 1,
                            static_cast<int>(picture->size())));
        }
    // The findings were gathered by kind: sections, loops, blocks, then pictures. The stable sort
    // brings them into line order and keeps that sequence within a line.
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const TStoryFinding& a, const TStoryFinding& b) { return a.Line < b.Line; });
    return findings;
}

std::string TLineTrackingEdit::Line(int index) const {
    // Noted before the read, so the index is known even if the read throws. The member is mutable
    // because reading a line is a const call.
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
    // Otherwise a line read before this call could be taken for the place of an error raised
    // before the header reader reads its first.
    edit.ForgetLastLineRead();
    auto finding = [&edit](const std::exception& error) {
        // At least 1, even for a control without lines, because std::clamp needs an upper bound no
        // lower than its lower one.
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

namespace {

// The control's text replaced by the bytes, in their Windows-1252 form when they
// look like UTF-8.
void SetStoryText(TLineTrackingEdit& edit, const std::string& bytes) {
    std::optional<TWindows1252Conversion> converted;
    if (LooksLikeUtf8(bytes))
        converted = Utf8ToWindows1252(bytes);
    // Bytes that do not look like UTF-8, or that the conversion gives nothing for, go in
    // unchanged.
    edit.SetText(converted ? converted->Bytes : bytes);
}

} // namespace

TStoryFlow StoryFlowOf(const std::string& bytes) {
    // Declared before the document, which works on it, so that it is destroyed after it.
    // CheckStoryText keeps the same order.
    TLineTrackingEdit edit;
    TQOREditorRTF document(edit);
    SetStoryText(edit, bytes);
    ParseHeaderFinding(document, edit); // for its user fonts; errors are the check's
    // The count has to be read after ParseHeader, which fills UserFonts. After a header error it
    // is whatever the reader had gathered by then.
    return TStoryFlow(edit.Text(), static_cast<std::size_t>(document.UserFonts.Count()));
}

// Settles only the form of the bytes. CheckStoryText does no conversion of its own, so a caller
// going there directly has to hand it Windows-1252 text.
std::vector<TStoryFinding> CheckStory(const std::string& bytes, const std::string& storyFolder) {
    if (!LooksLikeUtf8(bytes))
        return CheckStoryText(bytes, storyFolder).Findings;
    return CheckStoryText(Utf8ToWindows1252(bytes)->Bytes, storyFolder).Findings;
}

// The order matters: the text is set, the header parsed, and only then are the fonts and keywords
// taken from the document. A header error does not stop the check; the body and the flow are still
// read and reported.
TStoryCheck CheckStoryText(const std::string& text, const std::string& storyFolder) {
    TLineTrackingEdit edit;
    TQOREditorRTF document(edit);
    edit.SetText(text);
    std::optional<TStoryFinding> headerError = ParseHeaderFinding(document, edit);
    // A header that reads well but has no "<BODY>" line after it: the editor cannot
    // rewrite it, and every viewer reads the whole story as header.
    if (!headerError) {
        // Tried only after a header without errors, so at most one header finding comes out of the
        // two steps.
        try {
            document.CheckBodyLine();
        } catch (const EQORFileError& error) {
            headerError = TStoryFinding{1, TFindingKind::Error, error.what()};
        }
    }

    std::vector<std::string> lines = LinesOf(edit);
    std::vector<TStoryFinding> findings = CheckStoryLines(lines);
    const std::size_t userFonts = static_cast<std::size_t>(document.UserFonts.Count());
    TStoryFlow flow(edit.Text(), userFonts);
    const std::vector<TStoryFinding> flowFindings = CheckStoryFlow(flow, lines, storyFolder);
    findings.insert(findings.end(), flowFindings.begin(), flowFindings.end());
    // Both lists are sorted already, but not together. On a shared line the findings of
    // CheckStoryLines stay ahead of those on the flow.
    std::stable_sort(
        findings.begin(), findings.end(),
        [](const TStoryFinding& a, const TStoryFinding& b) { return a.Line < b.Line; });
    if (headerError) {
        const auto at = std::find_if(findings.begin(), findings.end(), [&](const TStoryFinding& f) {
            return f.Line >= headerError->Line;
        });
        findings.insert(at, *headerError);
    }
    // The values follow the order of TStoryCheck's members. `lines` may be moved from now that the
    // flow check is done with it. HeaderRead is false for a missing "<BODY>" line as well as for
    // an error in the header itself.
    return {std::move(findings), std::move(lines), std::move(flow),
            document.Keywords,   userFonts,        !headerError};
}

std::optional<std::string> Utf8FileWarning(const std::string& bytes) {
    if (!LooksLikeUtf8(bytes))
        return std::nullopt;
    std::string warning = "file looks like UTF-8, but stories are Windows-1252 text";
    // Copied into a variable of its own because the conversion's result is a temporary that is
    // gone after this statement.
    const std::vector<std::string> unstorable = Utf8ToWindows1252(bytes)->Unstorable;
    // The first character brings the clause, the rest a comma: two of them give ", which cannot
    // store 'X', 'Y'". With none, the warning ends after its first sentence.
    for (std::size_t i = 0; i < unstorable.size(); ++i)
        warning += (i == 0 ? ", which cannot store " : ", ") + Quoted(unstorable[i]);
    return warning;
}

} // namespace qor

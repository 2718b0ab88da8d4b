/*
 * Runs the check, sections, HTML export and map modes on story files. Each reads its story through
 * ReadStory, hands the bytes to the core or map code and writes the result to a stream or an
 * output file. Where an output file is named, it is compared with the inputs before any of them is
 * read. Problems become a message on `err` and an exit status: the exceptions caught here end in
 * ExitTrouble, while errors in the story itself give ExitStoryErrors.
 */
#include "cli/StoryModes.h"

#include "cli/ExportLooks.h"
#include "cli/TerminalText.h"
#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/HtmlExport.h"
#include "core/QOREditorRTF.h"
#include "core/StoryCheck.h"
#include "core/StoryEncoding.h"
#include "core/StoryGraph.h"
#include "core/Windows1252Utf8.h"
#include "map/FoldedStoryMap.h"
#include "map/StoryMapSvg.h"
#include "settings/IniFile.h"
#include "spelling/DictionaryFolders.h"
#include "spelling/SpellingSettings.h"
#include "spelling/StorySpelling.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace qor {

namespace {

// "FILE:LINE: KIND: MESSAGE", the message already UTF-8; file names are printed
// as given. Control bytes of either are escaped.
void PrintUtf8Finding(std::ostream& out, const std::string& file, int line, TFindingKind kind,
                      const std::string& message) {
    out << TerminalText(file) << ':' << line << ": "
        << (kind == TFindingKind::Error ? "error" : "warning") << ": " << TerminalText(message)
        << '\n';
}

// A line break inside the message comes out as \x0a, so each complaint stays on one line.
void PrintError(std::ostream& err, const std::string& message) {
    err << "qor-editor: " << TerminalText(message) << '\n';
}

// An output that is one of the inputs would be gone before the result is read:
// refused, however it is named (a link, another path to it).
bool IsAnInput(const std::string& output, const std::vector<std::string>& inputs,
               std::ostream& err) {
    for (const std::string& input : inputs)
        if (IsSameFile(output, input)) {
            PrintError(err, "output '" + output + "' is the input file '" + input +
                                "'; choose another output file");
            return true;
        }
    return false;
}

// Story text reaches the terminal as UTF-8.
void PrintFinding(std::ostream& out, const std::string& file, const TStoryFinding& finding) {
    PrintUtf8Finding(out, file, finding.Line, finding.Kind, Windows1252ToUtf8(finding.Message));
}

// Only the part from the last dot counts, in either case: "map.SVG" gives ".svg" and is a match,
// "map.svg.dot" gives ".dot" and is not. A name without a dot leaves the extension empty. Only A
// to Z are lowered, so the locale plays no part.
bool IsSvgName(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    for (char& c : extension)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return extension == ".svg";
}

// The speller --check --spelling asks for; none (after telling why) when its
// dictionary cannot be had.
std::unique_ptr<TSpeller> CheckSpeller(const TCheckSpelling& spelling, std::ostream& err) {
    std::string dictionary = spelling.Dictionary;
    // A dictionary named on the command line is used as it stands, and the settings file is then
    // not opened. Otherwise the settings decide, but a stored SpellingOff gives the default
    // dictionary, because --spelling has asked for the check.
    if (dictionary.empty()) {
        dictionary = TIniFile(spelling.SettingsFile)
                         .ReadString(SpellingSection, DictionaryKey, DefaultDictionaryName);
        if (dictionary == SpellingOff)
            dictionary = DefaultDictionaryName;
    }
    try {
        return OpenSpeller(dictionary, spelling.PersonalWordList);
    } catch (const std::runtime_error& error) { // EFileError, or an encoding iconv lacks
        PrintError(err, error.what());
        return nullptr;
    }
}

void PrintMisspellings(std::ostream& out, const std::string& file, std::string bytes,
                       TSpeller& speller) {
    // The words found are turned from Windows-1252 into UTF-8 below, so a UTF-8 story has to be
    // brought into Windows-1252 first. When the conversion gives nothing, the bytes are searched
    // as they were read.
    if (LooksLikeUtf8(bytes))
        if (const std::optional<TWindows1252Conversion> conversion = Utf8ToWindows1252(bytes))
            bytes = conversion->Bytes;
    for (const TMisspelling& misspelling : FindMisspellings(bytes, speller))
        PrintUtf8Finding(out, file, misspelling.Line, TFindingKind::Warning,
                         "unknown word '" + Windows1252ToUtf8(misspelling.Word) + "'");
}

} // namespace

std::optional<std::string> ReadStory(const std::string& file, std::ostream& err) {
    try {
        return ReadFileBytes(file);
    } catch (const EFileError& error) {
        PrintError(err, error.what());
        return std::nullopt;
    }
}

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err,
             const TCheckSpelling& spelling) {
    std::unique_ptr<TSpeller> speller;
    // The dictionary is opened once, before the first story, so a missing one ends the run with no
    // findings printed.
    if (spelling.On && !(speller = CheckSpeller(spelling, err)))
        return ExitTrouble;
    int status = ExitOk;
    for (const std::string& file : files) {
        const std::optional<std::string> bytes = ReadStory(file, err);
        if (!bytes) {
            // An unreadable file does not stop the run: the files after it are still checked, and
            // the status stays at ExitTrouble to the end.
            status = ExitTrouble;
            continue;
        }
        // This message is UTF-8 already, so it must not go through PrintFinding, which would
        // convert it a second time.
        if (const std::optional<std::string> warning = Utf8FileWarning(*bytes))
            PrintUtf8Finding(out, file, 1, TFindingKind::Warning, *warning);
        // The files a story names are sought beside it.
        const std::string folder = std::filesystem::path(file).parent_path().string();
        // A bare "story.txt" has an empty parent path, so "." stands in for it; "tales/story.txt"
        // gives "tales".
        for (const TStoryFinding& finding : CheckStory(*bytes, folder.empty() ? "." : folder)) {
            PrintFinding(out, file, finding);
            // Only errors raise the status; warnings and unknown words leave it alone. The maximum
            // keeps an earlier ExitTrouble: an unreadable file (2) followed by a story with an
            // error (1) still answers 2.
            if (finding.Kind == TFindingKind::Error)
                status = std::max(status, ExitStoryErrors);
        }
        if (speller)
            PrintMisspellings(out, file, *bytes, *speller);
    }
    out.flush();
    return status;
}

int RunSections(const std::string& file, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> bytes = ReadStory(file, err);
    if (!bytes)
        return ExitTrouble;
    // The control's text, as the editor's sections view reads it.
    MemoryRichEdit edit;
    edit.SetText(*bytes);
    for (const TMarkerPlace& marker : MarkerLines(edit.Text()))
        out << marker.Line << ": " << TerminalText(Windows1252ToUtf8(marker.Name)) << '\n';
    out.flush();
    return ExitOk;
}

int RunExportHtml(const std::string& file, const std::string& outputFile, bool withHeader,
                  const std::string& settingsFile, std::ostream& out, std::ostream& err) {
    // The settings file is an input too, as the looks are read from it. An empty output name means
    // `out`, so there is nothing to compare.
    if (!outputFile.empty() && IsAnInput(outputFile, {file, settingsFile}, err))
        return ExitTrouble;
    TStoryLooks looks;
    try {
        // The looks come before the story, so a bad settings value ends the export without the
        // story being opened.
        looks = ReadStoryLooks(settingsFile);
    } catch (const std::runtime_error& error) { // EConvertError, or "Invalid Token!"
        PrintError(err, settingsFile + ": " + error.what());
        return ExitTrouble;
    }
    const std::optional<std::string> bytes = ReadStory(file, err);
    if (!bytes)
        return ExitTrouble;

    // The editor's control starts in this font, and the document takes its span
    // fonts from it before the settings are loaded.
    TFont startFont;
    startFont.Name = "MS Sans Serif";
    startFont.Size = 10;
    startFont.Color = clBlack;
    TLineTrackingEdit edit(startFont);
    TQOREditorRTF document(edit);
    // This has to follow the document's construction, which takes the control's start font, and
    // precede Highlight, which colours with the fonts set here.
    ApplyStoryLooks(looks, document, edit);
    edit.SetText(*bytes);
    // The editor colours a story only after its header has been read.
    if (const std::optional<TStoryFinding> headerError = ParseHeaderFinding(document, edit)) {
        // The finding goes to `err`, not to `out` as in RunCheck, because `out` may be carrying
        // the page. Nothing has been written yet, so an existing output file stays as it was.
        PrintFinding(err, file, *headerError);
        return ExitStoryErrors;
    }
    document.Highlight();

    // Filled from the control only after Highlight, so that the font runs hold the colouring.
    THtmlStory story;
    story.Text = edit.Text();
    CollectFontRuns(edit, story.Fonts, story.Runs);
    story.BaseFont = edit.BaseFont();
    story.Background = edit.BackgroundColor();
    story.Title = document.Title;
    story.WithHeader = withHeader;
    const std::string page = ExportHtml(story);

    if (outputFile.empty()) {
        out << page;
        out.flush();
        // Tested after the flush, so that a write that failed, on a full disk for instance, is
        // answered with ExitTrouble.
        return out ? ExitOk : ExitTrouble;
    }
    try {
        WriteFileAtomically(outputFile, page);
    } catch (const EFileError& error) {
        PrintError(err, error.what());
        return ExitTrouble;
    }
    return ExitOk;
}

namespace {

// The section named `utf8`, its first definition.
std::optional<std::size_t> SectionNamed(const TStoryGraph& graph, const std::string& utf8) {
    // Section names are compared in Windows-1252, byte for byte, so case matters. A name that
    // cannot be converted leaves `name` empty; the loop then never starts and no section is found.
    // The implicit section is passed over, since no marker in the story names it.
    const std::optional<TWindows1252Conversion> name = Utf8ToWindows1252(utf8);
    for (std::size_t s = 0; name && s < graph.Sections.size(); ++s)
        if (!graph.Sections[s].Implicit && graph.Sections[s].Name == name->Bytes)
            return s;
    return std::nullopt;
}

} // namespace

int RunMap(const std::string& file, const std::string& outputFile, std::ostream& err,
           double timeoutSeconds, const std::optional<std::string>& around) {
    if (IsAnInput(outputFile, {file}, err))
        return ExitTrouble;
    std::optional<std::string> bytes = ReadStory(file, err);
    if (!bytes)
        return ExitTrouble;
    // A story saved as UTF-8 is read as the editor would keep it, so that its names
    // come out right.
    if (LooksLikeUtf8(*bytes))
        bytes = Utf8ToWindows1252(*bytes)->Bytes;
    const TStoryGraph graph = ExtractStoryGraph(*bytes);
    // Stays empty when the whole story is to be drawn; otherwise it is the index in graph.Sections
    // of the section in the centre.
    std::optional<std::size_t> middle;
    if (around) {
        middle = SectionNamed(graph, *around);
        if (!middle) {
            err << "qor-editor: " << file << ": no marker '" << TerminalText(*around)
                << "' in the story\n";
            return ExitTrouble;
        }
    }
    // The time limit reaches only the two layout calls of the SVG branch. The DOT branch takes no
    // `layout`, which is why the timeout message offers DOT text as a way out.
    TLayoutRun layout;
    layout.TimeLimitSeconds = timeoutSeconds;
    try {
        std::string drawing;
        if (IsSvgName(outputFile)) {
            drawing = StoryMapLayoutSvg(graph, middle ? LayOutNeighbourhood(graph, *middle, layout)
                                                      : LayOutWholeStory(graph, layout));
        } else {
            const TMapPlan plan =
                middle ? PlanNeighbourhood(graph, *middle) : PlanWholeStory(graph);
            drawing = FoldedMapToDot(graph, plan, SizeBoxes(graph, plan));
        }
        // Written only once the drawing is complete, so a layout that times out or fails leaves an
        // earlier map in place.
        WriteFileAtomically(outputFile, drawing);
    } catch (const ELayoutTimeout& error) {
        err << "qor-editor: " << file << ": " << error.what()
            << "; allow more with --timeout=SECONDS, or write the DOT text (-o MAP.dot)\n";
        return ExitTrouble;
    } catch (const EFileError& error) {
        // EFileError is a std::runtime_error as well, so it must be caught before the general
        // handler below, which would put the story's name in front of a message about the output
        // file.
        err << "qor-editor: " << error.what() << '\n';
        return ExitTrouble;
    } catch (const std::runtime_error& error) { // the layout refused the map
        err << "qor-editor: " << file << ": " << error.what() << '\n';
        return ExitTrouble;
    }
    return ExitOk;
}

} // namespace qor

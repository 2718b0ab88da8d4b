#pragma once
// The written forms of a story, in one place: its tags, keywords, markers and the
// targets of its options. Story text is Windows-1252, so "§" is the byte 0xA7.
// Everything that reads a story asks here instead of spelling the forms again.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The byte "§" that starts every statement and user-font tag.
constexpr char SectionSign = '\xA7';

// Header and body tags, each alone on its line.
constexpr std::string_view DataTag = "<DATA>";
constexpr std::string_view ControlsTag = "<CONTROLS>";
constexpr std::string_view FontTag = "<FONT>";
constexpr std::string_view UserFontTag = "<UFONT>";
constexpr std::string_view TitleTag = "<TITLE>";
constexpr std::string_view BodyTag = "<BODY>";
constexpr std::string_view EndTag = "<END>";

// A line holding "$$" names a place (a marker); a line starting with "//" is a
// remark for the author.
constexpr std::string_view MarkerTag = "$$";
constexpr std::string_view RemarkTag = "//";

// Statements.
constexpr std::string_view SelectKeyword = "\xA7SELECT";
constexpr std::string_view OptionKeyword = "\xA7POS";
constexpr std::string_view SelectEnd = "\xA7&";
constexpr std::string_view ImageKeyword = "\xA7IMAGE";
constexpr std::string_view TitleKeyword = "\xA7TITLE";
constexpr std::string_view StatementKeywords[] = {SelectKeyword, OptionKeyword, SelectEnd,
                                                  ImageKeyword, TitleKeyword};

// "§$" digits text "§%": text in the user font the digits name, counted from 1.
constexpr std::string_view UserFontStart = "\xA7$";
constexpr std::string_view UserFontEnd = "\xA7%";

// An option: "§POS description ?= target", the target optionally ending in
// " #" and a key letter.
constexpr std::string_view TargetSeparator = " ?= ";
constexpr std::string_view KeySuffix = " #";

// Targets that name no marker.
constexpr std::string_view Terminator = "."; // the end of the choice: reading goes on
constexpr std::string_view EndCommand = "%%END";
constexpr std::string_view CloseCommand = "%%CLOSE";
constexpr std::string_view OpenCommand = "%%OPEN <"; // then the file and ">"
constexpr std::string_view OpenCommandEnd = ">";

// The keyword list the highlighter colours, in the document's order.
constexpr std::string_view HighlightedKeywords[] = {
    SelectKeyword, OptionKeyword, ImageKeyword, TitleKeyword,  DataTag,
    ControlsTag,   FontTag,       UserFontTag,  TitleTag,      EndTag,
    BodyTag,       SelectEnd,     UserFontEnd,  UserFontStart, "?="};

// The lines of a text as the editor's control splits them: at CR, LF and CR LF; a
// final line break adds no empty line. Views into `text`.
std::vector<std::string_view> SplitStoryLines(std::string_view text);

// Where a story's body stands among its lines: from the line after the first line
// that is exactly "<BODY>" to the first line after it that is exactly "<END>" (or
// the end); the whole text when no line is "<BODY>".
struct TBodyLines {
    int First = 0;
    int End = 0; // the "<END>" line, or the line count
};
TBodyLines BodyLinesOf(const std::vector<std::string_view>& lines);

// A statement line: it starts, after any blanks, with a statement keyword.
bool IsStatementLine(std::string_view line);

// A marker line holds "$$" anywhere; its name is the line less its first two bytes
// ("$$Forest" is Forest, "x $$ y" is "$$ y").
inline bool IsMarkerLine(std::string_view line) {
    return line.find(MarkerTag) != std::string_view::npos;
}
inline std::string_view MarkerNameOf(std::string_view line) {
    return line.substr(std::min<std::size_t>(2, line.size()));
}

// A marker line and where it stands.
struct TMarkerPlace {
    int Line = 0; // 1-based
    std::string Name;
    std::size_t Offset = 0; // the line's first byte in the text
};

// The marker lines among the lines of text[from, end), in order. Lines end at CR,
// LF or CR LF; `from` is the start of a line, which Line counts as line 1 (so over
// the whole text Line is the line number).
std::vector<TMarkerPlace> MarkerLines(std::string_view text, std::size_t from = 0,
                                      std::size_t end = std::string_view::npos);

// Where the index-th marker line (from 0) of `text` starts; npos when there are
// fewer. The document's marker list holds one entry per marker line, so entry i
// of the list belongs to the i-th marker line here.
std::size_t MarkerLineStart(std::string_view text, int index);

// The picture of a "§IMAGE <path> [x/y]" statement line: the path between the "<" after the
// keyword and the next ">"; nothing for any other line.
std::optional<std::string_view> ImagePathOf(std::string_view line);

// What an option's target names.
enum class TTargetKind { Marker, Terminator, End, Close, Open };

// One option line read: "§POS" with " ?= " after it. The description stands
// between the keyword (less one blank after it) and the first " ?= "; the target
// is the rest of the line. A target ending in " #" and a letter carries that key
// letter. Views into the line.
struct TOptionLine {
    std::string_view Description;
    std::string_view Target; // as written, key suffix included
    std::string_view Name;   // the target less its key suffix
    char Key = 0;            // the key letter, 0 for none
    std::size_t TargetStart = 0;
    TTargetKind Kind = TTargetKind::Marker; // of Name
    std::string_view File;                  // for Open: the file between "<" and ">"
};

// The option on `line`; nothing for a line without "§POS" or without " ?= " after it.
std::optional<TOptionLine> ReadOptionLine(std::string_view line);

// The kind of a target (less its key suffix): ".", "%%END", "%%CLOSE",
// "%%OPEN <FILE>", else a marker's name.
TTargetKind TargetKindOf(std::string_view name);

// Where the target of one option line stands: Start and Length give the whole
// target (key suffix included) as bytes of the line. Name is the target less its
// key suffix and WithKey the target as written; a marker of either name is the
// link's end, Name first. Terminal is set for ".", "%%CLOSE", "%%END" and
// "%%OPEN <FILE>", which name no marker.
struct TOptionTarget {
    std::size_t Start = 0;
    std::size_t Length = 0;
    std::string_view Name;
    std::string_view WithKey;
    bool Terminal = false;
};

// The target of `line` when it is an option line.
std::optional<TOptionTarget> OptionTargetOf(std::string_view line);

} // namespace qor

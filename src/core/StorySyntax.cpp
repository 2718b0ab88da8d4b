// Reading the written forms of a story: statement lines, marker lines and options.
#include "StorySyntax.h"

#include <algorithm>
#include <cstring>

namespace qor {

namespace {

bool BeginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// ASCII letters alone count, so an accented letter in Windows-1252 cannot be an option's key.
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The line breaks in text[from, to), a CR LF counting once.
int LineBreaksIn(std::string_view text, std::size_t from, std::size_t to) {
    int breaks = 0;
    for (std::size_t i = from; i < to; ++i) {
        const char c = text[i];
        // A CR counts if no LF follows, otherwise the LF does the counting. The look ahead goes by
        // the text's end, not `to`, so a CR LF split between two ranges is still counted once, in
        // the second.
        breaks += c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
    }
    return breaks;
}

} // namespace

std::vector<std::string_view> SplitStoryLines(std::string_view text) {
    // memchr for each break byte, each found again only once passed: a search for
    // either byte at once goes byte by byte.
    std::vector<std::string_view> lines;
    const char* const end = text.data() + text.size();
    // Gives `end` when the byte is not found, so both searches yield pointers that can be
    // compared.
    const auto next = [end](const char* from, char c) {
        const void* at = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return at ? static_cast<const char*>(at) : end;
    };
    const char* start = text.data();
    const char* cr = next(start, '\r');
    const char* lf = next(start, '\n');
    while (start < end) {
        // A position is searched anew once `start` has passed it. A break byte that no longer
        // occurs stays at `end` and costs no further search, which keeps the work linear.
        if (cr < start)
            cr = next(start, '\r');
        if (lf < start)
            lf = next(start, '\n');
        const char* const stop = std::min(cr, lf);
        lines.emplace_back(start, static_cast<std::size_t>(stop - start));
        if (stop == end)
            break;
        // Steps over CR LF as one break: in "a\r\nb" `start` goes from 0 to 3. After a final break
        // `start` equals `end` and the loop stops, so no empty line is added.
        start = stop + (stop == cr && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::optional<std::string_view> ImagePathOf(std::string_view line) {
    // A blank line gives npos here; the min turns it into the line's length, since substr throws
    // beyond that.
    const std::size_t keyword = std::min(line.size(), line.find_first_not_of(" \t"));
    if (!BeginsWith(line.substr(keyword), ImageKeyword))
        return std::nullopt;
    const std::size_t open = line.find('<', keyword + ImageKeyword.size());
    if (open == std::string_view::npos)
        return std::nullopt;
    const std::size_t close = line.find('>', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    // "<>" gives an empty path, which is still a value and differs from nullopt. Blanks inside the
    // brackets are kept.
    return line.substr(open + 1, close - open - 1);
}

TBodyLines BodyLinesOf(const std::vector<std::string_view>& lines) {
    const auto body = std::find(lines.begin(), lines.end(), BodyTag);
    if (body == lines.end())
        return {0, static_cast<int>(lines.size())};
    // The search for "<END>" starts behind the body tag, so an earlier one has no effect. With
    // "<BODY>" at index 2 and "<END>" at 5 the result is {3, 5}; without an "<END>" the second
    // number is the line count.
    return {static_cast<int>(body - lines.begin()) + 1,
            static_cast<int>(std::find(body + 1, lines.end(), EndTag) - lines.begin())};
}

bool IsStatementLine(std::string_view line) {
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    // What follows the keyword is not looked at, so no blank is required after it.
    return std::any_of(std::begin(StatementKeywords), std::end(StatementKeywords),
                       [line](std::string_view keyword) { return BeginsWith(line, keyword); });
}

std::vector<TMarkerPlace> MarkerLines(std::string_view text, std::size_t from, std::size_t end) {
    std::vector<TMarkerPlace> places;
    end = std::min(end, text.size());
    // The tag must lie wholly before `end` to be found, while the full `text` stays at hand for
    // reading the line around it.
    const std::string_view lines = text.substr(0, end);
    int line = 1;
    std::size_t counted = from; // line breaks before here are in `line`
    for (std::size_t at = lines.find(MarkerTag, from); at != std::string_view::npos;) {
        std::size_t lineStart = at;
        while (lineStart > from && !IsLineBreak(text[lineStart - 1]))
            --lineStart;
        std::size_t lineEnd = at;
        // Runs to the real end of the line even past `end`, so a name is not cut short by the
        // range.
        while (lineEnd < text.size() && !IsLineBreak(text[lineEnd]))
            ++lineEnd;
        line += LineBreaksIn(text, counted, lineStart);
        counted = lineStart;
        places.push_back({line,
                          std::string(MarkerNameOf(text.substr(lineStart, lineEnd - lineStart))),
                          lineStart});
        // Going on from the line's end makes a line with several "$$" a single entry.
        at = lineEnd < end ? lines.find(MarkerTag, lineEnd) : std::string_view::npos;
    }
    return places;
}

TTargetKind TargetKindOf(std::string_view name) {
    if (name == Terminator)
        return TTargetKind::Terminator;
    if (name == CloseCommand)
        return TTargetKind::Close;
    if (name == EndCommand)
        return TTargetKind::End;
    // The length test ensures the opening part and the ">" do not overlap; ReadOptionLine relies
    // on it when it subtracts both lengths to get the file. "%%OPEN <>" passes with an empty file.
    if (BeginsWith(name, OpenCommand) &&
        name.size() >= OpenCommand.size() + OpenCommandEnd.size() &&
        name.substr(name.size() - OpenCommandEnd.size()) == OpenCommandEnd)
        return TTargetKind::Open;
    return TTargetKind::Marker;
}

std::optional<TOptionLine> ReadOptionLine(std::string_view line) {
    const std::size_t keyword = line.find(OptionKeyword);
    if (keyword == std::string_view::npos)
        return std::nullopt;
    const std::size_t afterKeyword = keyword + OptionKeyword.size();
    const std::size_t separator = line.find(TargetSeparator, afterKeyword);
    if (separator == std::string_view::npos)
        return std::nullopt;
    // Skips one blank after the keyword, but not past the separator. In "§POS ?= X" the separator
    // starts at 4 with that very blank, so the skip would give 5 and the length below would wrap
    // around; the min keeps 4 and an empty description.
    const std::size_t description = std::min(
        separator, afterKeyword + (line.size() > afterKeyword && line[afterKeyword] == ' '));
    TOptionLine option;
    option.Description = line.substr(description, separator - description);
    option.TargetStart = separator + TargetSeparator.size();
    option.Target = line.substr(option.TargetStart);
    option.Name = option.Target;
    const std::size_t n = option.Target.size();
    // For "Forest #f" n is 9, bytes 6 and 7 are " #", and the name becomes "Forest" with key 'f'.
    // Testing n first keeps n - 3 from wrapping.
    if (n >= 3 && option.Target.substr(n - 3, 2) == KeySuffix && IsLetter(option.Target[n - 1])) {
        option.Name = option.Target.substr(0, n - 3);
        option.Key = option.Target[n - 1];
    }
    // Judged by the name without its key suffix, so ". #x" is still a terminator.
    option.Kind = TargetKindOf(option.Name);
    if (option.Kind == TTargetKind::Open)
        option.File = option.Name.substr(
            OpenCommand.size(), option.Name.size() - OpenCommand.size() - OpenCommandEnd.size());
    return option;
}

// Repackages what ReadOptionLine finds. The views point into `line`, so the result must not
// outlive its text.
std::optional<TOptionTarget> OptionTargetOf(std::string_view line) {
    const std::optional<TOptionLine> option = ReadOptionLine(line);
    if (!option)
        return std::nullopt;
    TOptionTarget target;
    target.Start = option->TargetStart;
    target.Length = option->Target.size();
    target.Name = option->Name;
    target.WithKey = option->Target;
    target.Terminal = option->Kind != TTargetKind::Marker;
    return target;
}

// Builds the full marker list on each call, so a caller with many indexes does better to call
// MarkerLines once.
std::size_t MarkerLineStart(std::string_view text, int index) {
    if (index < 0)
        return std::string_view::npos;
    const std::vector<TMarkerPlace> places = MarkerLines(text);
    return std::size_t(index) < places.size() ? places[std::size_t(index)].Offset
                                              : std::string_view::npos;
}

} // namespace qor

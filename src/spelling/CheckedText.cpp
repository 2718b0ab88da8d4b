/*
 * Picks the bytes of a line that are to be spell-checked, from their categories and a few rules
 * about the text itself. A statement line yields nothing at all; otherwise the line's category
 * runs from the body start on are filtered, digits after a user-font tag are cut off, and
 * adjoining runs are joined. Offsets in the text and in the categories must mean the same bytes.
 */
#include "spelling/CheckedText.h"

#include "core/StoryCategories.h"
#include "core/StorySyntax.h"

#include <algorithm>
#include <string>

namespace qor {

namespace {

bool IsCheckedCategory(std::uint16_t category) {
    switch (category) {
    case BaseCategory:
    case SpeechCategory:
    case CommentCategory:
    case RemarkCategory:
        return true;
    case MarkerCategory:
    case KeywordCategory:
        return false;
    default:
        // Of the values not named above, only those from FirstUserCategory up count as checked
        // text.
        return category >= FirstUserCategory;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::size_t BodyStart(std::string_view text) {
    const std::size_t body = text.find(BodyTag);
    return body == std::string_view::npos ? 0 : body + BodyTag.size();
}

bool IsStatementLine(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                     const TCategoryRuns& categories) {
    std::size_t at = lineBegin;
    while (at < lineEnd && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    // The size test comes before At, which takes only offsets below Size(). Text that merely looks
    // like a keyword but is not coloured as one does not make a statement.
    if (at >= lineEnd || at >= categories.Size() || categories.At(at) != KeywordCategory)
        return false;
    const std::string_view rest = text.substr(at, lineEnd - at);
    return std::any_of(
        std::begin(StatementKeywords), std::end(StatementKeywords),
        [rest](std::string_view keyword) { return rest.compare(0, keyword.size(), keyword) == 0; });
}

void AppendCheckedStretches(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                            std::size_t bodyStart, const TCategoryRuns& categories,
                            std::vector<TByteRange>& out) {
    // Text and categories are both indexed below, so the line ends at the shorter of them.
    lineEnd = std::min({lineEnd, text.size(), categories.Size()});
    const std::size_t begin = std::max(lineBegin, bodyStart);
    // The statement test gets lineBegin, not begin, because a statement is recognised by the start
    // of its line even where the body begins further on.
    if (begin >= lineEnd || IsStatementLine(text, lineBegin, lineEnd, categories))
        return;
    std::size_t skipTo = begin; // past the digits of a user-font tag
    categories.ForEach(
        begin, lineEnd, [&](std::size_t from, std::size_t to, std::uint16_t category) {
            if (!IsCheckedCategory(category)) {
                // "§$" with its digits names a user font: the digits are part of the tag.
                const std::string_view unchecked = text.substr(from, to - from);
                for (std::size_t tag = unchecked.find(UserFontStart); tag != std::string_view::npos;
                     tag = unchecked.find(UserFontStart, tag + UserFontStart.size())) {
                    std::size_t digits = from + tag + UserFontStart.size();
                    // The digits may lie in the next, checked run, so the scan goes on to the
                    // line's end. With a tag ending at 12 and digits at 12 and 13, skipTo becomes
                    // 14 and a checked run 12 to 20 is taken as 14 to 20.
                    while (digits < lineEnd && IsDigit(text[digits]))
                        ++digits;
                    skipTo = std::max(skipTo, digits);
                }
                return;
            }
            from = std::max(from, skipTo);
            if (from >= to)
                return;
            // Joined across a change of category, so that a word lying half in one checked
            // category and half in another stays one word.
            if (!out.empty() && out.back().second == from)
                out.back().second = to;
            else
                out.emplace_back(from, to);
        });
}

} // namespace qor

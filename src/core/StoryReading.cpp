// The reader's view of a story: the lines of a stretch as the viewer shows them,
// each piece in the category the story's colouring gives it.
#include "core/StoryReading.h"

#include "core/Errors.h"
#include "core/MemoryRichEdit.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "core/StoryCategories.h"

#include <algorithm>
#include <iterator>

namespace qor {

namespace {

// An empty line counts as blank too, since the search then finds nothing either.
bool IsBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text shorter than the prefix compares unequal, because substr clips to what is there.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The text after a statement's keyword and one blank.
std::string_view AfterKeyword(std::string_view line, std::string_view keyword) {
    // The keyword is searched for, not expected at the front, so blanks before it are passed over.
    // A line without it gives an empty view.
    const std::size_t at = line.find(keyword);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(at + keyword.size());
    // One blank goes at most; further ones belong to the title or prompt and are kept.
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    return rest;
}

std::optional<int> NumberOf(std::string_view digits) {
    // Nine digits at most give 999999999, which fits a 32-bit int, so stoi below cannot throw for
    // range. A sign is no digit and makes the number unread.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    return std::stoi(std::string(digits));
}

// Six hexadecimal digits, as the statement writes the transparent colour.
std::optional<TColor> ColorOf(std::string_view hex) {
    if (hex.size() != 6)
        return std::nullopt;
    try {
        return HexToColor(std::string(hex));
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// "§IMAGE <path> [x/y] $BBGGRR": the digits run blue, green, red, as a TColor's
// value does. What does not read keeps its default; the path is what stands after
// the "<" when no ">" closes it, else the rest of the line.
TReaderItem ImageItemOf(std::string_view line, int lineNumber) {
    TReaderItem item;
    item.Kind = TReaderItem::TKind::Image;
    item.Line = lineNumber;
    std::string_view rest = AfterKeyword(line, ImageKeyword);
    // The path is a view into `line`, so the distance between the two data pointers is its offset.
    // In "§IMAGE <a.bmp> [1/2]" it starts at 8 and is 5 long, so `rest` goes on at 14, just past
    // the ">". This breaks if ImagePathOf ever returns a view of anything else.
    if (const std::optional<std::string_view> path = ImagePathOf(line)) {
        item.ImagePath = std::string(*path);
        rest = line.substr(static_cast<std::size_t>(path->data() - line.data()) + path->size() + 1);
    } else {
        // With no closed path there is no telling where the path stops, so all that follows is
        // taken as path and the function returns before looking for place or colour: "<a.bmp
        // [1/2]" gives the path "a.bmp [1/2]" and leaves X and Y at 0.
        const std::size_t open = rest.find('<');
        const std::string_view written =
            open == std::string_view::npos ? rest : rest.substr(open + 1);
        const std::size_t first = written.find_first_not_of(" \t");
        const std::size_t last = written.find_last_not_of(" \t");
        if (first != std::string_view::npos)
            item.ImagePath = std::string(written.substr(first, last - first + 1));
        return item;
    }
    const std::size_t open = rest.find('[');
    // The search starts at the "[", so a "]" standing before it is not taken as its partner.
    const std::size_t close = rest.find(']', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        const std::string_view place = rest.substr(open + 1, close - open - 1);
        const std::size_t slash = place.find('/');
        if (slash != std::string_view::npos) {
            const std::optional<int> x = NumberOf(place.substr(0, slash));
            const std::optional<int> y = NumberOf(place.substr(slash + 1));
            // Both numbers must read or neither is used: "[10/x]" leaves X and Y at 0.
            if (x && y) {
                item.X = *x;
                item.Y = *y;
            }
        }
        // The brackets are cut off even when their content did not read, so the search for "$"
        // starts behind them.
        rest.remove_prefix(close + 1);
    }
    const std::size_t dollar = rest.find('$');
    if (dollar != std::string_view::npos) {
        std::string_view hex = rest.substr(dollar + 1);
        // Without a blank find_first_of gives npos, and substr then keeps the whole remainder.
        hex = hex.substr(0, hex.find_first_of(" \t"));
        item.Transparent = ColorOf(hex);
    }
    return item;
}

// Categories that are neither speech, comment nor a user font all show as plain text.
TReaderFont FontOf(std::uint16_t category) {
    switch (category) {
    case SpeechCategory:
        return TReaderFont::Speech;
    case CommentCategory:
        return TReaderFont::Comment;
    default:
        return category >= FirstUserCategory ? TReaderFont::User : TReaderFont::Plain;
    }
}

void AddPiece(std::vector<TReaderSpan>& spans, std::string_view text, std::uint16_t category,
              int line) {
    if (text.empty())
        return;
    const TReaderFont font = FontOf(category);
    // The colouring numbers user fonts upwards from FirstUserCategory, so FirstUserCategory + 2
    // becomes index 2. Other fonts carry -1, which lets the comparison below work for them as
    // well.
    const int user = font == TReaderFont::User ? category - FirstUserCategory : -1;
    // Text split by a hidden tag or a run border is joined again when nothing visible changes. The
    // line must match too, since a span has room for one line number.
    if (!spans.empty() && spans.back().Font == font && spans.back().UserFont == user &&
        spans.back().Line == line) {
        spans.back().Text.append(text);
        return;
    }
    spans.push_back({std::string(text), font, user, line});
}

} // namespace

// Sets up a throwaway editor and document and copies the document's looks twice, before and after
// it parses the header. The returned looks are copies and do not depend on either object.
TReaderLooks ReaderLooksOf(std::string_view text) {
    MemoryRichEdit edit;
    TQOREditorRTF document(edit);
    TReaderLooks looks;
    auto take = [&] {
        looks.Plain = document.PlainFont;
        looks.Title = document.TitleFont;
        looks.Speech = document.SpeechFont;
        looks.Control = document.ControlFont;
        looks.ControlHead = document.ControlHeadFont;
        looks.Comment = document.CommentFont;
        // `take` runs twice on the same `looks`, so the fonts of the first run must go before the
        // list is filled again.
        looks.UserFonts.clear();
        for (int i = 0; i < document.UserFonts.Count(); ++i)
            looks.UserFonts.push_back(*document.UserFonts.Get(i));
        looks.UseFormatSpeech = document.UseFormatSpeech;
        looks.UseFormatComment = document.UseFormatComment;
        looks.StoryTitle = document.Title;
    };
    take(); // a new story's looks
    const TReaderLooks fresh = looks;
    edit.SetText(std::string(text));
    try {
        document.ParseHeader();
    } catch (const EStoryError&) {
        // A header that fails partway is dropped as a whole: the second `take` is not reached, so
        // no half-read looks get out. Exceptions other than EStoryError pass on to the caller.
        return fresh;
    }
    take();
    return looks;
}

TStretch StretchOf(const TFlowStop& stop) {
    const bool reads =
        stop.Kind == TFlowStop::TKind::Choice ||
        (stop.Kind == TFlowStop::TKind::Ending && stop.Ending == TEndingKind::RunsOut);
    if (!reads)
        return {stop.Entry, stop.Entry};
    return {stop.Entry, std::max(stop.Entry, stop.Line)};
}

TStoryReader::TStoryReader(std::string_view text, std::size_t userFontCount) {
    ReadText(text);
    colouring_ = std::make_shared<const TStoryColouring>(StoryColouringOf(text, userFontCount));
}

// Shares the flow's colouring through the shared pointer, so it stays alive even if the flow goes
// first. Runs and LineStarts are looked up by the offsets and line numbers of `text`, which is why
// both must come from the same text.
TStoryReader::TStoryReader(std::string_view text, const TStoryFlow& flow)
    : colouring_(flow.Colouring()) {
    ReadText(text);
}

void TStoryReader::ReadText(std::string_view text) {
    lines_ = SplitStoryLines(text);
    const TBodyLines body = BodyLinesOf(lines_);
    bodyFirst_ = body.First;
    bodyEnd_ = body.End;
}

// Walks the line with two cursors: `j` counts bytes within the line, `start + j` is the same place
// in the whole text, where the runs are measured. `lineNumber` must be a valid index into both
// `lines_` and LineStarts, as nothing is checked here.
void TStoryReader::ReadTextLine(int lineNumber, std::vector<TReaderSpan>& spans) const {
    const std::string_view line = lines_[static_cast<std::size_t>(lineNumber)];
    const std::vector<TFontRun>& runs = colouring_->Runs;
    const std::size_t start = colouring_->LineStarts[static_cast<std::size_t>(lineNumber)];
    // The run holding the line's first byte.
    auto run = std::upper_bound(
        runs.begin(), runs.end(), start,
        [](std::size_t offset, const TFontRun& r) { return offset < r.Start + r.Length; });
    std::size_t j = 0;
    while (j < line.size()) {
        // The user-font tags and the digits that name the font are not shown.
        if (StartsWith(line.substr(j), UserFontStart)) {
            // The digits go whether or not they name an existing font: "§$12Hello" goes on at the
            // "H". Going back to the loop's top handles tags that stand back to back.
            j += UserFontStart.size();
            while (j < line.size() && IsDigit(line[j]))
                ++j;
            continue;
        }
        if (StartsWith(line.substr(j), UserFontEnd)) {
            j += UserFontEnd.size();
            continue;
        }
        // Skipped tags can carry `j` over more than one run's end, hence a loop. `j` does not go
        // back, so neither does `run`.
        while (run != runs.end() && run->Start + run->Length <= start + j)
            ++run;
        const std::uint16_t category =
            run == runs.end() ? std::uint16_t{BaseCategory} : run->FontIndex;
        // Up to the run's end or the next tag, whichever comes first.
        const std::size_t runEnd = run == runs.end()
                                       ? line.size()
                                       : std::min(line.size(), run->Start + run->Length - start);
        // A tag that is not found gives npos, which loses against `runEnd`. The result lies beyond
        // `j`, because no tag starts at `j` and the run ends after `start + j`; without that the
        // outer loop would not finish.
        const std::size_t end =
            std::min({runEnd, line.find(UserFontStart, j), line.find(UserFontEnd, j)});
        AddPiece(spans, line.substr(j, end - j), category, lineNumber);
        j = end;
    }
}

// Goes through the lines once, gathering text lines in `paragraph` and putting it on the page when
// something ends it. The limit is checked before an item is begun, so a page stops at a line that
// the next call can start from, with no item cut or lost.
TReaderPage TStoryReader::Read(int from, int to, std::size_t maxItems) const {
    TReaderPage page;
    from = std::max(from, bodyFirst_);
    to = std::min(to, bodyEnd_);
    page.Next = std::max(from, to);
    // No item may be shown, so Next stays at the start: a caller that loops with 0 makes no
    // headway.
    if (maxItems == 0) {
        page.Next = from;
        return page;
    }
    TReaderItem paragraph;
    bool open = false; // `paragraph` has lines
    // Needs no check of the limit: room was checked when the paragraph opened, and no other item
    // is added while it is open. The reset gives the moved-from paragraph a defined state for the
    // next one.
    auto endParagraph = [&] {
        if (open)
            page.Items.push_back(std::move(paragraph));
        paragraph = {};
        open = false;
    };
    // On a full page the item is dropped and Next points at its line, so the next call builds it
    // anew. False tells the loop to return.
    auto add = [&](TReaderItem item, int line) {
        if (page.Items.size() >= maxItems) {
            page.Next = line;
            return false;
        }
        page.Items.push_back(std::move(item));
        return true;
    };
    for (int i = from; i < to; ++i) {
        const std::string_view line = lines_[static_cast<std::size_t>(i)];
        if (IsBlankLine(line) || IsMarkerLine(line) || IsStatementLine(line)) {
            endParagraph();
            // A statement line that also holds "$$" is still handled as a statement, so a title
            // containing "$$" is shown.
            if (!IsStatementLine(line))
                continue;
            const std::string_view trimmed = line.substr(line.find_first_not_of(" \t"));
            if (StartsWith(trimmed, TitleKeyword)) {
                TReaderItem title;
                title.Kind = TReaderItem::TKind::Title;
                title.Line = i;
                // The title is a single span that bypasses ReadTextLine, so user-font tags in it
                // stay visible as written.
                title.Spans.push_back(
                    {std::string(AfterKeyword(line, TitleKeyword)), TReaderFont::Title, -1, i});
                if (!add(std::move(title), i))
                    return page;
            } else if (StartsWith(trimmed, ImageKeyword)) {
                if (!add(ImageItemOf(line, i), i))
                    return page;
            }
            continue;
        }
        const std::size_t first = colouring_->LineStarts[static_cast<std::size_t>(i)];
        // Finds the first run ending after the line's first byte. The line is skipped as a remark
        // if that run reaches the line's end: for 12 bytes at offset 40, a remark run [40, 54)
        // qualifies, since 54 >= 52.
        const auto run = std::upper_bound(
            colouring_->Runs.begin(), colouring_->Runs.end(), first,
            [](std::size_t offset, const TFontRun& r) { return offset < r.Start + r.Length; });
        // A remark line is the author's: it neither shows nor ends the paragraph.
        if (run != colouring_->Runs.end() && run->FontIndex == RemarkCategory &&
            run->Start + run->Length >= first + line.size())
            continue;
        std::vector<TReaderSpan> spans;
        ReadTextLine(i, spans);
        // A line of nothing but tags leaves no spans. It neither opens nor ends a paragraph and
        // adds no joining blank.
        if (spans.empty())
            continue;
        if (!open) {
            if (page.Items.size() >= maxItems) {
                page.Next = i;
                return page;
            }
            paragraph.Kind = TReaderItem::TKind::Paragraph;
            paragraph.Line = i;
            open = true;
        } else {
            // The joining blank goes to the later line's first span and so takes its font: "One"
            // and "two" become "One" and " two".
            spans.front().Text.insert(0, " ");
        }
        paragraph.Spans.insert(paragraph.Spans.end(), std::make_move_iterator(spans.begin()),
                               std::make_move_iterator(spans.end()));
    }
    // The last paragraph has no line behind it that would end it. One that runs on past `to` is
    // closed here as well.
    endParagraph();
    page.Next = std::max(from, to);
    return page;
}

// Gives an empty prompt for a block line outside the text and for a line without the keyword.
std::string TStoryReader::Prompt(const TFlowBlock& block) const {
    if (block.Line < 0 || static_cast<std::size_t>(block.Line) >= lines_.size())
        return {};
    return std::string(AfterKeyword(lines_[static_cast<std::size_t>(block.Line)], SelectKeyword));
}

TPlay PlayPath(const TStoryFlow& flow, const TFlowPath& path) {
    TPlay play;
    play.Stops.push_back(flow.Start());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // This refers into Stops, which push_back may move in memory, so `at` must not be used
        // after the push below.
        const TFlowStop& at = play.Stops.back();
        // The order of the tests matters: Block is used as an index once the stop is known to be a
        // choice, and the pick is cast to unsigned once it is known to be at least 1.
        const bool fits =
            at.Kind == TFlowStop::TKind::Choice && path[i] >= 1 &&
            static_cast<std::size_t>(path[i]) <= flow.Blocks()[at.Block].Options.size();
        if (!fits) {
            // Counts the option that failed and those behind it: failing at index 2 of 5 gives 3.
            play.Dropped = path.size() - i;
            break;
        }
        play.Stops.push_back(flow.Step(at, path[i]));
        play.Path.push_back(path[i]);
    }
    return play;
}

} // namespace qor

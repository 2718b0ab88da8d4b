// The story's flow: choice blocks joined by the stretches of text read between
// them, searched breadth first for the fewest choices and by strongly connected
// parts for the loops that nothing leaves.
#include "StoryFlow.h"

#include "StoryCategories.h"
#include "StoryHighlighter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

namespace qor {

namespace {

// Stands for "no block" or "no section" wherever an index is expected; as the origin of a parent
// it marks the start of the story, where PathFrom stops.
constexpr std::size_t None = static_cast<std::size_t>(-1);

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// From 0xC0 up Windows-1252 keeps its accented letters, with × and ÷ among them. Dashes, quotes
// and other punctuation are no word bytes, so a dash standing alone is not counted as a word.
bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0xC0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What the reader sees: plain text, speech, comments and the user fonts.
bool IsReadCategory(std::uint16_t category) {
    return category == BaseCategory || category == SpeechCategory || category == CommentCategory ||
           category >= FirstUserCategory;
}

bool IsEnding(TTargetKind kind) {
    return kind == TTargetKind::End || kind == TTargetKind::Close || kind == TTargetKind::Open;
}

// Every kind but Close and Open falls to End, so callers ask IsEnding first; a marker or
// terminator would otherwise pass for an ending.
TEndingKind EndingOf(TTargetKind kind) {
    switch (kind) {
    case TTargetKind::Close:
        return TEndingKind::Close;
    case TTargetKind::Open:
        return TEndingKind::Open;
    default:
        return TEndingKind::End;
    }
}

// The text with every line ending in CR LF, as the highlighter reads it, and where
// each line starts in it. The text itself when it already is so.
struct TControlText {
    std::string Copy;
    std::string_view Text;
    std::vector<std::size_t> Starts;
};

// `lines` must be views into `text`, because their offsets come from subtracting pointers. The
// first pass records the starts and checks the line endings; only when one differs is a copy
// built. Lines "a" and "bc" of "a\nbc" start at 0 and 2 in the text, but at 0 and 3 in the copy
// "a\r\nbc\r\n".
TControlText ControlTextOf(std::string_view text, const std::vector<std::string_view>& lines) {
    TControlText result;
    result.Text = text;
    result.Starts.reserve(lines.size());
    bool crLf = true;
    for (const std::string_view line : lines) {
        const std::size_t end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
        result.Starts.push_back(static_cast<std::size_t>(line.data() - text.data()));
        // A last line without a line ending is no reason to copy.
        if (end < text.size() && text.compare(end, 2, "\r\n") != 0)
            crLf = false;
    }
    if (crLf)
        return result;
    // The starts taken so far are offsets into the original text and would be wrong in the copy.
    result.Starts.clear();
    for (const std::string_view line : lines) {
        result.Starts.push_back(result.Copy.size());
        result.Copy.append(line).append("\r\n");
    }
    result.Text = result.Copy;
    return result;
}

// Runs and LineStarts both count bytes of the CR LF text, which may be longer than `text`. Add a
// line's start to a column before comparing it with a run.
TStoryColouring ColouringOf(std::string_view text, const std::vector<std::string_view>& lines,
                            std::size_t userFontCount) {
    TControlText control = ControlTextOf(text, lines);
    const std::vector<std::string> keywords(std::begin(HighlightedKeywords),
                                            std::end(HighlightedKeywords));
    TStoryColouring colouring;
    colouring.Runs = ComputeStoryRuns(control.Text, keywords, userFontCount);
    colouring.LineStarts = std::move(control.Starts);
    return colouring;
}

} // namespace

TStoryColouring StoryColouringOf(std::string_view text, std::size_t userFontCount) {
    return ColouringOf(text, SplitStoryLines(text), userFontCount);
}

// The order of the steps matters. ReadLines needs the word counts to judge the lines before the
// first marker and to total each section; FindPaths needs the blocks with their options resolved;
// FindLoops and FindEndings need the choice counts and parents that FindPaths leaves behind.
TStoryFlow::TStoryFlow(std::string_view text, std::size_t userFontCount) {
    const std::vector<std::string_view> lines = SplitStoryLines(text);
    const TBodyLines body = BodyLinesOf(lines);
    bodyFirst_ = body.First;
    bodyEnd_ = body.End;
    CountWords(text, lines, userFontCount);
    ReadLines(lines);
    FindPaths();
    FindLoops();
    FindEndings();
}

// Counts the words of each body line; a statement line keeps 0. A word is a stretch of non-blank
// bytes holding at least one word byte, so "Go - now!" counts 2. It may run on from one read piece
// into the next, but text the reader does not see ends it.
void TStoryFlow::CountWords(std::string_view text, const std::vector<std::string_view>& lines,
                            std::size_t userFontCount) {
    auto colouring =
        std::make_shared<const TStoryColouring>(ColouringOf(text, lines, userFontCount));
    // Both references are taken before the pointer is moved away. They stay valid afterwards,
    // since colouring_ then owns the same object.
    const std::vector<TFontRun>& runs = colouring->Runs;
    const std::vector<std::size_t>& starts = colouring->LineStarts;
    colouring_ = std::move(colouring);

    words_.assign(static_cast<std::size_t>(bodyEnd_ - bodyFirst_), 0);
    // Kept across lines: positions only grow, so the runs are walked once for the whole body.
    std::size_t run = 0;
    for (int i = bodyFirst_; i < bodyEnd_; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (IsStatementLine(line))
            continue;
        const std::size_t start = starts[static_cast<std::size_t>(i)];
        int words = 0;
        bool inWord = false;
        bool hasWordByte = false;
        const auto endWord = [&] {
            // Adds 1 or 0. Calling it again between words changes nothing, so every boundary may
            // call it freely.
            words += inWord && hasWordByte;
            inWord = hasWordByte = false;
        };
        // A piece at a time: up to the end of its run or the next "§", which may
        // start a user-font tag.
        for (std::size_t j = 0; j < line.size();) {
            if (line[j] == UserFontStart[0] && j + 1 < line.size() &&
                line[j + 1] == UserFontStart[1]) {
                // The tag and its digits name a font; they are no word.
                endWord();
                j += UserFontStart.size();
                while (j < line.size() && IsDigit(line[j]))
                    ++j;
                continue;
            }
            // Passes every run that ends at or before the current byte, so the run found here ends
            // beyond it and `stop` comes out greater than `j`.
            while (run < runs.size() && runs[run].Start + runs[run].Length <= start + j)
                ++run;
            std::size_t stop =
                run < runs.size()
                    ? std::min(line.size(), runs[run].Start + runs[run].Length - start)
                    : line.size();
            // The search starts one byte on, so a "§" at `j` that opens no font tag is taken as
            // part of the piece and the loop still advances.
            const auto* sign = static_cast<const char*>(
                std::memchr(line.data() + j + 1, SectionSign, stop - j - 1));
            if (sign)
                stop = static_cast<std::size_t>(sign - line.data());
            // Bytes after the last run are treated like unread ones: they add no words.
            if (run == runs.size() || !IsReadCategory(runs[run].FontIndex)) {
                endWord();
                j = stop;
                continue;
            }
            for (; j < stop; ++j) {
                if (IsBlank(line[j])) {
                    endWord();
                } else {
                    inWord = true;
                    hasWordByte = hasWordByte || IsWordByte(line[j]);
                }
            }
        }
        endWord();
        words_[static_cast<std::size_t>(i - bodyFirst_)] = words;
    }
    // Running totals with a leading 0, so that any range is one subtraction. Counts of 3, 0, 5
    // become 0, 3, 3, 8, and the last two lines hold 8 - 3 = 5 words.
    wordsBefore_.assign(words_.size() + 1, 0);
    for (std::size_t i = 0; i < words_.size(); ++i)
        wordsBefore_[i + 1] = wordsBefore_[i] + words_[i];
}

// Goes down the body once, collecting sections at marker lines and blocks with their options, then
// resolves where each option leads. Targets wait for the second part because an option may name a
// marker further down. Both lists come out in line order, which the binary searches in NextBlock
// and SectionAt rely on.
void TStoryFlow::ReadLines(const std::vector<std::string_view>& lines) {
    std::size_t open = None; // the block still waiting for its "§&"
    // Ends the open block, if there is one. `after` is the first line below it, where a terminator
    // option resumes reading; `closed` tells whether the block's own end sign was found.
    auto close = [&](int after, bool closed) {
        if (open != None) {
            blocks_[open].After = after;
            blocks_[open].Closed = closed;
            open = None;
        }
    };
    bool startUsed = false; // the lines before the first marker hold a word or statement
    for (int i = bodyFirst_; i < bodyEnd_; ++i) {
        const std::string_view line = lines[static_cast<std::size_t>(i)];
        if (IsMarkerLine(line)) {
            // A marker cuts off a block still open, so no marker line ever lies inside a block.
            close(i, false);
            sections_.push_back({std::string(MarkerNameOf(line)), i});
            continue;
        }
        if (sections_.empty())
            startUsed = startUsed || LineWords(i) > 0 || IsStatementLine(line);
        const std::size_t select = line.find(SelectKeyword);
        if (select != std::string_view::npos) {
            // A new block ends an unclosed one above it at this very line, so blocks never
            // overlap.
            close(i, false);
            open = blocks_.size();
            blocks_.push_back({});
            blocks_.back().Line = i;
        }
        if (open == None)
            continue;
        // The line that opens a block is looked at too, so an option may stand on it.
        if (const std::optional<TOptionLine> option = ReadOptionLine(line)) {
            TFlowOption flowOption;
            flowOption.Line = i;
            flowOption.Description = std::string(option->Description);
            flowOption.Key = option->Key;
            flowOption.Kind = option->Kind;
            // A marker's name is resolved below, with its key suffix until then.
            flowOption.Target = std::string(option->Kind == TTargetKind::Open     ? option->File
                                            : option->Kind == TTargetKind::Marker ? option->Target
                                                                                  : option->Name);
            blocks_[open].Options.push_back(std::move(flowOption));
        }
        // On the opening line the end sign counts only from the keyword on; one standing before it
        // must not close the new block.
        const std::size_t from = select == std::string_view::npos ? 0 : select;
        if (line.find(SelectEnd, from) != std::string_view::npos)
            close(i + 1, true);
    }
    // A block never closed reaches to the end of the body.
    close(bodyEnd_, false);

    const int firstMarker = sections_.empty() ? bodyEnd_ : sections_.front().Line;
    // Text or statements above the first marker get a nameless section of their own. It goes in
    // front, which keeps the sections in line order.
    if (startUsed && firstMarker > bodyFirst_) {
        TFlowSection start;
        start.Implicit = true;
        start.Line = bodyFirst_;
        sections_.insert(sections_.begin(), std::move(start));
    }
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const int end = s + 1 < sections_.size() ? sections_[s + 1].Line : bodyEnd_;
        sections_[s].Words = WordsBetween(sections_[s].Line, end);
    }

    // Links go to a name's first definition; a name that ends like a key suffix is
    // still found by its full name.
    std::unordered_map<std::string_view, int> markerLines;
    // The map's keys are views of the names inside sections_, so the insertion above has to be
    // done by now. emplace leaves an existing entry alone, which is how the first of several equal
    // names wins.
    for (const TFlowSection& section : sections_)
        if (!section.Implicit)
            markerLines.emplace(section.Name, section.Line);
    for (TFlowBlock& block : blocks_) {
        for (TFlowOption& option : block.Options) {
            // A terminator has no target to look up: reading goes on below the block.
            if (option.Kind == TTargetKind::Terminator) {
                option.Entry = block.After;
                continue;
            }
            if (option.Kind != TTargetKind::Marker)
                continue;
            // A keyed target ends in the suffix and one byte for the key; both are cut off before
            // the lookup.
            const std::size_t keyLength = option.Key ? KeySuffix.size() + 1 : 0;
            const std::string_view name =
                std::string_view(option.Target).substr(0, option.Target.size() - keyLength);
            auto found = markerLines.find(name);
            // The ending may belong to the name itself. If the whole target is a marker, the
            // option has no key after all.
            if (found == markerLines.end() && option.Key != 0) {
                found = markerLines.find(option.Target);
                if (found != markerLines.end())
                    option.Key = 0;
            }
            if (found != markerLines.end())
                option.Entry = found->second;
            // Drops the suffix from a keyed target, found or not. A target matched by its full
            // name had its key cleared above and stays whole; without a key the length does not
            // change.
            if (option.Key != 0 || found == markerLines.end())
                option.Target.resize(name.size());
        }
    }
}

std::size_t TStoryFlow::NextBlock(int entry) const {
    const auto next = std::lower_bound(blocks_.begin(), blocks_.end(), entry,
                                       [](const TFlowBlock& b, int line) { return b.Line < line; });
    return next == blocks_.end() ? None : static_cast<std::size_t>(next - blocks_.begin());
}

int TStoryFlow::LineWords(int line) const {
    if (line < bodyFirst_ || line >= bodyEnd_)
        return 0;
    return words_[static_cast<std::size_t>(line - bodyFirst_)];
}

// Counts `from` up to but not including `to`. Both are brought into the body, and `to` is never
// put before `from`, so a reversed range gives 0.
int TStoryFlow::WordsBetween(int from, int to) const {
    from = std::clamp(from, bodyFirst_, bodyEnd_);
    to = std::clamp(to, from, bodyEnd_);
    return wordsBefore_[static_cast<std::size_t>(to - bodyFirst_)] -
           wordsBefore_[static_cast<std::size_t>(from - bodyFirst_)];
}

// A parent holds the number of choices made to get somewhere, the block of the last one and the
// option picked there, counted from 1. A negative number of choices means not reached. The search
// goes from block to block; afterwards the lines between them take their parents from the entries
// above.
void TStoryFlow::FindPaths() {
    blockParents_.assign(blocks_.size(), {});
    // One slot more than there are lines: the last stands for bodyEnd_, where the text runs out.
    lineParents_.assign(static_cast<std::size_t>(bodyEnd_ - bodyFirst_) + 1, {});
    std::deque<std::size_t> queue;
    auto enter = [&](int entry, const TParent& parent) {
        TParent& atEntry = lineParents_[static_cast<std::size_t>(entry - bodyFirst_)];
        // Entries arrive in order of rising choice counts, so the first parent noted is one with
        // the fewest choices and later ones must not replace it.
        if (atEntry.Choices < 0)
            atEntry = parent;
        const std::size_t block = NextBlock(entry);
        if (block != None && blockParents_[block].Choices < 0) {
            blockParents_[block] = parent;
            queue.push_back(block);
        }
    };
    // The story starts with no choice made and no block behind it, which is what ends the walk in
    // PathFrom.
    enter(bodyFirst_, {0, None, 0});
    while (!queue.empty()) {
        const std::size_t b = queue.front();
        queue.pop_front();
        const int choices = blockParents_[b].Choices + 1;
        const std::vector<TFlowOption>& options = blocks_[b].Options;
        // Options without an entry line are endings or missing markers and open up nothing to
        // search.
        for (std::size_t k = 0; k < options.size(); ++k)
            if (options[k].Entry >= 0)
                enter(options[k].Entry, {choices, b, static_cast<int>(k) + 1});
    }
    for (std::size_t b = 0; b < blocks_.size(); ++b)
        blocks_[b].Choices = blockParents_[b].Choices;

    // Each line is first read from the best entry above it in its stretch; a
    // block's lines are read on arriving at the block.
    TParent carry;
    std::size_t next = 0; // the next block down the text
    for (int line = bodyFirst_; line <= bodyEnd_;) {
        TParent& here = lineParents_[static_cast<std::size_t>(line - bodyFirst_)];
        // Every line of the block gets the block's own parent, even if the first line was noted as
        // an entry.
        if (next < blocks_.size() && blocks_[next].Line == line) {
            const TFlowBlock& block = blocks_[next];
            for (int inside = line; inside < block.After; ++inside)
                lineParents_[static_cast<std::size_t>(inside - bodyFirst_)] = blockParents_[next];
            // Nobody reads past a block without choosing, so the lines below it must be reached by
            // an entry of their own.
            carry = {};
            // Moves on by at least one line, whatever After holds.
            line = std::max(block.After, line + 1);
            ++next;
            continue;
        }
        // A later entry takes over only if it needs fewer choices. If the stretch is read from the
        // start with 0 choices, an entry in it that needs 2 changes nothing; below a block, the
        // first entry reached always takes over.
        if (here.Choices >= 0 && (carry.Choices < 0 || here.Choices < carry.Choices))
            carry = here;
        here = carry;
        ++line;
    }
    for (TFlowSection& section : sections_)
        section.Choices = lineParents_[static_cast<std::size_t>(section.Line - bodyFirst_)].Choices;
}

// First finds the blocks from which no way leads out, by spreading "out" backwards along the
// links. Then groups those blocks into parts and reports each part that no link leaves. Needs the
// choice counts from FindPaths.
void TStoryFlow::FindLoops() {
    // Blocks that lead out: to an ending, off the end of the text, or somewhere the
    // flow cannot follow; then every block that leads to one of them.
    const std::size_t count = blocks_.size();
    std::vector<std::vector<std::size_t>> successors(count), predecessors(count);
    std::vector<bool> out(count, false);
    for (std::size_t b = 0; b < count; ++b) {
        // A block without options has nowhere to go round to, so it counts as leading out and is
        // not reported as a loop.
        out[b] = blocks_[b].Options.empty();
        for (const TFlowOption& option : blocks_[b].Options) {
            if (option.Entry < 0) {
                out[b] = true; // an ending, or a missing marker
                continue;
            }
            const std::size_t next = NextBlock(option.Entry);
            if (next == None) {
                out[b] = true;
                continue;
            }
            successors[b].push_back(next);
            predecessors[next].push_back(b);
        }
    }
    std::vector<std::size_t> work;
    for (std::size_t b = 0; b < count; ++b)
        if (out[b])
            work.push_back(b);
    // A block is marked before it is put on the list, so each is handled once and circles among
    // the predecessors end.
    while (!work.empty()) {
        const std::size_t b = work.back();
        work.pop_back();
        for (const std::size_t p : predecessors[b])
            if (!out[p]) {
                out[p] = true;
                work.push_back(p);
            }
    }
    // Blocks the reader cannot reach are left out, so every block in a reported loop has a path
    // from the start.
    for (std::size_t b = 0; b < count; ++b)
        blocks_[b].NoWayOut = !out[b] && blocks_[b].Choices >= 0;
    // A section shares the fate of the first block met when reading on from its marker line.
    for (TFlowSection& section : sections_) {
        const std::size_t next = NextBlock(section.Line);
        section.NoWayOut = section.Choices >= 0 && next != None && blocks_[next].NoWayOut;
    }

    // The strongly connected parts of the blocks with no way out (Tarjan's method,
    // without recursion). Their edges stay among them, so a part that no edge
    // leaves is a loop that every path into it keeps going round.
    std::vector<int> index(count, -1), low(count, 0), part(count, -1);
    std::vector<bool> onStack(count, false);
    std::vector<std::size_t> stack;
    std::vector<std::vector<std::size_t>> parts;
    int nextIndex = 0;
    for (std::size_t root = 0; root < count; ++root) {
        if (!blocks_[root].NoWayOut || index[root] >= 0)
            continue;
        // Each entry is a block and the number of its next link to try, which takes the place of a
        // recursive call's frame.
        std::vector<std::pair<std::size_t, std::size_t>> calls{{root, 0}};
        index[root] = low[root] = nextIndex++;
        stack.push_back(root);
        onStack[root] = true;
        while (!calls.empty()) {
            auto& [b, edge] = calls.back();
            if (edge < successors[b].size()) {
                const std::size_t next = successors[b][edge++];
                if (index[next] < 0) {
                    index[next] = low[next] = nextIndex++;
                    stack.push_back(next);
                    onStack[next] = true;
                    // May move the entries of `calls`, so `b` and `edge` must not be used after it
                    // in this round.
                    calls.push_back({next, 0});
                } else if (onStack[next]) {
                    // A link back to a block still on the stack closes a circle. With 0 to 1 and 1
                    // to 0, low[1] drops to 0, so block 1 forms no part alone and both come off
                    // the stack together at block 0.
                    low[b] = std::min(low[b], index[next]);
                }
                continue;
            }
            // Nothing from `b` reaches further back on the stack, so `b` and everything above it
            // make up one part.
            if (low[b] == index[b]) {
                std::vector<std::size_t> members;
                std::size_t member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    part[member] = static_cast<int>(parts.size());
                    members.push_back(member);
                } while (member != b);
                parts.push_back(std::move(members));
            }
            // `b` refers into the entry removed next, so its value is copied first.
            const std::size_t done = b;
            calls.pop_back();
            if (!calls.empty())
                low[calls.back().first] = std::min(low[calls.back().first], low[done]);
        }
    }

    for (std::size_t p = 0; p < parts.size(); ++p) {
        std::vector<std::size_t>& members = parts[p];
        // A part with a link leaving it only leads into another part, which is the one reported. A
        // part of a single block can be closed only if that block leads back to itself, because
        // every block here has at least one successor.
        const bool closed = std::all_of(members.begin(), members.end(), [&](std::size_t b) {
            return std::all_of(successors[b].begin(), successors[b].end(),
                               [&](std::size_t next) { return part[next] == static_cast<int>(p); });
        });
        if (!closed)
            continue;
        // Text order makes the front member the topmost block and lets it win when several are
        // equally near.
        std::sort(members.begin(), members.end());
        TFlowLoop loop;
        loop.Blocks = members;
        std::size_t nearest = members.front();
        for (const std::size_t b : members) {
            if (blocks_[b].Choices < blocks_[nearest].Choices)
                nearest = b;
            for (const TFlowOption& option : blocks_[b].Options)
                if (option.Entry >= 0) {
                    TFlowStop stop;
                    stop.Kind = TFlowStop::TKind::Choice;
                    stop.Entry = option.Entry;
                    // Never None here: an option with no block below its entry would have marked
                    // its block as leading out.
                    stop.Block = NextBlock(option.Entry);
                    stop.Line = blocks_[stop.Block].Line;
                    for (const std::size_t s : SectionsRead(stop))
                        loop.Sections.push_back(s);
                }
        }
        // Several options may read the same section; each is listed once, in text order.
        std::sort(loop.Sections.begin(), loop.Sections.end());
        loop.Sections.erase(std::unique(loop.Sections.begin(), loop.Sections.end()),
                            loop.Sections.end());
        loop.Line = loop.Sections.empty() ? blocks_[members.front()].Line
                                          : sections_[loop.Sections.front()].Line;
        // The shortest way in: the path to the member that takes the fewest choices.
        loop.Path = PathFrom(blockParents_[nearest]);
        loops_.push_back(std::move(loop));
    }
    std::sort(loops_.begin(), loops_.end(),
              [](const TFlowLoop& a, const TFlowLoop& b) { return a.Line < b.Line; });
}

// Keeps one ending for each kind, and for Open one for each file, with the fewest choices that
// lead to it. Paths are built only once the best are settled.
void TStoryFlow::FindEndings() {
    struct TCandidate {
        TFlowEnding Ending;
        TParent Parent;
    };
    std::vector<TCandidate> best;
    auto offer = [&best](TEndingKind kind, const std::string& file, int line,
                         const TParent& parent) {
        const auto same = std::find_if(best.begin(), best.end(), [&](const TCandidate& c) {
            return c.Ending.Kind == kind && c.Ending.File == file;
        });
        // On a tie the one offered first stays, which is the one higher up in the text.
        if (same != best.end() && same->Parent.Choices <= parent.Choices)
            return;
        TCandidate candidate;
        candidate.Ending.Kind = kind;
        candidate.Ending.File = file;
        candidate.Ending.Line = line;
        candidate.Parent = parent;
        if (same != best.end())
            *same = std::move(candidate);
        else
            best.push_back(std::move(candidate));
    };
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        if (blocks_[b].Choices < 0)
            continue;
        const std::vector<TFlowOption>& options = blocks_[b].Options;
        for (std::size_t k = 0; k < options.size(); ++k)
            if (IsEnding(options[k].Kind))
                offer(EndingOf(options[k].Kind),
                      options[k].Kind == TTargetKind::Open ? options[k].Target : std::string(),
                      options[k].Line, {blocks_[b].Choices + 1, b, static_cast<int>(k) + 1});
    }
    // The slot for bodyEnd_: reached if reading from some entry meets no further block.
    const TParent& runsOut = lineParents_.back();
    if (runsOut.Choices >= 0)
        offer(TEndingKind::RunsOut, {}, bodyEnd_, runsOut);
    // Stable, so endings that take equally many choices keep the order in which they were first
    // offered.
    std::stable_sort(best.begin(), best.end(), [](const TCandidate& a, const TCandidate& b) {
        return a.Parent.Choices < b.Parent.Choices;
    });
    for (TCandidate& candidate : best) {
        candidate.Ending.Path = PathFrom(candidate.Parent);
        candidate.Ending.PathWords = WordsRead(candidate.Ending.Path);
        endings_.push_back(std::move(candidate.Ending));
    }
}

// Follows the parents back to the start, then turns the options round. `parent` must have been
// reached. If it is option 2 of block 3, and block 3 was reached by option 1 of the first block,
// the walk collects 2, 1 and returns 1, 2.
TFlowPath TStoryFlow::PathFrom(const TParent& parent) const {
    TFlowPath path;
    for (const TParent* at = &parent; at->From != None; at = &blockParents_[at->From])
        path.push_back(at->Option);
    std::reverse(path.begin(), path.end());
    return path;
}

// Entry is where reading begins and Line where it stops, at the next block or at the end of the
// body; the text in between is what the reader gets.
TFlowStop TStoryFlow::StopAt(int entry) const {
    TFlowStop stop;
    stop.Entry = entry;
    const std::size_t block = NextBlock(entry);
    if (block == None) {
        stop.Kind = TFlowStop::TKind::Ending;
        stop.Ending = TEndingKind::RunsOut;
        stop.Line = bodyEnd_;
    } else {
        stop.Kind = TFlowStop::TKind::Choice;
        stop.Block = block;
        stop.Line = blocks_[block].Line;
    }
    return stop;
}

TFlowStop TStoryFlow::Start() const {
    return StopAt(bodyFirst_);
}

// An option out of range, or a step from anything but a choice, gives a stop that keeps the old
// Entry and Line.
TFlowStop TStoryFlow::Step(const TFlowStop& at, int option) const {
    TFlowStop nowhere;
    nowhere.Entry = at.Entry;
    nowhere.Line = at.Line;
    if (at.Kind != TFlowStop::TKind::Choice || at.Block >= blocks_.size())
        return nowhere;
    const std::vector<TFlowOption>& options = blocks_[at.Block].Options;
    if (option < 1 || static_cast<std::size_t>(option) > options.size())
        return nowhere;
    const TFlowOption& picked = options[static_cast<std::size_t>(option) - 1];
    if (IsEnding(picked.Kind)) {
        TFlowStop ending;
        ending.Kind = TFlowStop::TKind::Ending;
        ending.Ending = EndingOf(picked.Kind);
        ending.File = picked.Kind == TTargetKind::Open ? picked.Target : std::string();
        // Entry and Line are the same, since no text is read on the way to such an ending.
        ending.Entry = ending.Line = picked.Line;
        return ending;
    }
    // The marker is missing, so the stop points at the option that names it.
    if (picked.Entry < 0) {
        nowhere.Entry = nowhere.Line = picked.Line;
        return nowhere;
    }
    return StopAt(picked.Entry);
}

// An empty path gives the start itself. Once a step fails or an ending is passed, the result no
// longer describes a place in the flow.
TFlowStop TStoryFlow::Replay(const TFlowPath& path) const {
    TFlowStop stop = Start();
    for (const int option : path)
        stop = Step(stop, option);
    return stop;
}

std::size_t TStoryFlow::SectionAt(int line) const {
    const auto after =
        std::upper_bound(sections_.begin(), sections_.end(), line,
                         [](int l, const TFlowSection& section) { return l < section.Line; });
    return after == sections_.begin() ? None
                                      : static_cast<std::size_t>(after - sections_.begin()) - 1;
}

std::vector<std::size_t> TStoryFlow::SectionsRead(const TFlowStop& stop) const {
    std::vector<std::size_t> read;
    const bool reads =
        stop.Kind == TFlowStop::TKind::Choice ||
        (stop.Kind == TFlowStop::TKind::Ending && stop.Ending == TEndingKind::RunsOut);
    if (!reads)
        return read;
    if (stop.Entry >= bodyEnd_)
        return read;
    // The section reading resumes in, then those whose marker lines it passes.
    const std::size_t first = SectionAt(stop.Entry);
    if (first != None)
        read.push_back(first);
    for (std::size_t s = first == None ? 0 : first + 1;
         s < sections_.size() && sections_[s].Line < stop.Line; ++s)
        read.push_back(s);
    return read;
}

// Walks the path again and adds up each stretch read, including the one before the first choice.
// Text read twice counts twice; endings picked by an option add nothing.
int TStoryFlow::WordsRead(const TFlowPath& path) const {
    TFlowStop stop = Start();
    int words = WordsBetween(stop.Entry, stop.Line);
    for (const int option : path) {
        stop = Step(stop, option);
        if (stop.Kind == TFlowStop::TKind::Choice ||
            (stop.Kind == TFlowStop::TKind::Ending && stop.Ending == TEndingKind::RunsOut))
            words += WordsBetween(stop.Entry, stop.Line);
    }
    return words;
}

std::optional<TFlowPath> TStoryFlow::PathToLine(int line) const {
    // bodyEnd_ is allowed and asks for the way to the end of the text. An empty path means no
    // choice is needed, while nothing at all means the line cannot be reached.
    if (line < bodyFirst_ || line > bodyEnd_)
        return std::nullopt;
    const TParent& parent = lineParents_[static_cast<std::size_t>(line - bodyFirst_)];
    if (parent.Choices < 0)
        return std::nullopt;
    return PathFrom(parent);
}

std::optional<TFlowPath> TStoryFlow::PathToBlock(std::size_t block) const {
    if (block >= blocks_.size() || blockParents_[block].Choices < 0)
        return std::nullopt;
    return PathFrom(blockParents_[block]);
}

std::optional<TFlowPath> TStoryFlow::PathToSection(std::size_t section) const {
    if (section >= sections_.size())
        return std::nullopt;
    return PathToLine(sections_[section].Line);
}

// Options 2, 1, 3 become "2/1/3", and a path without choices the empty text. ReadPathText takes
// both back.
std::string PathText(const TFlowPath& path) {
    std::string text;
    for (const int option : path)
        text += (text.empty() ? "" : "/") + std::to_string(option);
    return text;
}

std::optional<TFlowPath> ReadPathText(std::string_view text) {
    TFlowPath path;
    if (text.empty())
        return path;
    std::size_t at = 0;
    while (true) {
        // Without a further slash find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.size(), text.find('/', at));
        const std::string_view number = text.substr(at, end - at);
        // Nine digits at most keep std::stoi within a 32-bit int. The test for empty parts turns
        // down "/1", "1//2" and "1/".
        if (number.empty() || number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), IsDigit))
            return std::nullopt;
        path.push_back(std::stoi(std::string(number)));
        // Options count from 1, so a 0 cannot name one.
        if (path.back() < 1)
            return std::nullopt;
        if (end == text.size())
            return path;
        at = end + 1;
    }
}

std::string_view EndingKindName(TEndingKind kind) {
    switch (kind) {
    case TEndingKind::End:
        return "END";
    case TEndingKind::Close:
        return "CLOSE";
    case TEndingKind::Open:
        return "OPEN";
    case TEndingKind::RunsOut:
        return "runs out of text";
    }
    return "";
}

} // namespace qor

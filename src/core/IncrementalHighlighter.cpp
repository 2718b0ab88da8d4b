#include "IncrementalHighlighter.h"
#include "StoryCategories.h"
#include "StorySyntax.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace qor {

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// A recolour that would have to go over more text than this colours everything
// instead: the whole pass is faster per byte.
constexpr std::size_t MaxStretch = std::size_t{1} << 20;
// Distance between the checkpoints a recolour adds in new text.
constexpr std::size_t CheckpointDistance = 8192;

// Offsets of the text before a change, carried into the text after it.
class TOffsetMap {
public:
    explicit TOffsetMap(const TTextChange& change)
        : at_(change.Offset), removedEnd_(change.Offset + change.Removed), added_(change.Added),
          removed_(change.Removed) {}

    // For an offset at or after the removed stretch.
    std::size_t After(std::size_t offset) const {
        return offset == ToTheEnd ? ToTheEnd : offset - removed_ + added_;
    }
    // Any offset; one inside the removed stretch goes to `inside`.
    std::size_t Map(std::size_t offset, std::size_t inside) const {
        if (offset == ToTheEnd || offset < at_)
            return offset;
        return offset >= removedEnd_ ? After(offset) : inside;
    }

private:
    std::size_t at_;
    std::size_t removedEnd_;
    std::size_t added_;
    std::size_t removed_;
};

// A delimited pass (one-byte start and end tags) run stretch by stretch.
struct TLiveScan {
    char Open;
    char Close;
    bool Inside = false;
    bool Gate = false;
    std::size_t Start = 0;      // where the open span's colour starts
    std::size_t SearchFrom = 0; // where the search for the next tag goes on

    void Restore(const TDelimitedState& state, std::size_t at) {
        Inside = state.Inside;
        Gate = state.Gate;
        Start = at;
        SearchFrom = at + (!state.Inside && state.Skip ? 1 : 0);
    }
    TDelimitedState StateAt(std::size_t at) const {
        if (Inside)
            return {true, Gate, false};
        return {false, false, SearchFrom > at};
    }

    // Runs the pass up to `to`, adding the spans it closes to `cover`.
    void Advance(const TTextView& text, std::size_t to, std::size_t body,
                 std::vector<std::pair<std::size_t, std::size_t>>& cover) {
        for (;;) {
            if (SearchFrom >= to)
                return;
            const char want = Inside ? Close : Open;
            const std::size_t at = text.find(want, SearchFrom, to);
            if (at == NotFound) {
                SearchFrom = to;
                return;
            }
            if (!Inside) {
                Inside = true;
                Gate = PassesBodyGate(at, body);
                Start = at;
                SearchFrom = at + 1;
                continue;
            }
            if (Gate)
                cover.emplace_back(Start, at + 1);
            Inside = false;
            SearchFrom = at + 2;
        }
    }
};

std::size_t LineStartOf(const TTextView& text, std::size_t offset) {
    const std::size_t lineFeed = offset == 0 ? NotFound : text.rfind('\n', offset - 1);
    return lineFeed == NotFound ? 0 : lineFeed + 1;
}

// The end of the line holding `offset`, its line break included.
std::size_t LineEndOf(const TTextView& text, std::size_t offset) {
    const std::size_t lineFeed = offset >= text.size() ? NotFound : text.find('\n', offset);
    return lineFeed == NotFound ? text.size() : lineFeed + 1;
}

// Appends the marker lines among the lines in [from, end) of the text: the start of
// each line holding "$$", and its name, the line without its first two characters
// (as MarkerLines reads them). The text is read in its two pieces, in place: every
// line ends in CR LF and holds no other CR or LF, so the marker lines are found
// without copying every line.
void FindMarkerLines(const TTextView& text, std::size_t from, std::size_t end,
                     std::vector<std::string>& names, std::vector<std::size_t>& lineStarts) {
    for (std::size_t at = text.find(MarkerTag, from, end); at != NotFound;) {
        const std::size_t lineStart = LineStartOf(text, at);
        std::size_t lineEnd = text.find('\r', at);
        if (lineEnd == NotFound)
            lineEnd = text.size();
        names.push_back(
            text.substr(lineStart + MarkerTag.size(), lineEnd - lineStart - MarkerTag.size()));
        lineStarts.push_back(lineStart);
        at = lineEnd + 1 < end ? text.find(MarkerTag, lineEnd + 1, end) : NotFound;
    }
}

} // namespace

void TIncrementalHighlighter::Accept(const std::vector<TFont>& fonts,
                                     const std::vector<std::string>& keywords) {
    fonts_ = fonts;
    keywords_ = keywords;
    valid_ = true;
}

bool TIncrementalHighlighter::Matches(const std::vector<TFont>& fonts,
                                      const std::vector<std::string>& keywords) const {
    return valid_ && fonts == fonts_ && keywords == keywords_;
}

void TIncrementalHighlighter::MoveTags(std::vector<std::size_t>& tags, char second,
                                       const TTextView& text, const TTextChange& change) const {
    // A tag is two bytes, so one starting just before the change may be made or
    // broken by it too.
    const std::size_t low = change.Offset > 0 ? change.Offset - 1 : 0;
    const std::size_t oldHigh = change.Offset + change.Removed;
    const std::size_t newHigh = std::min(change.Offset + change.Added, text.size());
    std::vector<std::size_t> found;
    for (std::size_t x = low; x < newHigh && x + 1 < text.size(); ++x) {
        x = text.find(SectionSign, x, newHigh);
        if (x == NotFound)
            break;
        if (x + 1 < text.size() && text[x + 1] == second)
            found.push_back(x);
    }
    const TOffsetMap map(change);
    const auto first = std::lower_bound(tags.begin(), tags.end(), low);
    const auto last = std::lower_bound(first, tags.end(), oldHigh);
    if (change.Added != change.Removed)
        for (auto it = last; it != tags.end(); ++it)
            *it = map.After(*it);
    if (static_cast<std::size_t>(last - first) == found.size()) {
        std::copy(found.begin(), found.end(), first);
        return;
    }
    const auto at = tags.erase(first, last);
    tags.insert(at, found.begin(), found.end());
}

bool TIncrementalHighlighter::Recolour(const TTextView& text, const TTextChange& change,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, TRecolour& out) {
    out = TRecolour{};
    if (!valid_ || !change.Known)
        return false;
    const std::size_t E = change.Offset;
    const std::size_t size = text.size();
    if (E + change.Removed > scan_.Size || scan_.Size - change.Removed + change.Added != size)
        return false;
    const std::size_t editEnd = E + change.Added;      // in the new text
    const std::size_t oldEditEnd = E + change.Removed; // in the old text
    const TOffsetMap map(change);

    // Last user font taken up, from the steps as they stand.
    const auto lastUserFont = [this] {
        for (auto it = scan_.Steps.rbegin(); it != scan_.Steps.rend(); ++it)
            if (!it->Last && it->Font >= 0)
                return it->Font;
        return -1;
    };
    if (change.IsEmpty()) {
        out.LastUserFont = lastUserFont();
        return true;
    }

    // The body gate must open where it did, moved with the text.
    std::size_t body = scan_.Body;
    const std::string_view bodyTag = BodyTag;
    if (body != NotFound) {
        if (E < body + bodyTag.size()) {
            if (oldEditEnd > body)
                return false;
            body = map.After(body);
            if (text.find(bodyTag, 0, body + bodyTag.size()) != body)
                return false;
        }
    } else {
        const std::size_t from = E >= bodyTag.size() ? E - (bodyTag.size() - 1) : 0;
        const std::size_t to = std::min(size, editEnd + bodyTag.size() - 1);
        if (text.find(bodyTag, from, to) != NotFound)
            return false;
    }

    // From here on the saved state changes; it stands again only at the end.
    valid_ = false;
    scan_.Body = body;
    scan_.Size = size;
    const std::vector<std::size_t>& ends = scan_.Tags.Ends;
    const std::size_t oldLastEnd = ends.empty() ? NotFound : ends.back();
    MoveTags(scan_.Tags.Starts, '$', text, change);
    MoveTags(scan_.Tags.Ends, '%', text, change);
    const std::size_t newLastEnd = ends.empty() ? NotFound : ends.back();

    // User-font pass: redo the steps from the first one that read changed text
    // until a step starts where an old one started after the change.
    std::vector<TUserFontStep>& steps = scan_.Steps;
    std::size_t firstStep = static_cast<std::size_t>(
        std::partition_point(steps.begin(), steps.end(),
                             [E](const TUserFontStep& step) { return step.ReadTo <= E; }) -
        steps.begin());
    // A span's length also rests on there being a "§%" anywhere after it: when the
    // change took away the last one, the spans after the new last one change too.
    if (oldLastEnd != NotFound && (newLastEnd == NotFound || newLastEnd < E)) {
        const std::size_t lastEnd = newLastEnd == NotFound ? 0 : newLastEnd;
        firstStep = std::min(
            firstStep,
            static_cast<std::size_t>(std::partition_point(steps.begin(), steps.end(),
                                                          [lastEnd](const TUserFontStep& step) {
                                                              return step.Next <= lastEnd;
                                                          }) -
                                     steps.begin()));
    }
    if (firstStep == steps.size())
        return false; // the last step reads to the end: cannot happen
    const std::size_t restart = steps[firstStep].From;
    std::vector<TUserFontStep> redone;
    std::size_t resume = firstStep; // the old step the pass goes on with
    for (std::size_t c = restart;;) {
        const TUserFontStep step = UserFontStep(text, scan_.Tags, c, userFontCount, body);
        redone.push_back(step);
        if (step.Last) {
            resume = steps.size();
            break;
        }
        c = step.Next;
        while (resume < steps.size() &&
               (steps[resume].From < oldEditEnd || map.After(steps[resume].From) < c))
            ++resume;
        if (resume < steps.size() && map.After(steps[resume].From) == c)
            break;
        if (c - restart > MaxStretch)
            return false;
    }
    // Where the user-font colouring may differ: the covers of the steps that differ.
    std::size_t userBegin = NotFound;
    std::size_t userEnd = 0;
    const auto widen = [&](std::size_t begin, std::size_t end) {
        if (begin < end) {
            userBegin = std::min(userBegin, begin);
            userEnd = std::max(userEnd, end);
        }
    };
    const std::size_t replaced = resume - firstStep;
    if (replaced == redone.size()) {
        for (std::size_t k = 0; k < replaced; ++k) {
            const TUserFontStep& old = steps[firstStep + k];
            const TUserFontStep& now = redone[k];
            const std::size_t oldBegin = map.Map(old.CoverBegin, E);
            const std::size_t oldEnd = map.Map(old.CoverEnd, editEnd);
            const bool same = oldBegin == now.CoverBegin && oldEnd == now.CoverEnd &&
                              (now.CoverBegin == now.CoverEnd || old.Font == now.Font);
            if (!same) {
                widen(oldBegin, oldEnd);
                widen(now.CoverBegin, now.CoverEnd);
            }
        }
    } else {
        widen(restart, resume < steps.size() ? map.After(steps[resume].From) : size);
    }
    for (std::size_t k = resume; k < steps.size(); ++k) {
        TUserFontStep& step = steps[k];
        step.From = map.After(step.From);
        step.Next = map.After(step.Next);
        step.ReadTo = map.After(step.ReadTo);
        step.CoverBegin = map.After(step.CoverBegin);
        step.CoverEnd = map.After(step.CoverEnd);
    }
    if (replaced == redone.size()) {
        std::copy(redone.begin(), redone.end(), steps.begin() + firstStep);
    } else {
        const auto at = steps.erase(steps.begin() + firstStep, steps.begin() + resume);
        steps.insert(at, redone.begin(), redone.end());
    }

    // Speech and comments: restart at the last checkpoint before the change (and
    // before the user-font stretch), compare with the old states at the old
    // checkpoints after it.
    std::vector<TCheckpoint>& points = scan_.Checkpoints;
    const std::size_t restartAt = std::min(E, userBegin);
    const std::size_t kept = static_cast<std::size_t>(
        std::partition_point(points.begin(), points.end(),
                             [E](const TCheckpoint& p) { return p.At <= E; }) -
        points.begin());
    std::size_t from = static_cast<std::size_t>(
        std::partition_point(points.begin(), points.begin() + kept,
                             [restartAt](const TCheckpoint& p) { return p.At <= restartAt; }) -
        points.begin());
    from = from > 0 ? from - 1 : 0;
    const std::size_t begin = points[from].At;
    TLiveScan speech{'"', '"'};
    TLiveScan comment{'(', ')'};
    speech.Restore(points[from].Speech, begin);
    comment.Restore(points[from].Comment, begin);
    std::vector<std::pair<std::size_t, std::size_t>> speechCover;
    std::vector<std::pair<std::size_t, std::size_t>> commentCover;
    const auto advance = [&](std::size_t to) {
        speech.Advance(text, to, body, speechCover);
        comment.Advance(text, to, body, commentCover);
    };

    std::vector<TCheckpoint> added;
    std::size_t lastPoint = std::max(points[kept - 1].At, E);
    std::size_t next = static_cast<std::size_t>(
        std::partition_point(points.begin() + kept, points.end(),
                             [oldEditEnd](const TCheckpoint& p) { return p.At < oldEditEnd; }) -
        points.begin());
    std::size_t synced = size;
    for (;; ++next) {
        const bool more = next < points.size();
        const std::size_t target = more ? map.After(points[next].At) : size;
        if (target - begin > MaxStretch)
            return false;
        while (target > lastPoint + 2 * CheckpointDistance) {
            lastPoint += CheckpointDistance;
            advance(lastPoint);
            added.push_back({lastPoint, speech.StateAt(lastPoint), comment.StateAt(lastPoint)});
        }
        if (!more)
            break;
        advance(target);
        const TDelimitedState speechState = speech.StateAt(target);
        const TDelimitedState commentState = comment.StateAt(target);
        if (speechState == points[next].Speech && commentState == points[next].Comment) {
            synced = target;
            break;
        }
        if (target > lastPoint) {
            added.push_back({target, speechState, commentState});
            lastPoint = target;
        }
    }

    // The stretch to recolour.
    const std::size_t end =
        std::max({LineEndOf(text, editEnd), synced, userBegin == NotFound ? 0 : userEnd});
    if (end - begin > MaxStretch)
        return false;
    advance(end);
    if (speech.Inside && speech.Gate)
        speechCover.emplace_back(speech.Start, end);
    if (comment.Inside && comment.Gate)
        commentCover.emplace_back(comment.Start, end);

    // The checkpoints: the old ones before the change, the ones just taken, the
    // old ones from where the states met again.
    for (std::size_t k = next; k < points.size(); ++k)
        points[k].At = map.After(points[k].At);
    points.erase(points.begin() + kept, points.begin() + next);
    points.insert(points.begin() + kept, added.begin(), added.end());

    // Paint the stretch pass by pass, later ones winning.
    std::vector<std::uint16_t> fonts(end - begin, BaseCategory);
    const auto paint = [&](std::size_t from, std::size_t to, std::uint16_t font) {
        from = std::max(from, begin);
        to = std::min(to, end);
        if (from < to)
            std::fill(fonts.begin() + (from - begin), fonts.begin() + (to - begin), font);
    };
    const auto stepAfter =
        std::partition_point(steps.begin(), steps.end(),
                             [begin](const TUserFontStep& step) { return step.Next <= begin; });
    for (auto it = stepAfter; it != steps.end() && it->From < end; ++it)
        if (it->CoverBegin < it->CoverEnd)
            paint(it->CoverBegin, it->CoverEnd,
                  static_cast<std::uint16_t>(FirstUserCategory + it->Font));
    for (const auto& [from, to] : speechCover)
        paint(from, to, SpeechCategory);
    for (const auto& [from, to] : commentCover)
        paint(from, to, CommentCategory);

    // Line-local passes over the whole lines the stretch touches.
    const std::size_t linesBegin = LineStartOf(text, begin);
    const std::size_t linesEnd = end > 0 ? LineEndOf(text, end - 1) : 0;
    const auto lineStarting = [&](std::string_view tag, std::uint16_t font) {
        for (std::size_t line = linesBegin; line < linesEnd; line = LineEndOf(text, line)) {
            // Only at a line start that follows a line break, and after the body.
            if (line >= 2 && text.StartsWith(line, tag) && PassesBodyGate(line, body)) {
                const std::size_t cr = text.find('\r', line + 1);
                paint(line, cr == NotFound ? size : cr + 1, font);
            }
        }
    };
    lineStarting(MarkerTag, MarkerCategory);
    for (const std::string& keyword : keywords) {
        if (keyword.empty() || keyword.find_first_of("\r\n") != std::string::npos)
            continue;
        for (std::size_t x = text.find(keyword, linesBegin, linesEnd); x != NotFound;
             x = text.find(keyword, x + keyword.size() + 1, linesEnd))
            paint(x, x + keyword.size(), KeywordCategory);
    }
    lineStarting(RemarkTag, RemarkCategory);

    out.Begin = begin;
    out.End = end;
    for (std::size_t k = 0; k < fonts.size();) {
        std::size_t run = k + 1;
        while (run < fonts.size() && fonts[run] == fonts[k])
            ++run;
        out.Runs.push_back({begin + k, run - k, fonts[k]});
        k = run;
    }
    out.LastUserFont = lastUserFont();
    valid_ = true;
    return true;
}

void TIncrementalHighlighter::CollectMarkers(const TTextView& text,
                                             std::vector<std::string>& markers) {
    markers.clear();
    markerLines_.clear();
    FindMarkerLines(text, 0, text.size(), markers, markerLines_);
    markerTextSize_ = text.size();
    markersValid_ = true;
}

void TIncrementalHighlighter::UpdateMarkers(const TTextView& text, const TTextChange& change,
                                            std::vector<std::string>& markers) {
    if (!markersValid_ || !change.Known || markers.size() != markerLines_.size() ||
        change.Offset + change.Removed > markerTextSize_ ||
        markerTextSize_ - change.Removed + change.Added != text.size()) {
        CollectMarkers(text, markers);
        return;
    }
    if (change.IsEmpty())
        return;
    // The lines the change touched, in the new text and in the old one.
    const std::size_t linesBegin = LineStartOf(text, change.Offset);
    const std::size_t newEnd = LineEndOf(text, change.Offset + change.Added);
    const std::size_t oldEnd = newEnd - change.Added + change.Removed;

    std::vector<std::string> found;
    std::vector<std::size_t> foundLines;
    FindMarkerLines(text, linesBegin, newEnd, found, foundLines);

    const auto first = std::lower_bound(markerLines_.begin(), markerLines_.end(), linesBegin);
    const auto last = std::lower_bound(first, markerLines_.end(), oldEnd);
    const TOffsetMap map(change);
    for (auto it = last; it != markerLines_.end(); ++it)
        *it = map.After(*it);
    const auto index = first - markerLines_.begin();
    const auto count = last - first;
    const auto at = markerLines_.erase(first, last);
    markerLines_.insert(at, foundLines.begin(), foundLines.end());
    const auto textAt = markers.erase(markers.begin() + index, markers.begin() + index + count);
    markers.insert(textAt, std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    markerTextSize_ = text.size();
}

} // namespace qor

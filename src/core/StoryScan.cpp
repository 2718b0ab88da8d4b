#include "StoryScan.h"

#include "StringTokenizer.h"

#include <algorithm>

namespace qor {

// "§$" digits text "§%": the digits pick the user font, counted from 1. The span's
// length looks ahead to the next "§$" and the next "§%" after its digits.
TUserFontStep UserFontStep(const TTextView& text, const TUserFontTags& tags, std::size_t from,
                           std::size_t userFontCount, std::size_t body) {
    const std::size_t size = text.size();
    TUserFontStep step;
    step.From = from;
    const auto found = std::lower_bound(tags.Starts.begin(), tags.Starts.end(), from);
    if (found == tags.Starts.end()) {
        step.Next = size;
        step.ReadTo = ToTheEnd;
        step.Last = true;
        return step;
    }
    const std::size_t s = *found;

    std::size_t digits = 0;
    std::uint64_t value = 0;
    bool tooBig = false;
    for (std::size_t k = s + 2; k < size && IsDigit(text[k]); ++k, ++digits) {
        if (!tooBig) {
            value = value * 10 + static_cast<std::uint64_t>(text[k] - '0');
            tooBig = value > 2147483647u;
        }
    }
    // The digits and the byte that ends them.
    const std::size_t digitsRead = s + 2 + digits < size ? s + 3 + digits : ToTheEnd;
    const std::uint64_t index = (tooBig || value == 0) ? 0 : value - 1;
    if (index >= userFontCount) {
        step.Next = s + 2;
        step.ReadTo = digitsRead;
        return step;
    }
    step.Font = static_cast<int>(index);

    // a: the last digit, or the "$". Positions p and q count from 1 after a.
    const std::size_t a = s + 1 + digits;
    const auto nextStart = std::upper_bound(tags.Starts.begin(), tags.Starts.end(), a);
    const auto nextEnd = std::upper_bound(tags.Ends.begin(), tags.Ends.end(), a);
    const bool hasP = nextStart != tags.Starts.end();
    const bool hasQ = nextEnd != tags.Ends.end();
    const std::ptrdiff_t p = hasP ? static_cast<std::ptrdiff_t>(*nextStart - a) : 0;
    const std::ptrdiff_t q = hasQ ? static_cast<std::ptrdiff_t>(*nextEnd - a) : 0;
    const auto d = static_cast<std::ptrdiff_t>(digits);

    const bool startFirst = p > 0 && p < q;
    // What decided the length: the "§$" before any "§%", else the first "§%", else
    // the lack of one up to the end. (That some "§%" follows the "§$" matters too;
    // it can only change with the text's last "§%", which the recolour watches.)
    std::size_t readTo = startFirst ? *nextStart + 2 : hasQ ? *nextEnd + 2 : ToTheEnd;
    readTo = std::max(readTo, digitsRead);

    std::ptrdiff_t length = startFirst ? p - 2 - d : q;
    if (length == 0)
        length = static_cast<std::ptrdiff_t>(size - a - 1);
    length += 3;
    if (length <= 0) {
        // Several digits and a "§$" right behind them: nothing to colour; carry on
        // after the digits.
        step.Next = a + 1;
        step.ReadTo = std::max(readTo, step.Next);
        return step;
    }
    const std::size_t end = std::min(size, a + static_cast<std::size_t>(length));
    if (PassesBodyGate(s, body) && a < end) {
        step.CoverBegin = a;
        step.CoverEnd = end;
    }
    step.Next = end;
    step.ReadTo = std::max(readTo, step.Next);
    return step;
}

} // namespace qor

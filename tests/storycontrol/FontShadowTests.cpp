// The run-based font shadow against the obvious model, one font index per
// character, over many random edits, fills and recolours.
#include "storycontrol/FontShadow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qor {
namespace {

// Checks that the font shadow, which keeps stretches of equal font indices, behaves like a vector
// with one index per character. FontNumber makes fonts that differ in size alone. Each random step
// splices, fills or recolours shadow and model alike, then Expand flattens the shadow for the
// comparison and checks the form of its stretches. The model stores the shadow's own indices,
// obtained through Intern, so the two can be compared directly.
TFont FontNumber(int n) {
    TFont f;
    f.Size = 10 + n;
    return f;
}

// The reference for edits. Inserted characters take the index on their left, at the start the
// first index that survives the removal, and 0 in an empty text; that index is picked before the
// erase moves anything.
class ShadowModel {
public:
    void Splice(std::size_t at, std::size_t removed, std::size_t added) {
        std::uint16_t typed = 0;
        if (at > 0)
            typed = fonts[at - 1];
        else if (at + removed < fonts.size())
            typed = fonts[at + removed];
        fonts.erase(fonts.begin() + static_cast<std::ptrdiff_t>(at),
                    fonts.begin() + static_cast<std::ptrdiff_t>(at + removed));
        fonts.insert(fonts.begin() + static_cast<std::ptrdiff_t>(at), added, typed);
    }
    std::vector<std::uint16_t> fonts;
};

// The shadow as one index per offset, checking on the way that it is made of
// whole stretches in order, neighbours in different fonts.
std::vector<std::uint16_t> Expand(const TFontShadow& shadow) {
    std::vector<std::uint16_t> out;
    // An int, so that -1 can stand for no stretch yet: no 16-bit index equals it, and the first
    // stretch passes the neighbour check.
    int previous = -1;
    shadow.ForEachStretch(0, shadow.Size(),
                          [&](std::size_t begin, std::size_t end, std::uint16_t i) {
                              // Each stretch must begin where the output so far ends, which rules
                              // out gaps and overlaps.
                              EXPECT_EQ(begin, out.size());
                              EXPECT_LT(begin, end);
                              EXPECT_NE(int{i}, previous) << "neighbours in one font at " << begin;
                              previous = i;
                              out.insert(out.end(), end - begin, i);
                          });
    return out;
}

TEST(FontShadowTest, FollowsThePerCharacterModel) {
    const TFont base = FontNumber(0);
    std::vector<TFont> table;
    for (int n = 0; n < 4; ++n)
        table.push_back(FontNumber(n)); // table[0] is the base font itself
    std::mt19937 random(12345);
    // Gives a number from 0 to n - 1, and 0 for n = 0, where the remainder would divide by zero.
    const auto below = [&](std::size_t n) { return n == 0 ? 0 : random() % n; };

    TFontShadow shadow;
    ShadowModel model;
    shadow.Reset(40);
    model.fonts.assign(40, 0);
    for (int step = 0; step < 3000; ++step) {
        const std::size_t size = model.fonts.size();
        const unsigned kind = random() % 10;
        if (kind < 4) {
            const std::size_t at = below(size + 1);
            // Removes at most 6 characters and stays inside the text: at 38 of 40 the bound is 3,
            // so 0 to 2 go.
            const std::size_t removed = below(std::min<std::size_t>(size - at, 6) + 1);
            const std::size_t added = below(6);
            shadow.Splice(at, removed, added);
            model.Splice(at, removed, added);
        } else if (kind < 7) {
            const std::size_t begin = below(size + 1);
            // The range may be empty. Fill must then return false, as any_of does on an empty
            // range.
            const std::size_t end = begin + below(size - begin + 1);
            // table[0] equals the base font and so becomes index 0, the same as text that was
            // never coloured.
            const std::uint16_t index = shadow.Intern(table[below(table.size())], base);
            const bool differs =
                std::any_of(model.fonts.begin() + static_cast<std::ptrdiff_t>(begin),
                            model.fonts.begin() + static_cast<std::ptrdiff_t>(end),
                            [&](std::uint16_t f) { return f != index; });
            EXPECT_EQ(shadow.Fill(begin, end, index), differs);
            std::fill(model.fonts.begin() + static_cast<std::ptrdiff_t>(begin),
                      model.fonts.begin() + static_cast<std::ptrdiff_t>(end), index);
        } else {
            // Runs in order, short ones, some of them leaving gaps or running long.
            std::vector<TFontRun> runs;
            // Starts at 0 throughout, because ApplyRuns puts characters no run covers back to the
            // base font.
            std::vector<std::uint16_t> expected(size, 0);
            // The bound lies past the text on purpose: a run may start up to two characters behind
            // the end or reach over it. Adding the run's length before the next gap of 0 to 2
            // keeps the runs in order and apart.
            for (std::size_t at = below(3); at < size + 3; at += below(3)) {
                const TFontRun run{at, 1 + below(5), static_cast<std::uint16_t>(below(4))};
                runs.push_back(run);
                at += run.Length;
            }
            const std::vector<TOffsetRange> changed = shadow.ApplyRuns(table, runs, base);
            // A run's FontIndex points into table, while the shadow numbers fonts by itself, so
            // Intern translates it. The min cuts off what runs past the end.
            for (const TFontRun& run : runs)
                for (std::size_t i = run.Start; i < std::min(size, run.Start + run.Length); ++i)
                    expected[i] = shadow.Intern(table[run.FontIndex], base);
            // Exactly the offsets whose font changed are reported.
            std::vector<bool> reported(size, false);
            for (const auto& [begin, end] : changed)
                for (std::size_t i = begin; i < end; ++i)
                    reported[i] = true;
            // The model still holds the fonts from before the recolouring here, so it may be
            // replaced only after this loop.
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(reported[i], expected[i] != model.fonts[i])
                    << "step " << step << " @" << i;
            model.fonts = expected;
        }
        ASSERT_EQ(shadow.Size(), model.fonts.size()) << "step " << step;
        ASSERT_EQ(Expand(shadow), model.fonts) << "step " << step;
        // Random removals can empty the text, and then there is no offset to probe.
        if (!model.fonts.empty()) {
            const std::size_t probe = below(model.fonts.size());
            ASSERT_EQ(shadow.At(probe), model.fonts[probe]);
        }
    }
}

TEST(FontShadowTest, BaseFontIsIndexZeroAndFontsReadBack) {
    const TFont base = FontNumber(0);
    TFontShadow shadow;
    EXPECT_EQ(shadow.Intern(base, base), 0);
    const std::uint16_t one = shadow.Intern(FontNumber(1), base);
    EXPECT_NE(one, 0);
    // Interning an equal font again must return the same index; a second one would let
    // neighbouring stretches look different while showing one font.
    EXPECT_EQ(shadow.Intern(FontNumber(1), base), one);
    EXPECT_EQ(shadow.FontOf(one, base), FontNumber(1));
    // Index 0 is not tied to a stored font: FontOf returns whatever base it is handed, here number
    // 7 although 0 was the base before.
    EXPECT_EQ(shadow.FontOf(0, FontNumber(7)), FontNumber(7)) << "index 0 follows the base font";
}

} // namespace
} // namespace qor

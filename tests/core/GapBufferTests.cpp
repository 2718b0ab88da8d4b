// The gap array, the lazily shifted partitions and the two-piece text view, each
// against a plain std::string or std::vector doing the same edits.
#include "core/GapArray.h"
#include "core/Partitioning.h"
#include "core/TextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qor {
namespace {

// Joins the pieces before and after the gap without calling Contiguous(), so that the two ways of
// reading the whole text are checked separately.
std::string Contents(const TGapArray<std::string>& text) {
    std::string out(text.Head(), text.HeadSize());
    out.append(text.Tail(), text.TailSize());
    return out;
}

// The pieces go in as pointer and length into the array's storage, so take the view after the
// edits, not before.
TTextView ViewOf(const TGapArray<std::string>& text) {
    return {{text.Head(), text.HeadSize()}, {text.Tail(), text.TailSize()}};
}

// At and Removed must lie within Before, as the same numbers go to std::string::replace. Name
// becomes part of the test's name, so it has to be unique and free of spaces.
struct TEditCase {
    const char* Name;
    std::string Before;
    std::size_t At, Removed;
    std::string Added;
};

class GapArrayEdit : public ::testing::TestWithParam<TEditCase> {};

TEST_P(GapArrayEdit, MatchesAString) {
    const TEditCase& c = GetParam();
    TGapArray<std::string> text(c.Before);
    // The gap first elsewhere, so that the edit has to move it.
    text.MoveGap(c.Before.size() / 2);
    text.Replace(c.At, c.Removed, c.Added.data(), c.Added.size());
    std::string expected = c.Before;
    expected.replace(c.At, c.Removed, c.Added);
    EXPECT_EQ(Contents(text), expected);
    EXPECT_EQ(text.Size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(text[k], expected[k]) << k;
    // Comes after the reads by piece and by index, so that nothing it does to the layout can hide
    // a fault in them.
    EXPECT_EQ(text.Contiguous(), expected);
}

// The gap starts at half the length, so the cases move it both ways: from 2 down to 0 and from 2
// up to 5 in "hello". In "abcdefgh" it starts at 4, inside the removed stretch 2 to 6, and "abh"
// is left.
INSTANTIATE_TEST_SUITE_P(Table, GapArrayEdit,
                         ::testing::Values(TEditCase{"IntoEmpty", "", 0, 0, "abc"},
                                           TEditCase{"AtTheStart", "hello", 0, 0, ">"},
                                           TEditCase{"AtTheEnd", "hello", 5, 0, "!"},
                                           TEditCase{"RemovingAcrossTheGap", "abcdefgh", 2, 5, ""},
                                           TEditCase{"ReplacingAll", "abcdefgh", 0, 8, "xy"},
                                           TEditCase{"LongerThanAnyGap", "ab", 1, 0,
                                                     std::string(5000, 'z')}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GapArray, RandomEditsMatchAString) {
    // A fixed seed repeats the same edits on each run, so the round printed by a failure can be
    // reached again.
    std::mt19937 random(25);
    TGapArray<std::string> text;
    std::string model;
    for (int round = 0; round < 3000; ++round) {
        // The + 1 lets an edit fall at the very end and keeps the modulus above zero while the
        // text is empty.
        const std::size_t at = random() % (model.size() + 1);
        const std::size_t removed = random() % (std::min<std::size_t>(model.size() - at, 9) + 1);
        std::string added(random() % 12, 'a' + static_cast<char>(round % 26));
        text.Replace(at, removed, added.data(), added.size());
        model.replace(at, removed, added);
        // Asked for only every 97th round, so that the edits between work on whatever layout the
        // earlier ones left.
        if (round % 97 == 0) {
            ASSERT_EQ(text.Contiguous(), model) << round;
        }
        ASSERT_EQ(Contents(text), model) << round;
    }
}

// Partitions against a vector of true starts, edited the slow way.
TEST(Partitioning, RandomEditsMatchAVector) {
    std::mt19937 random(7);
    TPartitioning<std::uint32_t> parts;
    std::vector<std::size_t> model{0};
    std::size_t length = 0; // the text the starts lie in
    for (int round = 0; round < 4000; ++round) {
        // 0 inserts, 1 removes, 2 lengthens a partition and 3 shortens one. With a single
        // partition left the round inserts, whatever was drawn, because the removal below would
        // otherwise take a remainder by zero.
        const unsigned what = random() % 4;
        if (what == 0 || model.size() == 1) {
            // A new partition inside the last text or after it.
            const std::size_t at = length + 1 + random() % 3;
            const std::size_t index = model.size();
            length = at;
            parts.Insert(index, at);
            model.push_back(at);
        } else if (what == 1) {
            // Counts from 1, so the first partition, which starts at 0, is not removed.
            const std::size_t index = 1 + random() % (model.size() - 1);
            parts.Remove(index);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            // Text added to or taken from one partition, whose followers move.
            const std::size_t index = random() % model.size();
            // A partition ends where the next one starts, and the last ends with the text. With
            // starts 0, 4, 10 and length 12, partition 1 has room 6, so it shrinks by at most 6
            // and the start at 10 cannot fall below 4.
            const std::size_t end = index + 1 < model.size() ? model[index + 1] : length;
            const std::size_t room = end - model[index];
            const std::ptrdiff_t delta = what == 2
                                             ? static_cast<std::ptrdiff_t>(random() % 50)
                                             : -static_cast<std::ptrdiff_t>(random() % (room + 1));
            // Moves the starts after index and leaves the start at index itself alone, as the loop
            // over the model does.
            parts.Shift(index, delta);
            for (std::size_t k = index + 1; k < model.size(); ++k)
                model[k] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(model[k]) + delta);
            length = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(length) + delta);
            // A removal may leave two partitions at one start; the model keeps them
            // apart by taking the empty one out.
            if (delta < 0 && index + 1 < model.size() && model[index + 1] == model[index] &&
                index > 0) {
                // Partition 0 is exempt, so once it has shrunk to nothing, partitions 0 and 1 may
                // both start at 0.
                parts.Remove(index);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        ASSERT_EQ(parts.Count(), model.size()) << round;
        // Random lookups in between, so that the pending shift is met half-way.
        const std::size_t probe = random() % model.size();
        ASSERT_EQ(parts.Start(probe), model[probe]) << round;
        if (round % 50 == 0) {
            for (std::size_t k = 0; k < model.size(); ++k)
                ASSERT_EQ(parts.Start(k), model[k]) << round << " " << k;
            // Where two partitions share a start, the lookup is expected to give the later one, so
            // the empty one before it is skipped.
            for (std::size_t k = 0; k < model.size(); ++k)
                if (k + 1 == model.size() || model[k + 1] > model[k]) {
                    ASSERT_EQ(parts.PartitionOf(model[k]), k) << round << " " << k;
                }
        }
    }
}

TEST(Partitioning, FindsThePartitionOfAPosition) {
    TPartitioning<std::size_t> parts;
    parts.Assign({0, 4, 10});
    parts.Shift(0, 3); // now 0, 7, 13
    // Positions 6 and 7, and 12 and 13, lie on either side of a shifted start. The last partition
    // has no upper end, so 1000 still belongs to it.
    const std::vector<std::pair<std::size_t, std::size_t>> cases{{0, 0},  {6, 0},  {7, 1},
                                                                 {12, 1}, {13, 2}, {1000, 2}};
    for (const auto& [position, partition] : cases)
        EXPECT_EQ(parts.PartitionOf(position), partition) << position;
}

// Finding in a text split at every place gives what one string gives.
TEST(TextView, FindsAcrossTheSeam) {
    const std::string whole = "ab\r\n$$one\r\ncd$$\r\n<BODY>x";
    // Splits 0 and 24 leave one piece empty. Split 5 cuts the first "$$" in half, and splits 18 to
    // 22 cut "<BODY>".
    for (std::size_t split = 0; split <= whole.size(); ++split) {
        const TTextView view(std::string_view(whole).substr(0, split),
                             std::string_view(whole).substr(split));
        const std::string_view one(whole);
        ASSERT_EQ(view.size(), whole.size());
        for (std::size_t from = 0; from <= whole.size(); ++from) {
            for (const std::string_view pattern : {"$$", "<BODY>", "\r\n", "x", "zz"}) {
                const std::size_t expected = one.find(pattern, from);
                ASSERT_EQ(view.find(pattern, from), expected) << split << " " << from;
                // Cut short: only finds that end within the stretch.
                const std::size_t to = std::min(whole.size(), from + 4);
                // The whole match must fit, not just its beginning. The "$$" at 4 is found from 2,
                // where the stretch ends at 6, but not from 1, where it ends at 5. "<BODY>" is
                // longer than the stretch and is never found.
                const std::size_t shortFind =
                    expected != std::string_view::npos && expected + pattern.size() <= to
                        ? expected
                        : std::string_view::npos;
                ASSERT_EQ(view.find(pattern, from, to), shortFind) << split << " " << from;
            }
            ASSERT_EQ(view.find('\n', from), one.find('\n', from)) << split << " " << from;
            // The end is a valid place to start a forward search, but there is no character there
            // to index.
            if (from < whole.size()) {
                ASSERT_EQ(view.rfind('\n', from), one.rfind('\n', from)) << split << " " << from;
                ASSERT_EQ(view[from], whole[from]);
            }
            ASSERT_EQ(view.substr(from, 5), whole.substr(from, 5));
            // One character before the end, compare sees a single character, so StartsWith must
            // answer false there rather than read on.
            ASSERT_EQ(view.StartsWith(from, "$$"), whole.compare(from, 2, "$$") == 0);
        }
    }
}

TEST(GapArray, ViewOfAnEditedText) {
    TGapArray<std::string> text(std::string("line one\r\nline two\r\n"));
    text.Replace(5, 3, "1", 1);
    const TTextView view = ViewOf(text);
    EXPECT_EQ(view.substr(0, view.size()), "line 1\r\nline two\r\n");
    // "two" began at 15 before the edit; the replacement is two characters shorter, which gives
    // 13.
    EXPECT_EQ(view.find("two"), 13u);
}

} // namespace
} // namespace qor

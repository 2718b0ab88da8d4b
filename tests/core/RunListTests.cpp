// Edits of a run list, each text written one letter per offset ('a' is value 0).
#include "core/RunList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using TRun = TRunList::TRun;

// The merged runs of a text: one wherever the letter changes.
std::vector<TRun> RunsOf(const std::string& text, std::size_t from = 0) {
    std::vector<TRun> runs;
    // Testing o == 0 first keeps text[o - 1] from reading before the start, and an empty text
    // gives no runs. "aab" becomes the runs (0, 0) and (2, 1).
    for (std::size_t o = 0; o < text.size(); ++o)
        if (o == 0 || text[o] != text[o - 1])
            runs.emplace_back(from + o, static_cast<std::uint16_t>(text[o] - 'a'));
    return runs;
}

// A run carries a start and a value but no length, so Reset is given the length before Assign lays
// the runs over it.
TRunList ListOf(const std::string& text) {
    TRunList list;
    list.Reset(text.size());
    list.Assign(RunsOf(text));
    return list;
}

// The runs, as (start, letter) text for readable failures.
std::string Describe(const std::vector<TRun>& runs) {
    std::string out;
    for (const TRun& run : runs)
        out += std::to_string(run.Start) + static_cast<char>('a' + run.Value) + " ";
    return out;
}

std::vector<TRun> RunsIn(const TRunList& list) {
    std::vector<TRun> runs;
    for (std::size_t r = 0; r < list.RunCount(); ++r)
        runs.push_back(list.Run(r));
    return runs;
}

// Sizes are compared on their own because "aab" and "aabb" describe alike, as "0a 2b ". Comparing
// runs instead of single values also fails a list that leaves two equal neighbours unmerged.
void ExpectHolds(const TRunList& list, const std::string& expected) {
    EXPECT_EQ(list.Size(), expected.size());
    EXPECT_EQ(Describe(RunsIn(list)), Describe(RunsOf(expected)));
}

// Begin and End are offsets in Before with End excluded, so equal ones insert Middle without
// removing anything.
struct TReplaceCase {
    const char* Name;
    std::string Before;
    std::size_t Begin, End;
    std::string Middle;
    std::string After;
};

class RunListReplace : public ::testing::TestWithParam<TReplaceCase> {};

TEST_P(RunListReplace, RewritesAndMerges) {
    const TReplaceCase& c = GetParam();
    TRunList list = ListOf(c.Before);
    // The runs of Middle count from 0, relative to the new piece and not to the list, and its
    // length is passed apart since the runs don't tell it.
    list.Replace(c.Begin, c.End, c.Middle.size(), RunsOf(c.Middle));
    ExpectHolds(list, c.After);
}

// In ShrinkMovesLaterRuns, offsets 1 to 3 of "abbbcdc" give way to one "e", so the run of 'c' that
// started at 4 then starts at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunListReplace,
    ::testing::Values(TReplaceCase{"EmptyStaysEmpty", "", 0, 0, "", ""},
                      TReplaceCase{"FillsEmptyText", "", 0, 0, "abb", "abb"},
                      TReplaceCase{"AppendJoinsLastRun", "aab", 3, 3, "bb", "aabbb"},
                      TReplaceCase{"AppendStartsNewRun", "aab", 3, 3, "ca", "aabca"},
                      TReplaceCase{"FirstRunReplacedJoinsNext", "aabbcc", 0, 2, "b", "bbbcc"},
                      TReplaceCase{"FirstRunPartlyReplaced", "aabbcc", 0, 1, "cc", "ccabbcc"},
                      TReplaceCase{"LastRunReplacedJoinsPrevious", "aabbcc", 4, 6, "b", "aabbb"},
                      TReplaceCase{"LastRunCutShort", "aabbcc", 5, 6, "", "aabbc"},
                      TReplaceCase{"JoinsBothNeighbours", "aacaa", 2, 3, "a", "aaaaa"},
                      TReplaceCase{"EdgesJoinEachNeighbour", "aacbb", 2, 3, "ab", "aaabbb"},
                      TReplaceCase{"RemovalJoinsNeighbours", "aabaa", 2, 3, "", "aaaa"},
                      TReplaceCase{"RemovesEverything", "abc", 0, 3, "", ""},
                      TReplaceCase{"SplitsOneRun", "aaaa", 1, 2, "b", "abaa"},
                      TReplaceCase{"SameValueChangesNothing", "abba", 1, 3, "bb", "abba"},
                      TReplaceCase{"GrowthMovesLaterRuns", "abcd", 1, 2, "bbb", "abbbcd"},
                      TReplaceCase{"ShrinkMovesLaterRuns", "abbbcdc", 1, 4, "e", "aecdc"},
                      TReplaceCase{"SpansManyRuns", "abcdefg", 1, 6, "bz", "abzg"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Removed and Added are counts from offset At; no value is given, as the list has to pick it.
struct TSpliceCase {
    const char* Name;
    std::string Before;
    std::size_t At, Removed, Added;
    std::string After;
};

class RunListSplice : public ::testing::TestWithParam<TSpliceCase> {};

// The added offsets take the value just before At, or at offset 0 the first value after the
// removed ones, or 0 when neither is left.
TEST_P(RunListSplice, TakesTheNeighboursValue) {
    const TSpliceCase& c = GetParam();
    TRunList list = ListOf(c.Before);
    list.Splice(c.At, c.Removed, c.Added);
    ExpectHolds(list, c.After);
}

// Offset 5 in "bc" is cut back to 2, which leaves nothing to remove and adds one 'c'. In "bcdb"
// two offsets go and three come with the left 'b', joining the last 'b' in one run of five.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunListSplice,
    ::testing::Values(TSpliceCase{"IntoEmptyTextIsValueZero", "", 0, 0, 3, "aaa"},
                      TSpliceCase{"AtStartTakesRightNeighbour", "bbcc", 0, 0, 2, "bbbbcc"},
                      TSpliceCase{"InsideTakesLeftNeighbour", "bbcc", 2, 0, 1, "bbbcc"},
                      TSpliceCase{"AppendTakesLastValue", "bbcc", 4, 0, 2, "bbcccc"},
                      TSpliceCase{"ReplacingFirstRunTakesNext", "bbcc", 0, 2, 1, "ccc"},
                      TSpliceCase{"ReplacingAllIsValueZero", "bbcc", 0, 4, 2, "aa"},
                      TSpliceCase{"DeletingEverything", "bbcc", 0, 4, 0, ""},
                      TSpliceCase{"DeletionJoinsNeighbours", "bcb", 1, 1, 0, "bb"},
                      TSpliceCase{"ReplacementOverRunsTakesLeft", "bcdb", 1, 2, 3, "bbbbb"},
                      TSpliceCase{"PastTheEndIsClamped", "bc", 5, 4, 1, "bcc"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(RunList, FindsTheRunOfAnOffset) {
    const TRunList list = ListOf("aabbbc");
    const std::vector<std::size_t> runOf{0, 0, 1, 1, 1, 2};
    for (std::size_t o = 0; o < runOf.size(); ++o) {
        EXPECT_EQ(list.RunAt(o), runOf[o]) << o;
        EXPECT_EQ(list.At(o), std::string("aabbbc")[o] - 'a') << o;
    }
    EXPECT_EQ(list.RunAt(6), 3u); // past the end: one past the last run
    EXPECT_EQ(list.RunAt(100), 3u);
    // Run 1 ends where run 2 starts; the last run has no next start, so its end is the size of the
    // text.
    EXPECT_EQ(list.RunEnd(1), 5u);
    EXPECT_EQ(list.RunEnd(2), 6u);

    TRunList empty;
    empty.Reset(0);
    // Without runs, one past the last run is index 0, so a caller has to compare RunAt with
    // RunCount before using the index.
    EXPECT_EQ(empty.RunCount(), 0u);
    EXPECT_EQ(empty.RunAt(0), 0u);
}

} // namespace
} // namespace qor

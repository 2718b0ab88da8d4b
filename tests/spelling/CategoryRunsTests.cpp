// The categories follow edits and colourings; checked against a byte-per-byte model.
#include "spelling/CategoryRuns.h"
#include "spelling/PendingStretches.h"

#include <gtest/gtest.h>

#include <random>

namespace qor::test {
namespace {

// Checks the category runs and the pending stretches under edits. The runs go through 3000 random
// rounds, each a text edit through Splice or a recolouring through Apply, and the same change is
// made to a plain vector with one category per byte. Bytes flattens the runs into that form, so
// size and content can be compared after every round. The stretches go through a fixed sequence in
// which each step starts from the list the step before it left, so its steps cannot be reordered
// alone.
std::vector<std::uint16_t> Bytes(const TCategoryRuns& runs) {
    std::vector<std::uint16_t> bytes;
    runs.ForEach(0, runs.Size(), [&](std::size_t from, std::size_t to, std::uint16_t c) {
        bytes.insert(bytes.end(), to - from, c);
    });
    return bytes;
}

TEST(CategoryRuns, FollowEditsAndColouringsLikeAByteModel) {
    // The fixed seed repeats the same sequence on each run, so a round number in a failure message
    // can be reached again.
    std::mt19937 random(7);
    TCategoryRuns runs;
    std::vector<std::uint16_t> model(50, 0);
    runs.Reset(model.size());
    for (int round = 0; round < 3000; ++round) {
        const std::size_t size = model.size();
        const std::size_t at = random() % (size + 1);
        if (random() % 2) {
            // The remainder is taken before the division: with size 50 and at 20 it is 0 to 30, so
            // at most 10 bytes go, and the range cannot pass the end.
            const std::size_t removed = random() % (size - at + 1) / 3;
            const std::size_t added = random() % 6;
            // Inserted bytes take the category of the byte on their left, at the start that of the
            // first byte left after the removal, and 0 if there is neither. It is read before the
            // erase, which shifts the offsets.
            const std::uint16_t typed =
                at > 0 ? model[at - 1] : (at + removed < size ? model[at + removed] : 0);
            model.erase(model.begin() + at, model.begin() + at + removed);
            model.insert(model.begin() + at, added, typed);
            runs.Splice(at, removed, added);
        } else {
            const std::size_t end = at + random() % (size - at + 1);
            std::vector<TFontRun> colour;
            for (std::size_t o = at; o < end;) {
                const std::size_t length = 1 + random() % 5;
                colour.push_back({o, length, static_cast<std::uint16_t>(random() % 4)});
                o += length + random() % 2; // gaps are base
            }
            std::vector<std::uint16_t> before = model;
            // Bytes of the range that no run covers must fall back to 0, so the range is cleared
            // before the runs are laid over it.
            for (std::size_t o = at; o < end; ++o)
                model[o] = 0;
            for (const TFontRun& run : colour)
                for (std::size_t o = run.Start; o < std::min(end, run.Start + run.Length); ++o)
                    model[o] = run.FontIndex;
            const std::vector<TByteRange> changed = runs.Apply(at, end, colour);
            // The report must be exact both ways: a byte recoloured to the category it already had
            // may not be in it.
            std::vector<bool> reported(model.size(), false);
            for (const auto& [from, to] : changed)
                for (std::size_t o = from; o < to; ++o)
                    reported[o] = true;
            for (std::size_t o = 0; o < model.size(); ++o)
                ASSERT_EQ(reported[o], before[o] != model[o]) << "round " << round << " at " << o;
        }
        ASSERT_EQ(runs.Size(), model.size()) << "round " << round;
        ASSERT_EQ(Bytes(runs), model) << "round " << round;
    }
}

TEST(PendingStretches, JoinSplitAndMoveWithEdits) {
    TPendingStretches pending;
    pending.Add(10, 20);
    pending.Add(30, 40);
    pending.Add(20, 25); // touches the first: joins it
    EXPECT_EQ(pending.Stretches(), (std::vector<TByteRange>{{10, 25}, {30, 40}}));
    pending.Remove(12, 14);
    EXPECT_EQ(pending.Stretches(), (std::vector<TByteRange>{{10, 12}, {14, 25}, {30, 40}}));
    // The stretch 14 to 25 is cut to the part inside the query.
    EXPECT_EQ(pending.FirstWithin(20, 35), (TByteRange{20, 25}));
    EXPECT_EQ(pending.FirstWithin(25, 30), std::nullopt);

    pending.Splice(0, 0, 5); // before all: everything moves
    EXPECT_EQ(pending.Stretches(), (std::vector<TByteRange>{{15, 17}, {19, 30}, {35, 45}}));
    // Bytes 20 to 40 go, leaving 19 to 20 and the last five bytes of 35 to 45. Those five move to
    // 22 to 27, and the two added bytes close the gap, so one stretch 19 to 27 remains.
    pending.Splice(20, 20, 2); // removes from inside one to inside the next
    EXPECT_EQ(pending.Stretches(), (std::vector<TByteRange>{{15, 17}, {19, 27}}));
    pending.Remove(0, 100);
    EXPECT_TRUE(pending.Empty());
}

} // namespace
} // namespace qor::test

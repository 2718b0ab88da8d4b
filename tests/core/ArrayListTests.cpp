/*
 * Checks which objects a TArrayList owns, when it destroys them and when it leaves them with the
 * caller. The entries write their ids into a log owned by the fixture as they are destroyed, so a
 * test can compare the list's contents with what has died so far.
 */
#include "core/ArrayList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qor {
namespace {

// Records its id in a shared log when destroyed.
class Tracked {
public:
    Tracked(int id, std::vector<int>& destroyed) : id_(id), destroyed_(destroyed) {}
    ~Tracked() { destroyed_.push_back(id_); }
    int Id() const { return id_; }

private:
    int id_;
    // The log must outlive the objects that refer to it. The fixture's member does, since the
    // lists are locals of the test bodies.
    std::vector<int>& destroyed_;
};

class ArrayListTest : public ::testing::Test {
protected:
    std::unique_ptr<Tracked> Make(int id) { return std::make_unique<Tracked>(id, destroyed); }

    // Ids in list order; -1 would mark a null entry, which must never appear.
    static std::vector<int> Ids(const TArrayList<Tracked>& list) {
        std::vector<int> ids;
        for (int i = 0; i < list.Count(); ++i)
            ids.push_back(list.Get(i) ? list.Get(i)->Id() : -1);
        return ids;
    }

    void Fill(TArrayList<Tracked>& list, int n) {
        for (int i = 1; i <= n; ++i)
            list.Add(Make(i));
    }

    std::vector<int> destroyed;
};

// Adding null is ignored, a bad index reads as null, and deleting at a bad index does nothing.
TEST_F(ArrayListTest, AddGetAndBadIndexes) {
    TArrayList<Tracked> list;
    EXPECT_TRUE(list.IsEmpty());
    Fill(list, 2);
    list.Add(nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);

    list.Delete(-1);
    list.Delete(2);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(ArrayListTest, PutAppendsReplacesOrLeavesTheObjectToTheCaller) {
    TArrayList<Tracked> list;
    Fill(list, 2);

    list.Put(2, Make(3)); // index == Count appends
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));

    list.Put(1, Make(20)); // replaces and destroys the old entry
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 20, 3}));
    EXPECT_EQ(destroyed, (std::vector<int>{2}));

    // With three entries, index 3 would still append, so 4 is the first one too high.
    for (const int badIndex : {4, 100, -1}) {
        auto kept = Make(99);
        // std::move by itself moves nothing. Put has to take the pointer by reference and empty it
        // only when it accepts the index; taken by value, the object would be lost to the caller.
        list.Put(badIndex, std::move(kept));
        ASSERT_NE(kept, nullptr) << "index " << badIndex << " must not take the object";
        EXPECT_EQ(kept->Id(), 99);
    }
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 20, 3}));
    // The refused objects died with the caller's pointers, not in the list.
    EXPECT_EQ(destroyed, (std::vector<int>{2, 99, 99, 99}));

    list.Put(0, nullptr);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 20, 3}));
}

TEST_F(ArrayListTest, DeleteDestroysTheEntryAndClosesTheGap) {
    TArrayList<Tracked> list;
    Fill(list, 3);
    list.Delete(1);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(destroyed, (std::vector<int>{2}));
}

// The count goes from 3 to 4, so the destructor does not destroy the cleared entries again.
TEST_F(ArrayListTest, ClearAndDestructionDestroyEveryEntryOnce) {
    {
        TArrayList<Tracked> list;
        Fill(list, 3);
        list.Clear();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(destroyed.size(), 3u);
        list.Add(Make(4));
    }
    EXPECT_EQ(destroyed.size(), 4u);
    EXPECT_EQ(destroyed.back(), 4);
}

// The inner block ends the target while the source still lives, which shows that the target owned
// both objects.
TEST_F(ArrayListTest, MovingHandsOverOwnership) {
    TArrayList<Tracked> source;
    Fill(source, 2);
    {
        TArrayList<Tracked> target(std::move(source));
        EXPECT_EQ(Ids(target), (std::vector<int>{1, 2}));
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed.size(), 2u);
}

} // namespace
} // namespace qor

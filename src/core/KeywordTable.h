#pragma once
// The keywords of a story, grouped by their first two bytes, for a search that meets
// every occurrence of a keyword's first byte in text order and wants to compare only
// the keywords that can start there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TKeywordTable {
public:
    // The "second byte" of an occurrence at the very end of the text.
    static constexpr int NoByte = 256;

    struct TEntry {
        std::string_view Text;
        std::size_t ResumeAt = 0; // the search for this keyword goes on here
    };

    // Takes the keywords that can occur in a line (not empty, no CR or LF) and sets
    // every search back to the start. The grouping is kept while the list stays the
    // same, as it does for a document's whole life.
    void Build(const std::vector<std::string>& keywords);

    // The first bytes of the keywords, each once.
    const std::vector<unsigned char>& FirstBytes() const { return firstBytes_; }

    // Calls visit(entry) for every keyword whose first byte is `first` and whose
    // second byte, if it has one, is `second` (a byte, or NoByte).
    template <typename Visit> void ForEachCandidate(unsigned char first, int second, Visit visit) {
        const std::uint16_t slot = slotOf_[first];
        if (slot == 0)
            return;
        const TRange range = ranges_[(slot - 1u) * SecondBytes + static_cast<unsigned>(second)];
        for (std::uint32_t m = range.Begin; m < range.End; ++m)
            visit(entries_[members_[m]]);
    }

private:
    static constexpr std::size_t SecondBytes = 257; // 256 bytes and NoByte
    struct TRange {
        std::uint32_t Begin = 0;
        std::uint32_t End = 0;
    };

    void Group();

    std::vector<std::string> keywords_; // the list the table was built from
    std::vector<TEntry> entries_;
    std::array<std::uint16_t, 256> slotOf_{}; // 0: no keyword starts with the byte
    std::vector<unsigned char> firstBytes_;
    std::vector<TRange> ranges_;         // per first-byte slot and second byte
    std::vector<std::uint32_t> members_; // entry indexes, grouped by ranges_
};

} // namespace qor

#include "KeywordTable.h"

#include <algorithm>
#include <utility>

namespace qor {

void TKeywordTable::Build(const std::vector<std::string>& keywords) {
    if (keywords != keywords_ || entries_.empty()) {
        keywords_ = keywords;
        Group();
    }
    for (TEntry& entry : entries_)
        entry.ResumeAt = 0;
}

void TKeywordTable::Group() {
    entries_.clear();
    slotOf_.fill(0);
    firstBytes_.clear();
    for (const std::string& keyword : keywords_) {
        if (keyword.empty() || keyword.find_first_of("\r\n") != std::string::npos)
            continue;
        const auto first = static_cast<unsigned char>(keyword[0]);
        if (slotOf_[first] == 0) {
            firstBytes_.push_back(first);
            slotOf_[first] = static_cast<std::uint16_t>(firstBytes_.size());
        }
        entries_.push_back({keyword, 0});
    }

    // Group by (first byte, second byte); a one-byte keyword belongs to every group
    // of its first byte. Keywords keep their list order within a group. Only the
    // second bytes that keywords have get groups of their own; every other second
    // byte shares the group of the one-byte keywords.
    ranges_.assign(firstBytes_.size() * SecondBytes, {});
    members_.clear();
    std::vector<std::uint32_t> oneByte;
    std::vector<std::pair<unsigned char, std::uint32_t>> bySecond; // (second byte, entry)
    const auto size = [this] { return static_cast<std::uint32_t>(members_.size()); };
    for (std::size_t slot = 0; slot < firstBytes_.size(); ++slot) {
        oneByte.clear();
        bySecond.clear();
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::string_view text = entries_[e].Text;
            if (static_cast<unsigned char>(text[0]) != firstBytes_[slot])
                continue;
            if (text.size() == 1)
                oneByte.push_back(static_cast<std::uint32_t>(e));
            else
                bySecond.emplace_back(static_cast<unsigned char>(text[1]),
                                      static_cast<std::uint32_t>(e));
        }
        TRange* const slotRanges = ranges_.data() + slot * SecondBytes;
        const TRange oneByteOnly{size(), size() + static_cast<std::uint32_t>(oneByte.size())};
        members_.insert(members_.end(), oneByte.begin(), oneByte.end());
        std::fill(slotRanges, slotRanges + SecondBytes, oneByteOnly);
        std::stable_sort(bySecond.begin(), bySecond.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < bySecond.size();) {
            const unsigned char second = bySecond[i].first;
            TRange& range = slotRanges[second];
            range.Begin = size();
            members_.insert(members_.end(), oneByte.begin(), oneByte.end());
            for (; i < bySecond.size() && bySecond[i].first == second; ++i)
                members_.push_back(bySecond[i].second);
            range.End = size();
        }
    }
}

} // namespace qor

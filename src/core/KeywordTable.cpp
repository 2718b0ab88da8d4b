#include "KeywordTable.h"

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
    // of its first byte.
    ranges_.assign(firstBytes_.size() * SecondBytes, {});
    members_.clear();
    std::vector<std::vector<std::uint32_t>> bySecond(SecondBytes);
    for (std::size_t slot = 0; slot < firstBytes_.size(); ++slot) {
        std::vector<std::uint32_t> oneByte;
        for (auto& group : bySecond)
            group.clear();
        for (std::size_t e = 0; e < entries_.size(); ++e) {
            const std::string_view text = entries_[e].Text;
            if (static_cast<unsigned char>(text[0]) != firstBytes_[slot])
                continue;
            if (text.size() == 1)
                oneByte.push_back(static_cast<std::uint32_t>(e));
            else
                bySecond[static_cast<unsigned char>(text[1])].push_back(
                    static_cast<std::uint32_t>(e));
        }
        for (std::size_t second = 0; second < SecondBytes; ++second) {
            TRange& range = ranges_[slot * SecondBytes + second];
            range.Begin = static_cast<std::uint32_t>(members_.size());
            members_.insert(members_.end(), oneByte.begin(), oneByte.end());
            members_.insert(members_.end(), bySecond[second].begin(), bySecond[second].end());
            range.End = static_cast<std::uint32_t>(members_.size());
        }
    }
}

} // namespace qor

/*
 * Holds the words in memory in file order and rewrites the whole file for each word added. Blank
 * lines and repeated words are dropped on reading.
 */
#include "spelling/PersonalWordList.h"

#include "core/FileIO.h"

#include <algorithm>
#include <filesystem>

namespace qor {

TPersonalWordList::TPersonalWordList(std::string fileName) : fileName_(std::move(fileName)) {
    std::error_code error;
    if (!std::filesystem::exists(fileName_, error))
        return;
    const std::string bytes = ReadFileBytes(fileName_);
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Either character ends a line. CR LF thus gives an empty piece between the two, which the
        // end > at test skips.
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        if (end > at && !Contains(bytes.substr(at, end - at)))
            words_.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
}

bool TPersonalWordList::Contains(const std::string& word) const {
    return std::find(words_.begin(), words_.end(), word) != words_.end();
}

void TPersonalWordList::Add(const std::string& word) {
    if (word.empty() || Contains(word))
        return;
    std::string bytes;
    for (const std::string& known : words_)
        bytes += known + "\r\n";
    bytes += word + "\r\n";
    // Written before the list changes, so a failed write that throws leaves words_ as it was.
    WriteFileAtomically(fileName_, bytes);
    words_.push_back(word);
}

} // namespace qor

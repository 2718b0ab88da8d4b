#pragma once
// The user's own words, added with "Add to dictionary": one Windows-1252 word a
// line in QOREditor.dic beside the settings file, known to every dictionary.
#include <string>
#include <vector>

namespace qor {

inline const std::string PersonalWordListFileName = "QOREditor.dic";

class TPersonalWordList {
public:
    // Reads the file; a missing one is an empty list.
    explicit TPersonalWordList(std::string fileName);

    const std::vector<std::string>& Words() const { return words_; }
    bool Contains(const std::string& word) const;
    // Adds a word and writes the file (EFileError when it cannot be written: the
    // list then stays as it was).
    void Add(const std::string& word);

private:
    std::string fileName_;
    std::vector<std::string> words_;
};

} // namespace qor

#pragma once
// One Hunspell dictionary, spoken to in Windows-1252 words: each word is turned
// into the dictionary's encoding on the way in and back on the way out.
#include "spelling/DictionaryFolders.h"
#include "spelling/WordConverter.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace qor {

class THunspellDictionary {
public:
    // Raises EFileError when a file cannot be read, std::runtime_error when the
    // dictionary's encoding is unknown to iconv.
    explicit THunspellDictionary(const TDictionaryFiles& files);
    ~THunspellDictionary();

    const std::string& Name() const { return name_; }

    // A word the dictionary's encoding cannot hold is not in it.
    bool Check(std::string_view word);
    // The dictionary's proposals that Windows-1252 can hold, best first.
    std::vector<std::string> Suggest(std::string_view word);
    // Takes a word as known for the life of this object.
    void Add(std::string_view word);

private:
    std::string name_;
    std::unique_ptr<Hunspell> hunspell_;
    std::unique_ptr<TWordConverter> toDictionary_;
    std::unique_ptr<TWordConverter> fromDictionary_;
};

} // namespace qor

#pragma once
// What the spelling asks of a word: a dictionary, the personal word list and the
// words ignored for this run, with the answers kept so that a word seen again
// costs a lookup.
#include "spelling/HunspellDictionary.h"
#include "spelling/PersonalWordList.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qor {

class TSpeller {
public:
    // The personal words become known to the dictionary.
    TSpeller(std::unique_ptr<THunspellDictionary> dictionary,
             std::unique_ptr<TPersonalWordList> personal);

    const std::string& DictionaryName() const { return dictionary_->Name(); }

    bool IsKnown(std::string_view word);
    std::vector<std::string> Suggest(std::string_view word);
    // Adds to the personal word list (its file) and to the dictionary.
    void AddToPersonalList(const std::string& word);
    // Known until the program ends.
    void Ignore(const std::string& word);

private:
    std::unique_ptr<THunspellDictionary> dictionary_;
    std::unique_ptr<TPersonalWordList> personal_;
    std::unordered_set<std::string> ignored_;
    std::unordered_map<std::string, bool> known_;
};

// A speller for a dictionary name or path (DictionaryFolders.h) with the personal
// word list at `personalFile`. Raises EFileError when the dictionary is not there.
std::unique_ptr<TSpeller> OpenSpeller(const std::string& dictionary,
                                      const std::string& personalFile);

} // namespace qor

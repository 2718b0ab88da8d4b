/*
 * Answers whether a word is known, remembering each answer in known_. A new word is looked up
 * among the ignored ones and then in the dictionary, which has been given the personal words at
 * construction. Since remembered answers are never checked again, whatever makes a word known must
 * also update known_.
 */
#include "spelling/Speller.h"

#include "core/Errors.h"

namespace qor {

TSpeller::TSpeller(std::unique_ptr<THunspellDictionary> dictionary,
                   std::unique_ptr<TPersonalWordList> personal)
    : dictionary_(std::move(dictionary)), personal_(std::move(personal)) {
    for (const std::string& word : personal_->Words())
        dictionary_->Add(word);
}

bool TSpeller::IsKnown(std::string_view word) {
    const std::string key(word);
    const auto found = known_.find(key);
    if (found != known_.end())
        return found->second;
    const bool known = ignored_.count(key) > 0 || dictionary_->Check(word);
    known_.emplace(key, known);
    return known;
}

std::vector<std::string> TSpeller::Suggest(std::string_view word) {
    return dictionary_->Suggest(word);
}

void TSpeller::AddToPersonalList(const std::string& word) {
    // The file comes first: if writing it throws, neither the dictionary nor the remembered
    // answers have changed.
    personal_->Add(word);
    dictionary_->Add(word);
    // Assigned, not emplaced, because the word usually has a remembered false, which emplace would
    // leave in place.
    known_[word] = true;
}

void TSpeller::Ignore(const std::string& word) {
    ignored_.insert(word);
    known_[word] = true;
}

std::unique_ptr<TSpeller> OpenSpeller(const std::string& dictionary,
                                      const std::string& personalFile) {
    const std::optional<TDictionaryFiles> files =
        FindDictionary(dictionary, SystemDictionaryFolders());
    if (!files)
        throw EFileError("No spelling dictionary '" + dictionary + "' (looked in " +
                         SystemDictionaryFolders().front() + ")");
    return std::make_unique<TSpeller>(std::make_unique<THunspellDictionary>(*files),
                                      std::make_unique<TPersonalWordList>(personalFile));
}

} // namespace qor

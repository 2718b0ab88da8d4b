/*
 * Wraps a Hunspell object between two converters, one for each direction. The constructor loads
 * the dictionary first, because the encoding both converters need is known only from the loaded
 * files. Every word passes through toDictionary_ before Hunspell sees it, and suggestions return
 * through fromDictionary_.
 */
#include "spelling/HunspellDictionary.h"

#include "core/Errors.h"

#include <fstream>
#include <hunspell.hxx>

namespace qor {

namespace {

constexpr const char* StoryEncoding = "WINDOWS-1252";

void RequireReadable(const std::string& path) {
    // Opened only as a test, before Hunspell is created, so that an unreadable file ends in an
    // EFileError naming its path.
    if (!std::ifstream(path))
        throw EFileError("Cannot read the dictionary file " + path);
}

} // namespace

THunspellDictionary::THunspellDictionary(const TDictionaryFiles& files) : name_(files.Name) {
    RequireReadable(files.Aff);
    RequireReadable(files.Dic);
    hunspell_ = std::make_unique<Hunspell>(files.Aff.c_str(), files.Dic.c_str());
    const std::string encoding = hunspell_->get_dict_encoding();
    toDictionary_ = std::make_unique<TWordConverter>(StoryEncoding, encoding);
    fromDictionary_ = std::make_unique<TWordConverter>(encoding, StoryEncoding);
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete type
// to delete it.
THunspellDictionary::~THunspellDictionary() = default;

bool THunspellDictionary::Check(std::string_view word) {
    const std::optional<std::string> converted = toDictionary_->Convert(word);
    return converted && hunspell_->spell(*converted);
}

std::vector<std::string> THunspellDictionary::Suggest(std::string_view word) {
    std::vector<std::string> suggestions;
    const std::optional<std::string> converted = toDictionary_->Convert(word);
    if (!converted)
        return suggestions;
    // A suggestion that cannot be converted back is left out; the others keep Hunspell's order.
    for (const std::string& suggestion : hunspell_->suggest(*converted))
        if (std::optional<std::string> back = fromDictionary_->Convert(suggestion))
            suggestions.push_back(std::move(*back));
    return suggestions;
}

void THunspellDictionary::Add(std::string_view word) {
    if (const std::optional<std::string> converted = toDictionary_->Convert(word))
        hunspell_->add(*converted);
}

} // namespace qor

#pragma once
// The misspelt words of a story: those of its checked text (CheckedText.h) that
// the speller does not know.
#include "spelling/CategoryRuns.h"
#include "spelling/Speller.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Appends the misspelt words of the line [lineBegin, lineEnd) (without its break).
void AppendMisspeltWords(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                         std::size_t bodyStart, const TCategoryRuns& categories, TSpeller& speller,
                         std::vector<TByteRange>& out);

struct TMisspelling {
    int Line = 0; // from 1
    std::string Word;
};

// The categories of a whole story as the editor colours it: the header read for
// its user fonts (a header that cannot be read gives none).
TCategoryRuns StoryCategories(std::string_view story);

// Every misspelt word of a story file's bytes, in order.
std::vector<TMisspelling> FindMisspellings(std::string_view story, TSpeller& speller);

} // namespace qor

#pragma once
// Colouring as marked text, in the manner of syntax highlighters' reference files:
// every stretch in one font other than the base font is written {x:...} with x the
// font's letter, e.g. He said {s:"Hello"} {c:(softly)}. Stories marked this way
// hold no braces.
#include <string>
#include <string_view>
#include <vector>

namespace qor::test {

// Fonts as one letter per offset, by their index in the document's story fonts:
// b base, s speech, c comment, m marker, k keyword, r remark, 1 to 9 the user fonts.
inline constexpr std::string_view FontLetters = "bscmkr123456789";

inline std::string LettersOf(const std::vector<int>& fontIndexes) {
    std::string letters;
    for (const int index : fontIndexes)
        letters += index >= 0 && index < int(FontLetters.size()) ? FontLetters[index] : '?';
    return letters;
}

inline std::string Marked(std::string_view text, std::string_view letters) {
    std::string marked;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && letters[end] == letters[i])
            ++end;
        const std::string_view piece = text.substr(i, end - i);
        if (letters[i] == 'b')
            marked += piece;
        else
            marked.append("{").append(1, letters[i]).append(":").append(piece).append("}");
        i = end;
    }
    return marked;
}

// The text of marked text, without its marks.
inline std::string Unmarked(std::string_view marked) {
    std::string text;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] == '{')
            i += 2; // the letter and the colon
        else if (marked[i] != '}')
            text += marked[i];
    }
    return text;
}

} // namespace qor::test

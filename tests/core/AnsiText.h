#pragma once
#include <string>
#include <string_view>

namespace qor::test {

// Texts are written in the tests in UTF-8 for reading; stories hold the section sign
// as the single byte 0xA7.
inline std::string Ansi(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8.compare(i, 2, "\xC2\xA7") == 0) {
            out += '\xA7';
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

} // namespace qor::test

#pragma once
// Words between the stories' Windows-1252 and a dictionary's encoding (its .aff
// file's SET line: UTF-8, ISO8859-1, ..., microsoft-cp1251), through iconv.
#include <optional>
#include <string>
#include <string_view>

namespace qor {

class TWordConverter {
public:
    // Raises std::runtime_error naming an encoding iconv does not know.
    TWordConverter(const std::string& from, const std::string& to);
    ~TWordConverter();
    TWordConverter(const TWordConverter&) = delete;
    TWordConverter& operator=(const TWordConverter&) = delete;

    // The text in the target encoding, or nothing when it has a character the
    // target lacks (or bytes that are no text in the source).
    std::optional<std::string> Convert(std::string_view text) const;

private:
    void* handle_ = nullptr; // iconv_t
    bool identity_ = false;
};

// The iconv name of a Hunspell encoding name; "" stands for ISO8859-1, Hunspell's default.
std::string IconvEncodingName(std::string name);

} // namespace qor

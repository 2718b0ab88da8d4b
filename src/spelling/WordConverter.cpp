/*
 * Converts single words between two encodings with one iconv handle held for the object's life.
 * Encoding names are first brought to a form iconv knows; if both come out the same, no handle is
 * opened and words are copied unchanged. Convert is const but resets and uses the shared handle,
 * so calls on one object must not overlap.
 */
#include "spelling/WordConverter.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <vector>

namespace qor {

namespace {

std::string Upper(std::string text) {
    // Only ASCII letters change, whatever the locale.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::string IconvEncodingName(std::string name) {
    name = Upper(std::move(name));
    if (name.empty())
        return "ISO-8859-1";
    if (name.compare(0, 10, "MICROSOFT-") == 0)
        return name.substr(10); // microsoft-cp1251: CP1251
    if (name == "TIS620-2533")
        return "TIS-620";
    return name;
}

TWordConverter::TWordConverter(const std::string& from, const std::string& to) {
    const std::string source = IconvEncodingName(from);
    const std::string target = IconvEncodingName(to);
    // Compared as names only: two different names for one encoding still go through iconv.
    identity_ = source == target;
    if (identity_)
        return;
    iconv_t handle = iconv_open(target.c_str(), source.c_str());
    if (handle == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("cannot convert words from " + from + " to " + to);
    handle_ = handle;
}

TWordConverter::~TWordConverter() {
    // Null for an identity converter, which opened nothing.
    if (handle_)
        iconv_close(static_cast<iconv_t>(handle_));
}

std::optional<std::string> TWordConverter::Convert(std::string_view text) const {
    if (identity_)
        return std::string(text);
    const auto handle = static_cast<iconv_t>(handle_);
    iconv(handle, nullptr, nullptr, nullptr, nullptr); // a fresh start for each word
    // A copy, because iconv takes a pointer to non-const input.
    std::vector<char> input(text.begin(), text.end());
    std::string output(text.size() * 4 + 8, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    while (inLeft > 0) {
        // iconv moves the pointers and counts itself, so after success inLeft is 0 and the loop
        // ends.
        if (iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1))
            continue;
        // Only a full output buffer is worth another try; other errors mean the word cannot be
        // converted.
        if (errno != E2BIG)
            return std::nullopt;
        const std::size_t used = output.size() - outLeft;
        output.resize(output.size() * 2);
        // Resizing may move the buffer, so out is set again from the bytes already written; the
        // input goes on where it stopped.
        out = output.data() + used;
        outLeft = output.size() - used;
    }
    output.resize(output.size() - outLeft);
    return output;
}

} // namespace qor

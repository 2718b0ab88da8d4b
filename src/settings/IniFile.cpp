/*
 * Parses INI text into lines that keep their original bytes, looks values up in them, edits single
 * keys and puts the text together again. ParseIni sorts the lines into the preamble or the latest
 * section. The lookups and SetValue go by the parsed Key and Value, while Serialize uses just Text
 * and LineEnd, so lines an edit does not touch come back byte for byte. TIniFile loads one such
 * document in its constructor, answers reads from memory and sends its writes through WriteString,
 * which keeps the new document only after the disk has it.
 */
#include "settings/IniFile.h"

#include "core/Errors.h"
#include "core/FileIO.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <sys/stat.h>
#include <utility>

namespace qor {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text and must not outlive it. All-blank text gives an
// empty view, since the second loop stops at `first`.
std::string_view Trim(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Only A to Z are folded, so letters beyond ASCII must match byte for byte. Comparing the sizes
// first keeps b[i] in range.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

// Windows drops one pair of matching quotes around a value.
std::string_view Unquote(std::string_view value) {
    // The size check stops a lone quote from matching itself as both ends. Just the outer pair
    // goes: '"a"' becomes "a" with its double quotes kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The name of a "[name]" line, or false when the line opens no section.
bool SectionName(std::string_view text, std::string& name) {
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() != '[')
        return false;
    // The last bracket closes the name: "[a]b] x" gives "a]b", and what follows it is ignored. The
    // line starts with '[', so `close` is at least 1 and close - 1 cannot wrap.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos)
        return false;
    name = std::string(Trim(line.substr(1, close - 1)));
    return true;
}

// Fills the key fields of a line inside a section.
void ReadKeyLine(TIniLine& line) {
    const std::string_view text = line.Text;
    const std::string_view start = Trim(text);
    const auto equals = text.find('=');
    // A semicolon marks a comment only as the first non-blank character, so "a=1;2" has the value
    // "1;2". The first equals sign splits the line: "a=b=c" is key "a" with value "b=c".
    line.IsKey = equals != std::string_view::npos && !start.empty() && start.front() != ';';
    if (!line.IsKey)
        return;
    line.Key = std::string(Trim(text.substr(0, equals)));
    line.Value = std::string(Unquote(Trim(text.substr(equals + 1))));
}

TIniLine WrittenLine(const std::string& key, const std::string& value) {
    TIniLine line;
    // A line break would end the line early and let the rest pose as further keys
    // or sections; what a reader sees of such a value is its first line anyway.
    line.Text = key + "=" + value.substr(0, value.find_first_of("\r\n"));
    line.LineEnd = "\r\n";
    // Parsing the finished text gives Key and Value the form a reload would give them, so a read
    // after a write returns the same trimmed, unquoted value as a read after a restart.
    ReadKeyLine(line);
    return line;
}

// A last line without a line break gets one before anything follows it.
void EndLine(TIniLine& line) {
    if (line.LineEnd.empty())
        line.LineEnd = "\r\n";
}

void AppendLine(std::string& out, const TIniLine& line) {
    out += line.Text;
    out += line.LineEnd;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // Only ENOENT means missing. Another failure, such as a folder that may not be searched,
    // counts as existing, so the constructor tries to read the file instead of taking it for an
    // empty one.
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

} // namespace

TIniDocument ParseIni(std::string_view bytes) {
    TIniDocument document;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = bytes.find_first_of("\r\n", pos);
        TIniLine line;
        if (end == std::string_view::npos) {
            line.Text = std::string(bytes.substr(pos));
            pos = bytes.size();
        } else {
            line.Text = std::string(bytes.substr(pos, end - pos));
            // CR LF is one break, a lone CR or LF is one too: "a\r\nb" gives "a" with a two-byte
            // ending and goes on at position 3. An ending has at least one byte, so `pos` advances
            // on blank lines as well.
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.LineEnd = std::string(bytes.substr(end, crlf ? 2 : 1));
            pos = end + line.LineEnd.size();
        }

        std::string name;
        // The section test comes first, so "[a=b]" opens a section and is no key. Preamble lines
        // skip ReadKeyLine and keep IsKey false.
        if (SectionName(line.Text, name)) {
            TIniSection section;
            section.Name = std::move(name);
            section.Header = std::move(line);
            document.Sections.push_back(std::move(section));
        } else if (document.Sections.empty()) {
            document.Preamble.push_back(std::move(line));
        } else {
            ReadKeyLine(line);
            document.Sections.back().Lines.push_back(std::move(line));
        }
    }
    return document;
}

const TIniSection* TIniDocument::FindSection(std::string_view name) const {
    for (const auto& section : Sections)
        if (SameName(section.Name, name))
            return &section;
    return nullptr;
}

TIniSection* TIniDocument::FindSection(std::string_view name) {
    // as_const selects the const overload; without it this function would call itself forever.
    return const_cast<TIniSection*>(std::as_const(*this).FindSection(name));
}

const std::string* TIniDocument::FindValue(std::string_view section, std::string_view key) const {
    // A key that stands only in a later section of the same name is not found. The pointer
    // returned leads into the document, so a later SetValue can leave it dangling.
    const TIniSection* found = FindSection(section);
    if (!found)
        return nullptr;
    for (const auto& line : found->Lines)
        if (line.IsKey && SameName(line.Key, key))
            return &line.Value;
    return nullptr;
}

void TIniDocument::SetValue(const std::string& section, const std::string& key,
                            const std::string& value) {
    TIniSection* found = FindSection(section);
    if (!found) {
        // The new header follows the last line of the text, which may lack a break; "B=2" and
        // "[New]" would then merge into "B=2[New]".
        if (!Sections.empty())
            EndLine(Sections.back().Lines.empty() ? Sections.back().Header
                                                  : Sections.back().Lines.back());
        else if (!Preamble.empty())
            EndLine(Preamble.back());
        TIniSection added;
        added.Name = section;
        added.Header.Text = "[" + section + "]";
        added.Header.LineEnd = "\r\n";
        added.Lines.push_back(WrittenLine(key, value));
        Sections.push_back(std::move(added));
        return;
    }

    auto& lines = found->Lines;
    // Index just past the last key line, so blank lines and comments that end the section stay
    // below a new key. With "A=1", "" and "; note" it ends as 1, and the new key goes right under
    // "A=1".
    std::size_t afterLastKey = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].IsKey)
            continue;
        if (SameName(lines[i].Key, key)) {
            // Keep the key as the file spells it.
            const std::string spelling = lines[i].Key;
            // The whole line is rebuilt: blanks around the equals sign and old quotes go, and the
            // ending becomes CR LF.
            lines[i] = WrittenLine(spelling, value);
            return;
        }
        afterLastKey = i + 1;
    }
    // In a section without keys the new line goes directly below the header.
    EndLine(afterLastKey == 0 ? found->Header : lines[afterLastKey - 1]);
    lines.insert(lines.begin() + std::ptrdiff_t(afterLastKey), WrittenLine(key, value));
}

std::string TIniDocument::Serialize() const {
    std::string out;
    for (const auto& line : Preamble)
        AppendLine(out, line);
    for (const auto& section : Sections) {
        AppendLine(out, section.Header);
        for (const auto& line : section.Lines)
            AppendLine(out, line);
    }
    return out;
}

int IniTextToInt(std::string_view text, int fallback) {
    std::size_t i = 0;
    // Trimmed values can still begin with blanks when they were quoted, as in " 12". Blanks after
    // the digits are not skipped and lead to the fallback.
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && FoldCase(text[i + 1]) == 'x') {
        hex = true;
        i += 2;
    }
    // Catches empty text, a bare sign and a bare prefix such as "$", which would otherwise come
    // out as 0.
    if (i == text.size())
        return fallback;

    // Decimal numbers must fit the 32-bit range; hexadecimal ones may use all 32
    // bits and wrap into the negative numbers, as Delphi's Val did.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t number = 0;
    for (; i < text.size(); ++i) {
        const char c = FoldCase(text[i]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return fallback;
        // Before this step `number` is at most 0xFFFFFFFF, so multiplying by 16 and adding 15
        // cannot overflow 64 bits, and the check below sees the true value.
        number = number * (hex ? 16 : 10) + std::uint64_t(digit);
        if (number > limit)
            return fallback;
    }
    // Negates in two's complement and keeps the low 32 bits: "-5" becomes 0xFFFFFFFB, which reads
    // as -5, and "$FFFFFFFF" gives -1.
    const auto bits = std::uint32_t(negative ? (~number + 1) : number);
    return std::int32_t(bits);
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (!FileExists(fileName_))
        return;
    try {
        document_ = ParseIni(ReadFileBytes(fileName_));
    } catch (const EFileError& error) {
        readError_ = error.what();
    }
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::string* value = document_.FindValue(section, key);
    return value ? *value : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
    const std::string* value = document_.FindValue(section, key);
    return value ? IniTextToInt(*value, defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    // Any integer but 0 is true; text that is no integer, such as "yes", gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    if (!readError_.empty())
        throw EFileError(readError_);
    const std::string before = document_.Serialize();
    // The edit is made on a copy, so document_ keeps its old state if the write throws.
    TIniDocument changed = document_;
    changed.SetValue(section, key, value);
    const std::string after = changed.Serialize();
    // An edit that changes no byte leaves the file alone, unless it is missing: then it is created
    // even so.
    if (after != before || !FileExists(fileName_))
        WriteFileAtomically(fileName_, after);
    document_ = std::move(changed);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
    const TIniSection* found = document_.FindSection(section);
    if (!found)
        return false;
    for (const auto& line : found->Lines)
        if (line.IsKey)
            return true;
    return false;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    // A key with an empty value exists too, which ReadString with an empty default could not tell
    // from a missing one.
    return document_.FindValue(section, key) != nullptr;
}

void TIniFile::UpdateFile() {}

} // namespace qor

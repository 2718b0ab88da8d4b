#pragma once
// The settings file's INI reader and writer, following the Windows private-profile
// rules the settings file was written under:
// - "[Section]" lines open sections; "key=value" lines inside them hold values;
//   everything else (";" comments, blank lines, stray text, lines before the first
//   section) is kept as it is and ignored.
// - Sections and keys are matched with ASCII case folding; blanks around section
//   names, keys and values are dropped; one pair of matching double or single
//   quotes around a value is dropped on read.
// - Where a section or a key repeats, the first occurrence wins, for reads and writes.
// - Lines may end CR LF, LF or CR; written lines are "Key=Value" ending CR LF.
// - Values are Windows-1252 bytes and never converted.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// One line of an INI text, split so that concatenating Text and LineEnd of every
// line gives back the parsed bytes exactly.
struct TIniLine {
    std::string Text;    // the line without its line break
    std::string LineEnd; // "\r\n", "\n", "\r" or, for a last line, ""
    bool IsKey = false;  // a "key=value" line
    std::string Key;     // trimmed, as spelled in the file (IsKey only)
    std::string Value;   // trimmed and unquoted (IsKey only)
};

struct TIniSection {
    std::string Name; // trimmed text between the brackets
    TIniLine Header;  // the "[Name]" line itself
    std::vector<TIniLine> Lines;
};

// A whole INI text: the lines before the first section, then the sections in file order.
struct TIniDocument {
    std::vector<TIniLine> Preamble;
    std::vector<TIniSection> Sections;

    // The first section of that name, or nullptr.
    const TIniSection* FindSection(std::string_view name) const;
    TIniSection* FindSection(std::string_view name);

    // The value of a key in the first section of that name, or nullptr.
    const std::string* FindValue(std::string_view section, std::string_view key) const;

    // Replaces the key's value in place, or adds the key after the section's last
    // key line, or adds the section at the end.
    void SetValue(const std::string& section, const std::string& key, const std::string& value);

    // The bytes the document stands for; Parse(bytes).Serialize() == bytes.
    std::string Serialize() const;
};

// Splits any bytes into an INI document. Never fails; linear in the input size.
TIniDocument ParseIni(std::string_view bytes);

// The integer a settings value stands for, as the VCL read it: optional blanks and
// sign, then decimal digits, or hexadecimal digits after "$" or "0x". Anything
// else, or a number outside the 32-bit range, gives `fallback`.
int IniTextToInt(std::string_view text, int fallback);

// One settings file, read once at construction and written through on every write.
class TIniFile {
public:
    // A missing file reads as an empty one; so does a file that cannot be read,
    // but then every write fails rather than replace a file it never saw.
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    // Each write reaches the file before it returns. A write that cannot be done
    // raises EFileError naming the file and leaves the file and this object unchanged.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // True when the section holds at least one key, as the VCL decided it.
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Every write is already on disk; kept for the callers that flush at the end.
    void UpdateFile();

private:
    std::string fileName_;
    TIniDocument document_;
    std::string readError_; // why an existing file could not be read, else empty
};

} // namespace qor

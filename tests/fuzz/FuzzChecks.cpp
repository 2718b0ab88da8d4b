/*
 * Runs one fuzz input through a reader of the program, hands what was read to the matching writer,
 * and compares the result of reading that output again. A broken promise goes through Require and
 * leaves as a TCheckFailure. Refusals the reader may answer with are caught by type, sometimes
 * also checked by message, and other exceptions pass on to the caller. CheckHeader ends in
 * CheckFieldsReadBack, and CheckIni takes a snapshot with ReadableEntries before its write and
 * hands it to RequireEntries twice. The checks do not depend on each other, but CheckHighlight
 * keeps its run builders alive from one call to the next.
 */
#include "FuzzChecks.h"

#include "core/Errors.h"
#include "core/FontDescriptor.h"
#include "core/MemoryRichEdit.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"
#include "lsp/MessageFraming.h"
#include "settings/IniFile.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qor::fuzz {

namespace {

// The message is an ordinary argument, so it is built before the test, even when the condition
// holds. Whatever a caller puts into it must therefore be valid to evaluate on the good path as
// well.
void Require(bool holds, const std::string& what) {
    if (!holds)
        throw TCheckFailure(what);
}

// The fixed messages of a header that cannot be read.
bool IsHeaderMessage(std::string_view message) {
    // The comparison is byte for byte over the whole message. A message reworded in the reader has
    // to be reworded here too, or CheckHeader reports it as an unknown story file error.
    static const std::array<std::string_view, 6> messages{
        "Invalid File Type!",
        "Version unreadable!",
        "Version incompartible! QOR-File is newer than viewer!",
        "Fields in Data-Header invalid!",
        "Control-Section >UseFormatSpeech< corrupted!",
        "Control-Section >UseFormatComment< corrupted!",
    };
    for (const std::string_view known : messages)
        if (message == known)
            return true;
    return false;
}

// An EAccessViolation counts as an expected refusal only with this one text; with another text it
// becomes a failure that quotes the message. The string_view makes the comparison one of
// characters, not of pointers.
void RequireInvalidToken(const EAccessViolation& error) {
    Require(std::string_view(error.what()) == "Invalid Token!",
            std::string("unexpected access violation: ") + error.what());
}

// What a font descriptor carries; the character set stays out of it.
bool SameDescribedFont(const TFont& a, const TFont& b) {
    return a.Name == b.Name && a.Size == b.Size && a.Style == b.Style && a.Color == b.Color;
}

// The header fields of `from`, written by a fresh document into an empty text and
// read back by another, must come back as they were.
void CheckFieldsReadBack(const TQOREditorRTF& from) {
    // Writer and reader get a control each, so that nothing but the written text passes from one
    // to the other.
    MemoryRichEdit writtenEdit;
    TQOREditorRTF writer(writtenEdit);
    // Version is set on both sides and FileVersion is only written; neither is among the fields
    // compared at the end.
    writer.Version = from.Version;
    writer.Author = from.Author;
    writer.FileVersion = from.FileVersion;
    writer.FileMode = from.FileMode;
    writer.PlainFont = from.PlainFont;
    writer.TitleFont = from.TitleFont;
    writer.SpeechFont = from.SpeechFont;
    writer.ControlFont = from.ControlFont;
    writer.ControlHeadFont = from.ControlHeadFont;
    writer.CommentFont = from.CommentFont;
    writer.Title = from.Title;
    writer.UseFormatSpeech = from.UseFormatSpeech;
    writer.UseFormatComment = from.UseFormatComment;
    // The writer's list takes ownership of what is added, so each font is copied and the originals
    // stay with `from`.
    for (int i = 0; i < from.UserFonts.Count(); ++i)
        writer.UserFonts.Add(std::make_unique<TFont>(*from.UserFonts.Get(i)));
    // This call stands outside the try block, so an error while writing the fields leaves the
    // check under its own type.
    writer.WriteHeader();

    MemoryRichEdit readEdit;
    readEdit.SetText(writtenEdit.Text());
    TQOREditorRTF reader(readEdit);
    reader.Version = from.Version;
    // Start the reader from values the header has to overwrite.
    reader.Author = "-";
    // Adding one gives a different value for every mode, also at the end of the range: 255 wraps
    // to 0.
    reader.FileMode = static_cast<std::uint8_t>(from.FileMode + 1);
    reader.Title = from.Title + "-";
    reader.UseFormatSpeech = !from.UseFormatSpeech;
    reader.UseFormatComment = !from.UseFormatComment;
    // One font too many from the start: a reader that appended to the list instead of replacing it
    // would end with three fonts where two were written, and the count below would show it.
    reader.UserFonts.Add(std::make_unique<TFont>());
    try {
        reader.ParseHeader();
    } catch (const std::runtime_error& error) {
        throw TCheckFailure(std::string("a written header does not read back: ") + error.what());
    }

    Require(reader.Author == from.Author, "author changed on reading back");
    Require(reader.FileMode == from.FileMode, "file mode changed on reading back");
    Require(reader.Title == from.Title, "title changed on reading back");
    Require(reader.UseFormatSpeech == from.UseFormatSpeech &&
                reader.UseFormatComment == from.UseFormatComment,
            "a switch changed on reading back");
    const std::array<std::pair<const TFont*, const TFont*>, 6> fonts{{
        {&reader.PlainFont, &from.PlainFont},
        {&reader.TitleFont, &from.TitleFont},
        {&reader.SpeechFont, &from.SpeechFont},
        {&reader.ControlFont, &from.ControlFont},
        {&reader.ControlHeadFont, &from.ControlHeadFont},
        {&reader.CommentFont, &from.CommentFont},
    }};
    for (const auto& [read, written] : fonts)
        Require(SameDescribedFont(*read, *written),
                "header font changed on reading back: " + EncodeFont(*written));
    // The count is compared first because the loop below takes its indexes from `from` and uses
    // them on the reader's list too.
    Require(reader.UserFonts.Count() == from.UserFonts.Count(),
            "number of user fonts changed on reading back");
    for (int i = 0; i < from.UserFonts.Count(); ++i)
        Require(SameDescribedFont(*reader.UserFonts.Get(i), *from.UserFonts.Get(i)),
                "user font changed on reading back: " + EncodeFont(*from.UserFonts.Get(i)));
}

// Keys of an INI document, compared with ASCII case folding.
bool SameIniName(std::string_view a, std::string_view b) {
    // Only A to Z are folded, 'K' to 'k' for example. Other bytes, such as accented letters in any
    // encoding, must match exactly, whatever the locale.
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    // With equal lengths settled here, one index serves both texts in the loop.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

// Holds copies of the texts, so a snapshot keeps the old values while a document is being changed.
struct TIniEntry {
    std::string Section;
    std::string Key;
    std::string Value; // as FindValue answers it
};

// Every section and key a reader can ask for, with the value it gets. Keys of a
// repeated section are out of reach: the first section of a name answers.
std::vector<TIniEntry> ReadableEntries(const TIniDocument& document) {
    // The value comes from FindValue and not from the line itself. With x=1 in a first section A,
    // and x=2 and y=3 in a second A, the list gets x=1 twice and no y, because the first A answers
    // for both.
    std::vector<TIniEntry> entries;
    for (const TIniSection& section : document.Sections)
        for (const TIniLine& line : section.Lines)
            if (const std::string* value = document.FindValue(section.Name, line.Key);
                line.IsKey && value)
                entries.push_back({section.Name, line.Key, *value});
    return entries;
}

// `entries` must have been taken before the write. `stage` ends the failure messages and tells the
// check of the document in memory from the check of the text read again.
void RequireEntries(const TIniDocument& document, const std::vector<TIniEntry>& entries,
                    const std::string& section, const std::string& key, const std::string& value,
                    const char* stage) {
    const std::string* written = document.FindValue(section, key);
    Require(written && *written == value,
            std::string("the written key does not read back ") + stage);
    for (const TIniEntry& entry : entries) {
        // The written key is left out, since its old value may rightly be gone. Case is ignored,
        // so an entry "PLAIN FONT" / "Name" is skipped when the write went to "plain font" /
        // "name".
        if (SameIniName(entry.Section, section) && SameIniName(entry.Key, key))
            continue;
        // A key that has disappeared answers null and fails here just like one with a changed
        // value.
        const std::string* now = document.FindValue(entry.Section, entry.Key);
        Require(now && *now == entry.Value,
                "key [" + entry.Section + "] " + entry.Key + " changed " + stage);
    }
}

} // namespace

// A refused header does not end the check. The document goes on with whatever the fields hold at
// that point, so the writer also meets half-read headers.
void CheckHeader(std::string_view bytes) {
    MemoryRichEdit edit;
    edit.SetText(std::string(bytes));
    TQOREditorRTF document(edit);
    // This has to be a copy, because WriteHeader may change the control's text before the
    // comparisons further down.
    const std::string before = edit.Text();
    try {
        document.ParseHeader();
    } catch (const EQORFileError& error) {
        Require(IsHeaderMessage(error.what()),
                std::string("unknown story file error: ") + error.what());
    } catch (const EConvertError&) {
    } catch (const EAccessViolation& error) {
        RequireInvalidToken(error);
    }
    Require(edit.Text() == before, "ParseHeader changed the text");

    // Whatever the reader left in the fields, the writer takes them. Only a text
    // without a "<BODY>" line it refuses, and leaves as it was.
    try {
        document.WriteHeader();
        const std::string once = edit.Text();
        document.WriteHeader();
        Require(edit.Text() == once, "a second WriteHeader changed the text");
    } catch (const EQORFileError&) {
        // The search covers the whole text, so a refusal counts as a failure as soon as "<BODY>"
        // stands anywhere in it, even inside a longer line.
        Require(before.find("<BODY>") == std::string::npos, "WriteHeader refused a body line");
        Require(edit.Text() == before, "a refused WriteHeader changed the text");
    }

    CheckFieldsReadBack(document);
}

void CheckFontDescriptor(std::string_view bytes) {
    const std::string text(bytes);
    TFont font;
    // Set beforehand so that the check after decoding can tell whether the style was replaced or
    // merely added to.
    font.Style = fsStrikeOut;
    try {
        DecodeFont(font, text);
    } catch (const EConvertError&) {
        return;
    } catch (const EAccessViolation& error) {
        RequireInvalidToken(error);
        return;
    }
    // Without a slash, find answers npos and substr gives the whole text, which then has to be the
    // name.
    Require(font.Name == text.substr(0, text.find('/')), "the name is not the first field");
    Require(!font.Has(fsStrikeOut), "strike-out survived decoding");

    const std::string encoded = EncodeFont(font);
    TFont again;
    DecodeFont(again, encoded); // what EncodeFont writes must decode
    Require(SameDescribedFont(again, font), "descriptor does not read back: " + encoded);
    // The comparison is with the first encoding and not with the input, which may spell the same
    // font differently.
    Require(EncodeFont(again) == encoded, "descriptor not stable: " + encoded);
}

void CheckNumbers(std::string_view bytes) {
    const std::string text(bytes);

    // An empty optional stands for a refused text, which keeps it apart from a text that reads as
    // 0.
    std::optional<std::int64_t> wide;
    try {
        wide = StrToInt64(text);
    } catch (const EConvertError&) {
    }
    std::optional<int> narrow;
    try {
        narrow = StrToInt(text);
    } catch (const EConvertError&) {
    }
    // For "2147483648" StrToInt64 gives a value, but it is one above the largest 32-bit int, so
    // there StrToInt has to refuse. A text that StrToInt64 refuses must be refused by StrToInt as
    // well.
    const bool fitsInt = wide && *wide >= std::numeric_limits<int>::min() &&
                         *wide <= std::numeric_limits<int>::max();
    // The order matters: once has_value() equals fitsInt, a present `narrow` implies a present
    // `wide`, so both may be dereferenced.
    Require(narrow.has_value() == fitsInt && (!narrow || *narrow == *wide),
            "StrToInt and StrToInt64 disagree");
    // Several fallbacks are needed because one could hide a mistake: for the text "0" a fallback
    // of 0 looks the same as a successful read, while -1 does not.
    for (const int fallback : {0, -1, 12345})
        Require(StrToIntDef(text, fallback) == (narrow ? *narrow : fallback),
                "StrToIntDef disagrees with StrToInt");
    if (wide)
        Require(StrToInt64(std::to_string(*wide)) == *wide, "integer does not read back");

    try {
        const TColor color = HexToColor(text);
        Require(HexToColor(ColorToHex(color, false)) == color &&
                    HexToColor(ColorToHex(color, true)) == color,
                "colour does not read back");
    } catch (const EConvertError&) {
    }

    double value = 0;
    // The floating-point part stands last because a text that is no such number returns from the
    // function here.
    try {
        value = StrToFloatComma(text);
    } catch (const EConvertError&) {
        return;
    }
    Require(std::isfinite(value), "StrToFloatComma answered a value that is no number");
    // The settings file writes numbers with 15 significant digits and reads them
    // back: what the writer gives, the reader takes.
    const double back = StrToFloatComma(FloatToCommaStr(value));
    // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size, which is
    // within this relative bound. For 0 the bound is 0 as well, so zero must come back exactly.
    Require(std::fabs(back - value) <= 1e-14 * std::fabs(value), "comma number does not read back");
    // Converting a double beyond the range of float is undefined behaviour, so larger values skip
    // the version test.
    if (std::fabs(value) <= FLT_MAX) {
        // The header writes versions in single precision, three characters at most.
        const std::string version = VersionToStr(static_cast<float>(value));
        Require(version.size() <= 3, "version text longer than three characters");
        // The result is dropped on purpose: three characters may have lost digits, so all that is
        // asked is that the text reads without an exception.
        StrToFloatComma(version);
    }
}

void CheckHighlight(std::string_view bytes) {
    if (bytes.empty())
        return;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xFF gives 3 fonts, while
    // -1 would turn into a huge count.
    const std::size_t userFontCount = static_cast<unsigned char>(bytes[0]) % 4;

    MemoryRichEdit edit;
    edit.SetText(std::string(bytes.substr(1)));
    TQOREditorRTF document(edit);
    for (std::size_t i = 0; i < userFontCount; ++i) {
        auto font = std::make_unique<TFont>();
        font->Name = "User " + std::to_string(i + 1);
        // The red parts 10, 20 and 30 make the user fonts differ in colour as well as in name, so
        // a mix-up shows when fonts are compared.
        font->Color = MakeColor(static_cast<std::uint8_t>(10 * (i + 1)), 0, 0);
        document.UserFonts.Add(std::move(font));
    }
    const std::string& text = edit.Text();
    // Start and length together stay inside the text: 30 bytes give a selection of 6 starting at
    // offset 10.
    edit.SetSelStart(text.size() / 3);
    edit.SetSelLength(text.size() / 5);
    // Taken from the control and not from the sums above, so that the selection it really holds is
    // what Highlight has to preserve.
    const std::size_t selStart = edit.SelStart();
    const std::size_t selLength = edit.SelLength();

    document.Highlight();

    Require(edit.Text() == text, "Highlight changed the text");
    Require(edit.SelStart() == selStart && edit.SelLength() == selLength,
            "Highlight lost the selection");
    // The expected list is built independently of the highlighter. The first two characters of the
    // line are dropped wherever the "$$" stands: "$$Mark" gives "Mark", "x $$ y" gives "$$ y", and
    // a line of just "$$" gives an empty entry.
    std::vector<std::string> markers;
    for (int i = 0; i < edit.LineCount(); ++i) {
        const std::string line = edit.Line(i);
        if (line.find("$$") != std::string::npos)
            markers.push_back(line.size() > 2 ? line.substr(2) : std::string());
    }
    Require(document.Markers == markers, "marker list differs from the lines holding \"$$\"");

    // Every scan width gives the same runs, and they tile the text. The builders
    // live on from one input to the next, as the document's does while it is edited,
    // so that an input costs its colouring and not the builders' working memory.
    static TStoryRunBuilder best;
    static TStoryRunBuilder narrower[] = {
        TStoryRunBuilder(TScanWidth::Avx512), TStoryRunBuilder(TScanWidth::Avx2),
        TStoryRunBuilder(TScanWidth::Sse2), TStoryRunBuilder(TScanWidth::Portable)};
    const std::vector<TFontRun> runs = best.Compute(text, document.Keywords, userFontCount);
    for (TStoryRunBuilder& builder : narrower)
        Require(builder.Compute(text, document.Keywords, userFontCount) == runs,
                "scan widths disagree");
    // The end of the runs seen so far. Runs of 4 and 3 characters must start at 0 and 4 and leave
    // 7 here, the length of the text. An empty text must have no runs at all.
    std::size_t covered = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const TFontRun& run = runs[k];
        Require(run.Start == covered && run.Length > 0, "runs leave a gap or overlap");
        // This bound also keeps the user font index in fontOf below within the document's list.
        Require(run.FontIndex < FirstUserCategory + userFontCount,
                "run names a font that does not exist");
        // Neighbours with the same font must have been merged into one run; the first run has no
        // neighbour before it.
        Require(k == 0 || runs[k - 1].FontIndex != run.FontIndex, "neighbour runs share a font");
        covered += run.Length;
    }
    Require(covered == text.size(), "runs do not cover the text");

    // The control shows what the runs say.
    const auto fontOf = [&](std::uint16_t index) -> TFont {
        switch (index) {
        case BaseCategory:
            return edit.BaseFont();
        case SpeechCategory:
            return document.SpeechSpan.Font;
        case CommentCategory:
            return document.CommentSpan.Font;
        case MarkerCategory:
            return document.MarkerSpan.Font;
        case KeywordCategory:
            return document.KeywordFont;
        case RemarkCategory:
            return document.RemarkSpan.Font;
        default:
            // User fonts are numbered on from the fixed categories, so FirstUserCategory itself
            // means user font 0.
            return *document.UserFonts.Get(index - FirstUserCategory);
        }
    };
    for (const TFontRun& run : runs) {
        // Only the first and last character of a run are looked at, which are the same one in a
        // run of length 1. The last offset is valid because every run was found to be longer than
        // 0.
        const TFont expected = fontOf(run.FontIndex);
        Require(edit.FontAt(run.Start) == expected &&
                    edit.FontAt(run.Start + run.Length - 1) == expected,
                "the control shows another font than the runs");
    }
}

void CheckIni(std::string_view bytes) {
    const TIniDocument document = ParseIni(bytes);
    Require(document.Serialize() == bytes, "Serialize does not give back the parsed bytes");

    for (const TIniSection& section : document.Sections)
        for (const TIniLine& line : section.Lines) {
            if (!line.IsKey)
                continue;
            // Two different fallbacks reveal whether the value is a number: "5" gives 5 both
            // times, while "abc" gives 0 and then 1 and is skipped.
            const int number = IniTextToInt(line.Value, 0);
            if (number == IniTextToInt(line.Value, 1))
                Require(IniTextToInt(std::to_string(number), 7) == number,
                        "integer value does not read back");
        }

    // One write, to a section and key that the input picks among names the settings
    // use and names it cannot hold yet, with a value of letters, digits and commas.
    static const std::array<const char*, 4> sections{"Editor", "plain font", "Defaults", "Added"};
    static const std::array<const char*, 4> keys{"UpdateMode", "name", "Author", "Added"};
    // The length of the input picks both names, and lengths 0 to 15 reach all 16 pairs. Length 6
    // gives section 6 % 4 = 2, "Defaults", and key 6 / 4 % 4 = 1, "name".
    const std::string section = sections[bytes.size() % sections.size()];
    const std::string key = keys[(bytes.size() / sections.size()) % keys.size()];
    std::string value;
    static const std::string_view valueBytes =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,";
    // At most 12 input bytes are mapped onto the 63 permitted characters: 'A' is 65, 65 % 63 is 2,
    // which gives 'c'. An empty input writes an empty value.
    for (std::size_t i = 0; i < bytes.size() && i < 12; ++i)
        value += valueBytes[static_cast<unsigned char>(bytes[i]) % valueBytes.size()];

    // The snapshot comes before SetValue, and the write goes to a copy, so the old values are what
    // both later comparisons use.
    const std::vector<TIniEntry> entries = ReadableEntries(document);
    TIniDocument written = document;
    written.SetValue(section, key, value);
    RequireEntries(written, entries, section, key, value, "after the write");
    const std::string writtenBytes = written.Serialize();
    const TIniDocument reread = ParseIni(writtenBytes);
    Require(reread.Serialize() == writtenBytes, "written text does not read back as it is");
    // The same test on the text read again: the first call covers the change in memory, this one
    // what Serialize and ParseIni make of it.
    RequireEntries(reread, entries, section, key, value, "in the written text");
}

void CheckMessageFrames(std::string_view bytes) {
    constexpr std::size_t Limit = 4096;
    auto readAll = [](const std::string& input) {
        std::istringstream in(input);
        lsp::TMessageReader reader(in, Limit);
        std::vector<std::string> messages;
        std::streamoff consumed = 0;
        for (;;) {
            const lsp::TFrame frame = reader.Next();
            if (frame.Status == lsp::TFrameStatus::End)
                return messages;
            // The position must grow with every frame, so the loop ends after at most as many
            // frames as the input has bytes. On a failed stream tellg answers -1, which fails the
            // requirement too.
            const std::streamoff now = in.tellg();
            Require(now > consumed, "a frame was read without consuming input");
            consumed = now;
            // Frames that are neither a message nor the end are passed over, and reading goes on
            // behind them.
            if (frame.Status == lsp::TFrameStatus::Message) {
                Require(frame.Body.size() <= Limit, "a message over the limit was kept");
                messages.push_back(frame.Body);
            }
        }
    };
    // The comparison is between message lists and not bytes, since the input may hold skipped
    // frames that are not written again. The second readAll applies the progress and size checks
    // to the written text as well.
    const std::vector<std::string> messages = readAll(std::string(bytes));
    std::ostringstream written;
    for (const std::string& message : messages)
        lsp::WriteMessage(written, message);
    Require(readAll(written.str()) == messages, "written messages do not read back");
}

} // namespace qor::fuzz

// The story file header: ParseHeader reads the header lines of the bound control
// into the document's fields, WriteHeader regenerates them from the fields. Both
// go through the control's line list, so every inserted or removed line raises the
// control's change event; WriteHeader touches only the lines it really changes.
#include "Errors.h"
#include "FontDescriptor.h"
#include "NumberText.h"
#include "StorySyntax.h"
#include "core/QOREditorRTF.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

namespace {

const char* const MissingBodyMessage =
    "The text has no \"<BODY>\" line, so its header cannot be rewritten without deleting the "
    "story. Put the line \"<BODY>\" between the header and the story.";

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}
bool Contains(const std::string& text, char part) {
    return text.find(part) != std::string::npos;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Blanks and control characters (every byte up to 0x20) off both ends.
std::string TrimControls(const std::string& text) {
    const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isTrimmed(text[first]))
        ++first;
    while (last > first && isTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

enum class THeaderSection { None, Data, Font, Title, Body, UFont, Controls };

// The section a tag line opens, tested in the reader's fixed order; None for a tag
// line that names no known section.
THeaderSection SectionOfTag(const std::string& line) {
    static const std::array<std::pair<std::string_view, THeaderSection>, 6> tags{{
        {DataTag, THeaderSection::Data},
        {FontTag, THeaderSection::Font},
        {TitleTag, THeaderSection::Title},
        {BodyTag, THeaderSection::Body},
        {UserFontTag, THeaderSection::UFont},
        {ControlsTag, THeaderSection::Controls},
    }};
    for (const auto& [tag, section] : tags)
        if (Contains(line, tag))
            return section;
    return THeaderSection::None;
}

// One switch line of the CONTROLS block; a line without the key leaves the switch.
void ReadSwitch(const std::string& line, const char* lowerKey, const char* corruptMessage,
                bool& value) {
    if (!Contains(AsciiLower(line), lowerKey))
        return;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        throw EQORFileError(corruptMessage);
    value = line.find('1', equals + 1) != std::string::npos;
}

// The body line: the first line that is exactly "<BODY>", else the first that
// holds it somewhere; -1 when no line holds it.
int BodyLineOf(const TRichEditControl& control) {
    int bodyLine = -1;
    const int count = control.LineCount();
    for (int i = 0; i < count; ++i) {
        const std::string line = control.Line(i);
        if (line == BodyTag)
            return i;
        if (bodyLine < 0 && Contains(line, BodyTag))
            bodyLine = i;
    }
    return bodyLine;
}

// Whether any line holds more than blanks and control characters.
bool HoldsText(const TRichEditControl& control) {
    const std::string& text = control.Text();
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// Replaces lines [0, oldCount) by `lines`, leaving alone the lines at both ends
// that are already right, so that an unchanged header raises no change event and
// adds no undo step.
void ReplaceChangedLines(TRichEditControl& control, int oldCount,
                         const std::vector<std::string>& lines) {
    const int newCount = static_cast<int>(lines.size());
    const int common = std::min(oldCount, newCount);
    int prefix = 0;
    while (prefix < common && control.Line(prefix) == lines[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < common - prefix &&
           control.Line(oldCount - 1 - suffix) == lines[newCount - 1 - suffix])
        ++suffix;
    const int removed = oldCount - prefix - suffix;
    if (removed == 0 && prefix + suffix == newCount)
        return;
    // One step for the control, which for a long story moves its text once.
    control.ReplaceLines(prefix, removed,
                         std::vector<std::string>(lines.begin() + prefix, lines.end() - suffix));
}

} // namespace

bool IsHeaderTagLine(std::string_view line) {
    return line.find('<') != std::string_view::npos && line.find('>') != std::string_view::npos;
}

void TQOREditorRTF::ParseHeader() {
    const std::string first = RichEdit.Line(0);
    if (!Contains(first, "QOR"))
        throw EQORFileError("Invalid File Type!");

    const std::size_t v = first.find('V');
    if (v != std::string::npos) {
        const std::string versionText = TrimControls(first.substr(v + 1));
        if (!Contains(versionText, ','))
            throw EQORFileError("Version unreadable!");
        // A text with a comma that is still no number raises the conversion error.
        if (static_cast<float>(StrToFloatComma(versionText)) > Version)
            throw EQORFileError("Version incompartible! QOR-File is newer than viewer!");
    }

    THeaderSection section = THeaderSection::None;
    int i = 1;
    // Blocks read the lines they need through Line(), which answers an empty line
    // past the end, so a block cut short reads empty lines.
    while (i < RichEdit.LineCount()) {
        const std::string line = RichEdit.Line(i);
        if (Contains(line, EndTag))
            break;

        if (IsHeaderTagLine(line)) {
            const THeaderSection tagged = SectionOfTag(line);
            if (tagged != THeaderSection::None)
                section = tagged;
            if (tagged == THeaderSection::UFont)
                UserFonts.Clear();
            ++i;
            continue;
        }

        switch (section) {
        case THeaderSection::Data:
            Author = line.substr(0, MaxAuthorLength);
            try {
                // A version beyond single precision would be written back as "INF",
                // which no reader takes: it is no number here either.
                const auto fileVersion = static_cast<float>(StrToFloatComma(RichEdit.Line(i + 1)));
                if (std::isinf(fileVersion))
                    throw EQORFileError("Fields in Data-Header invalid!");
                FileVersion = fileVersion;
                // Only the low 8 bits count: '300' is mode 44.
                FileMode = static_cast<std::uint8_t>(StrToInt(RichEdit.Line(i + 2)));
            } catch (const EConvertError&) {
                throw EQORFileError("Fields in Data-Header invalid!");
            }
            i += 3;
            section = THeaderSection::None;
            break;
        case THeaderSection::Font:
            for (TFont* font : {&PlainFont, &TitleFont, &SpeechFont, &ControlFont, &ControlHeadFont,
                                &CommentFont})
                DecodeFont(*font, RichEdit.Line(i++));
            section = THeaderSection::None;
            break;
        case THeaderSection::Title:
            Title = line;
            ++i;
            section = THeaderSection::None;
            break;
        case THeaderSection::Body:
            ++i;
            break;
        case THeaderSection::UFont:
            // Every line up to the next one holding "<" is a descriptor. The empty
            // line read past the end is none, so DecodeFont fails there; the bound
            // only makes sure the loop cannot outrun the text.
            for (std::string descriptor = line; !Contains(descriptor, '<');
                 descriptor = RichEdit.Line(i)) {
                auto font = std::make_unique<TFont>();
                DecodeFont(*font, descriptor);
                UserFonts.Add(std::move(font));
                if (++i > RichEdit.LineCount())
                    break;
            }
            section = THeaderSection::None;
            break;
        case THeaderSection::Controls:
            ReadSwitch(line, "useformatspeech", "Control-Section >UseFormatSpeech< corrupted!",
                       UseFormatSpeech);
            ReadSwitch(RichEdit.Line(i + 1), "useformatcomment",
                       "Control-Section >UseFormatComment< corrupted!", UseFormatComment);
            i += 2;
            section = THeaderSection::None;
            break;
        case THeaderSection::None:
            ++i;
            break;
        }
    }
}

std::vector<std::string> TQOREditorRTF::HeaderLines() const {
    std::vector<std::string> header;
    header.reserve(19 + static_cast<std::size_t>(UserFonts.Count()));
    header.push_back("QOR " + VersionToStr(Version));
    header.push_back(std::string(DataTag));
    header.push_back(Author);
    header.push_back(VersionToStr(FileVersion));
    header.push_back(std::to_string(FileMode));
    header.push_back(std::string(FontTag));
    for (const TFont* font :
         {&PlainFont, &TitleFont, &SpeechFont, &ControlFont, &ControlHeadFont, &CommentFont})
        header.push_back(EncodeFont(*font));
    header.push_back(std::string(UserFontTag));
    for (int u = 0; u < UserFonts.Count(); ++u)
        header.push_back(EncodeFont(*UserFonts.Get(u)));
    header.push_back(std::string(ControlsTag));
    header.push_back(std::string("useFormatSpeech=") + (UseFormatSpeech ? "1" : "0"));
    header.push_back(std::string("useFormatComment=") + (UseFormatComment ? "1" : "0"));
    header.push_back(std::string(TitleTag));
    header.push_back(Title);
    header.push_back(std::string(BodyTag));
    return header;
}

void TQOREditorRTF::CheckBodyLine() const {
    if (BodyLineOf(RichEdit) < 0 && HoldsText(RichEdit))
        throw EQORFileError(MissingBodyMessage);
}

void TQOREditorRTF::ReadHeaderForEditing() {
    ParseHeader();
    CheckBodyLine();
}

void TQOREditorRTF::WriteHeader() {
    // Without a body line every line would count as header and be lost.
    const int bodyLine = BodyLineOf(RichEdit);
    if (bodyLine < 0 && HoldsText(RichEdit))
        throw EQORFileError(MissingBodyMessage);

    // The rewrite is one edit for the user: one Undo takes it back whole.
    const TEditGroup group(RichEdit);
    if (bodyLine < 0)
        RichEdit.ClearLines(); // blank lines only: nothing to keep

    // The body line and every line above it give way to the new header.
    const std::vector<std::string> header = HeaderLines();
    ReplaceChangedLines(RichEdit, bodyLine + 1, header);

    // The closing line: an exact "<END>" that already ends the text stays. Else the
    // last exact "<END>" of the body goes (lines typed after it are kept, as is the
    // last body line of a story that has none) and a new one ends the text.
    const int newBodyLine = static_cast<int>(header.size()) - 1;
    const int last = RichEdit.LineCount() - 1;
    if (last > newBodyLine && RichEdit.Line(last) == EndTag)
        return;
    for (int i = last; i > newBodyLine; --i) {
        if (RichEdit.Line(i) == EndTag) {
            RichEdit.DeleteLine(i);
            break;
        }
    }
    RichEdit.InsertLine(RichEdit.LineCount(), std::string(EndTag));
}

} // namespace qor

/*
 * Builds synthetic story texts from a seed and a line count. GenerateStory lays down a fixed
 * header, lets a TBodyWriter append random constructs until the size is reached, trims the
 * overshoot and joins the lines with CR LF. Header and body share one vector of lines, so the
 * requested count includes the header. All randomness comes from the writer's single engine, so
 * one draw more or less shifts everything after it.
 */
#include "StoryGenerator.h"

#include <algorithm>
#include <random>

namespace qor {

namespace {

const char* const Names[] = {"Anna", "Tom", "the old man", "Mira", "the guard", "Lukas"};
const char* const Places[] = {"the forest", "the cave",    "the river",  "the tower",
                              "the market", "the library", "the harbour"};
const char* const Verbs[] = {"walked to", "looked at", "remembered",
                             "ran past",  "searched",  "left"};

class TBodyWriter {
public:
    explicit TBodyWriter(std::uint32_t seed) : random_(seed) {}

    // Appends one construct (one or more lines) to `lines`.
    void AddConstruct(std::vector<std::string>& lines) {
        // The thresholds are cumulative, so a construct's share in percent is its bound less the
        // one before: plain narrative gets 38, speech 53 - 38 = 15, a choice block 80 - 76 = 4.
        // Moving one bound also changes the share of the next branch.
        const unsigned kind = random_() % 100;
        if (kind < 38)
            lines.push_back(Narrative());
        else if (kind < 53)
            lines.push_back(Pick(Names) + " said \"" + Narrative() + "\" and waited.");
        else if (kind < 61)
            lines.push_back(Pick(Names) + " turned (slowly, " + Pick(Places) + ") to the door.");
        else if (kind < 66)
            lines.push_back("// check the timing of scene " + Number(500));
        else if (kind < 69)
            lines.push_back("$$Section " + Number(2000));
        else if (kind < 74)
            lines.push_back("The sign read \xA7$" + Number(3) + "Closed until " + Number(12) +
                            "\xA7% today, " + Narrative());
        else if (kind < 76)
            lines.push_back("\xA7$9Nothing here\xA7% and \xA7$plain span\xA7%.");
        else if (kind < 80)
            AddSelect(lines);
        else if (kind < 83)
            lines.push_back("\xA7IMAGE <C:\\Pictures\\door" + Number(40) +
                            ".bmp> [120/45] $0000FF");
        else if (kind < 86)
            lines.push_back("?= a stray choice marker and a <TITLE> inside the text");
        else if (kind < 92)
            lines.push_back("");
        else
            lines.push_back(Narrative() + " " + Narrative());
    }

private:
    template <std::size_t N> std::string Pick(const char* const (&words)[N]) {
        return words[random_() % N];
    }
    // Gives 1 to `below`, never 0: Number(3) is 1 plus 0, 1 or 2. `below` must not be 0, as the
    // remainder would be undefined.
    std::string Number(unsigned below) { return std::to_string(1 + random_() % below); }
    std::string Narrative() {
        return Pick(Names) + " " + Pick(Verbs) + " " + Pick(Places) + " at dawn " + Number(99);
    }
    // Adds six lines at once, so the body can run past its target size. The section number is
    // drawn apart from those of the headings, so a choice may point to a section that does not
    // occur.
    void AddSelect(std::vector<std::string>& lines) {
        lines.push_back("\xA7SELECT What will " + Pick(Names) + " do?");
        lines.push_back("\xA7POS Go to " + Pick(Places) + " ?= Section " + Number(2000) + " #N");
        lines.push_back("\xA7POS Read the letter ?= %%OPEN <C:\\Stories\\letter.qor> #L");
        lines.push_back("\xA7POS Close the book ?= %%CLOSE");
        lines.push_back("\xA7POS Back ?= . #B");
        lines.push_back("\xA7&");
    }

    std::mt19937 random_;
};

} // namespace

const std::vector<std::string>& GeneratedUserFontDescriptors() {
    static const std::vector<std::string> fonts = {"Times New Roman/14/B/0000ff",
                                                   "Courier New/10/I/008000", "Arial/12/BU/800080"};
    return fonts;
}

std::string GenerateStory(std::size_t lineCount, std::uint32_t seed) {
    std::vector<std::string> lines = {
        "QOR 4,0",
        "<DATA>",
        "Bench Author",
        "1,0",
        "0",
        "<FONT>",
        "Arial/12//000000",
        "Arial/20//000000",
        "Arial/12//00ffff",
        "Arial/12//000000",
        "Arial/12//000000",
        "Arial/12/I/ff0000",
        "<UFONT>",
    };
    for (const std::string& font : GeneratedUserFontDescriptors())
        lines.push_back(font);
    for (const char* line : {"<CONTROLS>", "useFormatSpeech=1", "useFormatComment=1", "<TITLE>",
                             "Benchmark Story", "<BODY>"})
        lines.push_back(line);

    const std::size_t total = std::max<std::size_t>(lineCount, 25);
    const std::size_t bodyEnd = total - 1; // the last line is "<END>"
    TBodyWriter writer(seed);
    while (lines.size() < bodyEnd)
        writer.AddConstruct(lines);
    // The last construct may have gone too far: with 1997 lines of a wanted 1999, a choice block
    // makes 2003, and the cut drops its last four lines.
    lines.resize(bodyEnd);
    lines[bodyEnd - 3] = "She whispered \"never again, and the story goes on";
    lines.push_back("<END>");

    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace qor

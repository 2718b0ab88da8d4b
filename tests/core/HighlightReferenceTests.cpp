// Whole stories against reference files of their colouring (tests/core/highlight):
// each story.qor has story.qor.marked beside it, its text with every coloured
// stretch marked as in MarkedText.h. A mismatch writes story.qor.actual into the
// build folder; scripts/update-highlight-references.sh writes the references anew
// for review.
#include "MarkedText.h"
#include "core/Errors.h"
#include "core/FileIO.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;

const fs::path ReferenceFolder = fs::path(QOR_SOURCE_DIR) / "tests/core/highlight";
const fs::path ActualFolder = fs::path(QOR_BINARY_DIR) / "highlight";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The story's colouring as the editor shows it straight after reading the file:
// the header's user fonts apply, everything else uses distinct editor fonts.
std::string MarkedColouring(const std::string& story) {
    TFont base;
    base.Name = "Arial";
    base.Size = 10;
    MemoryRichEdit edit(base);
    TQOREditorRTF doc(edit);
    doc.RemarkSpan.Font.Name = "Remark setting";
    doc.MarkerSpan.Font.Name = "Marker setting";
    edit.SetText(story);
    try {
        doc.ParseHeader();
    } catch (const EQORFileError&) {
        // A text without a readable header is coloured all the same.
    }
    doc.Highlight();

    const std::vector<TFont> fonts = doc.StoryFonts();
    const std::string text = edit.Text();
    std::vector<int> shown;
    for (std::size_t o = 0; o < text.size(); ++o)
        shown.push_back(int(std::find(fonts.begin(), fonts.end(), edit.FontAt(o)) - fonts.begin()));
    return test::Marked(text, test::LettersOf(shown));
}

std::vector<fs::path> Stories() {
    std::vector<fs::path> stories;
    for (const auto& entry : fs::directory_iterator(ReferenceFolder))
        if (entry.path().extension() == ".qor")
            stories.push_back(entry.path());
    std::sort(stories.begin(), stories.end());
    return stories;
}

TEST(HighlightReferences, EveryStoryColoursAsItsReferenceFile) {
    const bool update = std::getenv("QOR_UPDATE_HIGHLIGHT_REFERENCES") != nullptr;
    const std::vector<fs::path> stories = Stories();
    ASSERT_FALSE(stories.empty()) << ReferenceFolder;
    for (const fs::path& story : stories) {
        SCOPED_TRACE(story.filename().string());
        const std::string text = ReadAll(story);
        const std::string marked = MarkedColouring(text);
        EXPECT_EQ(test::Unmarked(marked), text) << "the marks must not change the text";

        fs::path reference = story;
        reference += ".marked";
        if (update) {
            WriteAll(reference, marked);
            continue;
        }
        ASSERT_TRUE(fs::exists(reference)) << "no reference file " << reference;
        const fs::path actual = ActualFolder / (story.filename().string() + ".actual");
        if (marked == ReadAll(reference)) {
            fs::remove(actual);
            continue;
        }
        WriteAll(actual, marked);
        ADD_FAILURE() << "the colouring differs from " << reference << "; it is in " << actual;
    }
}

} // namespace
} // namespace qor

/*
 * Runs a whole story through the spelling: the text is loaded into an in-memory edit control,
 * coloured, cut into lines, and each line's checked stretches are split into words for the
 * speller. All offsets refer to the control's text, not to the story's bytes as passed in, because
 * the control may change the line breaks.
 */
#include "spelling/StorySpelling.h"

#include "core/Errors.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "core/StoryHighlighter.h"
#include "spelling/CheckedText.h"
#include "spelling/WordSplitter.h"

namespace qor {

void AppendMisspeltWords(std::string_view text, std::size_t lineBegin, std::size_t lineEnd,
                         std::size_t bodyStart, const TCategoryRuns& categories, TSpeller& speller,
                         std::vector<TByteRange>& out) {
    std::vector<TByteRange> stretches;
    AppendCheckedStretches(text, lineBegin, lineEnd, bodyStart, categories, stretches);
    std::vector<TByteRange> words;
    // Each stretch is split by itself, so a word never reaches across unchecked bytes.
    for (const TByteRange& stretch : stretches)
        AppendWords(text, stretch.first, stretch.second, words);
    for (const TByteRange& word : words)
        if (!speller.IsKnown(text.substr(word.first, word.second - word.first)))
            out.push_back(word);
}

TCategoryRuns StoryCategories(std::string_view story) {
    MemoryRichEdit edit;
    TQOREditorRTF document(edit);
    edit.SetText(std::string(story));
    try {
        document.ParseHeader();
    } catch (const EStoryError&) {
        // Coloured without user fonts, as the editor shows a story it could not read.
    }
    const std::string& text = edit.Text();
    TCategoryRuns categories;
    // Apply cuts its range to Size(), so the runs must have the text's length before the colouring
    // is taken.
    categories.Reset(text.size());
    categories.Apply(0, text.size(),
                     ComputeStoryRuns(text, document.Keywords, document.UserFonts.Count()));
    return categories;
}

std::vector<TMisspelling> FindMisspellings(std::string_view story, TSpeller& speller) {
    // The control's text: CR LF after every line.
    MemoryRichEdit edit;
    edit.SetText(std::string(story));
    const std::string text = edit.Text();
    // Given the control's text, so that the categories line up with the offsets used below.
    const TCategoryRuns categories = StoryCategories(text);
    const std::size_t body = BodyStart(text);
    std::vector<TMisspelling> found;
    std::vector<TByteRange> words;
    int line = 1;
    for (std::size_t at = 0; at < text.size(); ++line) {
        std::size_t end = text.find('\r', at);
        if (end == std::string::npos)
            end = text.size();
        // AppendMisspeltWords only appends; without this, words of earlier lines would be reported
        // again under the current number.
        words.clear();
        AppendMisspeltWords(text, at, end, body, categories, speller, words);
        for (const TByteRange& word : words)
            found.push_back({line, text.substr(word.first, word.second - word.first)});
        // Steps over CR LF. For "ab\r\ncd" the lines start at 0 and 4; the last one ends at 6, and
        // 8 then stops the loop.
        at = end + 2;
    }
    return found;
}

} // namespace qor

#pragma once
// What the core makes of one version of a document: its findings, its graph of
// sections and links, its choice blocks and where its lines start. Worked out once
// per version and shared by every request on it.
#include "core/StoryCheck.h"
#include "core/StoryFlow.h"
#include "core/StoryGraph.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qor::lsp {

class TTextDocument;

struct TStoryAnalysis {
    std::string Text;                    // the story, CR LF after every line
    std::vector<std::size_t> LineStarts; // offset of each line in Text
    std::vector<TStoryFinding> Findings; // as --check reports them, in line order
    std::optional<TStoryFlow> Flow;      // how the reader goes through the story
    TStoryGraph Graph;
    std::vector<TChoiceBlock> Blocks;
    int BodyLine = 0; // the 1-based "<BODY>" line, 0 for none
    // For the colouring: the keywords and the number of user fonts of the header.
    std::vector<std::string> Keywords;
    std::size_t UserFontCount = 0;

    std::vector<int> LinksIn;                                 // by section index
    std::unordered_map<std::string_view, std::size_t> ByName; // first section of each name

    // The section a link target names, as the graph resolves it.
    std::optional<std::size_t> SectionNamed(std::string_view name) const;
    // The section of a 0-based line (the last section starting at or before it).
    std::optional<std::size_t> SectionOfLine(std::size_t line) const;
};

TStoryAnalysis AnalyseStory(const TTextDocument& document);

} // namespace qor::lsp

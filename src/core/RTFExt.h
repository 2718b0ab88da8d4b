#pragma once
// Extensions of a rich-text control: an abstract base with one operation,
// Highlight, and a general keyword colourer.
#include "Font.h"
#include "RichEditControl.h"

#include <string>
#include <vector>

namespace qor {

class TBaseRTFExt {
public:
    explicit TBaseRTFExt(TRichEditControl& richEdit) : RichEdit(richEdit) {}
    virtual ~TBaseRTFExt() = default;
    TBaseRTFExt(const TBaseRTFExt&) = delete;
    TBaseRTFExt& operator=(const TBaseRTFExt&) = delete;

    virtual void Highlight() = 0;

    TRichEditControl& RichEdit; // bound control; not owned
};

// Shows every occurrence of each keyword in KeywordFont and the rest in the base font.
class TKeywordRTFExt : public TBaseRTFExt {
public:
    explicit TKeywordRTFExt(TRichEditControl& richEdit);

    // Keywords in list order, each searched left to right over the whole text
    // without overlaps; later keywords win where they overlap. Leaves the caret at
    // its old place with nothing selected. An empty keyword list touches nothing.
    void Highlight() override;

    std::vector<std::string> Keywords;
    TFont KeywordFont;
};

// One delimited kind of story text.
struct TStorySpan {
    std::string StartTag;
    std::string EndTag;
    TFont Font;
};

} // namespace qor

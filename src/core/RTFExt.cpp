/*
 * Colours keywords by selecting each occurrence in the control and setting its font, after a first
 * pass has put the whole text back in the base font.
 */
#include "RTFExt.h"

namespace qor {

TKeywordRTFExt::TKeywordRTFExt(TRichEditControl& richEdit)
    : TBaseRTFExt(richEdit), KeywordFont(richEdit.BaseFont()) {}

void TKeywordRTFExt::Highlight() {
    if (Keywords.empty())
        return;
    const std::string text = RichEdit.Text();
    const std::size_t caret = RichEdit.SelStart();

    RichEdit.SetSelStart(0);
    RichEdit.SetSelLength(text.size());
    RichEdit.SetSelFont(RichEdit.BaseFont());

    for (const std::string& keyword : Keywords) {
        // An empty keyword would be found at offset 0 and advance by 0, so the search would never
        // end.
        if (keyword.empty())
            continue;
        for (std::size_t at = text.find(keyword); at != std::string::npos;
             at = text.find(keyword, at + keyword.size())) {
            RichEdit.SetSelStart(at);
            RichEdit.SetSelLength(keyword.size());
            RichEdit.SetSelFont(KeywordFont);
        }
    }

    RichEdit.SetSelStart(caret);
    RichEdit.SetSelLength(0);
}

} // namespace qor

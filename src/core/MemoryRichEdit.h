#pragma once
// A rich-text control without a screen: a buffer of lines with a font per
// character. Headless users (tests, benchmarks, command-line modes) bind the
// story document to it.
#include "RichEditControl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class MemoryRichEdit : public TRichEditControl {
public:
    MemoryRichEdit();
    explicit MemoryRichEdit(const TFont& baseFont);

    int LineCount() const override;
    std::string Line(int index) const override;
    void InsertLine(int index, const std::string& text) override;
    void DeleteLine(int index) override;
    void ClearLines() override;
    void ReplaceLines(int index, int count, const std::vector<std::string>& lines) override;

    const std::string& Text() const override;
    void SetText(const std::string& text) override;

    std::size_t SelStart() const override { return selStart_; }
    std::size_t SelLength() const override { return selLength_; }
    void SetSelStart(std::size_t start) override;
    void SetSelLength(std::size_t length) override;

    void SetSelFont(const TFont& font) override;
    void ApplyFontRuns(const std::vector<TFont>& fonts, const std::vector<TFontRun>& runs) override;
    void ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin, std::size_t end,
                              const std::vector<TFontRun>& runs) override;
    TTextChange TextChange() const override { return change_; }
    void ResetTextChange() override { change_ = TTextChange::None(); }
    const TFont& BaseFont() const override { return baseFont_; }
    void SetBaseFont(const TFont& font) override {
        baseFont_ = font;
        change_ = {};
    }
    TColor BackgroundColor() const override { return background_; }
    void SetBackgroundColor(TColor color) override { background_ = color; }
    bool PlainText() const override { return plainText_; }
    void SetPlainText(bool on) override { plainText_ = on; }

    // The font shown at an offset of Text(); past the end, the base font.
    TFont FontAt(std::size_t offset) const;

    // A user's edit: replaces [start, start + length) of Text() with `text` (which
    // may hold line breaks); the typed characters take the font of their left
    // neighbour and the caret lands after them. Fires OnChange unless the edit is
    // empty. For tests of the update modes and the like.
    void UserReplace(std::size_t start, std::size_t length, const std::string& text);
    // A user's key release.
    void UserKeyUp(std::uint16_t key) { FireKeyUp(key); }

private:
    // The font index stored for `font`: 0 for the base font, else its entry in fonts_.
    std::uint16_t Intern(const TFont& font);
    // Replaces text_ [begin, end) by `text` split into lines; `fonts` holds one font
    // index per byte of `text` (null: all base). Keeps lineStart_ in step and returns
    // the number of bytes the text took.
    std::size_t Splice(std::size_t begin, std::size_t end, std::string_view text,
                       const std::uint16_t* fonts);
    void ClampSelection();
    // Writes runs handed over by ApplyFontRuns into fontOf_. A colouring replaces
    // every font, so it is only recorded and spread out when something needs it.
    void SettleFonts();

    std::string text_;                   // every line followed by CR LF
    std::vector<std::size_t> lineStart_; // offset of each line, then text_.size()
    std::vector<std::uint16_t> fontOf_;  // per offset of text_: index into fonts_
    std::vector<TFont> fonts_{TFont{}};  // fonts_[0] unused: the base font
    std::vector<TFontRun> pendingRuns_;  // while set: the fonts, as runs into fonts_
    bool runsPending_ = false;
    TFont baseFont_;
    TColor background_ = clWhite;
    bool plainText_ = false;
    std::size_t selStart_ = 0;
    std::size_t selLength_ = 0;
    TTextChange change_; // since the last ResetTextChange
};

} // namespace qor

#pragma once
// A rich-text control without a screen: a buffer of lines with a font per
// character. Headless users (tests, benchmarks, command-line modes) bind the
// story document to it.
#include "RichEditControl.h"

#include <cstdint>
#include <string>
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

    const std::string& Text() const override;
    void SetText(const std::string& text) override;

    std::size_t SelStart() const override { return selStart_; }
    std::size_t SelLength() const override { return selLength_; }
    void SetSelStart(std::size_t start) override;
    void SetSelLength(std::size_t length) override;

    void SetSelFont(const TFont& font) override;
    void ApplyFontRuns(const std::vector<TFont>& fonts, const std::vector<TFontRun>& runs) override;
    const TFont& BaseFont() const override { return baseFont_; }
    void SetBaseFont(const TFont& font) override { baseFont_ = font; }
    TColor BackgroundColor() const override { return background_; }
    void SetBackgroundColor(TColor color) override { background_ = color; }
    bool PlainText() const override { return plainText_; }
    void SetPlainText(bool on) override { plainText_ = on; }

    // The font shown at an offset of Text(); past the end, the base font.
    TFont FontAt(std::size_t offset) const;

    // A user's edit: replaces [start, start + length) of Text() with `text` (which
    // may hold line breaks); the typed characters take the font of their left
    // neighbour. Fires OnChange. For tests of the update modes and the like.
    void UserReplace(std::size_t start, std::size_t length, const std::string& text);
    // A user's key release.
    void UserKeyUp(std::uint16_t key) { FireKeyUp(key); }

private:
    // Font of every offset as an index into fonts_; index 0 means "base font".
    std::uint16_t Intern(const TFont& font);
    void Rebuild(const std::vector<std::string>& lines);

    std::vector<std::string> lines_;
    std::string text_; // lines_ joined, CR LF after each
    std::vector<std::uint16_t> fontOf_;
    std::vector<TFont> fonts_; // fonts_[0] unused: the base font
    TFont baseFont_;
    TColor background_ = clWhite;
    bool plainText_ = false;
    std::size_t selStart_ = 0;
    std::size_t selLength_ = 0;
};

} // namespace qor

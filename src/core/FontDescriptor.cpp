#include "FontDescriptor.h"

#include "NumberText.h"
#include "StringTokenizer.h"

namespace qor {

std::string EncodeFontStyle(const TFont& font) {
    std::string style;
    if (font.Has(fsBold))
        style += 'B';
    if (font.Has(fsItalic))
        style += 'I';
    if (font.Has(fsUnderline))
        style += 'U';
    return style;
}

std::string EncodeFont(const TFont& font) {
    return font.Name + '/' + std::to_string(font.Size) + '/' + EncodeFontStyle(font) + '/' +
           ColorToHex(font.Color, false);
}

void DecodeFont(TFont& font, const std::string& text) {
    // Each field is applied before the next one is read: a failure keeps the
    // fields already applied. With three fields the tokenizer answers index 3
    // with the style field; with two, index 2 with the size field.
    const TStringTokenizer tokens(text, '/');
    font.Name = tokens.GetToken(0);
    font.Size = StrToInt(tokens.GetToken(1));

    std::string style = tokens.GetToken(2);
    for (char& c : style)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    font.Style = 0; // strike-out is never carried, so it goes here too
    font.Set(fsBold, style.find('B') != std::string::npos);
    font.Set(fsItalic, style.find('I') != std::string::npos);
    font.Set(fsUnderline, style.find('U') != std::string::npos);

    font.Color = HexToColor(tokens.GetToken(3));
}

} // namespace qor

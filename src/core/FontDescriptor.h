#pragma once
// The one-line font descriptor 'name/size/style/colour', e.g. 'Arial/12/BI/0000ff'.
#include "Font.h"

#include <string>

namespace qor {

// The style letters B, I, U of a font (strike-out is never written), as both the
// descriptor and the settings file keep them.
std::string EncodeFontStyle(const TFont& font);

// Style letters as EncodeFontStyle; colour as lower-case hex, at least six digits,
// blue first.
std::string EncodeFont(const TFont& font);

// Applies the fields one after another and stops at the first failure, leaving the
// earlier ones applied: EConvertError for a bad size or colour, EAccessViolation
// ("Invalid Token!") for too few fields. The style step clears strike-out along
// with the other styles. A text of three fields reads its style field again as the
// colour ('Arial/12/B' is colour 0x0B); one of two fields reads its size field again
// as the style, then fails at the colour.
void DecodeFont(TFont& font, const std::string& text);

} // namespace qor

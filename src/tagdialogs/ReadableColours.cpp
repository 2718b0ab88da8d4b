/*
 * Judges by luminance whether text stands out from its background, and picks black or white to put
 * behind it when it does not.
 */
#include "tagdialogs/ReadableColours.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// sRGB channel to linear light, as WCAG 2 defines relative luminance.
double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color) {
    return 0.2126 * Linear(color.redF()) + 0.7152 * Linear(color.greenF()) +
           0.0722 * Linear(color.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker makes the argument order irrelevant, and 0.05 keeps the divisor above
    // zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ContrastingColor(const QColor& color) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie black wins.
    return ContrastRatio(color, black) >= ContrastRatio(color, white) ? black : white;
}

QColor ReadableBackdrop(const QColor& text, const QColor& background) {
    if (ContrastRatio(text, background) >= MinimumContrast)
        return background;
    return ContrastingColor(text);
}

} // namespace qor

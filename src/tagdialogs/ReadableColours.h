#pragma once
// Colours that stay readable on the header dialogs' black background: the WCAG
// contrast ratio, and the backdrop a font sample needs when its own colour is too
// close to what lies behind it.
#include <QColor>

namespace qor {

// Text at least this far from its background counts as readable (WCAG's ratio for
// large text and for the parts of controls).
constexpr double MinimumContrast = 3.0;

// The WCAG 2 contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever stands out more against `color`.
QColor ContrastingColor(const QColor& color);

// What to draw behind text of colour `text` that sits on `background`: the
// background itself when the text is readable on it, otherwise black or white,
// whichever contrasts more with the text.
QColor ReadableBackdrop(const QColor& text, const QColor& background);

} // namespace qor

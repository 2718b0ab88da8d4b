#pragma once
// The program's own one-line input dialog. Its size and the places of its
// controls follow the average character size of the dialog font, so it keeps its
// proportions at any font size or screen resolution.
#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QFontMetrics;

namespace qor {

// (a * b) / c with a 64-bit intermediate, rounded to the nearest integer, halves
// away from zero. Like the Windows function it returns -1 when c is 0 or the
// result does not fit an int.
int MulDiv(int a, int b, int c);

// The average character width (the 52 letters' width divided by 52, truncated)
// and the character height, from the extent those letters measure.
QSize AveCharSizeFromExtent(QSize lettersExtent);

// The same, measured in the given font.
QSize GetAveCharSize(const QFontMetrics& metrics);

// Where the dialog's controls stand for an average character width w and height h.
struct TInputQueryLayout {
    QSize Client;
    QPoint Label; // the label sizes itself to its text
    QPoint Edit;  // the edit keeps its own default height
    int EditWidth = 0;
    QRect OkButton;
    QRect CancelButton;
};

TInputQueryLayout ComputeInputQueryLayout(int w, int h);

// Asks for one line of text. `value` presets the edit field and receives its text
// only when the user confirms with OK (or Enter); Cancel, Esc and the close box
// return false and leave it as it was. A non-null `passwordChar` masks the text.
bool AdvInputQuery(const QString& caption, const QString& prompt, QString& value,
                   QChar passwordChar = QChar());

} // namespace qor

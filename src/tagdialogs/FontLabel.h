#pragma once
// A label that owns a font and draws its caption in it, sizing itself to the
// caption. A caption too close in colour to the background it sits on gets a
// black or white backdrop of its own, so that every font stays visible. Like any
// action label it reports the mouse button released over it, or its keys.
#include "core/Font.h"
#include "tagdialogs/ActionLabel.h"

namespace qor {

class TFontLabel : public TActionLabel {
    Q_OBJECT
public:
    explicit TFontLabel(const QString& caption, QWidget* parent = nullptr);

    const TFont& Font() const { return font_; }
    // Takes a copy of the whole font and redraws the caption in it at once.
    void SetFont(const TFont& font);

    // The colour drawn behind the caption: the parent's background, or a backdrop.
    QColor BackdropColor() const;

private:
    void ShowReadably();

    TFont font_;
};

} // namespace qor

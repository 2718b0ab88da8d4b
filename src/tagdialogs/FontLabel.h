#pragma once
// A label that owns a font and draws its caption in it, sizing itself to the
// caption. It reports the mouse button released over it.
#include "core/Font.h"

#include <QLabel>

namespace qor {

class TFontLabel : public QLabel {
    Q_OBJECT
public:
    explicit TFontLabel(const QString& caption, QWidget* parent = nullptr);

    const TFont& Font() const { return font_; }
    // Takes a copy of the whole font and redraws the caption in it at once.
    void SetFont(const TFont& font);

signals:
    void MouseUp(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFont font_;
};

} // namespace qor

#pragma once
// A label for the IMAGE dialog's path, statement and colour swatch. A text longer
// than the label is shown elided in the middle (the ends of a path stay in view)
// and whole in the tooltip. A label that acts on the mouse can also be reached
// with Tab: it shows the focus and reports Space and Enter as Activated.
#include <QLabel>

namespace qor {

class TPanelLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPanelLabel(const QString& text, QWidget* parent = nullptr);

    // The whole text, however much of it is shown. These hide QLabel's own.
    QString text() const { return fullText_; }
    void setText(const QString& text);

    // Asks for room for at most `pixels` of text; more is elided. 0: the whole text.
    void SetPreferredTextWidth(int pixels);
    void SetActivatable(bool activatable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Frame, margins and indent around the text.
    int Overhead() const;
    void ShowFittingText();

    QString fullText_;
    int preferredTextWidth_ = 0;
    bool activatable_ = false;
};

} // namespace qor

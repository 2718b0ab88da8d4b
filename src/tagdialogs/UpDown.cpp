#include "tagdialogs/UpDown.h"
#include "tagdialogs/TagDialogLook.h"

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

// Room for the focus frame around the arrows.
constexpr int FocusMargin = 2;

// One arrow of the spinner. It holds no text and no icon, only an arrow that the
// style scales to the button, so it asks for a square of the font's height split
// in two, not for a tool button's icon room.
class TArrowButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override {
        const int line = fontMetrics().height();
        return {line, (line + 1) / 2 + 2};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new TArrowButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true); // holding an arrow keeps stepping, as spinners do
    button->setFocusPolicy(Qt::NoFocus);
    // Dark arrows on light faces, whatever the dialog's colours.
    UseControlColours(button);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    UpButton = MakeArrow(this, Qt::UpArrow);
    UpButton->setObjectName("UpButton");
    DownButton = MakeArrow(this, Qt::DownArrow);
    DownButton->setObjectName("DownButton");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(FocusMargin, FocusMargin, FocusMargin, FocusMargin);
    layout->setSpacing(0);
    layout->addWidget(UpButton);
    layout->addWidget(DownButton);
    connect(UpButton, &QToolButton::clicked, this, [this] { Press(TUDBtnType::btNext); });
    connect(DownButton, &QToolButton::clicked, this, [this] { Press(TUDBtnType::btPrev); });
}

void TUpDown::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    previous_ = position_;
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    previous_ = position_;
}

void TUpDown::Press(TUDBtnType button) {
    previous_ = position_;
    const int step = button == TUDBtnType::btNext ? 1 : -1;
    position_ = std::clamp(position_ + step, min_, max_);
    emit Click(button);
}

void TUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Up) {
            Press(TUDBtnType::btNext);
            return;
        }
        if (event->key() == Qt::Key_Down) {
            Press(TUDBtnType::btPrev);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TUpDown::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace qor

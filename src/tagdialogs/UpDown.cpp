#include "tagdialogs/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qor {

namespace {

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true); // holding an arrow keeps stepping, as spinners do
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(17);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    UpButton = MakeArrow(this, Qt::UpArrow);
    UpButton->setObjectName("UpButton");
    DownButton = MakeArrow(this, Qt::DownArrow);
    DownButton->setObjectName("DownButton");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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

} // namespace qor

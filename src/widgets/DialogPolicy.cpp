/*
 * Builds the push buttons, button rows and black palette that dialogs share. Enter handling rests
 * on two parts: PressOnEnter takes the button out of Qt's default-button mechanism, and an event
 * filter owned by the button turns Enter into a click while the button has the focus.
 */
#include "widgets/DialogPolicy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>

namespace qor {

namespace {

// Grey on black stays readable (above 5:1) yet plainly differs from white.
const QColor DisabledCaption(128, 128, 128);

bool IsEnterKey(const QKeyEvent& key) {
    // The numeric pad's Enter carries KeypadModifier, so that flag is ignored; Ctrl, Shift or Alt
    // with Enter does not count.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

// Presses the button it watches on Enter; lives as the button's child.
class TEnterPresses : public QObject {
public:
    explicit TEnterPresses(QPushButton& button) : QObject(&button) {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && IsEnterKey(*static_cast<QKeyEvent*>(event))) {
            auto* button = static_cast<QPushButton*>(watched);
            if (button->isEnabled()) {
                // Returning true consumes the key, so it does not travel on to the dialog. A
                // disabled button leaves the event to normal handling.
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void PressOnEnter(QPushButton& button) {
    button.setAutoDefault(false);
    button.setDefault(false);
    if (!button.findChild<TEnterPresses*>(QString(), Qt::FindDirectChildrenOnly))
        new TEnterPresses(button);
}

QPushButton* CreateDialogButton(QWidget* parent, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    PressOnEnter(*button);
    return button;
}

// Two buttons give stretch, A, B, stretch when centred; stretch, A, B at the right; A, stretch, B
// when spread. The row has no parent, so the caller must add it to a layout.
QHBoxLayout* CreateButtonRow(std::initializer_list<QPushButton*> buttons,
                             TButtonRowAlignment alignment) {
    auto* row = new QHBoxLayout;
    if (alignment != TButtonRowAlignment::Spread)
        row->addStretch();
    bool first = true;
    for (QPushButton* button : buttons) {
        if (!first && alignment == TButtonRowAlignment::Spread)
            row->addStretch();
        row->addWidget(button);
        first = false;
    }
    if (alignment == TButtonRowAlignment::Centre)
        row->addStretch();
    return row;
}

void ApplyBlackDialogPalette(QWidget* dialog) {
    QPalette colours = dialog->palette();
    colours.setColor(QPalette::Window, Qt::black);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::WindowText, Qt::white);
    // Set per group, because a colour given for all groups would make disabled captions white too.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, DisabledCaption);
    dialog->setPalette(colours);
    dialog->setAutoFillBackground(true);
}

} // namespace qor

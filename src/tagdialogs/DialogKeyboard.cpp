#include "tagdialogs/DialogKeyboard.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

bool IsEnterKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

class TDialogKeys : public QObject {
public:
    TDialogKeys(QDialog& dialog, QWidget& firstInput)
        : QObject(&dialog), dialog_(&dialog), firstInput_(&firstInput) {
        dialog.installEventFilter(this);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Buttons of the font and colour dialogs the form owns keep their own rules.
            if (button->window() != &dialog)
                continue;
            button->setAutoDefault(false);
            button->setDefault(false);
            button->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous()) {
            if (firstInput_)
                firstInput_->setFocus(Qt::TabFocusReason);
        } else if (event->type() == QEvent::KeyPress &&
                   IsEnterKey(*static_cast<QKeyEvent*>(event))) {
            if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled()) {
                button->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
    QPointer<QWidget> firstInput_;
};

} // namespace

void SetUpDialogKeys(QDialog& dialog, QWidget& firstInput) {
    new TDialogKeys(dialog, firstInput);
}

} // namespace qor

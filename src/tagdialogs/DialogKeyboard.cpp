/*
 * Gives a dialog its keyboard behaviour through one helper object: its constructor hands the push
 * buttons to the Enter rule, and its event filter sets the focus at each opening.
 */
#include "tagdialogs/DialogKeyboard.h"

#include "widgets/DialogPolicy.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace qor {

namespace {

class TDialogKeys : public QObject {
public:
    TDialogKeys(QDialog& dialog, QWidget& firstInput)
        : QObject(&dialog), dialog_(&dialog), firstInput_(&firstInput) {
        dialog.installEventFilter(this);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Buttons of the font and colour dialogs the form owns keep their own rules.
            if (button->window() != &dialog)
                continue;
            PressOnEnter(*button);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous show comes from the window system, as when a minimized window is restored;
        // the focus then stays where the user left it.
        if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous()) {
            if (firstInput_)
                firstInput_->setFocus(Qt::TabFocusReason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
    QPointer<QWidget> firstInput_;
};

} // namespace

void SetUpDialogKeys(QDialog& dialog, QWidget& firstInput) {
    // The dialog becomes the QObject parent and deletes the helper.
    new TDialogKeys(dialog, firstInput);
}

} // namespace qor

#pragma once
// ModalDriver steps for the program's own dialogs, and a way to run one action
// with the windows it opens answered.
#include "ModalDriver.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <initializer_list>
#include <optional>

namespace qor::test {

// A step for a window of type TWindow; any other window fails the test and is closed.
template <typename TWindow> ModalDriver::Step On(std::function<void(TWindow*)> action) {
    return [action = std::move(action)](QWidget* w) {
        auto* window = qobject_cast<TWindow*>(w);
        if (!window) {
            ADD_FAILURE() << "unexpected window " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        action(window);
    };
}

// Answers the one-line input box: types `answer` over the preset (nothing keeps
// the preset) and presses OK, or "Abbrechen" when `ok` is false. `preset` receives
// the text the box opened with.
inline ModalDriver::Step AnswerInputBox(std::optional<QString> answer, bool ok,
                                        QString* preset = nullptr) {
    return [answer, ok, preset](QWidget* box) {
        auto* edit = box->findChild<QLineEdit*>();
        if (!edit) {
            ADD_FAILURE() << "no edit field in " << box->windowTitle().toStdString();
            box->close();
            return;
        }
        if (preset)
            *preset = edit->text();
        if (answer)
            edit->setText(*answer);
        const QString caption = ok ? QStringLiteral("OK") : QStringLiteral("Abbrechen");
        for (QPushButton* button : box->findChildren<QPushButton*>()) {
            if (button->text().remove(QChar('&')) == caption) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString() << " in "
                      << box->windowTitle().toStdString();
        box->close();
    };
}

// Runs `action` with a driver of its own that answers the modal windows it opens,
// one step each, and expects every step used.
inline void Answering(std::initializer_list<ModalDriver::Step> steps,
                      const std::function<void()>& action) {
    ModalDriver driver;
    for (const ModalDriver::Step& step : steps)
        driver.Then(step);
    action();
    EXPECT_EQ(driver.Pending(), 0u) << "a window did not open";
}

} // namespace qor::test

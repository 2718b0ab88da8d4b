#pragma once
// Drives modal windows from inside their own message loop: a poll timer waits for
// the expected window to become the active modal widget, then acts on it. A window
// that never shows fails the test; a stray one is closed so that no test hangs.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace qor::test {

using TModalMatch = std::function<bool(QWidget*)>;
using TModalAction = std::function<void(QWidget*)>;

// While it lives, a modal window that nobody answers for two seconds fails the
// test and is closed, so that an unexpected dialog cannot hang the run.
class TStrayModalGuard {
public:
    TStrayModalGuard() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal != last_) {
                last_ = modal;
                ticks_ = 0;
                return;
            }
            if (++ticks_ < 20)
                return;
            ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
            modal->close();
            last_ = nullptr;
            ticks_ = 0;
        });
        timer_.start(100);
    }

private:
    QTimer timer_;
    QPointer<QWidget> last_;
    int ticks_ = 0;
};

// Runs `action` on the first active modal widget that `match` accepts.
inline void OnModal(TModalMatch match, TModalAction action, int timeoutMs = 5000) {
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(
        timer, &QTimer::timeout, timer,
        [timer, waited, match = std::move(match), action = std::move(action), timeoutMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && match(modal)) {
                timer->stop();
                timer->deleteLater();
                action(modal);
                return;
            }
            *waited += 10;
            if (*waited >= timeoutMs) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "the expected modal window did not show";
                if (modal)
                    modal->close();
            }
        });
    timer->start(10);
}

inline void OnModalTitled(const QString& title, TModalAction action) {
    OnModal([title](QWidget* w) { return w->windowTitle() == title; }, std::move(action));
}

template <typename TWindow> void OnModalOf(std::function<void(TWindow*)> action) {
    OnModal([](QWidget* w) { return qobject_cast<TWindow*>(w) != nullptr; },
            [action = std::move(action)](QWidget* w) { action(qobject_cast<TWindow*>(w)); });
}

// The caption without its access-key marks ("&OK" -> "OK").
inline QString PlainCaption(QString caption) {
    return caption.remove(QChar('&'));
}

// Clicks the visible button of `window` captioned `caption`.
inline void ClickButton(QWidget* window, const QString& caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && PlainCaption(button->text()) == caption) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in "
                  << window->windowTitle().toStdString();
    window->close();
}

// Types `text` into the window's one-line edit field and clicks `button`.
inline void AnswerInput(QWidget* window, const QString& text, const QString& button) {
    if (auto* edit = window->findChild<QLineEdit*>())
        edit->setText(text);
    else
        ADD_FAILURE() << "no edit field in " << window->windowTitle().toStdString();
    ClickButton(window, button);
}

// Types `path` into a widget-based file dialog and confirms it.
inline void ChooseFile(QFileDialog* dialog, const QString& path) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        ADD_FAILURE() << "no file name field";
        dialog->reject();
        return;
    }
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept(); // protected in QFileDialog
}

} // namespace qor::test

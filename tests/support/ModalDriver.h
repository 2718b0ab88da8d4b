#pragma once
// Answers modal dialogs in widget tests. Queue one step per modal window you
// expect; each step runs once, on the next modal window that appears, and must
// close it or hand it on to the next step. Steps run from a timer inside the
// modal loop.
#include "ShownText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace qor::test {

class ModalDriver : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalDriver() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Steps not yet used: a test expects 0 once every dialog it caused appeared.
    std::size_t Pending() const { return steps_.size(); }
    // Drops the steps not yet used, e.g. after checking that a window did not open.
    void Forget() { steps_.clear(); }
    // Captions of the modal windows seen, in order.
    const QStringList& Seen() const { return seen_; }

protected:
    // The program reuses its dialogs: once the answered window hides, the same
    // window opening again, even at once, is a new one to answer.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == answered_ && event->type() == QEvent::Hide)
            Unwatch();
        return false;
    }

private:
    // A window left open that long by its step, or one no step expects, is
    // closed so that the test fails instead of hanging. Long enough for a busy
    // machine: a step that closes its window does so long before.
    static constexpr int kStuckMs = 30000;

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            Unwatch();
            stuck_ = nullptr;
            return;
        }
        if (modal != answered_ && !steps_.empty()) {
            Answer(modal);
            return;
        }
        if (modal != stuck_) {
            stuck_ = modal;
            stuckFor_.start();
        }
        if (stuckFor_.hasExpired(kStuckMs)) {
            ADD_FAILURE() << (modal == answered_ ? "modal window left open: "
                                                 : "unexpected modal window: ")
                          << modal->windowTitle().toStdString();
            stuckFor_.start();
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
        }
    }

    void Answer(QWidget* modal) {
        Unwatch();
        answered_ = modal;
        modal->installEventFilter(this);
        stuck_ = nullptr;
        seen_ << modal->windowTitle();
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }

    void Unwatch() {
        if (answered_)
            answered_->removeEventFilter(this);
        answered_ = nullptr;
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> answered_;
    QPointer<QWidget> stuck_;
    QElapsedTimer stuckFor_;
    QStringList seen_;
};

// Runs `action` once the current step has returned. A step must not run a nested
// modal loop itself: the driver's timer cannot fire again inside its own timeout,
// so a question the loop asks would stay unanswered.
template <typename Action> void AfterStep(QObject* context, Action action) {
    QTimer::singleShot(0, context, std::move(action));
}

// A message box step: checks nothing itself, records caption/text/icon/buttons in
// `seen` (when given) and presses `button`.
struct MessageBoxSeen {
    QString caption;
    QString text;
    QString
        shown; // the text as the box shows it: markup-like text stays as written only as plain text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

inline MessageBoxSeen SeenOf(const QMessageBox& box) {
    return {box.windowTitle(), box.text(), ShownText(box.text(), box.textFormat()), box.icon(),
            box.standardButtons()};
}

inline ModalDriver::Step Press(QMessageBox::StandardButton button, MessageBoxSeen* seen = nullptr) {
    return [button, seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        if (seen)
            *seen = SeenOf(*box);
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    };
}

// Presses the button of the message box whose text, without its access-key "&",
// is `caption` (for boxes with buttons of their own), recording the box.
inline ModalDriver::Step PressButton(const QString& caption, MessageBoxSeen* seen = nullptr) {
    return [caption, seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            ADD_FAILURE() << "not a message box: " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        if (seen)
            *seen = SeenOf(*box);
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(u'&') == caption) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
        box->reject();
    };
}

// A file dialog step: types `path` and accepts, or cancels when path is empty.
// It accepts after the step, so that a question the dialog asks ("already
// exists, replace?") is answered by the next step; a refused name keeps the
// dialog open for the step after that.
inline ModalDriver::Step ChooseFile(const QString& path, QString* title = nullptr) {
    return [path, title](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            ADD_FAILURE() << "not a file dialog: " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        if (title)
            *title = dialog->windowTitle();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        // Through QDialog, as QFileDialog's override, which checks the name, is protected.
        AfterStep(dialog, [dialog] { static_cast<QDialog*>(dialog)->accept(); });
    };
}

// Presses OK on whatever dialog appears, changing nothing.
inline ModalDriver::Step Accept() {
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
        else
            w->close();
    };
}

// Closes whatever modal window appears with reject().
inline ModalDriver::Step Dismiss() {
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    };
}

} // namespace qor::test

#pragma once
// Answers modal dialogs in widget tests. Queue one step per modal window you
// expect; each step runs once, on the next modal window that appears, and must
// close it. Steps run from a timer inside the modal loop.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace qor::test {

class ModalDriver {
public:
    using Step = std::function<void(QWidget*)>;

    ModalDriver() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    void Then(Step step) { steps_.push_back(std::move(step)); }
    // Steps not yet used: a test expects 0 once every dialog it caused appeared.
    std::size_t Pending() const { return steps_.size(); }
    // Captions of the modal windows seen, in order.
    const QStringList& Seen() const { return seen_; }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            last_ = nullptr; // a reused dialog shown again is a new window to answer
            unexpectedPolls_ = 0;
            return;
        }
        if (modal == last_) {
            unexpectedPolls_ = 0;
            return;
        }
        if (steps_.empty()) {
            // A window nobody expected: close it after a while so the test fails
            // instead of hanging.
            if (++unexpectedPolls_ > 200) {
                ADD_FAILURE() << "unexpected modal window: " << modal->windowTitle().toStdString();
                unexpectedPolls_ = 0;
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
            return;
        }
        last_ = modal;
        seen_ << modal->windowTitle();
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> last_;
    int unexpectedPolls_ = 0;
    QStringList seen_;
};

// A message box step: checks nothing itself, records caption/text/icon/buttons in
// `seen` (when given) and presses `button`.
struct MessageBoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

inline ModalDriver::Step Press(QMessageBox::StandardButton button, MessageBoxSeen* seen = nullptr) {
    return [button, seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        if (seen)
            *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    };
}

// A file dialog step: types `path` and accepts, or cancels when path is empty.
inline ModalDriver::Step ChooseFile(const QString& path, QString* title = nullptr) {
    return [path, title](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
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
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog's override checks the name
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

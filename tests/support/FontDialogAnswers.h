#pragma once
// Answers for the modal dialogs that the header dialogs open: the font and colour
// dialogs and the dialogs themselves.
#include "shell/FontConversion.h"
#include "tagdialogs/FontDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>

namespace qor {
// Readable fonts in test failures.
inline void PrintTo(const TFont& font, std::ostream* out) {
    *out << font.Name << "/" << font.Size << "/style " << font.Style << "/colour " << std::hex
         << font.Color << std::dec << "/charset " << font.Charset;
}
} // namespace qor

namespace qor::test {

// Answers modal windows in order, one queued step per window that opens. The
// program reuses its dialogs, so a window that closed and opens again is new.
class DialogAnswers {
public:
    using Step = std::function<void(QWidget*)>;

    DialogAnswers() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    void Then(Step step) { steps_.push_back(std::move(step)); }
    std::size_t Pending() const { return steps_.size(); }
    void Forget() { steps_.clear(); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            answered_ = nullptr;
            return;
        }
        if (modal == answered_ || steps_.empty())
            return;
        answered_ = modal;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
        // A step normally closes its window; the same dialog may open again at once.
        if (answered_ && !answered_->isVisible())
            answered_ = nullptr;
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> answered_;
};

// Closes whatever modal window appears with reject().
inline DialogAnswers::Step Reject() {
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    };
}

// Presses OK on whatever dialog appears, changing nothing.
inline DialogAnswers::Step Accept() {
    return [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w))
            d->accept();
        else
            w->close();
    };
}

// Chooses `font` (family, size, styles) and `color` (one of the listed colours) in
// the font dialog and presses OK, or Cancel when no font is given. Records the font and colour it
// opened with.
inline DialogAnswers::Step AnswerFont(std::optional<QFont> font, TColor color = clBlack,
                                      QFont* openedWith = nullptr, TColor* openedColor = nullptr) {
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<TFontDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // Let the dialog finish filling its family and size lists first.
        QCoreApplication::processEvents();
        if (openedWith)
            *openedWith = dialog->currentFont();
        if (openedColor)
            *openedColor = dialog->SelectedColor();
        if (!font) {
            dialog->reject();
            return;
        }
        dialog->setCurrentFont(*font);
        dialog->ColorBox->setCurrentIndex(dialog->ColorBox->findData(QVariant::fromValue(color)));
        dialog->accept();
    };
}

// Picks `color` in the colour dialog and presses OK, or Cancel when none is given.
inline DialogAnswers::Step AnswerColor(std::optional<TColor> color, TColor* openedWith = nullptr) {
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<TColorDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        if (openedWith)
            *openedWith = FromQColor(dialog->currentColor());
        if (!color) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(ToQColor(*color));
        dialog->accept();
    };
}

} // namespace qor::test

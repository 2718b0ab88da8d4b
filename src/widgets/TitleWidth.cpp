/*
 * Measures how wide a title bar must be for a window's caption and holds the window to that width.
 * A keeper object, a child of the window and so deleted with it, filters the window's events and
 * measures again after a title or font change. In a box layout it resizes an invisible strut;
 * otherwise it raises the window's minimum width.
 */
#include "widgets/TitleWidth.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace qor {

namespace {

// Window managers draw the icon and up to three buttons beside the caption, each
// about a title bar high, and pad the caption on both sides.
constexpr int TitleButtons = 4;
constexpr int ButtonPadding = 8;

class TTitleWidthKeeper : public QObject {
public:
    explicit TTitleWidthKeeper(QWidget& window) : QObject(&window), window_(window) {
        if (auto* box = qobject_cast<QBoxLayout*>(window.layout())) {
            strut_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
            box->addItem(strut_); // the layout owns it
        }
        window.installEventFilter(this);
        Update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange))
            Update();
        return QObject::eventFilter(watched, event);
    }

private:
    void Update() {
        const int needed = TitleBarWidth(window_);
        if (!strut_) {
            // The minimum is only ever raised: a shorter caption later leaves the wider one in
            // place.
            window_.setMinimumWidth(std::max(window_.minimumWidth(), needed));
            return;
        }
        const QMargins margins = window_.layout()->contentsMargins();
        // The layout adds its margins around the strut, so they come off first: 300 needed with
        // side margins of 9 makes a strut of 282.
        const int inner = std::max(0, needed - margins.left() - margins.right());
        if (strut_->sizeHint().width() == inner)
            return;
        strut_->changeSize(inner, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A changed spacer takes effect only once its layout is invalidated.
        window_.layout()->invalidate();
    }

    QWidget& window_;
    QSpacerItem* strut_ = nullptr;
};

} // namespace

int TitleBarWidth(const QWidget& window) {
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    const int button = title.height() + ButtonPadding;
    return title.horizontalAdvance(window.windowTitle()) + TitleButtons * button +
           2 * ButtonPadding;
}

void KeepTitleWidth(QWidget& window) {
    new TTitleWidthKeeper(window);
}

} // namespace qor

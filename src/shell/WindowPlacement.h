#pragma once
// Where the main window stands and how large it is, kept between runs.
#include <QRect>

class QWidget;

namespace qor {

struct TWindowPlacement {
    // The window's inside (without the window manager's frame) on the screen, when
    // not maximized. The inside, not the frame: the frame's size is known only once
    // the window manager has drawn it, so a window placed by its frame before that
    // would land a title bar higher on every start.
    QRect Normal;
    bool Maximized = false;

    bool operator==(const TWindowPlacement& other) const {
        return Normal == other.Normal && Maximized == other.Maximized;
    }
    bool operator!=(const TWindowPlacement& other) const { return !(*this == other); }
};

TWindowPlacement PlacementOf(const QWidget& window);

// True when enough of `area` lies on one of the screens to take hold of the window.
bool IsOnSomeScreen(const QRect& area);

// Places a window that is not shown yet. A place off every screen (a screen gone
// since) leaves the window where it is; a size larger than the screen is cut to it.
void ApplyPlacement(QWidget& window, const TWindowPlacement& placement);

} // namespace qor

#pragma once
// Where the main window stands and how large it is, kept between runs.
#include <QRect>

class QWidget;

namespace qor {

struct TWindowPlacement {
    QRect Normal; // the window's frame position and inner size when not maximized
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

#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qor {

namespace {

// How much of a window must be on a screen to count as on it: enough of its top
// to grab and move it.
constexpr int GripWidth = 100;
constexpr int GripHeight = 40;

const QScreen* ScreenHolding(const QRect& area) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(area);
        if (shared.width() >= std::min(GripWidth, area.width()) &&
            shared.height() >= std::min(GripHeight, area.height()))
            return screen;
    }
    return nullptr;
}

} // namespace

TWindowPlacement PlacementOf(const QWidget& window) {
    TWindowPlacement placement;
    placement.Maximized = window.isMaximized();
    placement.Normal = placement.Maximized ? window.normalGeometry() : window.geometry();
    return placement;
}

bool IsOnSomeScreen(const QRect& area) {
    return area.isValid() && ScreenHolding(area) != nullptr;
}

void ApplyPlacement(QWidget& window, const TWindowPlacement& placement) {
    const QScreen* screen = placement.Normal.isValid() ? ScreenHolding(placement.Normal) : nullptr;
    if (screen) {
        QRect area = placement.Normal;
        const QRect room = screen->availableGeometry();
        area.setWidth(std::min(area.width(), room.width()));
        area.setHeight(std::min(area.height(), room.height()));
        // The inside is placed as it was measured: the window manager puts its
        // frame around it, wherever the frame is known yet or not.
        window.setGeometry(area);
    }
    Qt::WindowStates state = window.windowState();
    state.setFlag(Qt::WindowMaximized, placement.Maximized);
    window.setWindowState(state);
}

} // namespace qor

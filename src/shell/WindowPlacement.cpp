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
    // The place is the frame's, as move() takes it, so that a window put back where
    // it was does not creep by the width of its frame on every run.
    TWindowPlacement placement;
    placement.Maximized = window.isMaximized();
    if (!placement.Maximized) {
        placement.Normal = QRect(window.pos(), window.size());
        return placement;
    }
    const QPoint frame = window.geometry().topLeft() - window.pos();
    const QRect normal = window.normalGeometry();
    placement.Normal = QRect(normal.topLeft() - frame, normal.size());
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
        window.move(area.topLeft());
        window.resize(area.size());
    }
    Qt::WindowStates state = window.windowState();
    state.setFlag(Qt::WindowMaximized, placement.Maximized);
    window.setWindowState(state);
}

} // namespace qor

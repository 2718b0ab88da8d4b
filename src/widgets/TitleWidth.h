#pragma once
// A window's title bar shows its whole caption only when the window is wide
// enough: the window manager cuts a longer caption ("Contr...Editor").
class QWidget;

namespace qor {

// The width a title bar needs for the window's caption in the title font, with
// room for the window's icon and buttons beside it.
int TitleBarWidth(const QWidget& window);

// Keeps `window` at least as wide as its title bar needs, now and whenever its
// caption or font changes. A window laid out by a box layout (also one of fixed
// size) gets a strut in that layout; any other, a minimum width.
void KeepTitleWidth(QWidget& window);

} // namespace qor

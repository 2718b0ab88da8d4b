#pragma once
// The main window's menu tree: one table gives every item its caption, shortcut
// and command, in menu order.
namespace qor {

class TMainForm;

// Builds the menus of `form`, sets its menu and item members (File1, New1, ...)
// and connects each item to its command, which runs through the error display.
// The five edit items are wired by the edit actions, not here; the docks' items
// are the docks' own actions, so the docks are made first.
void BuildMainMenu(TMainForm& form);

} // namespace qor

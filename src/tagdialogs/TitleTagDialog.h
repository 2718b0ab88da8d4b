#pragma once
// The story's title asked for through the input dialog.
#include <string>

class QWidget;

namespace qor {

// Asks for a new title, preset with `title` (Windows-1252). A title the header
// cannot hold is reported in a message box over `parent` and the input opens
// again with it. On OK true and the title typed, on Cancel false and the title as
// it was.
bool EditTitleTag(std::string& title, QWidget* parent);

} // namespace qor

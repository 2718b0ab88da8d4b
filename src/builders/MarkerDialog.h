#pragma once
// The "$$" marker that names a place in the story body, as the user describes it.
#include <optional>
#include <string>

namespace qor {

// Asks for the marker's description (preset "New Marker"); on OK, "$$" and the
// description as typed (Windows-1252, possibly empty, no line break), on Cancel
// nothing.
std::optional<std::string> ComposeMarker();

} // namespace qor

/*
 * Prompts for a marker description and returns it as Windows-1252 bytes behind the "$$" prefix, or
 * no value when cancelled.
 */
#include "builders/MarkerDialog.h"

#include "widgets/InputDialog.h"
#include "widgets/Windows1252.h"

namespace qor {

std::optional<std::string> ComposeMarker() {
    QString description = QStringLiteral("New Marker");
    if (!AdvInputQuery(QStringLiteral("New Marker"), QStringLiteral("Enter the Marker-Description"),
                       description))
        return std::nullopt;
    return "$$" + EncodeWindows1252(description);
}

} // namespace qor

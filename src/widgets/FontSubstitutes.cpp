/*
 * Registers replacement families in Qt's application-wide substitution table, which font matching
 * consults when a requested family is not installed.
 */
#include "widgets/FontSubstitutes.h"

#include <QFont>

namespace qor {

void InstallFontSubstitutes() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
}

} // namespace qor

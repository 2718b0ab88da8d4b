#pragma once
// Where the manual and the licence that ship with the program are: in "doc" next to
// the program's folder (the build tree), or in share/doc/qor-editor (installed).
#include <QString>

namespace qor {

// The full path of a shipped document such as "QOR-Editor-Manual.html", or an
// empty string when it is nowhere to be found.
QString ShippedDocument(const QString& name);

} // namespace qor

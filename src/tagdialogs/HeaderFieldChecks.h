#pragma once
// Checks on what the user typed for a header field, run when OK is pressed, so a
// dialog can keep itself open and say what is wrong. Each answers an empty text
// when the value is fine, else one sentence for the user; `field` names the value
// at the start of that sentence ("The author").
#include <QString>

namespace qor {

// A value written as a header line of its own (the author, the title): it must be
// storable in Windows-1252, stay one line, and not read back as a tag line.
QString HeaderLineProblem(const QString& field, const QString& text);

// A version: a number with a decimal comma that single precision can hold, as
// the header reader takes it back.
QString VersionProblem(const QString& field, const QString& text);

} // namespace qor

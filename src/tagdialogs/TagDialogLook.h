#pragma once
// The look the header dialogs share: a dialog frame with a close box only, a black
// background and white captions; buttons keep their own colours.
#include <QString>

class QDialog;

namespace qor {

void ApplyTagDialogLook(QDialog* dialog, const QString& title);

} // namespace qor

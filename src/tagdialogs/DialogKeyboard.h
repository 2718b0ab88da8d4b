#pragma once
// The keys every header dialog shares: the dialog policy's Enter rule
// (widgets/DialogPolicy.h) for each of its push buttons, and every opening starts
// with the focus on the dialog's first input field.
class QDialog;
class QWidget;

namespace qor {

// Call once the dialog's push buttons exist; `firstInput` is a child of `dialog`.
void SetUpDialogKeys(QDialog& dialog, QWidget& firstInput);

} // namespace qor

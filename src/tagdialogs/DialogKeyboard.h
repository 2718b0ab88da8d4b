#pragma once
// The keys every header dialog shares. No push button is a default one, so Enter
// in a field or on a check box does nothing; Enter on a focused push button
// presses it, as Space does; and every opening starts with the focus on the
// dialog's first input field.
class QDialog;
class QWidget;

namespace qor {

// Call once the dialog's push buttons exist; `firstInput` is a child of `dialog`.
void SetUpDialogKeys(QDialog& dialog, QWidget& firstInput);

} // namespace qor

#pragma once
// The Data-Tag dialog: the author and the file version of the current story, the
// version typed or stepped with a whole-part and a tenths spinner, and the list
// of file modes (the first one is always used).
#include "tagdialogs/UpDown.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qor {

class TDataTagForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataTagForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // author
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr; // file version, decimal comma
    TUpDown* UpDown1 = nullptr; // whole part, 0 to 100
    TUpDown* UpDown2 = nullptr; // tenths, 0 to 10 (10 only for a moment: it carries)
    QLabel* Label3 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

    // Sets both spinners from the version typed in Edit2 (1 and 0 for no number).
    void FormShow();
    void UpDown1Click(TUDBtnType button);
    void UpDown2Click(TUDBtnType button);

    // A version as this dialog writes it: rounded to two decimals, decimal comma,
    // no trailing zeros ("1", "1,5", "2,25").
    static std::string VersionText(float value);

    // OK: closes the dialog only when the author and the version can be written
    // into the header and read back; otherwise says why and stays open.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Edit2 := the version the two spinners stand for.
    void ShowSpinnerVersion();
};

} // namespace qor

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

// What the Data-Tag dialog edits. The file mode is not among them: the list only
// shows the modes, and OK always stores the first.
struct TDataTagValues {
    std::string Author; // Windows-1252
    float FileVersion = 1;
};

// Shows the values with the first file mode selected; on OK (which has checked
// them) true and the values as typed, the author cut to MaxAuthorLength bytes;
// on Cancel false and the values as they were.
bool EditDataTag(TDataTagForm& form, TDataTagValues& values);

} // namespace qor

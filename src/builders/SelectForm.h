#pragma once
// The "Insert §SELECT Statement" dialog: a prompt and a list of options (links to
// the story's markers, script commands, terminators, each with an optional key
// letter), composed into the statement shown in Memo1. The statement follows every
// change of the prompt, the options and the markers; what keeps it from being
// inserted shows below it, and Confirm waits until nothing does. A blank prompt or
// description shows there as a warning, which does not hold Confirm back. Its options and
// prompt stay from one use to the next; each opening reloads the markers.
#include "builders/SelectStatement.h"
#include "core/ArrayList.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class TRadioGroup;

class TSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectForm(QWidget* parent = nullptr);
    ~TSelectForm() override;

    // ListBox1 := the descriptions of OptionList, nothing selected.
    void RefreshOptionList();
    // Memo1 := the statement from Edit1, OptionList and the available markers, then
    // the faults that keep it from being inserted (ComposeSelect); Confirm is
    // enabled exactly when there are none.
    void BuildStatement();
    std::string FormatOption(const TSwitchConfig& option) const;
    // Shows the option selected in ListBox1 in the type, marker, command and key controls.
    void ShowOption();

    void Button1Click();     // Add Option
    void Button2Click();     // Update Option
    void Button3Click();     // Delete Option
    void Button4Click();     // Clear All
    void RadioGroup1Click(); // option type
    void RadioGroup2Click(); // script command
    void Edit1Change();      // prompt

    // ListBox2 := the given marker names; the statement follows them.
    void SetAvailableMarkers(const std::vector<std::string>& markers);
    std::vector<std::string> AvailableMarkers() const;
    // The statement shown in Memo1 as one string, every line followed by CR LF.
    std::string StatementText() const;
    // Whether the statement can be inserted: no faults below it.
    bool StatementComplete() const { return composition_.Complete(); }

    TArrayList<TSwitchConfig> OptionList;

    QLabel* Label1 = nullptr; // "Result:"
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr; // "Title/Prompt:"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr; // "Options:"
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label4 = nullptr;       // "Assigned Key:"
    QComboBox* ComboBox1 = nullptr; // "?", "A".."Z"
    QPushButton* Button4 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr; // "Option-Type"
    TRadioGroup* RadioGroup2 = nullptr; // "Commands"
    QGroupBox* GroupBox1 = nullptr;     // "Available Markers"
    QListWidget* ListBox2 = nullptr;
    QPushButton* Button5 = nullptr; // Confirm Statement
    QPushButton* Button6 = nullptr; // Cancel
    QFileDialog* OpenDialog1 = nullptr;

protected:
    // Every opening starts in the prompt.
    void showEvent(QShowEvent* event) override;

private:
    void LayOut();
    void ApplyOptionTypeRule();
    void ShowComposition();
    TSwitchConfig* SelectedOption() const;

    TSelectComposition composition_;
};

// The selected row of a single-selection list, -1 when none.
int SelectedIndex(const QListWidget* list);
// Selects one row; -1 (or a row past the end) selects none.
void SelectIndex(QListWidget* list, int index);

// Loads the story's markers into the dialog and shows it as it was left; on
// Confirm, the statement (Windows-1252, every line ending in CR LF), on Cancel
// nothing.
std::optional<std::string> ComposeSelect(TSelectForm& form,
                                         const std::vector<std::string>& markers);

} // namespace qor

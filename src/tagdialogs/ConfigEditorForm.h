#pragma once
// The Configure Editor dialog: background colour, plain-text mode, update mode,
// insert mode and format version. ConfigureEditor fills it from the editor's
// options and gives back the chosen ones; the editor applies them and starts a new
// document.
#include "core/EditorModes.h"
#include "core/Font.h"
#include "tagdialogs/ActionLabel.h"
#include "widgets/RadioGroup.h"

#include <QDialog>

class QCheckBox;
class QColorDialog;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qor {

class TConfigEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigEditorForm(QWidget* parent = nullptr);

    // The colour shown by bgColorLabel: its background, and its caption as text
    // in black or white, whichever reads better on it.
    TColor ChosenColor() const;
    void ShowColor(TColor color);

    void bgColorLabelClick();
    void PlainTextCheckBoxClick();

    QLabel* Label1 = nullptr; // "Background Color:"
    // The chosen background colour; a click, or Space or Enter, picks another.
    TActionLabel* bgColorLabel = nullptr;
    QCheckBox* PlainTextCheckBox = nullptr;
    TRadioGroup* UpdateModeRadioGroup = nullptr; // item index = UpdateMode
    TRadioGroup* InsertModeRadioGroup = nullptr; // item index = InsertMode
    TRadioGroup* VersionRadioGroup = nullptr;    // item index + 1 = Version
    QPushButton* Button1 = nullptr;              // "OK"
    QPushButton* Button2 = nullptr;              // "Cancel"
    QColorDialog* ColorDialog1 = nullptr;
};

// The editor options the dialog shows and chooses.
struct TEditorOptions {
    TColor Background = clWhite;
    bool PlainText = false;
    TUpdateMode UpdateMode = TUpdateMode::KeyUp;
    TInsertMode InsertMode = TInsertMode::AtCaret;
    // The story format version: 1.0 to 4.0 from the dialog; a version below 1
    // selects no item, and OK without one gives 0.
    float Version = 4;
};

// Shows the options; on OK true and the options chosen, on Cancel false and the
// options as they were. A mode number beyond the dialog's items selects the last.
bool ConfigureEditor(TConfigEditorForm& form, TEditorOptions& options);

} // namespace qor

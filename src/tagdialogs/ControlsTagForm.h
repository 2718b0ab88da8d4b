#pragma once
// The Controls-Tag dialog: the two formatting switches of the story header's
// controls block. The form has no logic of its own; EditControlsTag fills it,
// shows it and copies the ticks back on OK.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace qor {

class TControlsTagForm : public QDialog {
    Q_OBJECT
public:
    explicit TControlsTagForm(QWidget* parent = nullptr);

    QCheckBox* CheckBox1 = nullptr; // "Auto-Format Speeches": UseFormatSpeech
    QCheckBox* CheckBox2 = nullptr; // "Auto-Format Comments": UseFormatComment
    QPushButton* Button1 = nullptr; // "OK": accepts
    QPushButton* Button2 = nullptr; // "Cancel": rejects
};

// The controls block's two switches.
struct TControlSwitches {
    bool FormatSpeech = false;  // UseFormatSpeech
    bool FormatComment = false; // UseFormatComment
};

// Ticks the boxes as the switches stand; on OK true and the ticks, on Cancel
// false and the switches as they were.
bool EditControlsTag(TControlsTagForm& form, TControlSwitches& switches);

} // namespace qor

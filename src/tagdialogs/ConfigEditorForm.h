#pragma once
// The Configure Editor dialog: background colour, plain-text mode, update mode,
// insert mode and format version. ConfigureEditor1Click fills it from the editor
// and, on OK, applies the options and starts a new document.
#include "core/Font.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QColorDialog;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qor {

// A captioned group of radio buttons of which at most one is chosen. Items fill
// the columns top to bottom. Click fires whenever the chosen item changes, by the
// user or by the program.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns,
                QWidget* parent = nullptr);

    int ItemCount() const { return int(buttons_.size()); }
    QRadioButton* Item(int index) const { return buttons_.at(std::size_t(index)); }
    // -1 when no item is chosen.
    int ItemIndex() const;
    // An index beyond the last item chooses the last one; below 0 chooses none.
    void SetItemIndex(int index);

signals:
    void Click();

private:
    QButtonGroup* group_ = nullptr;
    std::vector<QRadioButton*> buttons_;
};

class TConfigEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigEditorForm(QWidget* parent = nullptr);

    // The colour shown by bgColorLabel: its background, and its caption as text.
    TColor ChosenColor() const;
    void ShowColor(TColor color);

    void bgColorLabelClick();
    void PlainTextCheckBoxClick();

    QLabel* Label1 = nullptr;       // "Background Color:"
    QLabel* bgColorLabel = nullptr; // the chosen background colour; a click picks another
    QCheckBox* PlainTextCheckBox = nullptr;
    TRadioGroup* UpdateModeRadioGroup = nullptr; // item index = UpdateMode
    TRadioGroup* InsertModeRadioGroup = nullptr; // item index = InsertMode
    TRadioGroup* VersionRadioGroup = nullptr;    // item index + 1 = Version
    QPushButton* Button1 = nullptr;              // "OK"
    QPushButton* Button2 = nullptr;              // "Cancel"
    QColorDialog* ColorDialog1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The colour dialog is not preset from the label: it opens with the colour last
    // chosen in it, black the first time.
    TColor lastDialogColor_ = clBlack;
};

} // namespace qor

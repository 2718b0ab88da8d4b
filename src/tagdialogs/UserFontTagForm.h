#pragma once
// The UserFont-Tag dialog: the story's user fonts, numbered from 1 as the body's
// "§$n" spans select them. The dialog works on its own copies in FontList; the
// document's list is replaced by copies of them only on OK.
#include "core/ArrayList.h"
#include "core/Font.h"
#include "tagdialogs/FontDialogs.h"
#include "tagdialogs/FontLabel.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qor {

class TUserFontTagForm : public QDialog {
    Q_OBJECT
public:
    explicit TUserFontTagForm(QWidget* parent = nullptr);

    // The working copies; entry i is the font with the number i + 1.
    TArrayList<TFont> FontList;

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr; // Add Font
    QPushButton* Button4 = nullptr; // Edit Font
    QPushButton* Button2 = nullptr; // Delete Font
    QPushButton* Button3 = nullptr; // Clear All
    QCheckBox* CheckBox1 = nullptr; // also ask for the colour
    TFontLabel* Label2 = nullptr;   // sample text in the chosen entry's font
    QPushButton* Button5 = nullptr; // OK
    QPushButton* Button6 = nullptr; // Cancel
    TFontDialog* FontDialog1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;

    // Rebuilds the entries from FontList, keeping the selection where it is
    // still valid.
    void RefreshFontList();

    void Button1Click(); // Add Font
    void Button4Click(); // Edit Font
    void Button2Click(); // Delete Font
    void Button3Click(); // Clear All
    void ListBox1Click();

    // The list entry of the font at position index: "#1 Arial 0000FF".
    static QString EntryText(int index, const TFont& font);
    // The selected entry, -1 for none.
    int SelectedIndex() const;

private:
    // Selects an entry (-1: none) without counting as the user's choice.
    void SelectEntry(int index);
    // The font dialog, then (with CheckBox1 ticked) the colour dialog; false when
    // either was cancelled. `current`: the font being edited, none for a new one.
    bool ObtainFont(TFont& font, const TFont* current = nullptr);
};

// Lists the fonts (entry i is the font numbered i + 1) as the dialog's own
// copies; on OK true and the list as edited, on Cancel false and the list as it was.
bool EditUserFontTag(TUserFontTagForm& form, std::vector<TFont>& fonts);

} // namespace qor

#pragma once
// The "Insert §IMAGE Statement" dialog: picks a bitmap, a logical position and an
// optional transparent colour, shows the statement (lime when it checks out, red
// with the reason when not) and lets the user confirm it or edit it by hand.
// Everything it shows stays as the user left it from one use to the next. The
// colour swatch and the statement can be reached with Tab and opened with Space or
// Enter as with the mouse; a long path shows elided in the middle, whole in its
// tooltip.
#include "core/Font.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QColorDialog;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

class TPanelLabel;

class TImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageForm(QWidget* parent = nullptr);

    // Checks the file, then the position, and shows the statement or the error.
    void UpdateStatement();

    void Button1Click(); // Load Image
    void Edit1Change();
    void Edit2Change();
    void CheckBox1Click();
    void Label5Click();    // transparent colour
    void Panel1DblClick(); // manual edit
    void Button3Click();   // Reset

    // The transparent colour: the background of Label5.
    TColor TransparentColor() const;
    // The statement shown in Panel1, as the bytes it inserts.
    std::string Statement() const;

    // The folder of the story the statement goes into (Windows-1252), empty when the
    // story has no name yet. An image in that folder or below it is named relative to
    // it, so the story and its pictures can move together.
    void SetStoryFolder(const std::string& folder);

    // The current image file (Windows-1252, as the statement names it). Empty at
    // start, although Label1 shows the default path; set by Load Image and Reset.
    std::string ImageFileName;

    TPanelLabel* Label1 = nullptr; // "Current Image File: ...", elided when long
    QPushButton* Button1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr; // X
    QLabel* Label4 = nullptr;
    QLineEdit* Edit2 = nullptr;     // Y
    QCheckBox* CheckBox1 = nullptr; // Transparent
    TPanelLabel* Label5 = nullptr;  // "Transparent Color", the colour as its background
    QLabel* Label6 = nullptr;
    TPanelLabel* Panel1 = nullptr;  // the statement, elided when long
    QPushButton* Button2 = nullptr; // Confirm Statement
    QPushButton* Button3 = nullptr; // Reset
    QPushButton* Button4 = nullptr; // Cancel
    QFileDialog* OpenPictureDialog1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every opening starts in the X field.
    void showEvent(QShowEvent* event) override;

private:
    void LayOut();
    void SetLabel1Path(const std::string& path);
    void SetTransparentColor(TColor color);
    void ShowStatement(const std::string& text, bool valid);
    // ImageFileName as the statement names it.
    std::string StatementPath() const;

    std::string storyFolder_;
    // The panel shows what UpdateStatement made (not the Reset caption or a hand edit),
    // so a new story folder may rewrite it.
    bool panelChecked_ = false;

    // The colour dialog reopens with the colour last confirmed in it, not with
    // whatever was picked before a Cancel.
    TColor lastChosenColor_ = clBlack;
};

// Shows the dialog as it was left, its image named relative to storyFolder where it
// lies there (see SetStoryFolder); on Confirm, the statement its panel shows
// (Windows-1252, no line break), on Cancel nothing.
std::optional<std::string> ComposeImage(TImageForm& form, const std::string& storyFolder = {});

// The folder holding a story file (Windows-1252 in and out).
std::string StoryFolderOf(const std::string& storyFileName);

} // namespace qor

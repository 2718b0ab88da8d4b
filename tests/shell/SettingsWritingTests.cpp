// When the settings reach QOREditor.ini: Configure Editor's options as soon as OK
// applies them, and a close that cannot write them does not trap the user.
#include "DialogSteps.h"
#include "FileSizeLimit.h"
#include "MainWindowFixture.h"
#include "tagdialogs/ConfigEditorForm.h"

#include <QAction>
#include <QColorDialog>
#include <QPushButton>

namespace qor::test {
namespace {

class SettingsWritingTest : public MainWindowTest {
protected:
    QString Ini() const { return folder_.Path("QOREditor.ini"); }
    void Restart() {
        forms_.reset();
        forms_ = std::make_unique<TApplicationForms>();
        main_ = MainForm;
        edit_ = MainForm->RTFEdit;
    }
};

// A new user's first run: the settings are written with defaults, the background
// is chosen in Configure Editor, a story is saved, and the editor is closed with
// nothing unsaved, which writes no settings. The colour is there at the next start.
TEST_F(SettingsWritingTest, TheBackgroundChosenInConfigureEditorOutlastsARestart) {
    StartUp({Press(QMessageBox::Ok)}); // "INI-File cannot be found!"
    ASSERT_EQ(edit_->BackgroundColor(), clBlack);
    const QColor chosen(0x20, 0x40, 0x60);
    Answering({[&](QWidget* w) {
                  auto* form = qobject_cast<TConfigEditorForm*>(w);
                  ASSERT_NE(form, nullptr);
                  // The colour dialog runs inside this step: a driver of its own answers it.
                  ModalDriver colour;
                  colour.Then([&](QWidget* d) {
                      static_cast<QColorDialog*>(d)->setCurrentColor(chosen);
                      static_cast<QDialog*>(d)->accept();
                  });
                  form->bgColorLabelClick();
                  form->Button1->click();
              }},
              [&] { main_->ConfigureEditor1->trigger(); });
    const TColor expected = MakeColor(0x20, 0x40, 0x60);
    ASSERT_EQ(edit_->BackgroundColor(), expected);

    Answering({ChooseFile(folder_.Path("first.qor"))}, [&] { main_->Saveto1->trigger(); });
    ASSERT_FALSE(MainForm->Session.FileModified);
    ASSERT_TRUE(main_->close()); // nothing unsaved: no question

    Restart();
    StartUp();
    EXPECT_EQ(edit_->BackgroundColor(), expected);
}

TEST_F(SettingsWritingTest, AFullDiskAtCloseOffersToQuitWithoutTheSettingsTheSecondTime) {
    WriteBytes(Ini(), "[Editor]\r\nBGColor=000000\r\n");
    StartUp();
    const std::string before = ReadBytes(Ini());
    ShowText("QOR 4,0\r\n<BODY>\r\nwork\r\n<END>\r\n");
    MainForm->Session.FileModified = true;
    const FileSizeLimit fullDisk(0);

    // The first time the error is shown and the editor stays.
    MessageBoxSeen error;
    Answering({Press(QMessageBox::No), Press(QMessageBox::Ok, &error)},
              [&] { EXPECT_FALSE(main_->close()); });
    EXPECT_EQ(error.caption, "QOR Editor");
    EXPECT_TRUE(error.text.contains("QOREditor.ini")) << error.text.toStdString();

    // The second time the user may leave without the settings; No stays once more.
    MessageBoxSeen offer;
    Answering({Press(QMessageBox::No), Press(QMessageBox::No, &offer)},
              [&] { EXPECT_FALSE(main_->close()); });
    EXPECT_EQ(offer.caption, "Quit Editor");
    EXPECT_EQ(offer.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(offer.text.contains("QOREditor.ini")) << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains("Quit without saving the settings?"))
        << offer.text.toStdString();
    EXPECT_TRUE(main_->isVisible());

    Answering({Press(QMessageBox::No), Press(QMessageBox::Yes)},
              [&] { EXPECT_TRUE(main_->close()); });
    EXPECT_EQ(ReadBytes(Ini()), before);
}

} // namespace
} // namespace qor::test

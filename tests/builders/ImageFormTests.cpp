// The IMAGE dialog, driven through its real widgets.
#include "DialogSteps.h"
#include "builders/ImageForm.h"
#include "builders/PanelLabel.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qor {
namespace {

using namespace qor::test;

// What a fresh or a reset form shows. The section sign is one UTF-16 unit here, while the
// std::string expectations below write it as the single byte 0xA7, its Windows-1252 code.
const QString DefaultStatement = QString::fromUtf8("\u00A7IMAGE <C:\\*.bmp> [100/100]");
// The two colours of the statement: lime on a fresh form and for a valid statement, red after a
// failed check.
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

// A label draws its text in the WindowText role, so that entry is the statement's colour.
QColor PanelColor(const TImageForm& form) {
    return form.Panel1->palette().color(QPalette::WindowText);
}

// Every test gets its own folder, picture file and form. `form` is declared last, so it is built
// after the folder and destroyed before it.
class ImageFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // picture.
        ASSERT_TRUE(dir.isValid());
        picture = dir.filePath(QStringLiteral("door.bmp"));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM");
    }
    // Load Image through the picture dialog, typing the path.
    void LoadImage(const QString& path) {
        // The step wraps ChooseFile: it first checks the dialog's filter and preview, then calls
        // the step that ChooseFile returns on the same dialog.
        Answering({On<QFileDialog>([path](QFileDialog* dialog) {
                      EXPECT_EQ(dialog->nameFilters(),
                                QStringList{QStringLiteral("Bitmaps (*.bmp)")});
                      // Found by its object name, so renaming that label breaks every test that
                      // loads an image this way.
                      EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("preview")), nullptr);
                      ChooseFile(path)(dialog);
                  })},
                  [this] { form.Button1->click(); });
    }

    // Answers nothing: a window no step expects fails the test instead of hanging it.
    ModalDriver strays;
    QTemporaryDir dir;
    QString picture;
    TImageForm form;
};

TEST_F(ImageFormTest, StartsWithTheDefaultStatementInLimeAndConfirmDisabled) {
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Insert \u00A7IMAGE Statement"));
    // The layout sizes the dialog to its font; the user cannot resize it.
    form.layout()->activate();
    // The form has not been shown, so without the activate() above its layout would not have set
    // these sizes yet.
    EXPECT_EQ(form.size(), form.minimumSize());
    EXPECT_EQ(form.size(), form.maximumSize());
    EXPECT_EQ(form.Panel1->text(), DefaultStatement);
    EXPECT_EQ(PanelColor(form), Lime);
    // Confirm is off although the statement stands in lime: no image has been chosen yet.
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(form.Label5->isEnabled());
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Current Image File: C:\\*.bmp"));
    EXPECT_EQ(form.Edit1->maxLength(), 5);
    EXPECT_EQ(form.Edit2->maxLength(), 5);
}

TEST_F(ImageFormTest, LoadImageShowsThePathAndTheStatement) {
    LoadImage(picture);
    // The form names the file by its absolute path, so the expectation is made absolute too.
    const QString path = QFileInfo(picture).absoluteFilePath();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Current Image File: ") + path);
    EXPECT_EQ(form.Statement(),
              "\xA7IMAGE <" + path.toStdString() + "> [100/100]"); // ASCII temp path
    EXPECT_EQ(PanelColor(form), Lime);
    EXPECT_TRUE(form.Button2->isEnabled());

    // Cancelling the picture dialog changes nothing.
    Answering({ChooseFile(QString())}, [this] { form.Button1->click(); });
    EXPECT_EQ(form.ImageFileName, path.toStdString());
    EXPECT_TRUE(form.Button2->isEnabled());
}

// When file and position are both bad, the file's message wins, as in the first case with no image
// and X "abc". A folder counts as a missing file. A position takes digits only: a sign, a blank or
// an empty field fails, while 0 and leading zeros pass.
TEST_F(ImageFormTest, ChecksTheFileFirstThenThePosition) {
    const std::string file = picture.toStdString();
    const std::string folder = dir.path().toStdString();
    struct Case {
        std::string image;
        std::string x;
        std::string y;
        std::string error; // empty: the statement is valid
    };
    const std::string missing = "Image-File doesn't exists!";
    const std::string position = "Position is invalid (Numbers expected)!";
    const Case cases[] = {
        {"", "abc", "100", missing},    {folder, "100", "100", missing},
        {file, "12a", "100", position}, {file, "a", "100", position},
        {file, "1 2", "100", position}, {file, "-5", "100", position},
        {file, "", "100", position},    {file, "100", "x", position},
        {file, "0", "100", {}},         {file, "00100", "7", {}},
    };
    for (const Case& c : cases) {
        // Set without the picture dialog, so that a case can hold an empty name or a folder.
        form.ImageFileName = c.image;
        form.Edit2->setText(QString::fromStdString(c.y));
        form.Edit1->setText(QString::fromStdString(c.x));
        form.UpdateStatement(); // a text equal to the last one raises no change
        // A valid case's statement is built from the strings as typed, so zeros in front must
        // survive: "00100" and "7" give [00100/7].
        const bool valid = c.error.empty();
        EXPECT_EQ(form.Statement(),
                  valid ? "\xA7IMAGE <" + c.image + "> [" + c.x + "/" + c.y + "]" : c.error)
            << '"' << c.x << '"';
        EXPECT_EQ(PanelColor(form), valid ? Lime : Red) << '"' << c.x << '"';
        // Confirm has to agree with text and colour: enabled with lime, disabled with red.
        EXPECT_EQ(form.Button2->isEnabled(), valid) << '"' << c.x << '"';
    }
}

TEST_F(ImageFormTest, TypingMoreThanFiveCharactersIsCut) {
    form.ImageFileName = picture.toStdString();
    form.Edit1->clear();
    // Typed key by key, as a user would; the limit of 5 drops the "6" and the "7".
    QTest::keyClicks(form.Edit1, QStringLiteral("1234567"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("12345"));
    // UpdateStatement() is not called here, so the field's own change must have brought the
    // statement up to date.
    EXPECT_EQ(form.Statement(), "\xA7IMAGE <" + form.ImageFileName + "> [12345/100]");
}

TEST_F(ImageFormTest, TransparentColourFollowsTheSwitchAndTheColourDialog) {
    form.ImageFileName = picture.toStdString();
    // The statement without a colour; the checks below append the suffix they expect.
    const std::string base = "\xA7IMAGE <" + form.ImageFileName + "> [100/100]";

    form.CheckBox1->setChecked(true);
    EXPECT_TRUE(form.Label5->isEnabled());
    // Black is the colour until another one is picked.
    EXPECT_EQ(form.Statement(), base + " $000000");

    Answering({On<QColorDialog>([](QColorDialog* dialog) {
                  dialog->setCurrentColor(QColor(255, 0, 0));
                  dialog->accept();
              })},
              [this] { QTest::mouseClick(form.Label5, Qt::LeftButton); });
    // The suffix runs blue, green, red, so pure red fills the last two digits.
    EXPECT_EQ(form.Statement(), base + " $0000FF");
    EXPECT_EQ(form.TransparentColor(), clRed);

    // A cancelled colour dialog keeps the colour, and the dialog reopens with the
    // colour last confirmed.
    Answering({On<QColorDialog>([](QColorDialog* dialog) {
                  EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0));
                  // Another colour is picked before the cancel, so that a form which took it over
                  // regardless would fail.
                  dialog->setCurrentColor(QColor(0, 0, 255));
                  dialog->reject();
              })},
              [this] { QTest::mouseClick(form.Label5, Qt::LeftButton); });
    EXPECT_EQ(form.Statement(), base + " $0000FF");
    // The third opening shows that the cancelled blue has not become the dialog's starting colour
    // either.
    Answering({On<QColorDialog>([](QColorDialog* dialog) {
                  EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0));
                  dialog->reject();
              })},
              [this] { QTest::mouseClick(form.Label5, Qt::LeftButton); });

    // Off drops the suffix but keeps the colour for later; the label takes no clicks.
    form.CheckBox1->setChecked(false);
    EXPECT_EQ(form.Statement(), base);
    EXPECT_FALSE(form.Label5->isEnabled());
    form.CheckBox1->setChecked(true);
    EXPECT_EQ(form.Statement(), base + " $0000FF");
}

TEST_F(ImageFormTest, ManualEditSetsTheTextAndEnablesConfirmWithoutACheck) {
    // Starting from the failed state lets the checks below show that the manual edit itself
    // enables Confirm and leaves the red alone.
    form.UpdateStatement(); // no file: red error, Confirm off
    ASSERT_EQ(PanelColor(form), Red);
    ASSERT_FALSE(form.Button2->isEnabled());

    // The program's own input box asks, preset with the panel's caption; Cancel
    // keeps the text but still enables Confirm.
    QString preset;
    // Written out as a function of its own, since it inspects the box before answering it; the
    // answer comes last because it ends the box.
    Answering({[&preset](QWidget* box) {
                  EXPECT_EQ(qobject_cast<QInputDialog*>(box), nullptr) << "Qt's input box";
                  EXPECT_EQ(box->windowTitle(), QStringLiteral("Manual Edit"));
                  QStringList labels;
                  // All labels are searched, so the test does not depend on which child holds the
                  // prompt.
                  for (const QLabel* label : box->findChildren<QLabel*>())
                      labels << label->text();
                  EXPECT_TRUE(labels.contains(QStringLiteral("Enter the new Statement")))
                      << labels.join('|').toStdString();
                  AnswerInputBox(QStringLiteral("ignored"), false, &preset)(box);
              }},
              [this] { QTest::mouseDClick(form.Panel1, Qt::LeftButton); });
    // The preset is whatever the panel shows, even an error message in place of a statement.
    EXPECT_EQ(preset, QStringLiteral("Image-File doesn't exists!"));
    EXPECT_EQ(form.Panel1->text(), QStringLiteral("Image-File doesn't exists!"));
    EXPECT_TRUE(form.Button2->isEnabled());

    Answering({AnswerInputBox(QString::fromUtf8("\u00A7IMAGE <pic.bmp> [1/2]"), true)},
              [this] { QTest::mouseDClick(form.Panel1, Qt::LeftButton); });
    // The typed text is taken over as it is; the colour, still red, shows that no check ran on it.
    EXPECT_EQ(form.Statement(), "\xA7IMAGE <pic.bmp> [1/2]");
    EXPECT_EQ(PanelColor(form), Red); // the colour stays as it was
    EXPECT_TRUE(form.Button2->isEnabled());
}

// Moves the image, X, the switch and the colour away from their defaults before the reset, so that
// each has something to restore; Y stays at 100 throughout.
TEST_F(ImageFormTest, ResetRestoresTheDefaultsAndShowsThemInRed) {
    LoadImage(picture);
    form.Edit1->setText(QStringLiteral("5"));
    form.CheckBox1->setChecked(true);
    Answering({On<QColorDialog>([](QColorDialog* dialog) {
                  dialog->setCurrentColor(QColor(0, 255, 0));
                  dialog->accept();
              })},
              [this] { QTest::mouseClick(form.Label5, Qt::LeftButton); });
    // An ASSERT, so that the reset is not judged from a state that was never reached.
    ASSERT_EQ(form.TransparentColor(), clLime);

    form.Button3->click();
    EXPECT_EQ(form.ImageFileName, "C:\\*.bmp");
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Current Image File: C:\\*.bmp"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("100"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("100"));
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.Label5->isEnabled());
    EXPECT_EQ(form.TransparentColor(), clBlack);
    EXPECT_EQ(form.Panel1->text(), DefaultStatement);
    // X changed, so its check ran against the missing default file first.
    EXPECT_EQ(PanelColor(form), Red);
    EXPECT_FALSE(form.Button2->isEnabled());
}

// Loads one image per case and compares the name written in the statement: relative when the file
// lies in the story folder or below it, absolute otherwise.
TEST_F(ImageFormTest, AnImageInTheStoryFolderOrBelowIsNamedRelativeToIt) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("story/pics/night")));
    // This name begins with "story" too, so a mere comparison of how the paths begin would take
    // its files for part of the story folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("story2")));
    const QString story = dir.filePath(QStringLiteral("story"));
    struct Case {
        QString image;       // under the temporary folder
        std::string folder;  // the story folder; empty: the story has no name
        std::string written; // empty: the absolute path
    };
    // The third case ends the story folder with a slash, which must make no difference to the
    // name.
    const Case cases[] = {
        {QStringLiteral("story/door.bmp"), story.toStdString(), "door.bmp"},
        {QStringLiteral("story/pics/night/door.bmp"), story.toStdString(), "pics/night/door.bmp"},
        {QStringLiteral("story/pics/door.bmp"), story.toStdString() + "/", "pics/door.bmp"},
        {QStringLiteral("door.bmp"), story.toStdString(), {}},        // above the folder
        {QStringLiteral("story2/door.bmp"), story.toStdString(), {}}, // a sibling of like name
        {QStringLiteral("story/door.bmp"), {}, {}},                   // no story folder
    };
    for (const Case& c : cases) {
        const QString image = dir.filePath(c.image);
        QFile file(image);
        // The first and the last case share a file, which WriteOnly empties and the next line
        // fills again.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM");
        file.close();
        // Set for each case, the empty one included, since the cases share one form and it would
        // keep the folder of the case before.
        form.SetStoryFolder(c.folder);
        LoadImage(image);
        // "story/pics/door.bmp" is expected as "pics/door.bmp", but "story2/door.bmp" with its
        // full path.
        const std::string written = c.written.empty() ? image.toStdString() : c.written;
        EXPECT_EQ(form.Statement(), "\xA7IMAGE <" + written + "> [100/100]")
            << c.image.toStdString();
        EXPECT_EQ(PanelColor(form), Lime) << c.image.toStdString();
        // The label and the existence check keep the full path.
        EXPECT_EQ(form.Label1->text(), QStringLiteral("Current Image File: ") + image);
    }
}

TEST_F(ImageFormTest, ComposeNamesTheImageForTheStoryFolderItIsGiven) {
    // QFile::copy does not create folders, so this one has to exist first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pics")));
    const QString image = dir.filePath(QStringLiteral("pics/door.bmp"));
    ASSERT_TRUE(QFile::copy(picture, image));
    // Loaded while the form has no story folder, so the relative name below can come only from the
    // folder handed to ComposeImage.
    LoadImage(image);
    std::optional<std::string> composed;
    // Kept in a variable because the same step confirms the form three times below.
    const auto confirm = On<TImageForm>([](TImageForm* dialog) { dialog->Button2->click(); });

    Answering({confirm}, [&] { composed = ComposeImage(form, dir.path().toStdString()); });
    EXPECT_EQ(composed, "\xA7IMAGE <pics/door.bmp> [100/100]");
    // The next story has no name: the full path again.
    Answering({confirm}, [&] { composed = ComposeImage(form); });
    // Leaving the folder out must clear the one from the call before, not keep it in force.
    EXPECT_EQ(composed, "\xA7IMAGE <" + image.toStdString() + "> [100/100]");

    // A hand-edited statement stays as it was typed, whatever the folder.
    form.Panel1->setText(QStringLiteral("free text"));
    // The box is confirmed with its preset untouched, and that alone has to count as a hand edit.
    Answering({AnswerInputBox(std::nullopt, true)},
              [this] { QTest::mouseDClick(form.Panel1, Qt::LeftButton); });
    Answering({confirm}, [&] { composed = ComposeImage(form, dir.path().toStdString()); });
    EXPECT_EQ(composed, "free text");

    // The folder is expected as an absolute path without a slash at its end; the story file itself
    // is never created, so only its path counts.
    EXPECT_EQ(StoryFolderOf(dir.filePath(QStringLiteral("tale.qor")).toStdString()),
              QFileInfo(dir.path()).absoluteFilePath().toStdString());
}

TEST_F(ImageFormTest, ComposeGivesTheStatementOnConfirmAndNothingOnCancel) {
    // Assigned before Y is set, because it is the change of Y that composes the statement anew
    // with this name.
    form.ImageFileName = picture.toStdString();
    form.Edit2->setText(QStringLiteral("45"));
    const std::string statement = "\xA7IMAGE <" + form.ImageFileName + "> [100/45]";
    std::optional<std::string> composed;
    // ComposeImage returns only after the form is closed, so the click has to come from a step
    // that runs while it is open.
    Answering({On<TImageForm>([](TImageForm* dialog) { dialog->Button2->click(); })},
              [&] { composed = ComposeImage(form); });
    EXPECT_EQ(composed, statement);

    // Cancel gives nothing and keeps the state for the next use.
    Answering({On<TImageForm>([](TImageForm* dialog) { dialog->Button4->click(); })},
              [&] { composed = ComposeImage(form); });
    // No value at all, and not an empty string, tells a cancel from a confirmed statement.
    EXPECT_FALSE(composed.has_value());
    EXPECT_EQ(form.Statement(), statement);
    EXPECT_TRUE(form.Button2->isEnabled());

    // A hand-edited statement is given as it stands, without a line break.
    Answering({On<TImageForm>([](TImageForm* dialog) {
                  // A second Answering inside the first: the input box opens over the form, which
                  // is still waiting, and must be answered before Confirm is clicked.
                  Answering({AnswerInputBox(QStringLiteral("free text"), true)},
                            [dialog] { QTest::mouseDClick(dialog->Panel1, Qt::LeftButton); });
                  dialog->Button2->click();
              })},
              [&] { composed = ComposeImage(form); });
    EXPECT_EQ(composed, "free text");
}

} // namespace
} // namespace qor

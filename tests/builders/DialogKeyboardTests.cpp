// The statement dialogs from the keyboard and to the eye: where each opens its
// focus, what Enter and Space do, which controls Tab reaches, and that frames and
// disabled controls show on the black dialogs.
#include "DialogSteps.h"
#include "ShownText.h"
#include "builders/ImageForm.h"
#include "builders/PanelLabel.h"
#include "builders/SelectForm.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qor {
namespace {

using namespace qor::test;

// Keyboard focus needs an active window, so this waits for activation and not just for showing. A
// failed ASSERT leaves only this helper; the calling test goes on.
void Open(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The key goes to the given widget itself, so a test that depends on the focus has to set or check
// it on its own.
void Press(QWidget* widget, Qt::Key key) {
    QTest::keyClick(widget, key);
}

// Tab from the focused control; the control that has the focus then.
QWidget* TabFrom(QDialog& dialog) {
    // Sent as a real key instead of calling for the next focus widget, so that a control which
    // kept Tab for itself would be noticed.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    return dialog.focusWidget();
}

TEST(DialogKeyboard, EachOpeningStartsInTheFirstInputField) {
    ModalDriver strays;
    TSelectForm select;
    Open(select);
    EXPECT_EQ(select.focusWidget(), select.Edit1);
    // A hidden window remembers its last focus widget, so reopening after this shows that the
    // field gets the focus at each showing and not just at the first.
    select.Button4->setFocus();
    select.hide();
    Open(select);
    EXPECT_EQ(select.focusWidget(), select.Edit1);

    TImageForm image;
    Open(image);
    EXPECT_EQ(image.focusWidget(), image.Edit1);
    image.Button3->setFocus();
    image.hide();
    Open(image);
    EXPECT_EQ(image.focusWidget(), image.Edit1);
}

// Expects exactly one click for each of 8 buttons with each of the 2 Enter keys. Both dialogs live
// through the whole loop, so what one press changes carries over to the next.
TEST(DialogKeyboard, EnterAndReturnPressTheFocusedButton) {
    ModalDriver strays;
    TSelectForm select;
    TImageForm image;
    image.Panel1->setText(QStringLiteral("edited")); // a hand edit enables Confirm
    // A disabled button takes neither the focus nor the key.
    image.Button2->setEnabled(true);
    // Buttons whose press opens no window of its own.
    const std::vector<std::pair<QDialog*, QPushButton*>> buttons = {
        {&select, select.Button2}, {&select, select.Button3}, {&select, select.Button4},
        {&select, select.Button5}, {&select, select.Button6}, {&image, image.Button2},
        {&image, image.Button3},   {&image, image.Button4},
    };
    // The order of the list matters: the image dialog's Confirm comes before its Reset, which can
    // leave Confirm disabled.
    for (const auto& [dialog, button] : buttons) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            // Opened again for each key, since some of these buttons close their dialog.
            Open(*dialog);
            button->setFocus();
            QSignalSpy clicked(button, &QPushButton::clicked);
            Press(button, key);
            EXPECT_EQ(clicked.count(), 1) << button->text().toStdString() << " " << key;
            dialog->hide();
        }
    }
}

// QDialog by itself lets Enter in an input field press a default button; this test holds the
// dialogs to not doing so.
TEST(DialogKeyboard, EnterOutsideAButtonPressesNothing) {
    ModalDriver strays;
    TSelectForm select;
    TImageForm image;
    image.Panel1->setText(QStringLiteral("edited"));
    image.Button2->setEnabled(true);
    for (QDialog* dialog : {static_cast<QDialog*>(&select), static_cast<QDialog*>(&image)}) {
        Open(*dialog);
        // Held by pointer, since a QSignalSpy can be neither copied nor moved into the vector.
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        Press(dialog->focusWidget(), Qt::Key_Return);
        Press(dialog->focusWidget(), Qt::Key_Enter);
        // Enter must not close the dialog by a way other than a click, either.
        EXPECT_TRUE(dialog->isVisible());
        for (const auto& spy : clicks)
            EXPECT_EQ(spy->count(), 0);
        dialog->hide();
    }
}

// Follows the tab order from the first field to Confirm, and its steps build on each other: the
// box must be ticked for Tab to stop at the swatch, and the statement edited by hand for Tab to
// reach Confirm at the end.
TEST(DialogKeyboard, TabReachesTheColourSwatchAndTheStatementWhichSpaceAndEnterOpen) {
    ModalDriver strays;
    TImageForm image;
    Open(image);
    EXPECT_EQ(TabFrom(image), image.Edit2);
    EXPECT_EQ(TabFrom(image), image.CheckBox1);
    Press(image.CheckBox1, Qt::Key_Space);
    ASSERT_TRUE(image.CheckBox1->isChecked());
    ASSERT_EQ(TabFrom(image), image.Label5);

    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // Fresh for each key, so the second key cannot pass on the window the first one opened.
        bool opened = false;
        Answering({On<QColorDialog>([&opened](QColorDialog* dialog) {
                      opened = true;
                      dialog->setCurrentColor(QColor(0, 0, 255));
                      dialog->accept();
                  })},
                  [&] { Press(image.Label5, key); });
        EXPECT_TRUE(opened) << key;
    }
    // TColor keeps blue in the high byte and red in the low one, so QColor(0, 0, 255) reads back
    // as 0xFF0000.
    EXPECT_EQ(image.TransparentColor(), TColor(0xFF0000));

    ASSERT_EQ(TabFrom(image), image.Panel1);
    for (Qt::Key key : {Qt::Key_Enter, Qt::Key_Space}) {
        // The key's number makes the two texts differ, so a box that did not open for the second
        // key would leave the first text and fail the check.
        const QString typed = QStringLiteral("typed with key %1").arg(key);
        Answering({AnswerInputBox(typed, true)}, [&] { Press(image.Panel1, key); });
        EXPECT_EQ(image.Panel1->text(), typed);
    }
    EXPECT_TRUE(image.Button2->isEnabled());
    EXPECT_EQ(TabFrom(image), image.Button2);
}

// With the box unticked, Tab goes from it past the swatch straight to the statement.
TEST(DialogKeyboard, ADisabledSwatchIsPassedOverByTab) {
    ModalDriver strays;
    TImageForm image;
    Open(image);
    ASSERT_FALSE(image.CheckBox1->isChecked());
    image.CheckBox1->setFocus();
    EXPECT_EQ(TabFrom(image), image.Panel1);
}

// The colour a control's frame is drawn in: the pixel at the middle of its left edge.
QColor FrameColor(QWidget* control) {
    // The control is rendered into an image of its own, so windows lying over it do not matter. At
    // a pixel ratio of 2 the image is twice as high and the sample sits at a quarter of its
    // height, still on the left edge.
    return control->grab().toImage().pixelColor(0, control->height() / 2);
}

TEST(DialogLooks, ListsAndEditsShowTheirFramesOnBlack) {
    ModalDriver strays;
    TSelectForm select;
    // Going to Link by way of another type forces a change, without which the boxes would not
    // follow.
    select.RadioGroup1->SetItemIndex(TSwitchConfig::Terminator);
    select.RadioGroup1->SetItemIndex(TSwitchConfig::Link); // shows the markers
    TImageForm image;
    Open(select);
    Open(image);
    const QColor black(0, 0, 0);
    const std::vector<QWidget*> framed = {select.Memo1,    select.Edit1, select.ListBox1,
                                          select.ListBox2, image.Edit1,  image.Edit2};
    for (QWidget* control : framed) {
        const QColor frame = FrameColor(control);
        // Lightness runs from 0 to 255 and black has 0, so a grey frame of (61, 61, 61) passes and
        // one of (60, 60, 60) fails.
        EXPECT_GT(frame.lightness() - black.lightness(), 60)
            << control->metaObject()->className() << " frame " << frame.name().toStdString();
    }
}

TEST(DialogLooks, DisabledControlsShowGreyedText) {
    ModalDriver strays;
    TImageForm image;
    ASSERT_FALSE(image.Label5->isEnabled());
    // A palette holds the colours of the enabled and the disabled state side by side, so both can
    // be compared without switching the control.
    const QPalette palette = image.Label5->palette();
    const QColor enabled = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor disabled = palette.color(QPalette::Disabled, QPalette::WindowText);
    const QColor background = palette.color(QPalette::Disabled, QPalette::Window);
    EXPECT_GT(std::abs(enabled.lightness() - disabled.lightness()), 60);
    EXPECT_GT(std::abs(background.lightness() - disabled.lightness()), 60);

    // The swatch takes the contrast with a light colour too.
    image.CheckBox1->setChecked(true);
    Answering({On<QColorDialog>([](QColorDialog* dialog) {
                  dialog->setCurrentColor(QColor(255, 255, 255));
                  dialog->accept();
              })},
              [&] { QTest::mouseClick(image.Label5, Qt::LeftButton); });
    // The tick was needed only for the swatch to take the click; unticked, it is disabled but
    // keeps its white.
    image.CheckBox1->setChecked(false);
    // Read anew, since `palette` is a copy from before the colour changed.
    const QPalette light = image.Label5->palette();
    EXPECT_GT(std::abs(light.color(QPalette::Disabled, QPalette::Window).lightness() -
                       light.color(QPalette::Disabled, QPalette::WindowText).lightness()),
              60);
    EXPECT_GT(std::abs(light.color(QPalette::Active, QPalette::Window).lightness() -
                       light.color(QPalette::Active, QPalette::WindowText).lightness()),
              60);

    // Captions greyed by the same rule wherever they stand.
    TSelectForm select;
    for (QWidget* caption :
         std::vector<QWidget*>{select.Label1, select.RadioGroup1, image.Label2, image.CheckBox1}) {
        const QPalette p = caption->palette();
        // Here any difference will do; no margin is asked for.
        EXPECT_NE(p.color(QPalette::Disabled, QPalette::WindowText),
                  p.color(QPalette::Active, QPalette::WindowText));
    }
}

TEST(DialogLooks, ALongPathIsElidedInTheMiddleWithTheWholeOfItInTheTooltip) {
    ModalDriver strays;
    TImageForm image;
    Open(image);
    // The folder name repeats to 192 characters, 209 in the whole path, to be too wide for the
    // panel.
    const QString path = QStringLiteral("/stories/") +
                         QStringLiteral("a very long folder name/").repeated(8) +
                         QStringLiteral("door.bmp");
    image.Panel1->setText(path);
    EXPECT_EQ(image.Panel1->text(), path);
    EXPECT_EQ(ShownText(image.Panel1->toolTip()), path);
    // Qualified to reach the base class's text, the shortened one on screen; Panel1->text() gives
    // the whole path.
    const QString shown = image.Panel1->QLabel::text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/stories/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("door.bmp"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(image.Panel1->fontMetrics().horizontalAdvance(shown), image.Panel1->width());

    // A text that fits must also clear the tooltip left by the long one.
    image.Panel1->setText(QStringLiteral("short"));
    EXPECT_EQ(image.Panel1->QLabel::text(), QStringLiteral("short"));
    EXPECT_TRUE(image.Panel1->toolTip().isEmpty());
}

} // namespace
} // namespace qor

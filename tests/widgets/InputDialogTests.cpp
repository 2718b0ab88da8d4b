// The one-line input dialog: its layout arithmetic, and the real modal dialog
// answered by the modal driver while AdvInputQuery runs it.
#include "DialogSteps.h"
#include "widgets/InputDialog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

namespace qor {
namespace {

// MulDiv gives a * b / c, rounded to the nearest integer. It returns -1 when c is zero or the
// result does not fit in 32 bits; as -1 is also a valid quotient, a caller cannot tell the two
// apart by the result.
TEST(MulDiv, RoundsHalvesAwayFromZero) {
    // 50 * 5 / 4 is 62.5 and gives 63, while 1 / 3 gives 0 and 2 / 3 gives 1. Below zero the
    // halves go down: -6 / 4 is -1.5 and gives -2, but -5 / 4 is -1.25 and gives -1. The sign of
    // the divisor counts as well: 1 / -2 gives -1.
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {180, 6, 4, 270},
        {50, 5, 4, 63},
        {38, 5, 4, 48},
        {92, 5, 4, 115},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {1, 1, -2, -1},
        {-5, 1, 4, -1},
        {-6, 1, 4, -2},
        {-7, 1, 4, -2},
        {0, 7, 3, 0},
        {7, 3, 0, -1},
        // the product needs 64 bits
        {100000, 100000, 100000, 100000},
        {2147483647, 2147483647, 2147483647, 2147483647},
        {-2147483647 - 1, 1, 1, -2147483647 - 1},
        {2147483647, 2, 1, -1}, // does not fit
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(GetAveCharSize, TruncatesTheAverageWidthAndKeepsTheHeight) {
    // The extent is that of the 52 letters, and the width is divided by 52 without rounding: 311 /
    // 52 is 5.98 and gives 5, 312 gives exactly 6, and 51 gives 0.
    EXPECT_EQ(AveCharSizeFromExtent({311, 13}), QSize(5, 13));
    EXPECT_EQ(AveCharSizeFromExtent({312, 16}), QSize(6, 16));
    EXPECT_EQ(AveCharSizeFromExtent({51, 9}), QSize(0, 9));

    const QFontMetrics metrics(QFont("MS Sans Serif", 8));
    const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(GetAveCharSize(metrics),
              QSize(metrics.horizontalAdvance(letters) / 52, metrics.height()));
}

TEST(ComputeInputQueryLayout, PlacesTheControlsInQuartersAndEighths) {
    // Widths and x positions scale with w / 4, heights and y positions with h / 8, each rounded as
    // MulDiv does. For 6 by 13 the client is 180 * 6 / 4 = 270 wide and 63 * 13 / 8 = 102.4, so
    // 102, high. For w = 5 the OK button starts at 38 * 5 / 4 = 47.5, so 48, and is 50 * 5 / 4 =
    // 62.5, so 63, wide.
    const struct {
        int w, h;
        QSize client;
        QPoint label, edit;
        int editWidth;
        QRect ok, cancel;
    } cases[] = {
        {6, 13, {270, 102}, {12, 13}, {12, 31}, 246, {57, 67, 75, 23}, {138, 67, 75, 23}},
        {5, 13, {225, 102}, {10, 13}, {10, 31}, 205, {48, 67, 63, 23}, {115, 67, 63, 23}},
        {7, 16, {315, 126}, {14, 16}, {14, 38}, 287, {67, 82, 88, 28}, {161, 82, 88, 28}},
    };
    for (const auto& c : cases) {
        const TInputQueryLayout layout = ComputeInputQueryLayout(c.w, c.h);
        EXPECT_EQ(layout.Client, c.client) << c.w << "x" << c.h;
        EXPECT_EQ(layout.Label, c.label) << c.w << "x" << c.h;
        EXPECT_EQ(layout.Edit, c.edit) << c.w << "x" << c.h;
        EXPECT_EQ(layout.EditWidth, c.editWidth) << c.w << "x" << c.h;
        EXPECT_EQ(layout.OkButton, c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(layout.CancelButton, c.cancel) << c.w << "x" << c.h;
    }
}

// A step that calls `drive` with the input dialog.
test::ModalDriver::Step Drive(std::function<void(QDialog&)> drive) {
    return test::On<QDialog>([drive = std::move(drive)](QDialog* dialog) { drive(*dialog); });
}

QLineEdit* EditOf(QDialog& dialog) {
    return dialog.findChild<QLineEdit*>();
}

// Finds a button by its exact caption and returns null if there is none. The dialog's cancel
// button is captioned "Abbrechen", so that is the text to ask for.
QPushButton* ButtonOf(QDialog& dialog, const QString& text) {
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(AdvInputQuery, ShowsTheDialogAsLaidOut) {
    QString value = "New Marker";
    test::ModalDriver driver;
    driver.Then(Drive([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "New Marker");
        EXPECT_EQ(dialog.font().family(), "MS Sans Serif");
        EXPECT_EQ(dialog.font().pointSize(), 8);
        // The expected layout is computed from the metrics of the dialog's own font, so the test
        // holds whichever font the system puts in place of the one requested.
        const QSize charSize = GetAveCharSize(QFontMetrics(dialog.font()));
        const TInputQueryLayout layout =
            ComputeInputQueryLayout(charSize.width(), charSize.height());

        EXPECT_EQ(dialog.size(), layout.Client);
        EXPECT_EQ(dialog.minimumSize(), layout.Client);
        EXPECT_EQ(dialog.maximumSize(), layout.Client);
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the screen, give or take the window frame.
        const QPoint offCentre = dialog.geometry().center() - screen.center();
        EXPECT_LE(std::abs(offCentre.x()), 10);
        EXPECT_LE(std::abs(offCentre.y()), 10);

        auto* label = dialog.findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), "Enter the Marker-Description");
        EXPECT_EQ(label->pos(), layout.Label);
        EXPECT_EQ(label->size(), label->sizeHint());

        QLineEdit* edit = EditOf(dialog);
        ASSERT_NE(edit, nullptr);
        // The layout fixes the position and width of the edit; its height is what the current
        // style asks for.
        EXPECT_EQ(edit->geometry(),
                  QRect(layout.Edit, QSize(layout.EditWidth, edit->sizeHint().height())));
        EXPECT_EQ(edit->text(), "New Marker");
        // The whole preset is selected on opening, so the first key typed replaces it. The tests
        // below depend on that.
        EXPECT_EQ(edit->selectedText(), "New Marker");
        EXPECT_EQ(edit->maxLength(), 255);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(dialog.focusWidget(), edit);

        QPushButton* ok = ButtonOf(dialog, "OK");
        QPushButton* cancel = ButtonOf(dialog, "Abbrechen");
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(ok->geometry(), layout.OkButton);
        EXPECT_EQ(cancel->geometry(), layout.CancelButton);
        // Unlike the buttons from CreateDialogButton, OK is the default button here, so Return in
        // the edit accepts the dialog.
        EXPECT_TRUE(ok->isDefault());
        EXPECT_FALSE(cancel->isDefault());

        // Tab runs edit, OK, Cancel and back; the label takes no focus.
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        QWidget* next = edit;
        for (QWidget* expected : {static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel),
                                  static_cast<QWidget*>(edit)}) {
            // The focus chain is a ring that also holds the dialog and widgets without focus, such
            // as the label. These are passed over, and stepping at least once moves on from the
            // widget found last.
            do
                next = next->nextInFocusChain();
            while (next->focusPolicy() == Qt::NoFocus || next == &dialog);
            EXPECT_EQ(next, expected);
        }
        // Ends the modal dialog; AdvInputQuery returns once it is closed.
        ok->click();
    }));
    EXPECT_TRUE(AdvInputQuery("New Marker", "Enter the Marker-Description", value));
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(value, "New Marker");
}

TEST(AdvInputQuery, OnlyOkHandsBackTheText) {
    // Five ways to close the dialog. The OK button and Return in the edit accept the text; the
    // other three must return false.
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
        bool accepted;
    } cases[] = {
        {"OK button", [](QDialog& d) { ButtonOf(d, "OK")->click(); }, true},
        {"Enter key", [](QDialog& d) { QTest::keyClick(EditOf(d), Qt::Key_Return); }, true},
        {"Cancel button", [](QDialog& d) { ButtonOf(d, "Abbrechen")->click(); }, false},
        {"Esc key", [](QDialog& d) { QTest::keyClick(EditOf(d), Qt::Key_Escape); }, false},
        {"close box", [](QDialog& d) { d.close(); }, false},
    };
    for (const auto& c : cases) {
        QString value = "New Option";
        test::ModalDriver driver;
        // The case can be captured by reference because the step runs inside the AdvInputQuery
        // call below, within the same pass of the loop.
        driver.Then(Drive([&c](QDialog& dialog) {
            // Typing replaces the selected preset.
            QTest::keyClicks(EditOf(dialog), "Go north");
            EXPECT_EQ(EditOf(dialog)->text(), "Go north") << c.how;
            c.close(dialog);
        }));
        EXPECT_EQ(AdvInputQuery("New Option", "Enter a description of the option", value),
                  c.accepted)
            << c.how;
        // The typed text reaches the caller's string just on acceptance; otherwise the preset is
        // still in it.
        EXPECT_EQ(value, c.accepted ? "Go north" : "New Option") << c.how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.how;
    }
}

TEST(AdvInputQuery, OkOnAnEmptiedFieldGivesEmptyText) {
    QString value = "Old Title";
    test::ModalDriver driver;
    driver.Then(Drive([](QDialog& dialog) {
        // One Delete empties the field because the whole preset is selected.
        QTest::keyClick(EditOf(dialog), Qt::Key_Delete);
        EXPECT_TRUE(EditOf(dialog)->text().isEmpty());
        ButtonOf(dialog, "OK")->click();
    }));
    EXPECT_TRUE(AdvInputQuery("New QOR-Title", "Enter a new Title for the QOR-File", value));
    // An empty text is a valid answer: the call returns true and the old title is replaced,
    // whereas cancelling would have kept it.
    EXPECT_TRUE(value.isEmpty());
}

TEST(AdvInputQuery, TakesAtMost255TypedCharacters) {
    QString value = "x";
    test::ModalDriver driver;
    driver.Then(Drive([](QDialog& dialog) {
        // The first key replaces the selected x, so the field ends up with 255 times a, and the
        // last 45 keys have no effect.
        QTest::keyClicks(EditOf(dialog), QString(300, 'a'));
        EXPECT_EQ(EditOf(dialog)->text().size(), 255);
        ButtonOf(dialog, "OK")->click();
    }));
    EXPECT_TRUE(AdvInputQuery("Caption", "Prompt", value));
    EXPECT_EQ(value, QString(255, 'a'));
}

TEST(AdvInputQuery, KeepsALongerPresetWhole) {
    const QString preset(300, 'p');
    QString value = preset;
    test::ModalDriver driver;
    driver.Then(Drive([&preset](QDialog& dialog) {
        // QLineEdit cuts its text to the maximum length, so the limit of 255 must not be applied
        // unchanged to a preset of 300 characters.
        EXPECT_EQ(EditOf(dialog)->text(), preset);
        ButtonOf(dialog, "OK")->click();
    }));
    EXPECT_TRUE(AdvInputQuery("Caption", "Prompt", value));
    EXPECT_EQ(value, preset);
}

TEST(AdvInputQuery, MasksTheTextWithThePasswordCharacter) {
    QString value = "secret";
    test::ModalDriver driver;
    driver.Then(Drive([](QDialog& dialog) {
        QLineEdit* edit = EditOf(dialog);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // The style hint gives the code of the mask character, and is asked for this very edit
        // because the mask is passed per call.
        EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit),
                  int('*'));
        QTest::keyClicks(edit, "pw");
        QTest::keyClick(edit, Qt::Key_Return);
    }));
    EXPECT_TRUE(AdvInputQuery("Login", "Password", value, QChar('*')));
    // The caller gets the typed text, not the mask characters.
    EXPECT_EQ(value, "pw");
}

TEST(AdvInputQuery, AWidePromptIsCutOffAndLeavesTheSizeAlone) {
    QString value;
    QSize shortPromptSize;
    {
        // The inner block ends the first driver before the second one is created. This run just
        // measures the dialog with a short prompt.
        test::ModalDriver first;
        first.Then(Drive([&](QDialog& dialog) {
            shortPromptSize = dialog.size();
            dialog.reject();
        }));
        EXPECT_FALSE(AdvInputQuery("Caption", "Short", value));
    }

    const QString widePrompt = QString("A very wide prompt ").repeated(20);
    test::ModalDriver second;
    second.Then(Drive([&](QDialog& dialog) {
        EXPECT_EQ(dialog.size(), shortPromptSize);
        auto* label = dialog.findChild<QLabel*>();
        EXPECT_EQ(label->text(), widePrompt);
        // The label keeps its full width and runs past the dialog's right edge, where the window
        // cuts it off; the dialog neither grows nor shortens the text.
        EXPECT_GT(label->geometry().right(), dialog.width());
        dialog.reject();
    }));
    EXPECT_FALSE(AdvInputQuery("Caption", widePrompt, value));
    EXPECT_TRUE(value.isEmpty());
}

} // namespace
} // namespace qor

// The one dialog policy: Enter presses the focused push button and nothing else,
// no button is ever the default one, and the button row keeps its order.
#include "widgets/DialogPolicy.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Shows a small dialog with a field, a check box and two buttons made by CreateDialogButton. The
// dialog is the parent of all four and deletes them, so the pointers here own nothing.
class DialogPolicyTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog_);
        field_ = new QLineEdit(&dialog_);
        box_ = new QCheckBox(QStringLiteral("Option"), &dialog_);
        ok_ = CreateDialogButton(&dialog_, QStringLiteral("OK"));
        cancel_ = CreateDialogButton(&dialog_, QStringLiteral("Cancel"));
        layout->addWidget(field_);
        layout->addWidget(box_);
        layout->addLayout(CreateButtonRow({ok_, cancel_}, TButtonRowAlignment::Right));
        dialog_.show();
        // Waits for the window to be active, not just exposed, because setFocus gives a widget the
        // keyboard focus only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
    }

    QDialog dialog_;
    QLineEdit* field_ = nullptr;
    QCheckBox* box_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

TEST_F(DialogPolicyTest, EnterPressesOnlyTheFocusedButton) {
    QSignalSpy okClicks(ok_, &QPushButton::clicked);
    QSignalSpy cancelClicks(cancel_, &QPushButton::clicked);
    EXPECT_FALSE(ok_->isDefault());
    // Qt turns autoDefault on for push buttons inside a dialog, and such a button can become the
    // default one and take Enter from other widgets. Both properties therefore have to be off.
    EXPECT_FALSE(ok_->autoDefault());

    // Return and the keypad's Enter are different keys in Qt, so both are tried from each widget
    // that is not a button.
    for (QWidget* elsewhere : {static_cast<QWidget*>(field_), static_cast<QWidget*>(box_)}) {
        elsewhere->setFocus();
        QTest::keyClick(elsewhere, Qt::Key_Return);
        QTest::keyClick(elsewhere, Qt::Key_Enter, Qt::KeypadModifier);
    }
    EXPECT_EQ(okClicks.count() + cancelClicks.count(), 0);
    EXPECT_TRUE(dialog_.isVisible()); // nothing accepted the dialog either

    cancel_->setFocus();
    QTest::keyClick(cancel_, Qt::Key_Return);
    QTest::keyClick(cancel_, Qt::Key_Enter, Qt::KeypadModifier);
    // One click for each of the two keys, and none for the other button.
    EXPECT_EQ(cancelClicks.count(), 2);
    EXPECT_EQ(okClicks.count(), 0);

    // With a modifier, Enter is some other command's key.
    QTest::keyClick(cancel_, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(cancelClicks.count(), 2);

    // With Cancel disabled, Enter still works on the button that has the focus.
    cancel_->setEnabled(false);
    ok_->setFocus();
    QTest::keyClick(ok_, Qt::Key_Return);
    EXPECT_EQ(okClicks.count(), 1);
}

TEST(DialogPolicy, ButtonRowsKeepTheirOrderAndPlace) {
    struct Case {
        TButtonRowAlignment alignment;
        bool stretchFirst, stretchBetween, stretchLast;
    };
    const Case cases[] = {
        {TButtonRowAlignment::Centre, true, false, true},
        {TButtonRowAlignment::Right, true, false, false},
        {TButtonRowAlignment::Spread, false, true, false},
    };
    for (const Case& c : cases) {
        QWidget parent;
        auto* first = new QPushButton(QStringLiteral("First"), &parent);
        auto* second = new QPushButton(QStringLiteral("Second"), &parent);
        // The row is not installed on the parent, so the test owns it and must delete it. Deleting
        // a layout leaves its widgets alone; the buttons belong to the parent, which is declared
        // earlier and so is destroyed later.
        std::unique_ptr<QHBoxLayout> row(CreateButtonRow({first, second}, c.alignment));
        std::vector<QWidget*> widgets;
        std::vector<bool> stretches;
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            if (item->widget())
                widgets.push_back(item->widget());
            // Records true for a stretch and false for a button, in order. Centre gives true,
            // false, false, true; Right gives true, false, false; Spread gives false, true, false.
            stretches.push_back(item->spacerItem() != nullptr);
        }
        // The order of the buttons must be the one passed in, whatever the alignment.
        EXPECT_EQ(widgets, (std::vector<QWidget*>{first, second}));
        const std::vector<bool> expected = [&] {
            std::vector<bool> e;
            if (c.stretchFirst)
                e.push_back(true);
            e.push_back(false);
            if (c.stretchBetween)
                e.push_back(true);
            e.push_back(false);
            if (c.stretchLast)
                e.push_back(true);
            return e;
        }();
        EXPECT_EQ(stretches, expected) << int(c.alignment);
    }
}

TEST(DialogPolicy, TheBlackDialogHasWhiteCaptionsThatGreyWhenDisabled) {
    QDialog dialog;
    ApplyBlackDialogPalette(&dialog);
    const QPalette colours = dialog.palette();
    EXPECT_EQ(colours.color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(colours.color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::white));
    const QColor disabled = colours.color(QPalette::Disabled, QPalette::WindowText);
    // The exact grey is left open; it just has to differ from the enabled captions and from the
    // background.
    EXPECT_NE(disabled, QColor(Qt::white));
    EXPECT_NE(disabled, QColor(Qt::black));
    // Without this flag a child widget would not paint the palette's Window colour itself.
    EXPECT_TRUE(dialog.autoFillBackground());
}

} // namespace
} // namespace qor::test

// The sections view over the main window: the command that fills and shows the
// window, Close, and the jump from an entry to its marker line.
#include "MainWindowFixture.h"
#include "tagdialogs/SectionsForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace qor::test {
namespace {

class SectionsTest : public MainWindowTest {
protected:
    void TearDown() override {
        FirstRun = true;
        MainWindowTest::TearDown();
    }

    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < SectionsForm->ListBox1->count(); ++i)
            entries << SectionsForm->ListBox1->item(i)->text();
        return entries;
    }
};

TEST_F(SectionsTest, CommandListsTheMarkersOfTheCurrentTextModelessly) {
    ShowText("text\r\n$$Intro\r\nx $$ y\r\n$$Caf\xE9\r\n");
    main_->ViewSections1Click();
    EXPECT_TRUE(SectionsForm->isVisible());
    EXPECT_FALSE(SectionsForm->isModal());
    EXPECT_EQ(Entries(), QStringList({"Intro", "$$ y", QStringLiteral("Caf\u00e9")}));
    EXPECT_FALSE(MainForm->Session.FileModified);

    // The list follows the text only when the command runs again.
    edit_->InsertLine(0, "$$Prologue");
    EXPECT_EQ(Entries().size(), 3);
    const QPoint placed = SectionsForm->pos();
    main_->ViewSections1Click();
    EXPECT_EQ(Entries(), QStringList({"Prologue", "Intro", "$$ y", QStringLiteral("Caf\u00e9")}));
    EXPECT_EQ(SectionsForm->pos(), placed);

    ShowText("no markers\r\n");
    main_->ViewSections1Click();
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(SectionsTest, CloseAndTheCloseBoxHideTheWindowUntilTheCommandRunsAgain) {
    ShowText("$$One\r\n");
    main_->ViewSections1Click();
    SectionsForm->Button1->click();
    EXPECT_FALSE(SectionsForm->isVisible());

    ShowText("$$Two\r\n");
    main_->ViewSections1Click();
    EXPECT_TRUE(SectionsForm->isVisible());
    EXPECT_EQ(Entries(), QStringList({"Two"}));

    SectionsForm->close(); // the close box
    EXPECT_FALSE(SectionsForm->isVisible());
    main_->ViewSections1Click();
    EXPECT_TRUE(SectionsForm->isVisible());
}

TEST_F(SectionsTest, DoubleClickAndEnterJumpToTheMarkerLine) {
    // A long story, so the jump has to scroll.
    std::string text = "$$Start\r\n";
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    const std::size_t deepStart = text.size();
    text += "x $$ deep\r\nafter\r\n";
    FirstRun = false; // showing the main window must not run the start-up step
    main_->show();
    ShowText(text);
    main_->ViewSections1Click();
    ASSERT_EQ(Entries(), QStringList({"Start", "$$ deep"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SectionsForm));
    edit_->SetSelStart(4);
    edit_->SetSelLength(3);

    QListWidget* list = SectionsForm->ListBox1;
    const QRect deepRect = list->visualItemRect(list->item(1));
    // A double click is a click and then the double-click event.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, deepRect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, deepRect.center());
    EXPECT_EQ(edit_->SelStart(), deepStart);
    EXPECT_EQ(edit_->SelLength(), 0u);
    EXPECT_GT(edit_->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(edit_->viewport()->rect().contains(edit_->cursorRect()));
    EXPECT_TRUE(WaitFor([this] { return edit_->hasFocus(); }));

    SectionsForm->activateWindow();
    list->setFocus();
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edit_->SelStart(), 0u);
    EXPECT_EQ(edit_->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(SectionsForm->isVisible()); // Enter does not press Close
    EXPECT_FALSE(MainForm->Session.FileModified);
}

TEST_F(SectionsTest, EntryWhoseLineIsGoneMovesNothing) {
    ShowText("$$One\r\n$$Two\r\n");
    main_->ViewSections1Click();
    ShowText("$$One\r\nplain\r\n");
    edit_->SetSelStart(9);
    SectionsForm->ListBox1->setCurrentRow(1);
    SectionsForm->ListBox1DblClick();
    EXPECT_EQ(edit_->SelStart(), 9u);
}

} // namespace
} // namespace qor::test

// Every header command starts from the header as it stands in the text: a header
// edited by hand is what the dialog shows and what OK writes back, and a header
// that cannot be read, or a text the header writer would have to delete, is
// reported before any dialog opens. An unreadable header can still be mended: the
// dialog is offered with the header last read, and its OK replaces the broken
// lines.
#include "HeaderCommandFixture.h"
#include "core/FontDescriptor.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include <vector>

namespace qor::test {
namespace {

using Lines = std::vector<std::string>;

class HeaderRereadTest : public HeaderCommandTest {
protected:
    struct Command {
        const char* name;
        QAction* action;
    };
    std::vector<Command> Commands() const {
        return {{"Data-Tag", main_->DataTag1},
                {"Font-Tag", main_->FontTag1},
                {"Title-Tag", main_->TitleTag1},
                {"UserFont-Tag", main_->UserFontTag1},
                {"Controls-Tag", main_->ControlsTag1}};
    }

    Lines CurrentLines() const {
        Lines lines;
        for (int i = 0; i < edit_->LineCount(); ++i)
            lines.push_back(edit_->Line(i));
        return lines;
    }
    void Show(const Lines& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        ShowText(text);
    }
};

TEST_F(HeaderRereadTest, AHeaderEditedByHandSurvivesEveryHeaderCommand) {
    // Lines of the new story: 2 author, 6 plain font, 12 "<UFONT>", 14 speech
    // switch, 17 title.
    Lines typed = CurrentLines();
    ASSERT_EQ(typed[12], "<UFONT>");
    typed[2] = "Typed Author";
    typed[6] = "Georgia/15/B/0000ff";
    typed[14] = "useFormatSpeech=0";
    typed[17] = "Typed Title";
    typed.insert(typed.begin() + 13, "Courier New/10//00ff00");

    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        Show(typed);
        ModalDriver driver;
        driver.Then(Accept()); // OK without a change
        command.action->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_EQ(CurrentLines(), typed);
        EXPECT_EQ(EditorRTF->Title, "Typed Title");
        EXPECT_TRUE(MainForm->Session.FileModified);
    }
}

TEST_F(HeaderRereadTest, AnUnreadableHeaderOrAMissingBodyLineOpensNoDialog) {
    Lines badType = CurrentLines();
    badType[0] = "XYZ 4,0";
    Lines noBody = CurrentLines();
    ASSERT_EQ(noBody[18], "<BODY>");
    noBody[18] = "<BODI>";
    // Without "<BODY>" no header can be written over the text: nothing is offered.
    const struct {
        Lines lines;
        QString said;
        bool offered;
    } texts[] = {
        {badType, "Invalid File Type!", true},
        {noBody, "The text has no \"<BODY>\" line", false},
    };
    for (const auto& [lines, said, offered] : texts) {
        for (const Command& command : Commands()) {
            SCOPED_TRACE(std::string(command.name) + ": " + said.toStdString());
            Show(lines);
            QString caption;
            QString message;
            MessageBoxSeen offer;
            ModalDriver driver;
            driver.Then(ReadError(&caption, &message));
            if (offered)
                driver.Then(Press(QMessageBox::No, &offer));
            command.action->trigger();
            EXPECT_EQ(driver.Pending(), 0u);
            EXPECT_EQ(driver.Seen().size(), offered ? 2 : 1);
            EXPECT_EQ(caption, "QOR Editor");
            EXPECT_TRUE(message.startsWith(said)) << message.toStdString();
            if (offered) {
                EXPECT_TRUE(offer.text.contains("last read")) << offer.text.toStdString();
            }
            EXPECT_EQ(CurrentLines(), lines);
            EXPECT_FALSE(MainForm->Session.FileModified);
        }
    }
}

// A header broken part-way (the data block read, the fonts not) is mended from
// the header read before the break, not from the half-read one; OK replaces the
// lines above "<BODY>" in one Undo step.
TEST_F(HeaderRereadTest, TheOfferedDialogStartsFromTheLastHeaderReadAndItsOkMendsTheLines) {
    const Lines good = CurrentLines();
    ASSERT_EQ(good[6], EncodeFont(EditorRTF->PlainFont));
    Lines broken = good;
    broken[2] = "Half-read Author";
    broken[7] = "no font here";
    ASSERT_TRUE(ShowWindow());
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        Show(broken);
        edit_->ClearUndo();
        QString caption;
        QString message;
        ModalDriver driver;
        driver.Then(ReadError(&caption, &message));
        driver.Then(Press(QMessageBox::Yes));
        driver.Then(Accept()); // the header dialog: OK without a change
        command.action->trigger();
        EXPECT_EQ(driver.Pending(), 0u);
        EXPECT_FALSE(message.isEmpty());
        EXPECT_EQ(EditorRTF->Author, "New Author");
        EXPECT_EQ(CurrentLines(), good);
        EXPECT_TRUE(MainForm->Session.FileModified);

        // The offscreen platform does not give the window back its focus after a dialog.
        QApplication::setActiveWindow(main_);
        QCoreApplication::processEvents();
        ASSERT_TRUE(main_->Undo1->isEnabled());
        main_->Undo1->trigger();
        EXPECT_EQ(CurrentLines(), broken);
    }
}
} // namespace
} // namespace qor::test

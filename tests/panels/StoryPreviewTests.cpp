// The preview dock on a real story control: the header's fonts and switches, key
// letters, Back and Restart, clicks that move the caret, the replay after an edit,
// pictures, endings and a long stretch read in pages.
#include "PanelProbes.h"
#include "TempFolder.h"
#include "WaitFor.h"
#include "panels/PreviewText.h"
#include "panels/StoryPreview.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/FontConversion.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor::test {
namespace {

// Fonts every category tells apart: plain, title, speech, control, control head,
// comment, then one user font.
std::string Header(bool speech, bool comment) {
    // The families, sizes and colours here all differ, so a piece shown in the wrong category's
    // font cannot pass ExpectFont. The text stops right after the <BODY> line, so a body can be
    // appended directly.
    return std::string("QOR 4,0\r\n<DATA>\r\nTester\r\n1,0\r\n0\r\n<FONT>\r\n"
                       "Arial/12//000000\r\n"
                       "Verdana/20/B/ff0000\r\n"
                       "Courier New/13/I/008000\r\n"
                       "Tahoma/11//800000\r\n"
                       "Georgia/15/B/808000\r\n"
                       "Times New Roman/10/I/0000ff\r\n"
                       "<UFONT>\r\n"
                       "Impact/16//123456\r\n"
                       "<CONTROLS>\r\n") +
           "useFormatSpeech=" + (speech ? "1" : "0") +
           "\r\nuseFormatComment=" + (comment ? "1" : "0") + "\r\n<TITLE>\r\nTest\r\n<BODY>\r\n";
}

// The tests name places by 1-based option numbers: Start offers 1 Cellar, 2 Tower, 3 END and 4
// OPEN, Cellar offers 1 back and 2 Deep, Deep offers 1 CLOSE. So {1, 2, 1} ends at CLOSE, and
// reordering the options changes what every path means. A hex escape swallows all hex digits after
// it, so a command that begins with A to F would need a new string literal after \xA7.
const char* const Body =
    "$$Start\r\n"
    "\xA7TITLE Chapter One\r\n"
    "The hall is quiet. \"Hello,\" says Anna. (An aside.) \xA7$1Big\xA7% words.\r\n"
    "\xA7IMAGE <missing.bmp> [10/10]\r\n"
    "\xA7SELECT Where now?\r\n"
    "\xA7POS Go to the cellar ?= Cellar #C\r\n"
    "\xA7POS Climb the tower ?= Tower #T\r\n"
    "\xA7POS Stop here ?= %%END\r\n"
    "\xA7POS Read on elsewhere ?= %%OPEN <next.qor>\r\n"
    "\xA7&\r\n"
    "$$Cellar\r\n"
    "It is dark in the cellar.\r\n"
    "\xA7SELECT Go on?\r\n"
    "\xA7POS Back up ?= Start #B\r\n"
    "\xA7POS Down ?= Deep\r\n"
    "\xA7&\r\n"
    "$$Deep\r\n"
    "The deepest room.\r\n"
    "\xA7SELECT Last?\r\n"
    "\xA7POS Finish ?= %%CLOSE #F\r\n"
    "\xA7&\r\n"
    "$$Tower\r\n"
    "Wind at the top.\r\n"
    "<END>\r\n";

std::string Story(bool speech = true, bool comment = true) {
    return Header(speech, comment) + Body;
}

// The window owns the control and the dock as Qt children, so the two raw pointers stay valid as
// long as window_ does and are never deleted here.
class StoryPreviewTest : public testing::Test {
protected:
    // The story is loaded before the window is shown, and the final wait lets each test begin with
    // the Start stretch already on display and an empty path.
    void SetUp() override {
        edit_ = new TQtRichEdit(&window_);
        window_.setCentralWidget(edit_);
        preview_ = new TStoryPreview(*edit_, &window_);
        window_.addDockWidget(Qt::RightDockWidgetArea, preview_);
        window_.resize(900, 600);
        Load(Story());
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        ASSERT_TRUE(WaitShown());
    }

    void Load(const std::string& text) { edit_->SetText(text); }
    bool WaitShown() {
        // Both conditions count: a hidden preview has nothing pending and is still out of date.
        return WaitFor([this] { return preview_->UpToDate() && !preview_->Pending(); });
    }
    int LineOf(const std::string& text) const {
        // Latin-1 decoding turns the byte \xA7 into the character the document holds. The result
        // is the 0-based line of the first match, or -1, because a failed find gives a null cursor
        // whose block is invalid.
        const QTextBlock block = edit_->document()->find(QString::fromLatin1(text.c_str())).block();
        return block.isValid() ? block.blockNumber() : -1;
    }
    // The character format shown on the first character of `word` in the text.
    QTextCharFormat FormatOf(const QString& word) const {
        // charFormat() answers for the character before the cursor, hence the + 1 below: for a
        // word at position 10 the cursor goes to 11 and reports character 10. At 10 it would
        // report the character in front of the word.
        QTextCursor found = preview_->Text->document()->find(word);
        EXPECT_FALSE(found.isNull()) << word.toStdString();
        QTextCursor at(preview_->Text->document());
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat();
    }
    // The keys go to the text view, not to the option buttons, so this tests the view's own key
    // handling.
    void Key(const QString& text) { QTest::keyClicks(preview_->Text, text); }
    QString Shown() const { return preview_->ShownText(); }
    // Types at the start of a story line, as the user does.
    void TypeAtLine(int line, const QString& text) {
        PutCaret(*edit_, line, 0);
        QTest::keyClicks(edit_, text);
    }

    QMainWindow window_;
    TQtRichEdit* edit_ = nullptr;
    TStoryPreview* preview_ = nullptr;
};

void ExpectFont(const QTextCharFormat& shown, const TFont& font) {
    // Only these five properties are compared, so anything else the shown format carries does not
    // matter.
    const QTextCharFormat wanted = ToCharFormat(font);
    EXPECT_EQ(shown.fontFamilies(), wanted.fontFamilies());
    EXPECT_EQ(shown.fontPointSize(), wanted.fontPointSize());
    EXPECT_EQ(shown.fontItalic(), wanted.fontItalic());
    EXPECT_EQ(shown.fontWeight(), wanted.fontWeight());
    EXPECT_EQ(shown.foreground().color(), wanted.foreground().color());
}

TEST_F(StoryPreviewTest, ShowsEachPieceInTheHeadersFontAsTheSwitchesSay) {
    struct Case {
        bool speech;
        bool comment;
    };
    // With a switch off, its piece must fall back to the plain font while title and user font stay
    // as they are. All four combinations run to show that neither switch affects the other.
    for (const Case c :
         {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "speech " << c.speech << " comment " << c.comment);
        Load(Story(c.speech, c.comment));
        ASSERT_TRUE(WaitShown());
        // The expected fonts are read from the same story text, so a change to Header needs no
        // change here.
        const TReaderLooks looks = ReaderLooksOf(Story(c.speech, c.comment));
        ExpectFont(FormatOf("hall"), looks.Plain);
        ExpectFont(FormatOf("Hello"), c.speech ? looks.Speech : looks.Plain);
        ExpectFont(FormatOf("aside"), c.comment ? looks.Comment : looks.Plain);
        // User fonts are numbered from 1 in the story and from 0 in the list: \xA7$1 is
        // UserFonts.at(0).
        ExpectFont(FormatOf("Big"), looks.UserFonts.at(0));
        ExpectFont(FormatOf("Chapter"), looks.Title);
        EXPECT_EQ(preview_->Prompt->font().family(), ToQFont(looks.ControlHead).family());
        EXPECT_EQ(preview_->Prompt->text(), "Where now?");
        ASSERT_EQ(preview_->OptionButtons().size(), 4u);
        EXPECT_EQ(preview_->OptionButtons()[0]->font().family(), ToQFont(looks.Control).family());
        // The option line "Go to the cellar ?= Cellar #C" loses its target, and its letter moves
        // to the front in brackets.
        EXPECT_EQ(preview_->OptionButtons()[0]->text(), "[C]  Go to the cellar");
    }
    // The header's looks differ from any default: the fonts above came from it.
    EXPECT_NE(ToQFont(ReaderLooksOf(Story()).Speech).family(),
              ToQFont(ReaderLooksOf(Story()).Plain).family());
}

TEST_F(StoryPreviewTest, TheBackgroundIsTheEditors) {
    edit_->SetBackgroundColor(0x00204080);
    // Restart shows the stretch again, so the colour is read after a fresh display that followed
    // the change.
    preview_->Restart();
    EXPECT_EQ(preview_->Text->palette().color(QPalette::Base), ToQColor(0x00204080));
}

TEST_F(StoryPreviewTest, KeyLettersAndNumbersPickOptionsBackAndRestartReturn) {
    Key("x"); // no option has it
    // An empty path means the start of the story, so an unknown key must leave the reader there.
    EXPECT_EQ(preview_->Path(), TFlowPath{});
    Key("c");
    EXPECT_EQ(preview_->Path(), (TFlowPath{1}));
    EXPECT_TRUE(Shown().contains("It is dark in the cellar."));
    EXPECT_FALSE(Shown().contains("The hall is quiet."));
    EXPECT_EQ(preview_->Prompt->text(), "Go on?");
    Key("2"); // "Down" has no letter: its number picks it
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(preview_->Path(), (TFlowPath{1, 2}));
    EXPECT_TRUE(Shown().contains("The deepest room."));
    // The breadcrumb writes the path {1, 2} as option numbers joined by a slash, next to the names
    // of the sections passed.
    EXPECT_TRUE(preview_->Breadcrumb->text().contains("1/2"));
    EXPECT_TRUE(preview_->Breadcrumb->text().contains("Cellar"));
    EXPECT_TRUE(preview_->Breadcrumb->text().contains("Deep"));

    // Going back drops the last choice only: {1, 2} becomes {1}, and the button below then takes
    // that to the empty path.
    QTest::keyClick(preview_->Text, Qt::Key_Backspace);
    EXPECT_EQ(preview_->Path(), (TFlowPath{1}));
    EXPECT_TRUE(Shown().contains("It is dark in the cellar."));
    QTest::mouseClick(preview_->BackButton, Qt::LeftButton);
    EXPECT_EQ(preview_->Path(), TFlowPath{});
    // The second key follows with no wait, so the first choice must take effect at once. If "2"
    // still applied to Start, the path would be {2}, the tower.
    Key("c2");
    EXPECT_EQ(preview_->Path(), (TFlowPath{1, 2}));
    QTest::mouseClick(preview_->RestartButton, Qt::LeftButton);
    EXPECT_EQ(preview_->Path(), TFlowPath{});
    EXPECT_FALSE(preview_->BackButton->isEnabled());
    EXPECT_TRUE(Shown().contains("The hall is quiet."));
    // A button picks as its key does.
    QTest::mouseClick(preview_->OptionButtons()[1], Qt::LeftButton);
    EXPECT_EQ(preview_->Path(), (TFlowPath{2}));
    EXPECT_TRUE(Shown().contains("Wind at the top."));
}

TEST_F(StoryPreviewTest, EndingsNameTheirKindAndOpenOffersTheNextStory) {
    TempWorkingFolder folder;
    // Only next.qor is written. The story's own path is merely named, which is enough to tell the
    // preview the folder to look in.
    WriteBytes(folder.Path("next.qor"), Story());
    preview_->SetStoryFile(folder.Path("story.qor"));
    ASSERT_TRUE(WaitShown());

    preview_->Play({3});
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(preview_->OptionButtons().empty());
    EXPECT_TRUE(preview_->Ending->text().contains("END"));
    preview_->Play({1, 2, 1});
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(preview_->Ending->text().contains("CLOSE"));
    // Tower offers no choice and no ending command, so the text simply stops, which is reported
    // differently from END and CLOSE.
    preview_->Play({2});
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(preview_->Ending->text().contains("runs out of text"));

    preview_->Play({4});
    ASSERT_TRUE(WaitShown());
    ASSERT_TRUE(preview_->OpenButton->isVisible());
    EXPECT_TRUE(preview_->Ending->text().contains("next.qor"));
    // The spy must exist before the click, as it records only signals sent after it is connected.
    QSignalSpy asked(preview_, &TStoryPreview::openStoryRequested);
    QTest::mouseClick(preview_->OpenButton, Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    // Comparing as QFileInfo accepts another spelling of the path as long as it leads to the same
    // file.
    EXPECT_EQ(QFileInfo(asked.at(0).at(0).toString()), QFileInfo(folder.Path("next.qor")));
}

TEST_F(StoryPreviewTest, AClickOnShownTextPutsTheCaretOnItsLine) {
    preview_->Play({1});
    ASSERT_TRUE(WaitShown());
    for (const char* line : {"It is dark in the cellar.", "The hall is quiet."}) {
        SCOPED_TRACE(line);
        // The hall belongs to Start, which is not on display while the path is {1}, so the second
        // round has to return there first.
        if (QString(line).startsWith("The hall"))
            preview_->Restart();
        const QTextCursor found = preview_->Text->document()->find(QString::fromLatin1(line));
        ASSERT_FALSE(found.isNull());
        QTextCursor inside(preview_->Text->document());
        // Three characters in, the point lies well within the line and not on its edge.
        inside.setPosition(found.selectionStart() + 3);
        const QPoint at = preview_->Text->cursorRect(inside).center();
        // cursorRect() gives viewport coordinates, and a scroll area takes its mouse events there,
        // so the click is sent to the viewport.
        QTest::mouseClick(preview_->Text->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // The two lines differ and neither is the first, so a caret that did not move fails in
        // both rounds.
        EXPECT_EQ(edit_->textCursor().blockNumber(), LineOf(line));
    }
}

TEST_F(StoryPreviewTest, AnEditIsReplayedOnTheSamePath) {
    Key("c");
    TypeAtLine(LineOf("It is dark in the cellar."), "Now ");
    EXPECT_TRUE(preview_->Pending()); // not at once: after the pause
    ASSERT_TRUE(WaitFor([this] { return Shown().contains("Now It is dark in the cellar."); }));
    // The edit changes text but no option, so the path {1} still fits and no note is due.
    EXPECT_EQ(preview_->Path(), (TFlowPath{1}));
    EXPECT_TRUE(preview_->Note->isHidden());
}

TEST_F(StoryPreviewTest, ARemovedOptionStopsAtTheLastChoiceThatStillFitsAndSaysSo) {
    preview_->Play({1, 2});
    ASSERT_TRUE(WaitShown());
    // "Down" goes: the choice of the cellar has one option left.
    QTextCursor line(edit_->document()->findBlockByNumber(LineOf("\xA7POS Down ?= Deep")));
    // This selection takes in the break before the line, so the removal leaves no empty line
    // behind.
    line.select(QTextCursor::BlockUnderCursor);
    line.removeSelectedText();
    ASSERT_TRUE(WaitFor([this] { return preview_->Note->isVisible(); }));
    // Cellar now has option 1 only, so the 2 in {1, 2} cannot be followed and the replay stops at
    // {1}. The note still names the whole path that was wanted.
    EXPECT_EQ(preview_->Path(), (TFlowPath{1}));
    EXPECT_TRUE(preview_->Note->text().contains("1/2"));
    EXPECT_TRUE(preview_->Note->text().contains("no longer fits"));
    EXPECT_TRUE(Shown().contains("It is dark in the cellar."));
    // Undone, the whole path fits again.
    edit_->undo();
    // No new Play is made, so the preview must have remembered {1, 2} while it stood at {1}.
    ASSERT_TRUE(WaitFor([this] { return preview_->Path() == TFlowPath{1, 2}; }));
    EXPECT_TRUE(preview_->Note->isHidden());
}

TEST_F(StoryPreviewTest, AHiddenPreviewWaitsAndCatchesUpWhenShown) {
    preview_->hide();
    TypeAtLine(LineOf("The hall is quiet."), "Still ");
    // While hidden, an edit queues no replay but does mark the preview out of date. Showing it is
    // what starts the catching up.
    EXPECT_FALSE(preview_->Pending());
    EXPECT_FALSE(preview_->UpToDate());
    preview_->show();
    ASSERT_TRUE(WaitShown());
    EXPECT_TRUE(Shown().contains("Still The hall is quiet."));
}

TEST_F(StoryPreviewTest, PicturesFitTheWidthAndAMissingOneIsNamed) {
    EXPECT_TRUE(Shown().contains("missing.bmp"));

    TempWorkingFolder folder;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // One pixel in another colour shows that only the colour named in the story turns transparent,
    // not the whole picture.
    picture.setPixelColor(0, 0, QColor(0, 0, 255));
    QDir().mkpath(folder.Path("pictures"));
    ASSERT_TRUE(picture.save(folder.Path("pictures/door.bmp"), "BMP"));
    std::string story = Story();
    // The 21 characters replaced are exactly "<missing.bmp> [10/10]": 13 for the name in brackets,
    // a blank and 7 for the numbers. Change the count along with Body.
    story.replace(story.find("<missing.bmp> [10/10]"), 21, "<pictures\\door.bmp> [1/1] $0000FF");
    preview_->SetStoryFile(folder.Path("story.qor"));
    Load(story);
    ASSERT_TRUE(WaitShown());
    EXPECT_FALSE(Shown().contains("door.bmp"));

    // Pictures are fragments with an image format. The walk keeps the last one found, which is
    // enough because the stretch shown holds a single picture.
    QTextImageFormat shown;
    for (QTextBlock block = preview_->Text->document()->begin(); block.isValid();
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                shown = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(shown.isValid());
    // The document margin lies on both sides of the text, so it is taken off twice.
    const int width = preview_->Text->viewport()->width() -
                      2 * static_cast<int>(preview_->Text->document()->documentMargin());
    EXPECT_EQ(static_cast<int>(shown.width()), width);
    // The picture is 40 by 20, so the height must be half the width to keep its shape.
    EXPECT_EQ(static_cast<int>(shown.height()), width / 2);
    // Red ($0000FF) is the transparent colour; the blue corner stays.
    const QImage resource = preview_->Text->document()
                                ->resource(QTextDocument::ImageResource, QUrl(shown.name()))
                                .value<QImage>();
    EXPECT_EQ(qAlpha(resource.pixel(5, 5)), 0);
    EXPECT_EQ(resource.pixelColor(0, 0), QColor(0, 0, 255));
}

// A story written where letter case does not matter names its pictures in any
// case; the check finds them so, and the preview shows them.
TEST_F(StoryPreviewTest, APictureNamedInOtherLettersIsShown) {
    TempWorkingFolder folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 0));
    QDir().mkpath(folder.Path("pictures"));
    ASSERT_TRUE(picture.save(folder.Path("pictures/door.bmp"), "BMP"));
    std::string story = Story();
    // Folder and file both differ in case from what is on disk, so a match that ignores case only
    // in the last part of the path would fail.
    story.replace(story.find("<missing.bmp> [10/10]"), 21, "<Pictures\\DOOR.BMP> [1/1]");
    preview_->SetStoryFile(folder.Path("story.qor"));
    Load(story);
    ASSERT_TRUE(WaitShown());
    EXPECT_FALSE(Shown().contains("DOOR.BMP")) << Shown().toStdString();
}

TEST_F(StoryPreviewTest, ALongStretchIsReadInPagesAsItScrolls) {
    std::string story = Header(true, true) + "$$Start\r\n";
    // Three full pages and 17 more items make several reads necessary and leave the last page
    // partly filled. If a page held 100 items, this would be 317.
    const int paragraphs = 3 * static_cast<int>(TStoryPreview::PageItems) + 17;
    for (int i = 1; i <= paragraphs; ++i)
        story += "Paragraph " + std::to_string(i) + ".\r\n\r\n";
    Load(story);
    ASSERT_TRUE(WaitShown());
    // Straight after loading, only part of the stretch may have been read.
    EXPECT_LT(preview_->Text->ItemCount(), paragraphs);
    QScrollBar* bar = preview_->Text->verticalScrollBar();
    ASSERT_TRUE(WaitFor([&] {
        // Each page read makes the document longer and moves the maximum, so the bar is sent to
        // the end again on every try until all items are there.
        bar->setValue(bar->maximum());
        return preview_->Text->ItemCount() == paragraphs;
    }));
    EXPECT_TRUE(Shown().contains("Paragraph " + QString::number(paragraphs) + "."));
    EXPECT_TRUE(preview_->Ending->text().contains("runs out of text"));
}

} // namespace
} // namespace qor::test

// The Problems panel: what the story check finds shows up once the user pauses,
// is underlined in the text without touching the document, takes the caret to
// its place on a click or Enter, and goes away when it is mended.
#include "MainWindowFixture.h"
#include "ShownText.h"
#include "core/QOREditorRTF.h"
#include "panels/ProblemsDock.h"
#include "widgets/Windows1252.h"

#include <QAction>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace qor::test {
namespace {

using TRows = std::vector<std::pair<int, QString>>;  // line, message
using TStretches = std::vector<std::pair<int, int>>; // start, length in the line

class ProblemsDockTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(ShowWindow());
        dock_ = main_->ProblemsDock;
        list_ = dock_->ProblemList;
        EditorRTF->NewDocument();
        header_ = edit_->Text().substr(0, edit_->Text().find("<END>"));
    }

    TProblemChecker& Checker() { return dock_->Checker(); }

    // A new story's header, `body`, then "<END>", shown as loaded; returns once
    // its check has been taken.
    void ShowStory(const std::vector<std::string>& body) {
        std::string text = header_;
        for (const std::string& line : body)
            text += line + "\r\n";
        ShowText(text + "<END>\r\n");
        WaitForCheck();
    }
    void WaitForCheck() {
        EXPECT_TRUE(WaitFor([&] { return !Checker().Pending(); }));
    }

    // The line number (from 1) of the first line that is `text`.
    int LineOf(const std::string& text) const {
        for (int i = 0; i < edit_->LineCount(); ++i)
            if (edit_->Line(i) == text)
                return i + 1;
        ADD_FAILURE() << "no line " << text;
        return 0;
    }

    TRows Rows() const {
        TRows rows;
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list_->topLevelItem(i);
            rows.emplace_back(item->text(TProblemsDock::LineColumn).toInt(),
                              item->text(TProblemsDock::MessageColumn));
        }
        return rows;
    }

    // The stretches of line `line` (from 1) drawn with a wavy underline.
    TStretches Wavy(int line) const {
        const QTextBlock block = edit_->document()->findBlockByNumber(line - 1);
        edit_->document()->documentLayout()->blockBoundingRect(block); // laid out as drawn
        TStretches found;
        for (const auto& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                found.emplace_back(range.start, range.length);
        return found;
    }

    void PutCaretAtEndOf(int line) {
        QTextCursor caret(edit_->document()->findBlockByNumber(line - 1));
        caret.movePosition(QTextCursor::EndOfBlock);
        edit_->setTextCursor(caret);
        edit_->setFocus();
    }
    int CaretLine() const { return edit_->textCursor().blockNumber() + 1; }
    int CaretColumn() const { return edit_->textCursor().positionInBlock() + 1; }

    TProblemsDock* dock_ = nullptr;
    QTreeWidget* list_ = nullptr;
    std::string header_;
};

TEST(ProblemsDockStartTest, TheWelcomeTextIsNoStoryButTheFirstStoryIsChecked) {
    TempWorkingFolder folder;
    TApplicationForms forms;
    FirstRun = false;
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    TProblemChecker& checker = MainForm->ProblemsDock->Checker();
    QTest::qWait(TProblemChecker::DefaultDelay + 200);
    EXPECT_TRUE(WaitFor([&] { return !checker.Pending(); }));
    EXPECT_TRUE(checker.Problems().empty());
    EXPECT_EQ(MainForm->ProblemsDock->ProblemList->topLevelItemCount(), 0);
    for (QTextBlock b = MainForm->RTFEdit->document()->begin(); b.isValid(); b = b.next())
        EXPECT_TRUE(BlockMarks(b, TMarkLayer::Problem).empty()) << b.blockNumber();

    // A story without its "<BODY>" line is.
    MainForm->RTFEdit->SetText("QOR 4,0\r\nnothing else\r\n");
    EXPECT_TRUE(WaitFor([&] { return !checker.Problems().empty(); }));
}

TEST_F(ProblemsDockTest, FindingsAppearOnceTheTypingPauses) {
    EXPECT_TRUE(dock_->isVisible());
    EXPECT_EQ(dock_->windowTitle(), "Problems");
    ShowStory({"$$Start", "Some text."});
    EXPECT_EQ(Rows(), TRows{});

    PutCaretAtEndOf(LineOf("Some text."));
    QTest::keyClick(edit_, Qt::Key_Return);
    QTest::keyClicks(edit_, QString::fromUtf8("\u00A7POS Go ?= Nowhere"));
    const int line = LineOf("\xA7POS Go ?= Nowhere");
    // Typing went on without a check: it waits for the pause.
    EXPECT_EQ(Rows(), TRows{});
    EXPECT_TRUE(Checker().Pending());

    WaitFor([&] { return Rows() == (TRows{{line, "link to missing marker 'Nowhere'"}}); });
    EXPECT_EQ(Rows(), (TRows{{line, "link to missing marker 'Nowhere'"}}));
    EXPECT_EQ(Wavy(line), (TStretches{{11, 7}}));
}

// The files a story names are sought beside the story's file: a story without a
// file names none missing, and one opened from a folder is checked against it.
TEST_F(ProblemsDockTest, MissingPicturesAndStoriesAreSoughtBesideTheStoryFile) {
    const std::vector<std::string> body = {
        "$$Start",        "\xA7IMAGE <door.bmp> [1/1]",      "\xA7IMAGE <here.bmp> [1/1]",
        "\xA7SELECT Go?", "\xA7POS On ?= %%OPEN <next.qor>", "\xA7&"};
    ShowStory(body);
    EXPECT_EQ(Rows(), TRows{});

    WriteBytes(folder_.Path("here.bmp"), "BM");
    std::string text = header_;
    for (const std::string& line : body)
        text += line + "\r\n";
    const std::string story = folder_.PathBytes("story.qor");
    WriteBytes(folder_.Path("story.qor"), text + "<END>\r\n");
    // As a dropped file opens: through the main window's command runner.
    main_->RunFormCommand([&] { main_->OpenDroppedFile(story); });
    ASSERT_EQ(MainForm->Session.CurrentFileName, story);
    const std::vector<std::pair<int, std::string>> expected = {
        {LineOf("\xA7IMAGE <door.bmp> [1/1]"), "\xA7IMAGE of missing picture 'door.bmp'"},
        {LineOf("\xA7POS On ?= %%OPEN <next.qor>"), "%%OPEN of missing file 'next.qor'"}};
    EXPECT_TRUE(WaitFor([&] { return Rows().size() == expected.size(); }));
    const TRows rows = Rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].first);
        EXPECT_TRUE(rows[i].second.startsWith(DecodeWindows1252(expected[i].second)))
            << rows[i].second.toStdString();
    }
}

TEST_F(ProblemsDockTest, ListsWhatTheCommandLineCheckFinds) {
    ShowStory({"$$Cave", "\xA7SELECT Where?", "\xA7POS In ?= Cave", "\xA7POS Out ?= Field #O",
               "\xA7SELECT Again?", "\xA7POS In ?= Cave", "\xA7&", "$$Cave"});
    const int select = LineOf("\xA7SELECT Where?");
    EXPECT_EQ(Rows(), (TRows{{select, QString::fromUtf8("\u00A7SELECT without a closing "
                                                        "\u00A7& line")},
                             {select + 2, "link to missing marker 'Field'"},
                             {select + 6, "marker 'Cave' defined twice, first at line " +
                                              QString::number(select - 1)},
                             // Links go to the first Cave, and no choice goes on after
                             // "Again?".
                             {select + 6, "section 'Cave' is unreachable"}}));
    // The place of each: the keyword, the target with its key, the second marker.
    EXPECT_EQ(Wavy(select), (TStretches{{0, 7}}));
    EXPECT_EQ(Wavy(select + 2), (TStretches{{12, 8}}));
    // Both findings of the second marker mark it.
    EXPECT_EQ(Wavy(select + 6), (TStretches{{0, 6}, {0, 6}}));

    // A broken header: its line is underlined whole; text that looks like UTF-8
    // ("Ã¤" for "ä") is named on line 1, as the command line names it.
    std::string text = header_;
    const std::size_t line4 = text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2;
    text.replace(line4, text.find("\r\n", line4) - line4, "one"); // the file version
    ShowText(text + "K\xC3\xA4se\r\n<END>\r\n");
    WaitForCheck();
    const TRows rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_TRUE(rows[0].second.startsWith("file looks like UTF-8")) << rows[0].second.toStdString();
    EXPECT_EQ(rows[1], (std::pair<int, QString>{4, "Fields in Data-Header invalid!"}));
    EXPECT_EQ(Wavy(4), (TStretches{{0, 3}}));
}

// A link target is story text: its tooltip shows it as written, never as markup
// that would load a picture or print a heading of its own.
TEST_F(ProblemsDockTest, TheTooltipShowsStoryTextAsWritten) {
    const std::string target = "<img src=\"x.png\"><h1>FAKE</h1>  &amp;";
    ShowStory({"$$Start", "\xA7POS Go ?= " + target});
    ASSERT_EQ(list_->topLevelItemCount(), 1);
    const QString tip = list_->topLevelItem(0)->toolTip(TProblemsDock::MessageColumn);
    EXPECT_EQ(ShownText(tip),
              "Error: link to missing marker '" + QString::fromStdString(target) + "'");
}

TEST_F(ProblemsDockTest, UnderlinesAreLayoutOnlyAndLeaveTheDocumentAlone) {
    ShowStory({"Text."});
    edit_->ClearUndo();
    const std::string before = edit_->Text();
    PutCaretAtEndOf(LineOf("Text."));
    QTest::keyClick(edit_, Qt::Key_Return);
    QTest::keyClicks(edit_, QString::fromUtf8("\u00A7POS Go ?= Gone"));
    const int line = LineOf("\xA7POS Go ?= Gone");
    QTextDocument* const doc = edit_->document();
    const int undoSteps = doc->availableUndoSteps();
    int changes = 0;
    QObject::connect(doc, &QTextDocument::contentsChange,
                     [&](int, int removed, int added) { changes += removed + added; });

    WaitFor([&] { return Wavy(line) == (TStretches{{11, 4}}); });
    EXPECT_EQ(Wavy(line), (TStretches{{11, 4}}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(doc->availableUndoSteps(), undoSteps);
    QTextCursor at(doc->findBlockByNumber(line - 1));
    at.setPosition(at.position() + 13);
    EXPECT_EQ(at.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    // Undo takes back the typing and nothing else.
    while (doc->isUndoAvailable())
        edit_->undo();
    EXPECT_EQ(edit_->Text(), before);
}

TEST_F(ProblemsDockTest, ClickOrEnterOnAFindingPutsTheCaretOnIt) {
    ShowStory({"$$A", "\xA7POS One ?= B", "text", "\xA7SELECT Open?"});
    const int link = LineOf("\xA7POS One ?= B");
    const int select = LineOf("\xA7SELECT Open?");
    // The missing marker, the open choice and its having no options.
    ASSERT_EQ(Rows().size(), 3u);
    PutCaretAtEndOf(1);

    list_->setFocus();
    QTreeWidgetItem* const first = list_->topLevelItem(0);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, list_->visualItemRect(first).center());
    EXPECT_EQ(CaretLine(), link);
    EXPECT_EQ(CaretColumn(), 13); // on the target "B"
    EXPECT_TRUE(edit_->hasFocus());

    list_->setFocus();
    list_->setCurrentItem(list_->topLevelItem(1));
    QTest::keyClick(list_, Qt::Key_Return);
    EXPECT_EQ(CaretLine(), select);
    EXPECT_EQ(CaretColumn(), 1);
    EXPECT_TRUE(edit_->hasFocus());
}

TEST_F(ProblemsDockTest, AMendedProblemLeavesTheListAndItsUnderline) {
    ShowStory({"\xA7POS Go ?= Cellar", "Text."});
    const int link = LineOf("\xA7POS Go ?= Cellar");
    ASSERT_EQ(Rows().size(), 1u);
    ASSERT_FALSE(Wavy(link).empty());

    PutCaretAtEndOf(LineOf("Text."));
    QTest::keyClick(edit_, Qt::Key_Return);
    QTest::keyClicks(edit_, "$$Cellar");
    WaitFor([&] { return Rows() == TRows{}; });
    EXPECT_EQ(Rows(), TRows{});
    EXPECT_EQ(Wavy(link), TStretches{});
}

TEST_F(ProblemsDockTest, ChecksRacingTheTypingEndOnTheFinalText) {
    // Every keystroke may start a check while the last one still runs: results of
    // texts already gone must not be the ones that stay.
    ShowStory({"$$Cave", "Text."});
    Checker().SetDelay(0);
    PutCaretAtEndOf(LineOf("Text."));
    QTest::keyClick(edit_, Qt::Key_Return);
    for (const char c : std::string("\xA7POS Go ?= Cave")) {
        QTest::keyClick(edit_, c);
        QCoreApplication::processEvents();
    }
    WaitForCheck();
    EXPECT_EQ(Rows(), TRows{});
    EXPECT_EQ(Wavy(LineOf("\xA7POS Go ?= Cave")), TStretches{});
}

TEST_F(ProblemsDockTest, TheViewMenuHidesAndShowsThePanel) {
    ShowStory({"\xA7POS Go ?= Gone"});
    const int link = LineOf("\xA7POS Go ?= Gone");
    ASSERT_EQ(Rows().size(), 1u);
    ASSERT_TRUE(main_->Problems1->isCheckable());
    EXPECT_TRUE(main_->Problems1->isChecked());
    EXPECT_EQ(main_->Problems1->text(), "&Problems");

    main_->Problems1->trigger();
    EXPECT_FALSE(dock_->isVisible());
    EXPECT_FALSE(main_->Problems1->isChecked());
    EXPECT_EQ(Wavy(link), TStretches{}); // a hidden panel underlines nothing
    EXPECT_FALSE(Checker().Pending());

    main_->Problems1->trigger();
    EXPECT_TRUE(dock_->isVisible());
    WaitFor([&] { return Rows().size() == 1u; });
    EXPECT_EQ(Rows().size(), 1u);
    WaitFor([&] { return Wavy(link) == (TStretches{{11, 4}}); });
    EXPECT_EQ(Wavy(link), (TStretches{{11, 4}}));

    // The panel's own close button unchecks the item.
    dock_->close();
    EXPECT_FALSE(main_->Problems1->isChecked());
}

} // namespace
} // namespace qor::test

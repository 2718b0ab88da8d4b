// Spelling in the story control: red underlines on the misspelt words of the
// story's text, kept apart from the document, following the incremental
// colouring, and the context menu's suggestions, Add to dictionary and Ignore.
#include "MainWindowFixture.h"
#include "TempFolder.h"
#include "core/QOREditorRTF.h"
#include "panels/SpellChecker.h"
#include "settings/SettingsFileName.h"
#include "shell/SpellingMenu.h"
#include "spelling/DictionaryFolders.h"
#include "storycontrol/LongLines.h"
#include "storycontrol/QtRichEdit.h"
#include "storycontrol/TextMarks.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <map>

namespace qor::test {
namespace {

const std::string TestDictionary = QOR_FIXTURES_DIR "/spelling/test_XX";

const std::string Header = "QOR 4,0\r\n<DATA>\r\nAuthr Nmae\r\n1,0\r\n0\r\n<FONT>\r\n"
                           "Arial/12//00ff00\r\nArial/20/B/ffff00\r\nArial/12//00ffff\r\n"
                           "Arial/12/B/0000ff\r\nArial/12//0000ff\r\nArial/12/I/ff0000\r\n"
                           "<UFONT>\r\nTimes New Roman/14/B/ff00ff\r\n<CONTROLS>\r\n"
                           "useFormatSpeech=1\r\nuseFormatComment=1\r\n<TITLE>\r\nTeh Titel\r\n"
                           "<BODY>\r\n"; // 20 lines

// Line number (from 0) -> the underlined words of that line.
using TUnderlines = std::map<int, std::vector<std::string>>;

TUnderlines Underlines(const TQtRichEdit& edit) {
    TUnderlines found;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        for (const TMarkRange& mark : BlockMarks(block, TMarkLayer::Spelling))
            found[block.blockNumber()].push_back(
                block.text().mid(mark.Position, mark.Length).toStdString());
    return found;
}

class SpellCheckerTest : public ::testing::Test {
protected:
    SpellCheckerTest() : document_(edit_), checker_(edit_) {
        edit_.resize(600, 400);
        edit_.show();
        checker_.SetSpeller(OpenSpeller(TestDictionary, folder_.PathBytes("QOREditor.dic")));
    }
    // Loads a story as the editor does, and checks all of it.
    void Load(const std::string& body) {
        edit_.SetText(Header + body + "<END>\r\n");
        document_.ParseHeader();
        document_.Highlight();
        checker_.CheckPending();
    }
    // Types at an offset of the text as the user does, then the key-up colouring.
    void TypeAt(std::size_t offset, const QString& text) {
        QTextCursor cursor = edit_.textCursor();
        cursor.setPosition(edit_.ToDocumentPosition(offset));
        edit_.setTextCursor(cursor);
        QTest::keyClicks(&edit_, text);
        document_.HighlightEdits();
    }
    std::size_t OffsetOf(const std::string& needle) const { return edit_.Text().find(needle); }

    TempWorkingFolder folder_;
    TQtRichEdit edit_;
    TQOREditorRTF document_;
    TSpellChecker checker_;
};

TEST_F(SpellCheckerTest, UnderlinesTheMisspeltWordsOfTheStoryTextOnly) {
    Load("the old man walked\r\n"                   // 20
         "\"helo,\" said Anna (to the forrest)\r\n" // 21
         "$$Nowhre\r\n"                             // 22
         "\xA7SELECT Whta now?\r\n"                 // 23
         "\xA7POS Go ?= Nowhre #G\r\n"              // 24
         "\xA7&\r\n"                                // 25
         "\xA7$1storry\xA7% to caf\xE9 c\x9Cur\r\n" // 26
         "// a remarc\r\n");                        // 27
    EXPECT_EQ(Underlines(edit_),
              (TUnderlines{{21, {"helo", "forrest"}}, {26, {"storry"}}, {27, {"a", "remarc"}}}));
}

// A line too long to be drawn with marks is not checked; the lines around it are.
TEST_F(SpellCheckerTest, ALineOverTheLongLineLimitIsNotChecked) {
    std::string longLine = "helo ";
    while (longLine.size() <= static_cast<std::size_t>(LongLineLimit))
        longLine += "the old man walked ";
    Load("helo man\r\n" + longLine + "\r\nforrest\r\n");
    EXPECT_EQ(Underlines(edit_), (TUnderlines{{20, {"helo"}}, {22, {"forrest"}}}));
}

TEST_F(SpellCheckerTest, UnderlinesStayOutOfTheDocumentItsHistoryAndTheSavedFile) {
    // The same story and the same typing in a control without spelling.
    TQtRichEdit plainEdit;
    TQOREditorRTF plainDocument(plainEdit);
    const std::string body = "the old man walked\r\nhelo forrest\r\n";
    plainEdit.SetText(Header + body + "<END>\r\n");
    plainDocument.ParseHeader();
    plainDocument.Highlight();

    checker_.SetSpeller(nullptr);
    Load(body);
    QSignalSpy changes(edit_.document(), &QTextDocument::contentsChanged);
    checker_.SetSpeller(OpenSpeller(TestDictionary, "QOREditor.dic"));
    checker_.CheckPending();
    QCoreApplication::processEvents(); // the marked lines are laid out and drawn again
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(Underlines(edit_).empty());
    EXPECT_FALSE(edit_.document()->isModified());
    EXPECT_EQ(edit_.document()->availableUndoSteps(), 0);

    for (TQtRichEdit* edit : {&edit_, &plainEdit}) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(edit->ToDocumentPosition(edit->Text().find("forrest")));
        edit->setTextCursor(cursor);
        QTest::keyClicks(edit, "xyz ");
    }
    document_.HighlightEdits();
    plainDocument.HighlightEdits();
    // The word at the caret waits until the caret leaves it.
    EXPECT_EQ(Underlines(edit_)[21], (std::vector<std::string>{"helo", "xyz"}));
    edit_.moveCursor(QTextCursor::Start);
    QCoreApplication::processEvents();
    EXPECT_EQ(Underlines(edit_)[21], (std::vector<std::string>{"helo", "xyz", "forrest"}));
    EXPECT_EQ(edit_.document()->availableUndoSteps(), plainEdit.document()->availableUndoSteps());

    document_.SaveToFile(folder_.PathBytes("with.qor"));
    plainDocument.SaveToFile(folder_.PathBytes("without.qor"));
    EXPECT_EQ(ReadBytes(folder_.Path("with.qor")), ReadBytes(folder_.Path("without.qor")));

    edit_.undo();
    plainEdit.undo();
    EXPECT_EQ(edit_.Text(), plainEdit.Text());
    EXPECT_EQ(edit_.document()->availableRedoSteps(), plainEdit.document()->availableRedoSteps());
}

TEST_F(SpellCheckerTest, AfterAnEditOnlyTheChangedLinesAreCheckedAgain) {
    Load("helo one\r\nhelo two\r\nhelo three\r\nhelo four\r\n"); // lines 20 to 23
    ASSERT_EQ(Underlines(edit_).size(), 4u);
    // A probe: line 20 loses its underline by hand; a check of that line would
    // bring it back.
    TStoryTextDocument& story = edit_.StoryDocument();
    story.SetBlockMarks(edit_.document()->findBlockByNumber(20), TMarkLayer::Spelling, {});

    TypeAt(OffsetOf("helo three"), "zq "); // line 22, the caret now at "helo"
    TUnderlines after = Underlines(edit_);
    EXPECT_EQ(after.count(20), 0u) << "an untouched line was checked again";
    EXPECT_EQ(after[22], (std::vector<std::string>{"zq", "three"}));

    // A marker start turns line 23 into a marker: its category changed.
    TypeAt(OffsetOf("helo four"), "$$");
    after = Underlines(edit_);
    EXPECT_EQ(after.count(23), 0u);
    EXPECT_EQ(after.count(21), 1u);

    // A quote opened on line 21 changes the category of all that follows (to
    // speech, which is checked too): the lines it reaches are checked again.
    TypeAt(OffsetOf("helo two"), "\"");
    after = Underlines(edit_);
    EXPECT_EQ(after.count(20), 0u);
    EXPECT_EQ(after[22], (std::vector<std::string>{"zq", "helo", "three"}));
}

TEST_F(SpellCheckerTest, UnderlinesMoveWithTypingBeforeTheNextColouring) {
    Load("the helo man\r\n");
    const int before = edit_.document()->findBlockByNumber(20).text().indexOf("helo");
    QTextCursor cursor = edit_.textCursor();
    cursor.setPosition(edit_.ToDocumentPosition(OffsetOf("the helo")));
    edit_.setTextCursor(cursor);
    QTest::keyClicks(&edit_, "old ");
    const std::vector<TMarkRange>& marks =
        BlockMarks(edit_.document()->findBlockByNumber(20), TMarkLayer::Spelling);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].Position, before + 4);
}

TEST_F(SpellCheckerTest, OffTakesEveryUnderlineAway) {
    Load("helo\r\n");
    ASSERT_FALSE(Underlines(edit_).empty());
    checker_.SetSpeller(nullptr);
    EXPECT_TRUE(Underlines(edit_).empty());
    TypeAt(OffsetOf("helo"), "zq ");
    EXPECT_TRUE(Underlines(edit_).empty());
}

// The context menu's entries, as a right click on the word shows them.
class SpellingMenuTest : public SpellCheckerTest {
protected:
    SpellingMenuTest() : spelling_(viewMenu_.addMenu("View"), edit_, nullptr) {
        spelling_.Checker().SetSpeller(OpenSpeller(TestDictionary, "QOREditor.dic"));
    }
    // The entries above the usual ones for a right click at an offset.
    std::unique_ptr<QMenu> ContextMenuAt(std::size_t offset) {
        auto menu = std::make_unique<QMenu>();
        menu->addAction("&Undo"); // stands for the usual entries
        QTextCursor cursor(edit_.document());
        cursor.setPosition(edit_.ToDocumentPosition(offset) + 1);
        emit edit_.contextMenuOpening(menu.get(), edit_.cursorRect(cursor).center());
        return menu;
    }
    static QStringList Captions(const QMenu& menu) {
        QStringList captions;
        for (const QAction* action : menu.actions())
            captions << (action->isSeparator() ? "-" : action->text());
        return captions;
    }
    static QAction* Entry(const QMenu& menu, const QString& caption) {
        for (QAction* action : menu.actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    void LoadIntoMenuChecker(const std::string& body) {
        edit_.SetText(Header + body + "<END>\r\n");
        document_.ParseHeader();
        document_.Highlight();
        spelling_.Checker().CheckPending();
    }

    QMenu viewMenu_;
    TSpellingMenu spelling_;
};

TEST_F(SpellingMenuTest, SuggestionsReplaceTheWordAsOneUndoStep) {
    checker_.SetSpeller(nullptr); // one checker is enough here
    LoadIntoMenuChecker("He said helo twice.\r\n");
    const std::unique_ptr<QMenu> menu = ContextMenuAt(OffsetOf("helo"));
    const QStringList captions = Captions(*menu);
    ASSERT_GE(captions.size(), 6) << captions.join('|').toStdString();
    EXPECT_EQ(captions.mid(captions.indexOf("-")),
              (QStringList{"-", "&Add to dictionary", "&Ignore", "-", "&Undo"}));
    ASSERT_NE(Entry(*menu, "hello"), nullptr) << captions.join('|').toStdString();

    ASSERT_FALSE(edit_.document()->isUndoAvailable());
    Entry(*menu, "hello")->trigger();
    EXPECT_NE(edit_.Text().find("He said hello twice."), std::string::npos);
    edit_.undo(); // one step takes all of it back
    EXPECT_NE(edit_.Text().find("He said helo twice."), std::string::npos);
    EXPECT_FALSE(edit_.document()->isUndoAvailable());

    // A word that is not underlined gets no spelling entries.
    EXPECT_EQ(Captions(*ContextMenuAt(OffsetOf("said"))), QStringList{"&Undo"});
}

TEST_F(SpellingMenuTest, TheBritishDictionaryIsListedAndKnowsBritishSpellings) {
    // scripts/ensure-deps.sh installs hunspell-en-gb beside hunspell-en-us.
    ASSERT_TRUE(FindDictionary("en_GB", SystemDictionaryFolders()))
        << "hunspell-en-gb is not installed; run scripts/ensure-deps.sh";
    checker_.SetSpeller(nullptr);
    QMenu* dictionaries = nullptr;
    for (QAction* action : viewMenu_.actions().first()->menu()->actions())
        if (action->text() == "&Spelling")
            dictionaries = action->menu();
    ASSERT_NE(dictionaries, nullptr);
    QAction* british = Entry(*dictionaries, "en_GB");
    ASSERT_NE(british, nullptr) << Captions(*dictionaries).join('|').toStdString();

    british->trigger();
    LoadIntoMenuChecker("The harbour is near.\r\n");
    EXPECT_TRUE(Underlines(edit_).empty());
    if (QAction* american = Entry(*dictionaries, "en_US")) {
        american->trigger();
        spelling_.Checker().CheckPending();
        EXPECT_EQ(Underlines(edit_), (TUnderlines{{20, {"harbour"}}}));
    }
}

TEST_F(SpellingMenuTest, AddToDictionaryLastsIgnoreDoesNot) {
    checker_.SetSpeller(nullptr);
    LoadIntoMenuChecker("Qorland and Zyxx and helo\r\n");
    Entry(*ContextMenuAt(OffsetOf("Qorland")), "&Add to dictionary")->trigger();
    Entry(*ContextMenuAt(OffsetOf("Zyxx")), "&Ignore")->trigger();
    EXPECT_EQ(Underlines(edit_), (TUnderlines{{20, {"and", "and", "helo"}}}));
    EXPECT_EQ(ReadBytes(folder_.Path("QOREditor.dic")), "Qorland\r\n");

    // The next run: a new speller on the same word list.
    spelling_.Checker().SetSpeller(OpenSpeller(TestDictionary, "QOREditor.dic"));
    spelling_.Checker().CheckPending();
    EXPECT_EQ(Underlines(edit_), (TUnderlines{{20, {"and", "Zyxx", "and", "helo"}}}));
}

class SpellingViewMenuTest : public MainWindowTest {};

TEST_F(SpellingViewMenuTest, ViewMenuListsTheDictionariesAndTheSettingsFileKeepsTheChoice) {
    QMenu* spelling = nullptr;
    for (QAction* action : main_->View1->actions())
        if (action->text() == "&Spelling")
            spelling = action->menu();
    ASSERT_NE(spelling, nullptr);
    QStringList expected{"&Off"};
    const std::vector<TDictionaryFiles> installed = FindDictionaries(SystemDictionaryFolders());
    for (const TDictionaryFiles& dictionary : installed)
        expected << QString::fromStdString(dictionary.Name);
    QStringList captions;
    for (const QAction* action : spelling->actions()) {
        captions << action->text();
        EXPECT_EQ(action->isChecked(), action->text() == "&Off") << action->text().toStdString();
    }
    EXPECT_EQ(captions, expected);
    if (installed.empty())
        GTEST_SKIP() << "no Hunspell dictionary installed";

    main_->WriteDefaultSettings();
    StartUp();
    const QString settingsFile = folder_.Path(QString::fromStdString(SettingsFileName));
    main_->SaveSettings();
    const std::string before = ReadBytes(settingsFile);
    const std::string name = installed.front().Name;
    spelling->actions().at(1)->trigger();
    EXPECT_TRUE(spelling->actions().at(1)->isChecked());
    // The settings written at closing keep the new section, and the others are
    // written as they were without it.
    main_->SaveSettings();
    EXPECT_EQ(ReadBytes(settingsFile), before + "[Spelling]\r\nDictionary=" + name + "\r\n");

    // The next start takes it up.
    forms_.reset();
    forms_ = std::make_unique<TApplicationForms>();
    for (QAction* action : MainForm->View1->actions())
        if (action->text() == "&Spelling")
            spelling = action->menu();
    EXPECT_TRUE(spelling->actions().at(1)->isChecked());
}

} // namespace
} // namespace qor::test

// The Qt story control against the rich-text control contract: offsets with two
// characters per line break, the line list, the change and key-release events,
// fonts as layout formats that never reach the undo stack, and 8-bit text.
// The benchmarks' story generator: a large story with every construct the
// highlighter knows.
#include "ModalDriver.h"
#include "StoryGenerator.h"
#include "core/MemoryRichEdit.h"
#include "core/QOREditorRTF.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qor {
namespace {

const TFont Red = MakeFont("Arial", 12, fsBold, clRed);
const TFont Blue = MakeFont("Courier New", 9, fsItalic | fsUnderline, clBlue);

class QtRichEditTest : public ::testing::Test {
protected:
    QtRichEditTest() : edit(std::make_unique<TQtRichEdit>()) {
        edit->resize(696, 480);
        edit->show();
        edit->OnChange = [this] { ++changes; };
        edit->OnKeyUp = [this](std::uint16_t& key) { keys.push_back(key); };
    }

    // Colours [begin, end) of Text() through a selection, as a caller might.
    void Colour(std::size_t begin, std::size_t end, const TFont& font) {
        edit->SetSelStart(begin);
        edit->SetSelLength(end - begin);
        edit->SetSelFont(font);
    }

    // Types characters that have no key of their own, as an input method would.
    void TypeText(const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit.get(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(edit.get(), &release);
        }
    }

    // Puts the caret at a Text() offset, as the user's click would.
    void Caret(std::size_t offset) {
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(edit->ToDocumentPosition(offset));
        edit->setTextCursor(cursor);
    }

    // The font the block layouts draw at every character of Text() (line breaks,
    // which no layout draws, read as the base font). Each block is measured first,
    // as the view does before drawing it, for blocks get their formats then.
    std::vector<TFont> DrawnFonts() const {
        std::vector<TFont> fonts(edit->Text().size(), edit->BaseFont());
        std::size_t start = 0;
        const QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
        for (QTextBlock block = edit->document()->firstBlock(); block.isValid();
             block = block.next()) {
            layout->blockBoundingRect(block);
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                for (int i = 0; i < range.length; ++i)
                    fonts.at(start + static_cast<std::size_t>(range.start + i)) =
                        FromCharFormat(range.format);
            start += static_cast<std::size_t>(block.length()) + 1;
        }
        return fonts;
    }

    // Drawn fonts and shadow agree on every character of every line.
    void ExpectLayoutsMatchShadow() const {
        const std::vector<TFont> drawn = DrawnFonts();
        const std::string& text = edit->Text();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n')
                continue;
            TFont shown = edit->FontAt(i);
            shown.Charset = drawn[i].Charset;
            ASSERT_EQ(drawn[i], shown) << "offset " << i;
        }
    }

    std::unique_ptr<TQtRichEdit> edit;
    int changes = 0;
    std::vector<std::uint16_t> keys;
};

// ---- Offsets ----

TEST_F(QtRichEditTest, OffsetsCountTwoPerLineBreakBothWays) {
    edit->SetText("ab\r\ncde\r\n\r\nf");
    ASSERT_EQ(edit->Text(), "ab\r\ncde\r\n\r\nf\r\n");
    // Text() offset -> Qt position, and the offset Qt's position reads back as.
    struct Case {
        std::size_t offset;
        int position;
        std::size_t readBack;
    };
    const Case cases[] = {
        {0, 0, 0},   {2, 2, 2},   // 'a', CR of line 0
        {3, 3, 4},                // LF: the next line's start
        {4, 3, 4},   {7, 6, 7},   // 'c', CR of line 1
        {9, 7, 9},   {11, 8, 11}, // empty line 2, 'f'
        {12, 9, 12},              // after 'f', before the tail's CR LF
        {13, 9, 12}, {14, 9, 12}, {1000, 9, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit->ToDocumentPosition(c.offset), c.position) << c.offset;
        EXPECT_EQ(edit->ToTextOffset(c.position), c.readBack) << c.offset;
    }
}

TEST_F(QtRichEditTest, SelectionCountsLineBreaksAndIsCutAtTheEnd) {
    edit->SetText("abc\r\ndef\r\n");
    edit->SetSelStart(2);
    edit->SetSelLength(5); // 'c', CR, LF, 'd', 'e'
    EXPECT_EQ(edit->SelStart(), 2u);
    EXPECT_EQ(edit->SelLength(), 5u);
    EXPECT_EQ(edit->textCursor().selectedText(), QString("c\u2029de"));

    edit->SetSelLength(100);
    EXPECT_EQ(edit->SelStart() + edit->SelLength(), edit->Text().size());
    edit->SetSelStart(100);
    EXPECT_EQ(edit->SelStart(), edit->Text().size());
    EXPECT_EQ(edit->SelLength(), 0u);
}

// ---- Line list ----

// The Qt control and the memory control agree after every line-list operation,
// and the Qt document holds exactly the lines.
TEST_F(QtRichEditTest, LineListFollowsTheContract) {
    MemoryRichEdit memory;
    using Op = std::function<void(TRichEditControl&)>;
    struct Step {
        const char* what;
        Op op;
    };
    const Step steps[] = {
        {"append to empty", [](TRichEditControl& c) { c.InsertLine(c.LineCount(), "one"); }},
        {"append", [](TRichEditControl& c) { c.InsertLine(c.LineCount(), "three"); }},
        {"insert middle", [](TRichEditControl& c) { c.InsertLine(1, "two"); }},
        {"insert first", [](TRichEditControl& c) { c.InsertLine(0, "zero"); }},
        {"several lines", [](TRichEditControl& c) { c.InsertLine(2, "a\r\nb\rc\nd"); }},
        {"final break opens no line", [](TRichEditControl& c) { c.InsertLine(1, "x\r\n"); }},
        {"empty text is an empty line", [](TRichEditControl& c) { c.InsertLine(0, ""); }},
        {"out of range does nothing",
         [](TRichEditControl& c) {
             c.InsertLine(-1, "no");
             c.InsertLine(c.LineCount() + 1, "no");
             c.DeleteLine(-1);
             c.DeleteLine(c.LineCount());
         }},
        {"delete first", [](TRichEditControl& c) { c.DeleteLine(0); }},
        {"delete middle", [](TRichEditControl& c) { c.DeleteLine(3); }},
        {"delete last", [](TRichEditControl& c) { c.DeleteLine(c.LineCount() - 1); }},
        {"text without final break", [](TRichEditControl& c) { c.SetText("p\r\nq"); }},
        {"append after a line without break",
         [](TRichEditControl& c) { c.InsertLine(c.LineCount(), "r"); }},
        {"no final break again", [](TRichEditControl& c) { c.SetText("p\nq"); }},
        {"append empty after a line without break",
         [](TRichEditControl& c) { c.InsertLine(c.LineCount(), ""); }},
        {"no final break, delete last",
         [](TRichEditControl& c) {
             c.SetText("p\r\nq");
             c.DeleteLine(1);
         }},
        {"no final break, delete only line",
         [](TRichEditControl& c) {
             c.SetText("q");
             c.DeleteLine(0);
         }},
        {"empty lines at the end", [](TRichEditControl& c) { c.SetText("a\r\n\r\n\r\n"); }},
        {"insert before the empty lines", [](TRichEditControl& c) { c.InsertLine(1, "b"); }},
        {"replace first lines",
         [](TRichEditControl& c) {
             c.ReplaceLines(0, 2, {"h1", "h2", "h3"});
         }},
        {"replace with nothing", [](TRichEditControl& c) { c.ReplaceLines(1, 1, {}); }},
        {"insert through replace",
         [](TRichEditControl& c) {
             c.ReplaceLines(1, 0, {"", "i"});
         }},
        {"replace lines holding breaks",
         [](TRichEditControl& c) {
             c.ReplaceLines(0, 1, {"a\r\nb", "c"});
         }},
        {"replace past the end", [](TRichEditControl& c) { c.ReplaceLines(4, 9, {"tail"}); }},
        {"replace out of range",
         [](TRichEditControl& c) {
             c.ReplaceLines(-1, 1, {"no"});
             c.ReplaceLines(c.LineCount() + 1, 0, {"no"});
         }},
        {"clear", [](TRichEditControl& c) { c.ClearLines(); }},
        {"clear empty", [](TRichEditControl& c) { c.ClearLines(); }},
    };
    int memoryChanges = 0;
    memory.OnChange = [&] { ++memoryChanges; };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.op(memory);
        step.op(*edit);
        ASSERT_EQ(edit->Text(), memory.Text());
        ASSERT_EQ(edit->LineCount(), memory.LineCount());
        std::string joined;
        for (int i = 0; i < edit->LineCount(); ++i) {
            EXPECT_EQ(edit->Line(i), memory.Line(i)) << i;
            joined += edit->Line(i) + "\r\n";
        }
        EXPECT_EQ(joined, edit->Text());
        EXPECT_EQ(edit->Line(edit->LineCount()), "");
        EXPECT_EQ(edit->Line(-1), "");
        EXPECT_EQ(changes, memoryChanges);
        // The document itself, breaks as CR LF, is the text less a tail.
        const std::string shown =
            EncodeWindows1252(edit->toPlainText().replace(u'\n', QString("\r\n")));
        EXPECT_EQ(edit->Text().compare(0, shown.size(), shown), 0) << shown;
        EXPECT_LE(edit->Text().size() - shown.size(), 2u);
    }
}

TEST_F(QtRichEditTest, LineListOnALongTextFindsTheRightLines) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    edit->SetText(text);
    edit->DeleteLine(1000);
    edit->InsertLine(1500, "new\r\nlines");
    EXPECT_EQ(edit->LineCount(), 2001);
    EXPECT_EQ(edit->Line(999), "line 999");
    EXPECT_EQ(edit->Line(1000), "line 1001");
    EXPECT_EQ(edit->Line(1500), "new");
    EXPECT_EQ(edit->Line(1501), "lines");
    EXPECT_EQ(edit->Line(1502), "line 1501");
    EXPECT_EQ(edit->document()->findBlockByNumber(1501).text(), "lines");
}

// ---- Events ----

TEST_F(QtRichEditTest, ChangeEventForTypingAndLineEditsOnly) {
    edit->SetText("abc\r\ndef");
    EXPECT_EQ(changes, 0) << "whole-text replacement";

    QSignalSpy contents(edit->document(), &QTextDocument::contentsChange);
    Colour(1, 6, Red);
    edit->ApplyFontRuns({Blue, Red}, {{0, 4, 1}, {4, 6, 0}});
    edit->SetSelStart(3);
    edit->SetSelLength(2);
    edit->SetBackgroundColor(clAqua);
    edit->SetBaseFont(Blue);
    edit->SetPlainText(true);
    EXPECT_EQ(changes, 0) << "fonts, selection and looks";
    EXPECT_EQ(contents.count(), 0) << "formatting reached the document";
    EXPECT_EQ(edit->document()->availableUndoSteps(), 0);

    Caret(2);
    QTest::keyClicks(edit.get(), "xyz");
    EXPECT_EQ(changes, 3);
    QTest::keyClick(edit.get(), Qt::Key_Return);
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QTest::keyClick(edit.get(), Qt::Key_Left); // moves only
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(edit->Text(), "abxyzc\r\ndef\r\n");

    edit->InsertLine(1, "one\r\ntwo");
    edit->DeleteLine(0);
    edit->ClearLines();
    EXPECT_EQ(changes, 8);
}

TEST_F(QtRichEditTest, ChangeHandlerMayRecolourWithoutRaisingItself) {
    // As in update mode 1: the handler recolours inside the change event.
    edit->SetText("abc");
    edit->OnChange = [this] {
        ++changes;
        const std::size_t size = edit->Text().size();
        edit->ApplyFontRuns({Red}, {{0, size, 0}});
        edit->SetSelStart(edit->SelStart());
    };
    Caret(1);
    QTest::keyClicks(edit.get(), "12");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(edit->Text(), "a12bc\r\n");
    EXPECT_EQ(edit->SelStart(), 3u);
    EXPECT_EQ(edit->FontAt(4), Red);
    ExpectLayoutsMatchShadow();
}

TEST_F(QtRichEditTest, KeyReleaseGivesVirtualKeyCodes) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t code;
    };
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 13},  {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_A, Qt::NoModifier, 65},       {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_7, Qt::NoModifier, 55},       {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Escape, Qt::NoModifier, 27},  {Qt::Key_Space, Qt::NoModifier, 32},
        {Qt::Key_Left, Qt::NoModifier, 37},    {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Delete, Qt::NoModifier, 46},  {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F12, Qt::NoModifier, 123},    {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Control, Qt::NoModifier, 17}, {Qt::Key_Alt, Qt::NoModifier, 18},
        {Qt::Key_Tab, Qt::NoModifier, 9},      {Qt::Key_section, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        keys.clear();
        QTest::keyClick(edit.get(), c.key, c.modifiers);
        // A modifier of the click is released after the key itself.
        ASSERT_FALSE(keys.empty()) << c.key;
        EXPECT_EQ(keys.front(), c.code) << c.key;
    }
    keys.clear();
    QTest::keyClicks(edit.get(), "a");
    EXPECT_EQ(keys, std::vector<std::uint16_t>{65});

    // A held key reports its release once, when it is let go.
    keys.clear();
    QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "b", true);
    QCoreApplication::sendEvent(edit.get(), &repeated);
    EXPECT_TRUE(keys.empty());
}

// ---- Fonts, undo ----

TEST_F(QtRichEditTest, UndoAfterColouringUndoesTheTextNotTheColours) {
    const std::string original = "first line\r\nsecond line\r\n";
    edit->SetText(original);
    // A full recolour after every key release, alternating fonts by offset.
    int pass = 0;
    edit->OnKeyUp = [&](std::uint16_t&) {
        std::vector<TFontRun> runs;
        const std::size_t size = edit->Text().size();
        for (std::size_t at = 0; at < size; at += 3)
            runs.push_back({at, std::min<std::size_t>(3, size - at),
                            static_cast<std::uint16_t>((at / 3 + pass) % 2)});
        edit->ApplyFontRuns({Red, Blue}, runs);
        ++pass;
    };
    Caret(6);
    QTest::keyClicks(edit.get(), "xyz");
    ASSERT_EQ(edit->Text(), "first xyzline\r\nsecond line\r\n");
    ASSERT_EQ(pass, 3);

    std::string before = edit->Text();
    for (int i = 0; i < 3; ++i) {
        const bool couldUndo = edit->document()->isUndoAvailable();
        QTest::keyClick(edit.get(), Qt::Key_Z, Qt::ControlModifier);
        // Each undo changes the text, or there was nothing left to undo.
        EXPECT_TRUE(couldUndo ? edit->Text() != before : edit->Text() == before) << i;
        before = edit->Text();
    }
    EXPECT_EQ(edit->Text(), original);
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    ExpectLayoutsMatchShadow();
}

TEST_F(QtRichEditTest, LineEditsUndoOneByOneOrAsTheirGroup) {
    const std::string original = "a\r\nb\r\nc\r\n";
    edit->SetText(original);
    edit->InsertLine(0, "x");
    edit->DeleteLine(3);
    ASSERT_EQ(edit->Text(), "x\r\na\r\nb\r\n");
    edit->undo();
    EXPECT_EQ(edit->Text(), "x\r\na\r\nb\r\nc\r\n") << "outside a group, one edit per step";
    edit->ClearUndo();
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    EXPECT_EQ(edit->Text(), "x\r\na\r\nb\r\nc\r\n");

    edit->SetText(original);
    {
        const TEditGroup outer(*edit);
        edit->InsertLine(0, "h1");
        {
            const TEditGroup inner(*edit);
            edit->ReplaceLines(1, 1, {"h2", "h3"});
        }
        edit->DeleteLine(edit->LineCount() - 1);
    }
    const std::string grouped = "h1\r\nh2\r\nh3\r\nb\r\n";
    ASSERT_EQ(edit->Text(), grouped);
    edit->InsertLine(0, "after");
    const int changesBefore = changes;

    edit->undo();
    EXPECT_EQ(edit->Text(), grouped) << "a later edit is a step of its own";
    edit->undo();
    EXPECT_EQ(edit->Text(), original);
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    EXPECT_EQ(edit->LineCount(), 3);
    EXPECT_EQ(edit->Line(2), "c");
    edit->redo();
    EXPECT_EQ(edit->Text(), grouped);
    EXPECT_EQ(edit->Line(1), "h2");
    EXPECT_EQ(changes, changesBefore + 3) << "every undo and redo is a change";
    ExpectLayoutsMatchShadow();
}

TEST_F(QtRichEditTest, TypedTextTakesTheFontOfItsLeftNeighbour) {
    edit->SetText("abcd\r\nefgh");
    Colour(0, 2, Red);  // "ab"
    Colour(2, 4, Blue); // "cd"
    Colour(6, 8, Red);  // "ef"

    Caret(2); // between a red and a blue letter
    QTest::keyClicks(edit.get(), "X");
    EXPECT_EQ(edit->Text(), "abXcd\r\nefgh\r\n");
    EXPECT_EQ(edit->FontAt(2), Red);
    EXPECT_EQ(edit->FontAt(3), Blue);
    EXPECT_EQ(edit->FontAt(7), Red) << "the next line moved along";

    Caret(0); // nothing on the left: the right neighbour's font
    QTest::keyClicks(edit.get(), "Y");
    EXPECT_EQ(edit->FontAt(0), Red);

    Caret(5); // Enter after the blue "cd" splits the line; the break is blue
    QTest::keyClick(edit.get(), Qt::Key_Return);
    QTest::keyClicks(edit.get(), "Z");
    EXPECT_EQ(edit->Text(), "YabXc\r\nZd\r\nefgh\r\n");
    EXPECT_EQ(edit->FontAt(5), Blue);
    EXPECT_EQ(edit->FontAt(7), Blue);
    EXPECT_EQ(edit->FontAt(8), Blue);
    EXPECT_EQ(edit->FontAt(11), Red);
    EXPECT_EQ(edit->FontAt(13), edit->BaseFont());

    Caret(6); // deleting the break joins the lines, fonts stay put
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    EXPECT_EQ(edit->Text(), "YabXcZd\r\nefgh\r\n");
    EXPECT_EQ(edit->FontAt(5), Blue);
    EXPECT_EQ(edit->FontAt(9), Red);
    ExpectLayoutsMatchShadow();

    // Pasting over a selection replaces only what differs: "ef" -> "eX" keeps
    // the red "e" where it was instead of giving it the font of the line break.
    Colour(11, 12, Blue); // "g"
    edit->SetSelStart(9);
    edit->SetSelLength(2);
    changes = 0;
    QGuiApplication::clipboard()->setText("eX");
    edit->paste();
    EXPECT_EQ(edit->Text(), "YabXcZd\r\neXgh\r\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->FontAt(8), edit->BaseFont()); // the line break before "e"
    EXPECT_EQ(edit->FontAt(9), Red);
    EXPECT_EQ(edit->FontAt(10), Red);
    EXPECT_EQ(edit->FontAt(11), Blue);
    ExpectLayoutsMatchShadow();
}

TEST_F(QtRichEditTest, FontRunsDrawOnlyWhatChanged) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    edit->SetText(text);
    const std::size_t size = edit->Text().size();
    // Red from offset 10 to the end of line 3; the last runs leave a gap of base.
    edit->ApplyFontRuns({edit->BaseFont(), Red, Blue}, {{0, 10, 0}, {10, 20, 1}, {30, 5, 2}});
    EXPECT_EQ(edit->FontAt(9), edit->BaseFont());
    EXPECT_EQ(edit->FontAt(10), Red);
    EXPECT_EQ(edit->FontAt(29), Red);
    EXPECT_EQ(edit->FontAt(30), Blue);
    EXPECT_EQ(edit->FontAt(35), edit->BaseFont());
    EXPECT_EQ(edit->FontAt(size), edit->BaseFont());
    ExpectLayoutsMatchShadow();

    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit.get()));
    edit->viewport()->repaint(); // lays out what is on screen
    const auto laidOut = [&](int block) {
        return edit->document()->findBlockByNumber(block).layout()->lineCount() > 0;
    };
    ASSERT_TRUE(laidOut(0) && laidOut(23));

    QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
    QSignalSpy blockUpdates(layout, &QAbstractTextDocumentLayout::updateBlock);
    QSignalSpy updates(layout, &QAbstractTextDocumentLayout::update);
    edit->ApplyFontRuns({edit->BaseFont(), Red, Blue}, {{0, 10, 0}, {10, 20, 1}, {30, 5, 2}});
    EXPECT_EQ(blockUpdates.count() + updates.count(), 0) << "same runs again";

    // One block changes colour: it alone is laid out and repainted (a change of
    // height would move the lines below and repaint the view).
    TFont green = edit->BaseFont();
    green.Color = clLime;
    edit->ApplyFontRuns({edit->BaseFont(), Red, Blue, green},
                        {{0, 10, 0}, {10, 20, 1}, {30, 5, 2}, {35, 165, 0}, {200, 3, 3}});
    EXPECT_EQ(edit->FontAt(200), green); // block 23: lines 0-9 take 8 bytes, the others 9
    EXPECT_EQ(edit->FontAt(203), edit->BaseFont());
    EXPECT_EQ(updates.count(), 0);
    ASSERT_EQ(blockUpdates.count(), 1);
    EXPECT_EQ(blockUpdates.at(0).at(0).value<QTextBlock>().blockNumber(), 23);
    EXPECT_TRUE(laidOut(22) && laidOut(23) && laidOut(24));

    // Typing in the coloured line redoes that line alone as well.
    blockUpdates.clear();
    Caret(201);
    QTest::keyClicks(edit.get(), "w");
    EXPECT_EQ(edit->FontAt(201), green);
    EXPECT_EQ(updates.count(), 0);
    ASSERT_EQ(blockUpdates.count(), 1);
    EXPECT_EQ(blockUpdates.at(0).at(0).value<QTextBlock>().blockNumber(), 23);
    ExpectLayoutsMatchShadow();
    EXPECT_EQ(edit->document()->availableUndoSteps(), 1);
}

TEST_F(QtRichEditTest, ALongColouredStoryShowsItsFontsButFormatsOnlyWhatIsShown) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line\r\n";
    edit->SetText(text);
    edit->ApplyFontRuns({Red}, {{0, edit->Text().size(), 0}});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit.get()));
    edit->viewport()->repaint();

    const auto formatted = [&](int number) {
        return !edit->document()->findBlockByNumber(number).layout()->formats().isEmpty();
    };
    EXPECT_TRUE(formatted(0) && formatted(5)) << "lines on screen";
    EXPECT_FALSE(formatted(1500)) << "a line far below the view";

    // Scrolled there, the line is drawn in its font.
    Caret(1500 * 6);
    edit->ensureCursorVisible();
    edit->viewport()->repaint();
    EXPECT_TRUE(formatted(1500));
    ExpectLayoutsMatchShadow();
}

TEST_F(QtRichEditTest, BaseFontAndBackgroundReachTheWidget) {
    edit->SetBaseFont(Blue);
    EXPECT_EQ(edit->BaseFont(), Blue);
    EXPECT_EQ(FromQFont(edit->font(), FromQColor(edit->palette().color(QPalette::Text))).Name,
              EncodeWindows1252(edit->font().family()));
    EXPECT_EQ(edit->font().pointSize(), 9);
    EXPECT_TRUE(edit->font().italic());
    EXPECT_EQ(FromQColor(edit->palette().color(QPalette::Text)), clBlue);
    edit->SetBackgroundColor(MakeColor(1, 2, 3));
    EXPECT_EQ(edit->BackgroundColor(), MakeColor(1, 2, 3));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(1, 2, 3));
    edit->SetText("abc");
    EXPECT_EQ(edit->FontAt(1), Blue) << "uncoloured text shows the base font";
}

TEST(FontConversionTest, FontsAndColoursRoundTrip) {
    EXPECT_EQ(ToQColor(MakeColor(1, 2, 3)), QColor(1, 2, 3)) << "0x00BBGGRR, red lowest";
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), 0x1E140Au);
    const TFont fonts[] = {
        MakeFont("Arial", 12, 0, clBlack),
        MakeFont("Times New Roman", 20, fsBold | fsItalic, MakeColor(255, 0, 255)),
        MakeFont("Courier New", 9, fsUnderline | fsStrikeOut, 0x00A5FF),
        MakeFont("Caf\xE9 Sans", 7, fsBold | fsItalic | fsUnderline | fsStrikeOut, clWhite),
    };
    for (const TFont& font : fonts) {
        EXPECT_EQ(FromCharFormat(ToCharFormat(font)), font) << font.Name;
        EXPECT_EQ(FromQFont(ToQFont(font), font.Color), font) << font.Name;
    }
    EXPECT_EQ(ToQFont(fonts[3]).family(), QString::fromUtf8("Caf\xC3\xA9 Sans"));
}

// ---- 8-bit text ----

TEST(Windows1252Test, EveryByteRoundTrips) {
    for (int byte = 0; byte < 256; ++byte) {
        const char16_t ch = Windows1252ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_EQ(UnicodeToWindows1252(ch), byte) << byte;
    }
    EXPECT_EQ(Windows1252ToUnicode(0xA7), u'\u00A7');
    EXPECT_EQ(Windows1252ToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(Windows1252ToUnicode(0x9F), u'\u0178');
    for (const unsigned char undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(Windows1252ToUnicode(undefined), char16_t{undefined});
    EXPECT_EQ(UnicodeToWindows1252(u'\u0080'), -1) << "C1 control with a code-page character";
    EXPECT_EQ(EncodeWindows1252(u"a\u4E2D\u20AC"), "a?\x80");
}

TEST_F(QtRichEditTest, EveryByteButLineBreaksRoundTripsThroughTheControl) {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            bytes.push_back(static_cast<char>(byte));
    const std::string text = bytes + "\r\n\xA7$1x\xA7%\r\n";
    edit->SetText(text);
    EXPECT_EQ(edit->Text(), text);
    EXPECT_EQ(edit->Line(0), bytes);
    EXPECT_EQ(edit->document()->firstBlock().text().at(0xA7 - 2), QChar(0xA7));

    // Typed characters go through the same table.
    Caret(edit->Text().size());
    TypeText(QString::fromUtf8("\xE2\x82\xAC\xC3\xA4"));
    EXPECT_EQ(edit->Text(), text + "\x80\xE4\r\n");
}

// A "?" in their place would be text the author never typed: typed and composed
// characters the code page lacks are left out, pasted ones only once the user
// agrees to insert the rest.
TEST_F(QtRichEditTest, CharactersTheCodePageLacksAreLeftOut) {
    QSignalSpy refused(edit.get(), &TQtRichEdit::charactersRefused);
    edit->SetText("ab");
    Caret(1);
    changes = 0;
    TypeText(QString::fromUtf8("\xC5\x9B")); // s acute
    EXPECT_EQ(edit->Text(), "ab\r\n");
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.takeFirst().at(0).toString(), QString::fromUtf8("\u015B"));

    // A CJK character, an emoji (a surrogate pair) and a Unicode line separator.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8("\xE4\xB8\xAD|\xF0\x9F\x98\x80|\xE2\x80\xA8z"));
    test::MessageBoxSeen asked;
    test::ModalDriver driver;
    driver.Then(test::PressButton(QStringLiteral("Cancel"), &asked));
    edit->paste();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(edit->Text(), "ab\r\n");
    EXPECT_TRUE(
        asked.text.contains(QString::fromUtf8("\u201C\u4E2D\u201D, \u201C\U0001F600\u201D")))
        << asked.text.toStdString();

    driver.Then(test::PressButton(QStringLiteral("Insert the rest"), &asked));
    edit->paste();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(edit->Text(), "a||\r\nzb\r\n");
    EXPECT_EQ(EncodeWindows1252(edit->toPlainText().replace(u'\n', QString("\r\n"))) + "\r\n",
              edit->Text())
        << "screen and text agree";
    EXPECT_EQ(changes, 1);

    // Nothing left to insert: no question, only the note.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xE4\xB8\xAD"));
    refused.clear();
    edit->paste();
    EXPECT_EQ(edit->Text(), "a||\r\nzb\r\n");
    EXPECT_EQ(refused.count(), 1);

    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("\xE2\x84\x96!")); // numero sign
    QCoreApplication::sendEvent(edit.get(), &composed);
    EXPECT_EQ(edit->Text(), "a||\r\nz!b\r\n");
}

// ---- The same colouring as the memory control ----

// One story shown twice: in the Qt control and in the memory control, each with
// its own story document, coloured by the same Highlight.
class SameColouringTest : public QtRichEditTest {
protected:
    SameColouringTest() {
        const TFont base = MakeFont("Arial", 10, 0, clBlack);
        edit->SetBaseFont(base);
        memory.SetBaseFont(base);
        qtDoc = std::make_unique<TQOREditorRTF>(*edit);
        memoryDoc = std::make_unique<TQOREditorRTF>(memory);
    }

    void AddUserFont(const TFont& font) {
        qtDoc->UserFonts.Add(std::make_unique<TFont>(font));
        memoryDoc->UserFonts.Add(std::make_unique<TFont>(font));
    }

    void HighlightBoth() {
        qtDoc->Highlight();
        memoryDoc->Highlight();
    }

    // Every character: the font the Qt control reports and the font its layouts
    // draw (line breaks are not drawn) equal the memory control's.
    void ExpectSameFonts() {
        ASSERT_EQ(edit->Text(), memory.Text());
        const std::vector<TFont> drawn = DrawnFonts();
        const std::string& text = edit->Text();
        for (std::size_t i = 0; i < text.size(); ++i) {
            const TFont expected = memory.FontAt(i);
            ASSERT_EQ(edit->FontAt(i), expected) << "offset " << i;
            if (text[i] == '\r' || text[i] == '\n')
                continue;
            TFont shown = drawn[i];
            shown.Charset = expected.Charset;
            ASSERT_EQ(shown, expected) << "drawn at offset " << i;
        }
    }

    MemoryRichEdit memory;
    std::unique_ptr<TQOREditorRTF> qtDoc;
    std::unique_ptr<TQOREditorRTF> memoryDoc;
};

TEST_F(SameColouringTest, WorkedExample) {
    AddUserFont(MakeFont("Times New Roman", 14, fsBold, MakeColor(255, 0, 255)));
    const std::string text = "say \"no\"\r\n<BODY>\r\nHe said \"Hello\" (softly)\r\n$$Intro\r\n"
                             "\xA7$1Big\xA7% text\r\n// note\r\n<END>\r\n";
    edit->SetText(text);
    memory.SetText(text);
    edit->SetSelStart(20);
    edit->SetSelLength(5);
    memory.SetSelStart(20);
    memory.SetSelLength(5);
    HighlightBoth();
    ExpectSameFonts();
    EXPECT_EQ(edit->FontAt(26), qtDoc->SpeechSpan.Font);
    EXPECT_EQ(edit->FontAt(55), *qtDoc->UserFonts.Get(0));
    EXPECT_EQ(edit->FontAt(53), qtDoc->KeywordFont);
    EXPECT_EQ(edit->SelStart(), 20u);
    EXPECT_EQ(edit->SelLength(), 5u);
    EXPECT_EQ(qtDoc->Markers, memoryDoc->Markers);
}

TEST_F(SameColouringTest, LargeStoryLoadedEditedAndColouredAgain) {
    QTemporaryDir folder;
    const std::string path = QFile::encodeName(folder.filePath("story.qor")).toStdString();
    {
        const std::string story = GenerateStory(3000, 7);
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(story.data(), static_cast<qint64>(story.size()));
    }
    // Loading parses the header (user fonts included), rewrites it line by line
    // and colours the text.
    qtDoc->LoadFromFile(path);
    memoryDoc->LoadFromFile(path);
    ASSERT_GT(qtDoc->UserFonts.Count(), 0);
    ExpectSameFonts();

    // The user types in the middle, with Enter and Backspace; both controls take
    // the same edits, then both are coloured again.
    const std::size_t middle = edit->Text().size() / 2;
    Caret(middle);
    memory.SetSelStart(middle);
    QTest::keyClicks(edit.get(), "\"Hi (x");
    memory.UserReplace(middle, 0, "\"Hi (x");
    QTest::keyClick(edit.get(), Qt::Key_Return);
    memory.UserReplace(middle + 6, 0, "\r\n");
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    memory.UserReplace(middle + 5, 3, "");
    ExpectSameFonts(); // typed text took its left neighbour's font in both
    HighlightBoth();
    ExpectSameFonts();
    EXPECT_EQ(qtDoc->Markers, memoryDoc->Markers);
}

// The user's undo history: an opened or new story has none, and a header rewrite
// is one step that undoes and redoes whole.
TEST_F(SameColouringTest, HeaderRewriteIsOneUndoStepAndAnOpenedStoryHasNone) {
    const std::string sample = QOR_SOURCE_DIR "/examples/sample.qor";
    qtDoc->LoadFromFile(sample);
    memoryDoc->LoadFromFile(sample);
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    const std::string opened = edit->Text();
    // Typing just before stays a step of its own.
    const std::size_t end = opened.rfind("<END>");
    Caret(end);
    QTest::keyClicks(edit.get(), "Hi");
    memory.UserReplace(end, 0, "Hi");
    const std::string typed = edit->Text();
    ASSERT_EQ(typed, memory.Text());

    // A longer header: more lines than before, and every one of them rewritten.
    for (TQOREditorRTF* doc : {qtDoc.get(), memoryDoc.get()}) {
        doc->Author = "Someone Else";
        doc->UserFonts.Add(std::make_unique<TFont>(Blue));
        doc->WriteHeader();
    }
    const std::string rewritten = memory.Text();
    ASSERT_EQ(edit->Text(), rewritten);
    ASSERT_NE(rewritten, typed);

    edit->undo();
    EXPECT_EQ(edit->Text(), typed);
    edit->undo();
    EXPECT_EQ(edit->Text(), opened);
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    edit->redo();
    edit->redo();
    EXPECT_EQ(edit->Text(), rewritten);
    ExpectLayoutsMatchShadow();

    qtDoc->NewDocument();
    EXPECT_FALSE(edit->document()->isUndoAvailable());
}

TEST_F(SameColouringTest, SampleStoryLoadsAndColoursAlike) {
    const std::string sample = QOR_SOURCE_DIR "/examples/sample.qor";
    ASSERT_NO_THROW(qtDoc->LoadFromFile(sample));
    ASSERT_NO_THROW(memoryDoc->LoadFromFile(sample));
    EXPECT_EQ(qtDoc->UserFonts.Count(), 2);
    EXPECT_EQ(qtDoc->Markers, (std::vector<std::string>{"Shore", "Tower"}));
    ExpectSameFonts();
}

} // namespace
} // namespace qor

// The View menu: line numbers, word wrap and zoom, and how they, the window's
// place and size are kept in the settings file between runs.
#include "MainWindowFixture.h"
#include "panels/LineNumberGutter.h"
#include "panels/ViewOptions.h"
#include "widgets/FontConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

namespace qor::test {
namespace {

// Drives the view through its menu actions, shortcuts and wheel events, then compares what is
// drawn with what the story holds. The first fixture shows the window and processes events,
// because gutter, wrapping and fonts are measured on laid-out text. The second runs the program
// several times over one settings file: start, change the view, close, and compare the file's
// bytes. In both, line numbers, wrapping and zoom must leave the text, its fonts and the modified
// flag alone.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class ViewMenuTest : public MainWindowTest {
protected:
    // The window is shown, made active and focused because shortcuts sent by key clicks need an
    // active window. Handling the pending events lets the first layout happen before a test
    // measures anything.
    void SetUp() override {
        MainWindowTest::SetUp();
        FirstRun = false;
        main_->show();
        QApplication::setActiveWindow(main_);
        edit_->setFocus();
        QCoreApplication::processEvents();
    }
    TLineNumberGutter* Gutter() const {
        return edit_->findChild<TLineNumberGutter*>(QStringLiteral("LineNumbers"));
    }
    // Returns only the numbers now on screen, top to bottom, so tests compare the first few and
    // not the whole list.
    QStringList NumbersShown() const {
        QStringList numbers;
        for (const auto& number : Gutter()->VisibleNumbers())
            numbers << number.Text;
        return numbers;
    }
    // The point size a block's coloured text is drawn in (its first layout format).
    qreal DrawnSizeOfFormattedText(int blockNumber) const {
        const QTextBlock block = edit_->document()->findBlockByNumber(blockNumber);
        edit_->blockBoundingGeometry(block); // the block gets its formats when it is laid out
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        // A block without formats gives -1, which no expected size can match by chance.
        return formats.isEmpty() ? -1 : formats.front().format.fontPointSize();
    }
    // `delta` is the angle a wheel turned, where 120 is one notch and positive is away from the
    // user. The event goes to the viewport, the widget that receives wheel events in a scroll
    // area.
    void Wheel(Qt::KeyboardModifiers modifiers, int delta) {
        QWidget* target = edit_->viewport();
        const QPointF at(20, 20);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    }
};

TEST_F(ViewMenuTest, TheViewMenuHoldsItsItemsWithoutFunctionKeys) {
    const QList<QAction*> items = main_->View1->actions();
    ASSERT_GE(items.size(), 6);
    // The separator has no member of its own, so items[2] stands in for itself here and the next
    // check tells what it is. Further items may follow these six.
    EXPECT_EQ(items.mid(0, 6),
              (QList<QAction*>{main_->LineNumbers1, main_->WordWrap1, items[2], main_->ZoomIn1,
                               main_->ZoomOut1, main_->ResetZoom1}));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(main_->LineNumbers1->text(), "Line &Numbers");
    EXPECT_EQ(main_->WordWrap1->text(), "&Word Wrap");
    EXPECT_TRUE(main_->LineNumbers1->isCheckable());
    EXPECT_TRUE(main_->WordWrap1->isCheckable());
    EXPECT_FALSE(main_->LineNumbers1->isChecked());
    EXPECT_FALSE(main_->WordWrap1->isChecked());
    EXPECT_EQ(main_->ZoomIn1->text(), "Zoom &In");
    // On many keyboards plus is the shifted equals key, so Ctrl+= zooms in without Shift.
    EXPECT_EQ(main_->ZoomIn1->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
    EXPECT_EQ(main_->ZoomOut1->text(), "Zoom &Out");
    EXPECT_EQ(main_->ZoomOut1->shortcut(), QKeySequence("Ctrl+-"));
    EXPECT_EQ(main_->ResetZoom1->text(), "&Reset Zoom");
    EXPECT_EQ(main_->ResetZoom1->shortcut(), QKeySequence("Ctrl+0"));
}

TEST_F(ViewMenuTest, LineNumbersStandBesideTheTextAndFollowScrollingAndEdits) {
    ShowText(NumberedLines(99));
    TFont ink = edit_->BaseFont();
    // Red ink on blue is easy to tell apart in the grabbed image below.
    ink.Color = clRed;
    edit_->SetBaseFont(ink);
    edit_->SetBackgroundColor(clBlue);
    ASSERT_NE(Gutter(), nullptr);
    EXPECT_FALSE(Gutter()->isVisible());
    EXPECT_EQ(edit_->viewportMargins().left(), 0);

    main_->LineNumbers1->trigger();
    QCoreApplication::processEvents();
    TLineNumberGutter* gutter = Gutter();
    ASSERT_TRUE(gutter->isVisible());
    const QFontMetrics metrics(edit_->font());
    // Room for "100" (the empty line after the last break is a line too), and the
    // text starts right after the gutter.
    EXPECT_GE(gutter->width(), metrics.horizontalAdvance(QStringLiteral("100")));
    EXPECT_EQ(edit_->viewportMargins().left(), gutter->width());
    // QRect::right() is the last column inside the rectangle, so one more is where the viewport
    // must start.
    EXPECT_EQ(gutter->geometry().right() + 1, edit_->viewport()->geometry().left());
    EXPECT_EQ(gutter->height(), edit_->viewport()->height());

    QStringList numbers = NumbersShown();
    ASSERT_GE(numbers.size(), 3);
    EXPECT_EQ(numbers.mid(0, 3), (QStringList{"1", "2", "3"}));
    // Each number stands on its line's baseline.
    const QRect firstLine = edit_->cursorRect(QTextCursor(edit_->document()->firstBlock()));
    const int baseline = gutter->VisibleNumbers().front().Baseline;
    EXPECT_GT(baseline, firstLine.top());
    EXPECT_LE(baseline, firstLine.bottom());

    // Drawn in the story's colours: its background and its base font's colour.
    const QImage image = gutter->grab().toImage();
    // A pixel near the lower left corner, away from the digits, shows the plain background.
    EXPECT_EQ(QColor(image.pixel(1, image.height() - 2)), ToQColor(clBlue));
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x + 2 < image.width() && !inked; ++x) {
            const QColor c(image.pixel(x, y));
            // Smoothed edges mix red with blue, and an even mix of about 128 each does not count.
            // One pixel of nearly pure red is enough.
            inked = c.red() > 200 && c.green() < 60 && c.blue() < 100;
        }
    EXPECT_TRUE(inked);

    edit_->verticalScrollBar()->setValue(49);
    QCoreApplication::processEvents();
    numbers = NumbersShown();
    ASSERT_FALSE(numbers.isEmpty());
    EXPECT_EQ(numbers.front(), "50");

    // A thousand lines need a fourth digit.
    const int threeDigits = gutter->width();
    // 901 more lines on top of the 99 and the empty last one take the count past 999.
    edit_->InsertLine(0, NumberedLines(901));
    QCoreApplication::processEvents();
    EXPECT_GE(gutter->width(), threeDigits + metrics.horizontalAdvance(u'9'));
    EXPECT_EQ(edit_->viewportMargins().left(), gutter->width());

    // The second trigger switches the gutter off, and the text must get its margin back.
    main_->LineNumbers1->trigger();
    EXPECT_FALSE(gutter->isVisible());
    EXPECT_EQ(edit_->viewportMargins().left(), 0);
}

TEST_F(ViewMenuTest, AWrappedLineHasOneNumber) {
    // Eighty words of five characters make one line of 400, too wide for the window, so it must
    // wrap.
    std::string words;
    for (int i = 0; i < 80; ++i)
        words += "word ";
    ShowText("short\r\n" + words + "\r\nlast\r\n");
    main_->WordWrap1->trigger();
    main_->LineNumbers1->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(NumbersShown().mid(0, 3), (QStringList{"1", "2", "3"}));
    const auto drawn = Gutter()->VisibleNumbers();
    const QTextBlock wrapped = edit_->document()->findBlockByNumber(1);
    // Without a second row the distance check below would say nothing about wrapping. If every row
    // had a number, the next baseline would be one row down; more than one and a half rows shows
    // that the wrapped rows were passed over.
    ASSERT_GT(wrapped.layout()->lineCount(), 1);
    // The third number stands below all the rows of the second line.
    EXPECT_GT(drawn[2].Baseline - drawn[1].Baseline,
              static_cast<int>(wrapped.layout()->lineAt(0).height() * 1.5));
}

TEST_F(ViewMenuTest, WordWrapWrapsOnScreenOnlyAndTheStoryStaysAsItWas) {
    const std::string longLine = "\"" + std::string(80, 'a') + " " + std::string(80, 'b') +
                                 " and then some more words to wrap\"";
    const std::string text = "QOR 4,0\r\n" + longLine + "\r\nsecond line\r\n<END>\r\n";
    ShowText(text);
    // The first line takes nine bytes, so offset 150 is 141 bytes into the long line, among the
    // "b"s and past the point where it can wrap.
    edit_->SetSelStart(150);
    EXPECT_EQ(main_->WordWrap1->isChecked(), false);

    main_->WordWrap1->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main_->WordWrap1->isChecked());
    EXPECT_EQ(edit_->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    const QTextBlock block = edit_->document()->findBlockByNumber(1);
    EXPECT_GT(block.layout()->lineCount(), 1) << "the long line shows on several rows";

    // The line list, the offsets and the saved text do not see the rows.
    EXPECT_EQ(edit_->LineCount(), 4);
    EXPECT_EQ(edit_->Line(1), longLine);
    EXPECT_EQ(edit_->Line(2), "second line");
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_EQ(edit_->SelStart(), 150u);
    // Places the caret by offset beyond the wrapped line. The block number must still be 2, so
    // screen rows count neither as lines nor as bytes.
    const std::size_t second = text.find("second");
    edit_->SetSelStart(second);
    EXPECT_EQ(edit_->textCursor().block().blockNumber(), 2);
    EXPECT_EQ(edit_->SelStart(), second);
    const QString saved = folder_.Path("wrapped.qor");
    EditorRTF->SaveToFile(QFile::encodeName(saved).toStdString());
    // The file must match byte for byte: a break made on screen may not turn into a line break on
    // disk.
    EXPECT_EQ(ReadBytes(saved), text);
    EXPECT_FALSE(MainForm->Session.FileModified);

    main_->WordWrap1->trigger();
    EXPECT_EQ(edit_->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Switching off brings the long line back to a single row.
    EXPECT_EQ(edit_->document()->findBlockByNumber(1).layout()->lineCount(), 1);
}

TEST_F(ViewMenuTest, ZoomScalesTheDrawnFontsButNotTheStorysFonts) {
    ShowText("plain\r\ntitle\r\n");
    TFont base = edit_->BaseFont();
    // Fixed sizes of 12 and 20 let the zoomed sizes below be worked out exactly.
    base.Size = 12;
    edit_->SetBaseFont(base);
    TFont title = base;
    title.Size = 20;
    title.Style = fsBold;
    // "plain\r\n" takes seven bytes, so the selection from 7 with length 5 is the word "title".
    edit_->SetSelStart(7);
    edit_->SetSelLength(5);
    edit_->SetSelFont(title);
    const QTextBlock titleBlock = edit_->document()->findBlockByNumber(1);
    const std::string text = edit_->Text();
    ASSERT_DOUBLE_EQ(DrawnSizeOfFormattedText(1), 20.0);
    // Measured before zooming, so the later check shows that the rows grow along with the letters.
    const qreal rowHeight =
        edit_->document()->documentLayout()->blockBoundingRect(titleBlock).height();

    // Ctrl+= (and Ctrl++) from the keyboard, through the menu's shortcuts.
    QTest::keyClick(main_, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(main_, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(main_, Qt::Key_Equal, Qt::ControlModifier);
    // Three steps of ten percent from 100. The base font is then drawn at 12 * 1.3 = 15.6 points
    // and the title at 26.
    EXPECT_EQ(edit_->Zoom(), 130);
    EXPECT_DOUBLE_EQ(edit_->font().pointSizeF(), 12 * 1.3);
    EXPECT_DOUBLE_EQ(DrawnSizeOfFormattedText(1), 20 * 1.3);
    EXPECT_GT(edit_->document()->documentLayout()->blockBoundingRect(titleBlock).height(),
              rowHeight * 1.2);

    // The story's own fonts, its text and its modified state are untouched.
    EXPECT_EQ(edit_->BaseFont().Size, 12);
    // FontAt gives the font as the story holds it, at size 20, although it is drawn at 26.
    EXPECT_EQ(edit_->FontAt(8), title);
    EXPECT_EQ(edit_->FontAt(0), base);
    EXPECT_EQ(edit_->Text(), text);
    EXPECT_FALSE(MainForm->Session.FileModified);
    // Neither setting fonts nor zooming adds an undo step, so Undo cannot stop at a mere change of
    // looks.
    EXPECT_FALSE(edit_->document()->isUndoAvailable());

    // A font given while zoomed is drawn zoomed too.
    TFont speech = base;
    speech.Size = 10;
    edit_->SetSelStart(0);
    edit_->SetSelLength(5);
    edit_->SetSelFont(speech);
    // Drawn at 13 points while the story keeps 10, so the zoom must not be written back into the
    // font.
    EXPECT_DOUBLE_EQ(DrawnSizeOfFormattedText(0), 10 * 1.3);
    EXPECT_EQ(edit_->FontAt(0).Size, 10);

    QTest::keyClick(main_, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(edit_->Zoom(), 120);
    QTest::keyClick(main_, Qt::Key_0, Qt::ControlModifier);
    // Reset goes straight from 120 to 100. The drawn sizes return to exactly 12, 20 and 10, with
    // no rounding left from the steps between.
    EXPECT_EQ(edit_->Zoom(), 100);
    EXPECT_DOUBLE_EQ(edit_->font().pointSizeF(), 12);
    EXPECT_DOUBLE_EQ(DrawnSizeOfFormattedText(1), 20);
    EXPECT_DOUBLE_EQ(DrawnSizeOfFormattedText(0), 10);
}

TEST_F(ViewMenuTest, ANewBaseFontIsDrawnAtTheCurrentZoom) {
    main_->ZoomIn1->trigger();
    main_->ZoomIn1->trigger();
    TFont base = edit_->BaseFont();
    base.Size = 10;
    edit_->SetBaseFont(base);
    // Two steps make 120 percent, and 10 * 1.2 is 12. The story's size stays 10.
    EXPECT_DOUBLE_EQ(edit_->font().pointSizeF(), 12.0);
    EXPECT_EQ(edit_->BaseFont().Size, 10);
}

TEST_F(ViewMenuTest, CtrlWheelZoomsWithinBoundsAndAPlainWheelScrolls) {
    // Three hundred lines give the plain wheel at the end something to scroll, even at the
    // smallest zoom.
    ShowText(NumberedLines(300));
    Wheel(Qt::ControlModifier, 120);
    EXPECT_EQ(edit_->Zoom(), 110);
    // Two notches back in one event count as two steps, from 110 to 90.
    Wheel(Qt::ControlModifier, -240);
    EXPECT_EQ(edit_->Zoom(), 90);
    // A fine wheel zooms once its parts make up a notch.
    Wheel(Qt::ControlModifier, 60);
    // Half a notch is remembered but does not zoom yet. The next 60 completes 120 and gives one
    // step, from 90 to 100.
    EXPECT_EQ(edit_->Zoom(), 90);
    Wheel(Qt::ControlModifier, 60);
    EXPECT_EQ(edit_->Zoom(), 100);

    // Sixty steps run into the upper limit, where further ones have no effect; sixty notches back
    // then reach the lower one.
    for (int i = 0; i < 60; ++i)
        main_->ZoomIn1->trigger();
    EXPECT_EQ(edit_->Zoom(), MaxZoom);
    for (int i = 0; i < 60; ++i)
        Wheel(Qt::ControlModifier, -120);
    EXPECT_EQ(edit_->Zoom(), MinZoom);
    EXPECT_EQ(edit_->BaseFont().Size, 10); // the font the window was created with

    const int zoom = edit_->Zoom();
    // Three notches without Ctrl must move the scroll bar and leave the zoom where it was.
    Wheel(Qt::NoModifier, -360);
    EXPECT_EQ(edit_->Zoom(), zoom);
    EXPECT_GT(edit_->verticalScrollBar()->value(), 0);
}

// ---- Kept between runs ----

class ViewSettingsTest : public MainWindowTest {
protected:
    QString Ini() const { return folder_.Path("QOREditor.ini"); }
    // A new run of the program in the same working folder.
    void Restart() {
        // The old forms are destroyed before new ones are built; assigning alone would build the
        // new set while the old one still exists. After this, main_ and edit_ point at destroyed
        // objects until they are set again below, so pointers a test took earlier must not be
        // used.
        forms_.reset();
        forms_ = std::make_unique<TApplicationForms>();
        main_ = MainForm;
        edit_ = MainForm->RTFEdit;
    }
    // Closes with a modified story, answering No: the original settings are written.
    void CloseSavingSettings() {
        // The flag makes closing ask its question. The check on Pending confirms that the question
        // came and was answered.
        MainForm->Session.FileModified = true;
        ModalDriver driver;
        driver.Then(Press(QMessageBox::No));
        EXPECT_TRUE(main_->close());
        EXPECT_EQ(driver.Pending(), 0u);
    }
    // substr throws when `at` lies beyond the end, so the first use checks the length beforehand.
    static std::string After(const std::string& text, std::size_t at) { return text.substr(at); }
    // Where the window's inside stands and how large it is.
    QRect Placement() const { return main_->geometry(); }
};

TEST_F(ViewSettingsTest, ViewAndWindowAreKeptInSectionsOfTheirOwnBesideTheOriginalBytes) {
    // A run that changes nothing of the view writes the original sections alone.
    StartUp({Press(QMessageBox::Ok)}); // the file is created with its defaults
    CloseSavingSettings();
    // Keeps the bytes of a run with an untouched view, against which the later files are compared.
    const std::string original = ReadBytes(Ini());
    ASSERT_NE(original.find("[Editor]"), std::string::npos);
    EXPECT_EQ(original.find("[View]"), std::string::npos);
    EXPECT_EQ(original.find("[Window]"), std::string::npos);

    Restart();
    StartUp();
    // The place and size used when the file has no [Window] section.
    EXPECT_EQ(Placement(), QRect(220, 149, 696, 480));
    main_->LineNumbers1->trigger();
    main_->WordWrap1->trigger();
    main_->ZoomIn1->trigger();
    main_->ZoomIn1->trigger();
    main_->ZoomIn1->trigger();
    main_->setGeometry(30, 40, 500, 350);
    CloseSavingSettings();
    const std::string written = ReadBytes(Ini());
    // Every original section and key, byte for byte as before; the new ones after.
    ASSERT_GE(written.size(), original.size());
    // The old content must be an unchanged prefix, so the new sections may only be appended behind
    // it.
    EXPECT_EQ(written.substr(0, original.size()), original);
    EXPECT_EQ(After(written, original.size()),
              "[View]\r\nLineNumbers=1\r\nWordWrap=1\r\nZoom=130\r\n"
              "[Window]\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=350\r\n");

    Restart();
    StartUp();
    EXPECT_TRUE(main_->LineNumbers1->isChecked());
    EXPECT_TRUE(main_->WordWrap1->isChecked());
    EXPECT_TRUE(edit_->findChild<TLineNumberGutter*>()->isVisible());
    EXPECT_EQ(edit_->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(edit_->Zoom(), 130);
    // The plain font's 12 points at 130 percent give 15.6. The next check shows that the stored
    // size stays 12, so the zoom is not applied again on each run.
    EXPECT_DOUBLE_EQ(edit_->font().pointSizeF(), 12 * 1.3); // the plain font, zoomed
    EXPECT_EQ(EditorRTF->PlainFont.Size, 12);
    EXPECT_EQ(Placement(), QRect(30, 40, 500, 350));

    // A close with nothing unsaved writes a changed view, and nothing else.
    main_->WordWrap1->trigger();
    main_->ResetZoom1->trigger();
    EXPECT_TRUE(main_->close());
    const std::string reread = ReadBytes(Ini());
    EXPECT_EQ(reread.substr(0, original.size()), original);
    EXPECT_EQ(After(reread, original.size()),
              "[View]\r\nLineNumbers=1\r\nWordWrap=0\r\nZoom=100\r\n"
              "[Window]\r\nLeft=30\r\nTop=40\r\nWidth=500\r\nHeight=350\r\n");
}

TEST_F(ViewSettingsTest, AnUnchangedRunLeavesTheFileAsItWas) {
    // The file mixes an unreadable zoom with valid entries, so one bad value must not spoil the
    // others.
    const std::string mine = "[Editor]\r\n[View]\r\nZoom=abc\r\nLineNumbers=1\r\n"
                             "[Window]\r\nLeft=10\r\nTop=10\r\nWidth=400\r\nHeight=300\r\n";
    WriteBytes(Ini(), mine);
    StartUp();
    EXPECT_EQ(edit_->Zoom(), 100); // not a number: the default
    EXPECT_TRUE(main_->LineNumbers1->isChecked());
    EXPECT_TRUE(main_->close());
    // Nothing was changed in this run, so even "Zoom=abc" stays in the file and is not replaced by
    // the default that was used.
    EXPECT_EQ(ReadBytes(Ini()), mine);
}

TEST_F(ViewSettingsTest, AWindowOffEveryScreenOpensInItsDefaultPlace) {
    // The cases are worked out from the actual screen, so they hold on a display of any size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect saved;
        QRect expected;
    };
    // The saved place is used only when enough of the window would show. In the sliver case the
    // left edge is ten pixels short of the last column, which leaves eleven columns visible, and
    // that is too few. A size of zero also falls back to the default.
    const Case cases[] = {
        {"on screen", QRect(screen.left() + 10, screen.top() + 20, 400, 300),
         QRect(screen.left() + 10, screen.top() + 20, 400, 300)},
        {"far right", QRect(screen.right() + 2000, 100, 400, 300), QRect(220, 149, 696, 480)},
        {"above", QRect(100, screen.top() - 5000, 400, 300), QRect(220, 149, 696, 480)},
        {"a sliver on screen", QRect(screen.right() - 10, 100, 400, 300),
         QRect(220, 149, 696, 480)},
        {"no size", QRect(50, 50, 0, 0), QRect(220, 149, 696, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Ini(), "[Window]\r\nLeft=" + std::to_string(c.saved.left()) +
                              "\r\nTop=" + std::to_string(c.saved.top()) +
                              "\r\nWidth=" + std::to_string(c.saved.width()) +
                              "\r\nHeight=" + std::to_string(c.saved.height()) + "\r\n");
        // The file is written first and the forms rebuilt after, so that StartUp reads this case's
        // values into a fresh window.
        Restart();
        StartUp();
        EXPECT_EQ(Placement(), c.expected);
        EXPECT_FALSE(main_->isMaximized());
    }
}

TEST_F(ViewSettingsTest, AMaximizedWindowStartsMaximized) {
    // Left, Top, Width and Height describe the window as it is when not maximized and are kept
    // beside the Maximized entry.
    const std::string mine =
        "[Window]\r\nLeft=40\r\nTop=50\r\nWidth=400\r\nHeight=350\r\nMaximized=1\r\n";
    WriteBytes(Ini(), mine);
    StartUp();
    EXPECT_TRUE(main_->isMaximized());
    EXPECT_TRUE(main_->close());
    // The file must still hold 400 by 350. Writing the maximized size would lose the place to
    // return to.
    EXPECT_EQ(ReadBytes(Ini()), mine);
}

} // namespace
} // namespace qor::test

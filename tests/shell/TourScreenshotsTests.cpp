// The sample story in the whole window, with the problems panel, the story map and
// spelling all at work on it at once, and played in the preview beside the text, as
// the manual and the README show it, in the settings of a first start. The pictures
// land in the tests' screenshot folder.
#include "LayoutCheck.h"
#include "MainWindowFixture.h"
#include "core/QOREditorRTF.h"
#include "panels/PreviewText.h"
#include "panels/StoryMapView.h"
#include "panels/StoryPreview.h"
#include "shell/SpellingMenu.h"
#include "storycontrol/TextMarks.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <string>

namespace qor::test {
namespace {

// The words of a line under a mark layer.
QStringList MarkedWords(const QTextBlock& block, TMarkLayer layer) {
    QStringList words;
    for (const TMarkRange& mark : BlockMarks(block, layer))
        words << block.text().mid(mark.Position, mark.Length);
    return words;
}

TEST_F(MainWindowTest, TheSampleStoryWithProblemsMapAndSpellingTogether) {
    if (!QFile::exists(QStringLiteral("/usr/share/hunspell/en_US.dic")))
        GTEST_SKIP() << "the en_US dictionary is not installed";
    QFile sample(QStringLiteral(QOR_SOURCE_DIR "/examples/sample.qor"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    std::string story = sample.readAll().toStdString();
    // One misspelt word and one link to a section that is not written yet.
    const std::string sentence = "as you reach the old lighthouse.";
    const std::size_t at = story.find(sentence);
    ASSERT_NE(at, std::string::npos);
    story.replace(at, sentence.size(), "as you reach the old lighthuose.");
    const std::string option = "\xA7POS No ?= . #N";
    const std::size_t optionAt = story.find(option);
    ASSERT_NE(optionAt, std::string::npos);
    story.insert(optionAt, "\xA7POS Ask about the ship ?= Harbour #A\r\n");

    // The settings a first start writes, so the pictures show what a new user sees.
    main_->WriteDefaultSettings();
    StartUp();
    main_->resize(1200, 760);
    ASSERT_TRUE(ShowWindow());
    ASSERT_EQ(edit_->BackgroundColor(), clBlack);
    EditorRTF->LoadFromText(story);
    MainForm->Session.FileModified = false;

    auto* spelling = main_->findChild<TSpellingMenu*>();
    ASSERT_NE(spelling, nullptr);
    spelling->Choose("en_US");
    QSignalSpy mapShown(main_->StoryMapView1, &TStoryMapView::mapShown);
    main_->StoryMap1->trigger();
    ASSERT_TRUE(mapShown.wait(WaitLimitMs));

    const QTextDocument* doc = edit_->document();
    QTextBlock misspelt, brokenLink;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(QStringLiteral("lighthuose")))
            misspelt = block;
        if (block.text().contains(QStringLiteral("?= Harbour")))
            brokenLink = block;
    }
    ASSERT_TRUE(misspelt.isValid() && brokenLink.isValid());
    WaitFor([&] {
        return MarkedWords(misspelt, TMarkLayer::Spelling) ==
               QStringList{QStringLiteral("lighthuose")};
    });
    EXPECT_EQ(MarkedWords(misspelt, TMarkLayer::Spelling),
              QStringList{QStringLiteral("lighthuose")});
    EXPECT_TRUE(WaitFor([&] { return !BlockMarks(brokenLink, TMarkLayer::Problem).empty(); }));
    // The statement's words and the link target are no prose to spell.
    EXPECT_TRUE(MarkedWords(brokenLink, TMarkLayer::Spelling).isEmpty());

    QTest::qWait(100); // let the view draw what it was told
    SaveScreenshot(*main_, QStringLiteral("editor"));
    SaveScreenshot(*edit_, QStringLiteral("spelling"));
}

// The sample's picture, drawn here: a lighthouse on a night sky.
void DrawLighthouse(const QString& path) {
    QImage picture(320, 120, QImage::Format_RGB32);
    picture.fill(QColor(20, 30, 70));
    QPainter painter(&picture);
    painter.fillRect(0, 95, 320, 25, QColor(40, 60, 110));
    painter.fillRect(150, 30, 22, 70, Qt::white);
    painter.fillRect(150, 50, 22, 10, QColor(200, 30, 30));
    painter.setBrush(QColor(255, 230, 120));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(161, 26), QPoint(40, 10), QPoint(40, 42)}));
    painter.drawEllipse(QPoint(161, 26), 8, 8);
    painter.end();
    picture.save(path, "BMP");
}

TEST_F(MainWindowTest, TheSamplePlayedInThePreviewBesideTheText) {
    QFile sample(QStringLiteral(QOR_SOURCE_DIR "/examples/sample.qor"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const std::string story = sample.readAll().toStdString();
    WriteBytes(folder_.Path("sample.qor"), story);
    DrawLighthouse(folder_.Path("lighthouse.bmp"));

    main_->WriteDefaultSettings();
    StartUp();
    main_->resize(1200, 760);
    ASSERT_TRUE(ShowWindow());
    RunCommand([this] { main_->OpenDroppedFile(folder_.PathBytes("sample.qor")); });
    main_->ShowFileState();

    TStoryPreview* preview = main_->PreviewDock;
    main_->Preview1->trigger();
    ASSERT_TRUE(WaitFor([&] { return preview->UpToDate() && !preview->Pending(); }));
    // The reader at the shore: its text, the picture and the choice with its keys.
    EXPECT_TRUE(preview->ShownText().contains("The wind tears at your coat"));
    EXPECT_FALSE(preview->ShownText().contains("lighthouse.bmp"));
    EXPECT_EQ(preview->Prompt->text(), "What will you do?");
    ASSERT_EQ(preview->OptionButtons().size(), 4u);
    EXPECT_EQ(preview->OptionButtons()[0]->text(), "[C]  Climb the stairs");

    QTest::qWait(100); // let the view draw what it was told
    SaveScreenshot(*main_, QStringLiteral("preview"));
}

} // namespace
} // namespace qor::test

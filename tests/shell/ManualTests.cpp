// The manual and the licence ship with the program: Info > Manual opens the
// manual's page, and the files the welcome text and the Legalnotice name exist.
#include "MainWindowFixture.h"
#include "shell/ManualFiles.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <string>

namespace qor::test {
namespace {

// Stands in for the desktop's browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

using ManualTest = MainWindowTest;

TEST_F(ManualTest, InfoEndsWithTheManualWhichOpensItsPageInTheBrowser) {
    const QList<QAction*> info = main_->Info1->actions();
    ASSERT_GE(info.size(), 2);
    EXPECT_TRUE(info[info.size() - 2]->isSeparator());
    EXPECT_EQ(info.last(), main_->Manual1);
    EXPECT_TRUE(main_->Manual1->shortcuts().isEmpty());

    TUrlCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "Open");
    main_->Manual1->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_EQ(browser.Opened.size(), 1);
    QFile page(browser.Opened[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("QOR Editor Manual")));
    EXPECT_TRUE(html.contains(QStringLiteral("Story Map")));
}

TEST_F(ManualTest, TheWelcomeTextAndTheLegalnoticeNameFilesThatShip) {
    // Every "Name.ext" the welcome text names as the manual or the licence exists.
    const QRegularExpression fileName(QStringLiteral("(Licence\\.txt|QOR-Editor-Manual\\.\\w+)"));
    int named = 0;
    for (int line = 0; line < edit_->LineCount(); ++line) {
        const QString text = QString::fromStdString(edit_->Line(line));
        for (const auto& match : fileName.globalMatch(text)) {
            ++named;
            EXPECT_FALSE(ShippedDocument(match.captured(1)).isEmpty())
                << match.captured(1).toStdString();
        }
    }
    EXPECT_EQ(named, 2);

    ModalDriver driver;
    QString notice;
    driver.Then([&notice](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        notice = box->text();
        box->accept();
    });
    main_->Legalnotice1Click();
    ASSERT_TRUE(notice.contains(QStringLiteral("Licence.txt")));
    const QString licence = ShippedDocument(QStringLiteral("Licence.txt"));
    ASSERT_FALSE(licence.isEmpty());
    QFile file(licence);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("without any warranty"));
}

// The lines of `text` from the first one to "<BODY>", without line ends.
QStringList HeaderLines(const QString& text) {
    QStringList header;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        header << QString(line).remove(QLatin1Char('\r'));
        if (header.last() == QStringLiteral("<BODY>"))
            return header;
    }
    return {};
}

TEST(ManualText, TheExampleHeaderIsTheSampleStorysHeader) {
    QFile manual(QStringLiteral(QOR_SOURCE_DIR "/docs/manual.md"));
    QFile sample(QStringLiteral(QOR_SOURCE_DIR "/examples/sample.qor"));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());
    const qsizetype example = page.indexOf(QStringLiteral("```\nQOR "));
    ASSERT_GE(example, 0);
    // The header is plain ASCII, so Latin-1 reads it as the story file holds it.
    const QStringList expected = HeaderLines(QString::fromLatin1(sample.readAll()));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(HeaderLines(page.mid(example + 4)), expected);
}

} // namespace
} // namespace qor::test

#include "ManualTests.moc"

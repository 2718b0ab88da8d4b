// The dialogs as windows on the desktop: each belongs to the main window, opens
// centred over it wherever it stands, and the sections view comes back to the
// front with its command. Window titles carry no application name of Qt's.
#include "MainWindowFixture.h"
#include "shell/ApplicationSetup.h"
#include "tagdialogs/SectionsForm.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>

namespace qor::test {
namespace {

class DialogWindowTest : public MainWindowTest {
protected:
    void TearDown() override {
        FirstRun = true;
        MainWindowTest::TearDown();
    }

    std::vector<QWidget*> Dialogs() const {
        const std::vector<QWidget*>& all = forms_->InCreationOrder();
        return {all.begin() + 1, all.end()};
    }

    // Puts the main window's centre at `centre` and shows it.
    void ShowMainCentredAt(QPoint centre) {
        FirstRun = false; // no start-up step on showing
        main_->resize(400, 300);
        main_->show();
        main_->move(centre - main_->frameGeometry().center() + main_->pos());
        QCoreApplication::processEvents();
    }
};

TEST_F(DialogWindowTest, EveryDialogIsATopLevelDialogOfTheMainWindow) {
    for (QWidget* dialog : Dialogs()) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        EXPECT_EQ(dialog->parentWidget(), main_);
        EXPECT_TRUE(dialog->isWindow());
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    }
}

// Two places for the main window, so a dialog that stays at the screen's centre or
// at a place of its own cannot pass; showing it again follows the moved window.
TEST_F(DialogWindowTest, EveryDialogOpensCentredOverTheMainWindow) {
    for (const QPoint centre : {QPoint(380, 290), QPoint(425, 315)}) {
        ShowMainCentredAt(centre);
        const QPoint mainCentre = main_->frameGeometry().center();
        for (QWidget* dialog : Dialogs()) {
            SCOPED_TRACE(dialog->windowTitle().toStdString());
            dialog->show();
            QCoreApplication::processEvents();
            const QPoint offset = dialog->frameGeometry().center() - mainCentre;
            EXPECT_LE(std::abs(offset.x()), 2) << offset.x() << "," << offset.y();
            EXPECT_LE(std::abs(offset.y()), 2) << offset.x() << "," << offset.y();
            dialog->hide();
        }
    }
}

TEST_F(DialogWindowTest, ShiftF1BringsTheOpenSectionsViewBackToTheFront) {
    ShowText("$$One\r\n");
    ShowMainCentredAt(QPoint(400, 300));
    main_->ViewSections1Click();
    ASSERT_TRUE(SectionsForm->isVisible());
    EXPECT_FALSE(SectionsForm->isModal());

    // The editor takes the focus; the open view lies behind it.
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    ASSERT_FALSE(SectionsForm->isActiveWindow());

    main_->ViewSections1Click();
    EXPECT_TRUE(QTest::qWaitForWindowActive(SectionsForm));
    EXPECT_TRUE(SectionsForm->isVisible());
}

TEST_F(DialogWindowTest, TitlesCarryNoApplicationDisplayName) {
    const QString before = QCoreApplication::applicationName();
    SetUpApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), "QOR Editor");
    // A display name of its own would stay when the program's name changes; Qt
    // appends such a name to every window title.
    QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Renamed");
    QCoreApplication::setApplicationName(before);

    FirstRun = false;
    main_->show();
    EXPECT_EQ(main_->windowHandle()->title(), "QOR Editor V1.0");
}

} // namespace
} // namespace qor::test

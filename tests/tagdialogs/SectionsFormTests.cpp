// The sections window on its own: where a marker's line starts, the list it is
// given, and the entry it reports as chosen.
#include "tagdialogs/SectionsForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

QStringList Entries(const TSectionsForm& form) {
    QStringList entries;
    for (int i = 0; i < form.ListBox1->count(); ++i)
        entries << form.ListBox1->item(i)->text();
    return entries;
}

TEST(SectionsForm, LooksAsDesignedAndShowsTheMarkersItIsGivenModelessly) {
    TSectionsForm form;
    EXPECT_EQ(form.windowTitle(), "Registered Sections");
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.Button1->text(), "Close");
    EXPECT_FALSE(form.isVisible());

    form.ShowMarkers({"Intro", "$$ y", "Caf\xE9"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(Entries(form), QStringList({"Intro", "$$ y", QStringLiteral("Caf\u00e9")}));

    form.ShowMarkers({});
    EXPECT_TRUE(Entries(form).isEmpty());
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
}

// Left open behind another window, the view comes to the front when it is given
// the markers again.
TEST(SectionsForm, ShowingTheMarkersAgainActivatesTheOpenWindow) {
    QWidget editor;
    editor.show();
    TSectionsForm form(&editor);
    form.ShowMarkers({"One"});
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    ASSERT_FALSE(form.isActiveWindow());

    form.ShowMarkers({"One", "Two"});
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(Entries(form), QStringList({"One", "Two"}));
}

TEST(SectionsForm, DoubleClickAndEnterReportTheEntryWithoutClosing) {
    TSectionsForm form;
    form.ShowMarkers({"Start", "Middle", "End"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy chosen(&form, &TSectionsForm::MarkerChosen);
    QListWidget* list = form.ListBox1;

    const QRect middle = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, middle.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, middle.center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 1);

    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 2);
    EXPECT_TRUE(form.isVisible()); // Enter does not press Close

    list->setCurrentRow(-1);
    form.ListBox1DblClick();
    EXPECT_EQ(chosen.count(), 0); // no entry, nothing chosen
}

} // namespace
} // namespace qor::test

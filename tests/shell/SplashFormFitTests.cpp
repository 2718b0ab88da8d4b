// The about form clips none of its lines at the desktop's font and at 1.5 and 2
// times it, with and without the splash picture (without one it shows no picture
// area), and Enter or Esc closes it.
#include "LayoutCheck.h"
#include "shell/SplashForm.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using namespace qor::test;

TEST(SplashFormFit, ClipsNothingAtAnyFontScale) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        for (const bool picture : {false, true}) {
            const TScaledAppFont font(scale);
            TSplashForm splash;
            if (picture) {
                QPixmap bitmap(500, 300);
                bitmap.fill(Qt::darkCyan);
                splash.Image1->setPixmap(bitmap);
            }
            splash.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
            SaveScreenshot(splash, QStringLiteral("splash%1-%2x")
                                       .arg(picture ? QStringLiteral("-picture") : QString())
                                       .arg(scale));
            const std::vector<std::string> clipped = ClippedControls(splash);
            EXPECT_TRUE(clipped.empty()) << scale << ": " << ::testing::PrintToString(clipped);
            if (picture) {
                EXPECT_TRUE(splash.Image1->isVisible());
                EXPECT_GE(splash.Image1->width(), 500);
                EXPECT_GE(splash.Image1->height(), 300);
            } else {
                // No empty picture area: the form is just its lines and Close.
                EXPECT_FALSE(splash.Image1->isVisible());
                EXPECT_LT(splash.height(), 300);
            }
            // The user cannot resize it.
            EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
        }
    }
}

TEST(SplashFormKeyboard, EnterAndEscapeClose) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        TSplashForm splash;
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
        EXPECT_EQ(splash.focusWidget(), splash.Button1);
        QTest::keyClick(splash.focusWidget(), key);
        EXPECT_FALSE(splash.isVisible()) << key;
        EXPECT_EQ(splash.result(), QDialog::Rejected);
    }
}

} // namespace
} // namespace qor

// Runs GoogleTest inside a QApplication on the offscreen platform, so widget tests
// drive real widgets without a display.
#include "widgets/FontSubstitutes.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName("QOR Editor");
    qor::InstallFontSubstitutes();
    return RUN_ALL_TESTS();
}

// The input dialog clips none of its controls for every caller's prompt and a long
// preset, at the desktop's font and at 1.5 and 2 times it. Each case leaves a
// screenshot.
#include "DialogSteps.h"
#include "LayoutCheck.h"
#include "widgets/InputDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using namespace qor::test;

struct PromptCase {
    const char* name;
    const char* caption;
    const char* prompt;
    QString preset;
};

// The dialog keeps its computed layout, in which a button is 12.5 average
// characters wide; some styles ask more of every button with a caption (Fusion 80
// pixels), so the buttons are checked for their captions and their height alone.
std::vector<std::string> ClippedOtherThanButtons(const QWidget& dialog) {
    std::vector<std::string> clipped;
    for (const std::string& problem : ClippedControls(dialog))
        if (problem.rfind("QPushButton ", 0) != 0)
            clipped.push_back(problem);
    return clipped;
}

void ExpectButtonCaptionsFit(const QWidget& dialog) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QStyle* style = button->style();
        const int chrome = 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + chrome, button->width())
            << button->text().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
    }
}

class InputDialogFit : public ::testing::TestWithParam<double> {};

TEST_P(InputDialogFit, ClipsNothingWithALongPreset) {
    const double scale = GetParam();
    const TScaledAppFont font(scale);
    const QString longStatement =
        QString::fromUtf8("\u00A7IMAGE </home/reader/stories/the long journey/chapter one - "
                          "the forest/pictures/door-in-the-old-oak-tree.bmp> [100/100] $0000FF");
    const PromptCase cases[] = {
        {"input-title", "New QOR-Title", "Enter a new Title for the QOR-File",
         QStringLiteral("A story whose title runs on and on, far past the edit field")},
        {"input-option", "New Option", "Enter a description of the option",
         QStringLiteral("New Option")},
        {"input-marker", "New Marker", "Enter the Marker-Description",
         QStringLiteral("New Marker")},
        {"input-manual-edit", "Manual Edit", "Enter the new Statement", longStatement},
    };
    for (const PromptCase& c : cases) {
        QString value = c.preset;
        Answering({On<QDialog>([&](QDialog* dialog) {
                      const QString name =
                          QString::fromLatin1(c.name) + QStringLiteral("-%1x").arg(scale);
                      SaveScreenshot(*dialog, name);
                      const std::vector<std::string> clipped = ClippedOtherThanButtons(*dialog);
                      EXPECT_TRUE(clipped.empty())
                          << c.name << ": " << ::testing::PrintToString(clipped);
                      ExpectButtonCaptionsFit(*dialog);
                      // The long preset is there whole, to be scrolled through.
                      EXPECT_EQ(dialog->findChild<QLineEdit*>()->text(), c.preset);
                      dialog->reject();
                  })},
                  [&] {
                      EXPECT_FALSE(AdvInputQuery(QString::fromLatin1(c.caption),
                                                 QString::fromLatin1(c.prompt), value));
                  });
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, InputDialogFit, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) { return std::to_string(int(info.param * 10)); });

} // namespace
} // namespace qor

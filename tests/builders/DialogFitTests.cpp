// The statement dialogs clip none of their controls in any state they can show, at
// the desktop's font and at 1.5 and 2 times it. Each case leaves a screenshot.
#include "DialogSteps.h"
#include "LayoutCheck.h"
#include "builders/ImageForm.h"
#include "builders/SelectForm.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace qor {
namespace {

using namespace qor::test;

// One state of a dialog to check. `open` is a function and not a finished dialog, so that the
// dialog is built inside the test, under that test's font.
struct FitCase {
    std::string name; // screenshot name before the scale
    std::function<std::unique_ptr<QDialog>()> open;
};

// GoogleTest prints a failing parameter through this operator instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const FitCase& c) {
    return out << c.name;
}

std::unique_ptr<TSelectForm> SelectWithOptionType(int type) {
    auto form = std::make_unique<TSelectForm>();
    form->SetAvailableMarkers({"Forest", "The cave behind the waterfall", "Cellar"});
    // The boxes follow a change of the type only, so Link comes after another one.
    form->RadioGroup1->SetItemIndex(TSwitchConfig::Terminator);
    // When Terminator itself is asked for, this repeats the index and toggles nothing.
    form->RadioGroup1->SetItemIndex(type);
    return form;
}

// A picture at the end of a long path, loaded through the picture dialog.
std::unique_ptr<TImageForm> ImageWithLongPath(bool transparent) {
    // Static, so that the calls share one folder, which lasts until the program ends.
    static QTemporaryDir dir;
    const QString folder =
        dir.filePath(QStringLiteral("pictures of the story/chapter one - the forest/large"));
    QDir().mkpath(folder);
    const QString picture = QDir(folder).filePath(QStringLiteral("door-in-the-old-oak-tree.bmp"));
    QFile file(picture);
    if (file.open(QIODevice::WriteOnly))
        file.write("BM");
    file.close();
    auto form = std::make_unique<TImageForm>();
    Answering({ChooseFile(picture)}, [&form] { form->Button1->click(); });
    form->CheckBox1->setChecked(transparent);
    return form;
}

// The first-use cases show a dialog straight from its constructor; the others fill it first, with
// markers or a long path.
const FitCase FitCases[] = {
    {"select-first-use", [] { return std::make_unique<TSelectForm>(); }},
    {"select-link", [] { return SelectWithOptionType(TSwitchConfig::Link); }},
    {"select-script", [] { return SelectWithOptionType(TSwitchConfig::ScriptCommand); }},
    {"select-terminator", [] { return SelectWithOptionType(TSwitchConfig::Terminator); }},
    {"image-first-use", [] { return std::make_unique<TImageForm>(); }},
    {"image-long-path", [] { return ImageWithLongPath(false); }},
    {"image-long-path-transparent", [] { return ImageWithLongPath(true); }},
};

class DialogFit : public ::testing::TestWithParam<std::tuple<FitCase, double>> {};

TEST_P(DialogFit, ClipsNothing) {
    const auto& [fitCase, scale] = GetParam();
    // Declared before the dialog, so that the dialog is built under the scaled font and destroyed
    // before `font` is.
    const TScaledAppFont font(scale);
    ModalDriver strays;
    const std::unique_ptr<QDialog> dialog = fitCase.open();
    dialog->show();
    // Sizes and positions are settled only once the window is on screen, so the check waits for
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

    // "select-link" at 1.5 becomes "select-link-1.5x"; at 1.0 the ending is "-1x", as arg() writes
    // no trailing zero.
    QString name = QString::fromStdString(fitCase.name) + QStringLiteral("-%1x").arg(scale);
    // Keeps the screenshots of runs at different pixel ratios apart.
    if (dialog->devicePixelRatio() != 1)
        name += QStringLiteral("-dpr%1").arg(dialog->devicePixelRatio());
    SaveScreenshot(*dialog, name);

    const std::vector<std::string> clipped = ClippedControls(*dialog);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
    dialog->close();
}

INSTANTIATE_TEST_SUITE_P(StatementDialogs, DialogFit,
                         ::testing::Combine(::testing::ValuesIn(FitCases),
                                            ::testing::Values(1.0, 1.5, 2.0)),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is written in tenths and hyphens are replaced: "select-link"
                             // at 1.5 becomes "select_link_15".
                             std::string name = std::get<0>(info.param).name + "_" +
                                                std::to_string(int(std::get<1>(info.param) * 10));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

} // namespace
} // namespace qor

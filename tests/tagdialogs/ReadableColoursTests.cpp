// Readable colours on the header dialogs' black background: the contrast rule,
// font samples that would vanish, frames and arrows that must show, and captions
// that look disabled when they are.
#include "tagdialogs/ConfigEditorForm.h"
#include "tagdialogs/DataTagForm.h"
#include "tagdialogs/FontTagForm.h"
#include "tagdialogs/ReadableColours.h"
#include "tagdialogs/UserFontTagForm.h"
#include "widgets/FontConversion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

std::string Name(const QColor& color) {
    return color.name().toStdString();
}

TEST(ContrastRatio, FollowsTheWcagFormula) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},   {Qt::white, Qt::black, 21.0}, // symmetric
        {Qt::red, Qt::red, 1.0},        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {Qt::blue, Qt::black, 2.44},    {Qt::red, Qt::black, 5.25},
        {Qt::yellow, Qt::black, 19.56}, {QColor(0xC0, 0xC0, 0xC0), Qt::black, 11.54},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << Name(c.a) << " on " << Name(c.b);
}

// A font colour keeps its background when it reads on it; otherwise it gets black
// or white behind it, whichever contrasts more, and then always reads.
TEST(ReadableBackdrop, KeepsAReadableBackgroundAndReplacesAnUnreadableOne) {
    struct Case {
        QColor text, background, backdrop;
    };
    const Case cases[] = {
        {Qt::white, Qt::black, Qt::black},
        {Qt::yellow, Qt::black, Qt::black},
        {QColor(0x80, 0x80, 0x80), Qt::black, Qt::black}, // 5.3:1 is enough
        {Qt::black, Qt::black, Qt::white},
        {Qt::blue, Qt::black, Qt::white},                 // 2.4:1 is not
        {QColor(0x00, 0x00, 0x80), Qt::black, Qt::white}, // navy
        {QColor(0x80, 0x00, 0x00), Qt::black, Qt::white}, // maroon
        {Qt::white, Qt::white, Qt::black},
        {Qt::yellow, Qt::white, Qt::black},
        {QColor(0x59, 0x59, 0x59), QColor(0x5A, 0x5A, 0x5A), Qt::white},
    };
    for (const Case& c : cases) {
        const QColor backdrop = ReadableBackdrop(c.text, c.background);
        EXPECT_EQ(backdrop, c.backdrop) << Name(c.text) << " on " << Name(c.background);
        EXPECT_GE(ContrastRatio(c.text, backdrop), MinimumContrast) << Name(c.text);
    }
}

// Every font sample stays visible on the black dialogs: the Font-Tag labels and
// the UserFont sample get a backdrop exactly when their colour needs one.
TEST(FontSamples, DarkFontsGetABackdropAndBrightOnesStayOnBlack) {
    TFontTagForm fontTag;
    TUserFontTagForm userFonts;
    const TColor colours[] = {clBlack, clBlue,   0x000080, 0x800000, 0x404040,
                              clWhite, clYellow, clRed,    clSilver, clLime};
    for (const TColor colour : colours) {
        for (TFontLabel* label : {fontTag.KeywordLabel, userFonts.Label2}) {
            label->SetFont(MakeFont("Arial", 12, 0, colour));
            const QColor text = ToQColor(colour);
            const QColor behind = label->BackdropColor();
            EXPECT_EQ(label->palette().color(QPalette::WindowText), text);
            EXPECT_GE(ContrastRatio(text, behind), MinimumContrast) << std::hex << colour;
            const bool readableOnBlack = ContrastRatio(text, Qt::black) >= MinimumContrast;
            EXPECT_EQ(label->autoFillBackground(), !readableOnBlack) << std::hex << colour;
            if (readableOnBlack) {
                EXPECT_EQ(behind, QColor(Qt::black)) << std::hex << colour;
            }
        }
    }
}

// The colour label's caption names the colour on the colour itself: it is drawn
// in black or white, whichever reads.
TEST(ColourLabel, CaptionReadsOnEveryColour) {
    TConfigEditorForm form;
    for (const TColor colour : {clWhite, clBlack, clYellow, clBlue, clRed, TColor(0x808080)}) {
        form.ShowColor(colour);
        const QPalette colours = form.bgColorLabel->palette();
        EXPECT_EQ(colours.color(QPalette::Window), ToQColor(colour));
        EXPECT_GE(ContrastRatio(colours.color(QPalette::WindowText), ToQColor(colour)),
                  MinimumContrast)
            << std::hex << colour;
    }
}

// A pixel of the window at `point` of `widget`.
QColor PixelAt(QWidget& window, const QWidget& widget, QPoint point) {
    const QImage picture = window.grab().toImage();
    const QPoint where = widget.mapTo(&window, point) * picture.devicePixelRatio();
    return picture.pixelColor(where);
}

// Edits and lists show a frame on the black background, and the spinner arrows
// stand out from their buttons.
TEST(ControlsOnBlack, FramesAndArrowsShow) {
    TDataTagForm dataTag;
    TUserFontTagForm userFonts;
    for (QDialog* dialog : {static_cast<QDialog*>(&dataTag), static_cast<QDialog*>(&userFonts)}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    const std::pair<QDialog*, QWidget*> framed[] = {
        {&dataTag, dataTag.Edit1},
        {&dataTag, dataTag.Edit2},
        {&userFonts, userFonts.ListBox1},
    };
    for (const auto& [dialog, control] : framed) {
        // The frame's left edge, halfway down.
        const QColor frame = PixelAt(*dialog, *control, QPoint(0, control->height() / 2));
        EXPECT_GE(ContrastRatio(frame, Qt::black), MinimumContrast)
            << control->metaObject()->className() << " frame " << Name(frame);
    }
    for (TUpDown* spinner : {dataTag.UpDown1, dataTag.UpDown2}) {
        for (QToolButton* arrow : {spinner->UpButton, spinner->DownButton}) {
            const QPalette colours = arrow->palette();
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
                EXPECT_GE(ContrastRatio(colours.color(role), colours.color(QPalette::Button)),
                          MinimumContrast)
                    << arrow->objectName().toStdString();
        }
    }
}

// Captions are white while enabled and a readable grey once disabled, so that a
// disabled group looks disabled.
TEST(DisabledCaptions, AreGreyNotWhite) {
    TConfigEditorForm form;
    const QPalette colours = form.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        EXPECT_EQ(colours.color(group, QPalette::WindowText), QColor(Qt::white));
    const QColor disabled = colours.color(QPalette::Disabled, QPalette::WindowText);
    EXPECT_GE(ContrastRatio(disabled, Qt::black), MinimumContrast) << Name(disabled);
    EXPECT_GE(ContrastRatio(disabled, Qt::white), 2.0) << Name(disabled);

    // What a disabled item of the Update Mode group is drawn with.
    form.PlainTextCheckBox->setChecked(true);
    const QRadioButton* item = form.UpdateModeRadioGroup->Item(0);
    ASSERT_FALSE(item->isEnabled());
    EXPECT_EQ(item->palette().color(QPalette::Disabled, QPalette::WindowText), disabled);
    EXPECT_EQ(form.PlainTextCheckBox->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::white));
}

} // namespace
} // namespace qor::test

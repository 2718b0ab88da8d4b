// The marker text as the description box composes it.
#include "DialogSteps.h"
#include "builders/MarkerDialog.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qor::test {
namespace {

// Runs ComposeMarker once per table row while a scripted step answers its modal input box, then
// checks the box's texts and the composed marker. Accepted text comes back behind "$$"; a
// cancelled box gives no value at all.
TEST(MarkerDialog, GivesDollarsAndTheDescriptionOrNothingOnCancel) {
    struct Case {
        std::optional<QString> answer; // nothing: keep the preset
        bool ok;
        std::optional<std::string> marker;
    };
    // Accepting an empty text still yields "$$", which is distinct from the nullopt of a cancel.
    const Case cases[] = {
        {QStringLiteral("Forest"), true, "$$Forest"},
        {std::nullopt, true, "$$New Marker"},
        {QString(), true, "$$"},
        {QStringLiteral("Two words"), true, "$$Two words"},
        {QString::fromUtf8("Caf\u00E9"), true, "$$Caf\xE9"}, // Windows-1252 bytes
        {QStringLiteral("Forest"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("(preset)")).toStdString());
        QString caption;
        QString prompt;
        QString preset;
        // The step holds a pointer to preset and runs later, inside Answering, so preset must
        // outlive that call.
        const ModalDriver::Step answer = AnswerInputBox(c.answer, c.ok, &preset);
        std::optional<std::string> composed;
        Answering({[&](QWidget* box) {
                      caption = box->windowTitle();
                      // Without a label, prompt stays empty and the check below fails instead of
                      // dereferencing null.
                      if (auto* label = box->findChild<QLabel*>())
                          prompt = label->text();
                      // Answer last: the caption and label are read while the box is still open.
                      answer(box);
                  }},
                  [&] { composed = ComposeMarker(); });
        EXPECT_EQ(caption, QStringLiteral("New Marker"));
        EXPECT_EQ(prompt, QStringLiteral("Enter the Marker-Description"));
        EXPECT_EQ(preset, QStringLiteral("New Marker"));
        EXPECT_EQ(composed, c.marker);
    }
}

} // namespace
} // namespace qor::test

#pragma once
// The main window with a new story and one body line, for the header commands of
// the Config menu, and the text the story's own header writer would make.
#include "FontDialogSteps.h"
#include "MainWindowFixture.h"
#include "core/MemoryRichEdit.h"

#include <functional>
#include <string>
#include <utility>

namespace qor::test {

// A new story with one body line, shown uncoloured.
class NewStoryTest : public MainWindowTest {
protected:
    explicit NewStoryTest(std::string bodyLine) : bodyLine_(std::move(bodyLine)) {}

    void SetUp() override {
        MainWindowTest::SetUp();
        EditorRTF->NewDocument();
        edit_->InsertLine(edit_->LineCount() - 1, bodyLine_);
        ShowUncoloured();
    }
    void TearDown() override {
        PlainTextMode = false;
        UpdateMode = TUpdateMode::KeyUp;
        MainWindowTest::TearDown();
    }

    // The same text without colours, so that a later Highlight shows.
    void ShowUncoloured() {
        ShowText(std::string(edit_->Text()));
        ASSERT_FALSE(IsColoured(BodyOffset()));
    }
    // "<BODY>" is a keyword: coloured exactly when Highlight ran.
    std::size_t BodyOffset() const { return edit_->Text().find("<BODY>"); }

private:
    std::string bodyLine_;
};

class HeaderCommandTest : public NewStoryTest {
protected:
    HeaderCommandTest() : NewStoryTest("Once upon a \"time\"") {}

    // The text as the header writer makes it from the header now in the editor
    // after `change` of the fields.
    std::string RewrittenText(const std::function<void(TQOREditorRTF&)>& change) const {
        MemoryRichEdit control;
        control.SetText(edit_->Text());
        TQOREditorRTF story(control);
        story.Version = EditorRTF->Version;
        story.ParseHeader();
        change(story);
        story.WriteHeader();
        return control.Text();
    }

    ModalDriver answers_;
};

// Records the message of the error box and presses OK.
inline ModalDriver::Step ReadError(QString* caption, QString* message) {
    return [=](QWidget* w) {
        *caption = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            *message = box->text();
            box->accept();
        } else {
            w->close();
        }
    };
}

} // namespace qor::test

#pragma once
// The whole set of forms in a fresh temporary working folder, as the program
// creates them, without running the start-up step.
#include "ModalDriver.h"
#include "TempFolder.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/QtRichEdit.h"

#include <gtest/gtest.h>
#include <memory>

namespace qor::test {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms_ = std::make_unique<TApplicationForms>();
        main_ = MainForm;
        edit_ = MainForm->RTFEdit;
    }
    void TearDown() override { forms_.reset(); }

    // Puts `text` into the editor as if loaded, fields untouched, and clears the flag.
    void ShowText(const std::string& text) {
        edit_->SetText(text);
        FileModified = false;
    }
    bool IsColoured(std::size_t offset) const { return edit_->FontAt(offset) != edit_->BaseFont(); }

    TempWorkingFolder folder_;
    std::unique_ptr<TApplicationForms> forms_;
    TMainForm* main_ = nullptr;
    TQtRichEdit* edit_ = nullptr;
};

} // namespace qor::test

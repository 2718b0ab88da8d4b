#pragma once
// The whole set of forms in a fresh temporary working folder, as the program
// creates them, without running the start-up step.
#include "ModalDriver.h"
#include "TempFolder.h"
#include "WaitFor.h"
#include "shell/EditorGlobals.h"
#include "shell/Forms.h"
#include "shell/MainForm.h"
#include "shell/SplashForm.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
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
        MainForm->Session.FileModified = false;
    }
    // Shows the main window as it is after the start-up step, active; true once it
    // is on screen.
    bool ShowWindow() {
        FirstRun = false;
        main_->show();
        QApplication::setActiveWindow(main_);
        return QTest::qWaitForWindowExposed(main_, WaitLimitMs);
    }
    bool IsColoured(std::size_t offset) const { return edit_->FontAt(offset) != edit_->BaseFont(); }

    // Runs the start-up step as the timer runs it, closing the splash and answering
    // the boxes after it; any other box fails the test.
    void StartUp(std::initializer_list<ModalDriver::Step> boxes = {}) {
        ModalDriver driver;
        driver.Then([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "About QOR Editor V1.0");
            static_cast<TSplashForm*>(w)->Button1->click();
        });
        for (const auto& box : boxes)
            driver.Then(box);
        FirstRun = true;
        RunCommand([this] { main_->Timer1Timer(); });
        EXPECT_EQ(driver.Pending(), 0u);
    }

    TempWorkingFolder folder_;
    std::unique_ptr<TApplicationForms> forms_;
    TMainForm* main_ = nullptr;
    TQtRichEdit* edit_ = nullptr;
};

} // namespace qor::test

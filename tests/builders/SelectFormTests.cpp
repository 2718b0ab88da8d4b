// The SELECT dialog, driven through its real widgets.
#include "DialogSteps.h"
#include "ShownText.h"
#include "builders/SelectForm.h"
#include "widgets/RadioGroup.h"
#include "widgets/Windows1252.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qor {
namespace {

using namespace qor::test;

const std::string Sect = "\xA7";

int KeyOf(char letter) {
    return letter - 64;
}

class SelectFormTest : public ::testing::Test {
protected:
    // Add Option, answering the description box.
    void AddOption(const QString& description) {
        QString preset;
        Answering({AnswerInputBox(description, true, &preset)}, [this] { form.Button1->click(); });
        EXPECT_EQ(preset, QStringLiteral("New Option"));
    }

    // Chooses the controls' type, target and key and presses Update Option.
    void UpdateSelected(int type, int target, int key) {
        form.RadioGroup1->SetItemIndex(type);
        if (type == TSwitchConfig::Link)
            SelectIndex(form.ListBox2, target);
        else if (type == TSwitchConfig::ScriptCommand)
            form.RadioGroup2->SetItemIndex(target);
        form.ComboBox1->setCurrentIndex(key);
        form.Button2->click();
    }

    // The notes the result panel shows below the statement under `heading`, ""
    // when none.
    QString Notes(const QString& heading) const {
        const QString shown = form.Memo1->toPlainText();
        const QString start = QStringLiteral("\n\n") + heading + QStringLiteral(":\n");
        const int at = shown.indexOf(start);
        if (at < 0)
            return QString();
        const QString notes = shown.mid(at + start.size());
        return notes.left(notes.indexOf(QStringLiteral("\n\n")));
    }
    // What keeps the statement from being inserted.
    QString Faults() const { return Notes(QStringLiteral("Not ready to insert")); }
    // What the format allows but the author may not mean.
    QString Warnings() const { return Notes(QStringLiteral("Warnings")); }

    // Answers nothing: a window no step expects fails the test instead of hanging it.
    ModalDriver strays;
    TSelectForm form;
};

TEST_F(SelectFormTest, FirstUseShowsThePromptAndHidesBothBoxes) {
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Insert \u00A7SELECT Statement"));
    // The layout sizes the dialog to its font; the user cannot resize it.
    form.layout()->activate();
    EXPECT_EQ(form.size(), form.minimumSize());
    EXPECT_EQ(form.size(), form.maximumSize());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("What will you do?"));
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), TSwitchConfig::Link);
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), TSwitchConfig::EndCommand);
    EXPECT_EQ(form.ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox1->count(), 27);
    EXPECT_EQ(form.ComboBox1->itemText(26), QStringLiteral("Z"));
    EXPECT_TRUE(form.OptionList.IsEmpty());

    std::optional<std::string> composed;
    Answering({On<TSelectForm>([](TSelectForm* dialog) {
                  EXPECT_FALSE(dialog->GroupBox1->isVisible());
                  EXPECT_FALSE(dialog->RadioGroup2->isVisible());
                  dialog->Button5->click();
              })},
              [&] { composed = ComposeSelect(form, {}); });
    // The statement carries the prompt the field shows from the start.
    EXPECT_EQ(composed, Sect + "SELECT What will you do?\r\n" + Sect + "&\r\n");
    EXPECT_EQ(form.Memo1->toPlainText(),
              QString::fromUtf8("\u00A7SELECT What will you do?\n\u00A7&"));
}

TEST_F(SelectFormTest, NewOptionIsALinkToTheFirstMarkerWithoutKey) {
    form.SetAvailableMarkers({"Forest", "Cave"});
    AddOption(QStringLiteral("Go"));

    EXPECT_EQ(form.StatementText(), Sect + "SELECT What will you do?\r\n" + Sect +
                                        "POS Go ?= Forest\r\n" + Sect + "&\r\n");
    EXPECT_EQ(form.ListBox1->count(), 1);
    EXPECT_EQ(SelectedIndex(form.ListBox1), 0);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), TSwitchConfig::Link);
    EXPECT_FALSE(form.GroupBox1->isHidden());
    EXPECT_TRUE(form.RadioGroup2->isHidden());
    EXPECT_EQ(SelectedIndex(form.ListBox2), 0);
    EXPECT_EQ(form.RadioGroup2->ItemIndex(), -1);
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);

    // A cancelled description box adds nothing.
    Answering({AnswerInputBox(QStringLiteral("Ignored"), false)},
              [this] { form.Button1->click(); });
    EXPECT_EQ(form.OptionList.Count(), 1);
}

TEST_F(SelectFormTest, ComposesTheWorkedExampleThroughTheControls) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString letter = dir.filePath(QStringLiteral("letter.qor"));
    QFile file(letter);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    form.SetAvailableMarkers({"Forest", "Cave"});
    AddOption(QStringLiteral("Go north"));
    UpdateSelected(TSwitchConfig::Link, 1, KeyOf('N'));

    AddOption(QStringLiteral("Read the letter"));
    form.RadioGroup1->SetItemIndex(TSwitchConfig::ScriptCommand);
    EXPECT_FALSE(form.RadioGroup2->isHidden());
    EXPECT_TRUE(form.GroupBox1->isHidden());
    // Choosing "%%OPEN..." asks for the story at once and stores it in the option.
    Answering({On<QFileDialog>([letter](QFileDialog* dialog) { ChooseFile(letter)(dialog); })},
              [&] { form.RadioGroup2->SetItemIndex(TSwitchConfig::OpenCommand); });
    EXPECT_EQ(form.OptionList.Get(1)->FileName, QFileInfo(letter).absoluteFilePath().toStdString());
    EXPECT_EQ(form.OptionList.Get(1)->OptionType, TSwitchConfig::Link); // until Update Option
    UpdateSelected(TSwitchConfig::ScriptCommand, TSwitchConfig::OpenCommand, KeyOf('L'));

    AddOption(QStringLiteral("Close the book"));
    UpdateSelected(TSwitchConfig::ScriptCommand, TSwitchConfig::CloseCommand, 0);
    AddOption(QStringLiteral("Back"));
    UpdateSelected(TSwitchConfig::Terminator, 0, KeyOf('B'));
    EXPECT_TRUE(form.RadioGroup2->isHidden());
    EXPECT_TRUE(form.GroupBox1->isHidden());

    const std::string path = QFileInfo(letter).absoluteFilePath().toStdString();
    EXPECT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" +                            //
                  Sect + "POS Go north ?= Cave #N\r\n" +                         //
                  Sect + "POS Read the letter ?= %%OPEN <" + path + "> #L\r\n" + //
                  Sect + "POS Close the book ?= %%CLOSE\r\n" +                   //
                  Sect + "POS Back ?= . #B\r\n" +                                //
                  Sect + "&\r\n");
    const QStringList descriptions = {"Go north", "Read the letter", "Close the book", "Back"};
    for (int i = 0; i < descriptions.size(); ++i)
        EXPECT_EQ(form.ListBox1->item(i)->text(), descriptions[i]);
}

TEST_F(SelectFormTest, TheResultPanelShowsLongLinesWholeAndTheStatementUnchanged) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::string target = "RuinsOfTheOldLighthouseBeyondTheCliffsAndTheHarbourWall";
    form.SetAvailableMarkers({target});
    const QString description =
        QStringLiteral("Climb down the crumbling steps towards the sea and the ruins below");
    AddOption(description);
    UpdateSelected(TSwitchConfig::Link, 0, KeyOf('R'));
    const std::string option = Sect + "POS " + description.toStdString() + " ?= " + target + " #R";
    ASSERT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" + option + "\r\n" + Sect + "&\r\n");
    QCoreApplication::processEvents();

    // Nothing lies beyond the panel's right edge: the key is on screen.
    EXPECT_EQ(form.Memo1->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics metrics(form.Memo1->font());
    ASSERT_GT(metrics.horizontalAdvance(DecodeWindows1252(option)),
              form.Memo1->viewport()->width()); // the line is longer than the panel
    const QTextBlock shown = form.Memo1->document()->findBlockByNumber(1);
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.text(), DecodeWindows1252(option)); // one line, wrapped on screen only
    EXPECT_GT(shown.layout()->lineCount(), 1);
    for (int i = 0; i < shown.layout()->lineCount(); ++i)
        EXPECT_LE(shown.layout()->lineAt(i).naturalTextWidth(), form.Memo1->viewport()->width());
}

TEST_F(SelectFormTest, OpenWithoutAFileAndTheEmptyDescription) {
    form.SetAvailableMarkers({"Forest"});
    AddOption(QString());
    form.RadioGroup1->SetItemIndex(TSwitchConfig::ScriptCommand);
    Answering({On<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); })},
              [&] { form.RadioGroup2->SetItemIndex(TSwitchConfig::OpenCommand); });
    form.ComboBox1->setCurrentIndex(KeyOf('Z'));
    form.Button2->click();
    EXPECT_EQ(form.StatementText(), Sect + "SELECT What will you do?\r\n" + Sect +
                                        "POS  ?= %%OPEN <> #Z\r\n" + Sect + "&\r\n");
    EXPECT_EQ(Faults(), QStringLiteral("Option 1: no file to open."));
    EXPECT_EQ(Warnings(), QStringLiteral("Option 1: no description."));
    EXPECT_FALSE(form.Button5->isEnabled());
}

// The format allows a blank prompt and a blank description: they are warned of,
// and the statement is inserted as shown. A link with no marker still holds it back.
TEST_F(SelectFormTest, ABlankPromptOrDescriptionIsAWarningThatConfirmLetsThrough) {
    form.SetAvailableMarkers({"Forest"});
    form.Edit1->setText(QStringLiteral("  "));
    AddOption(QStringLiteral(" "));
    EXPECT_EQ(Faults(), QString());
    EXPECT_EQ(Warnings(), QStringLiteral("No prompt.\nOption 1: no description."));
    EXPECT_TRUE(form.Button5->isEnabled());

    std::optional<std::string> composed;
    Answering({On<TSelectForm>([](TSelectForm* dialog) { dialog->Button5->click(); })},
              [&] { composed = ComposeSelect(form, {"Forest"}); });
    EXPECT_EQ(composed, Sect + "SELECT   \r\n" + Sect + "POS   ?= Forest\r\n" + Sect + "&\r\n");

    form.SetAvailableMarkers({});
    EXPECT_EQ(Faults(), QStringLiteral("Option 1: no markers to link to."));
    EXPECT_EQ(Warnings(), QStringLiteral("No prompt.\nOption 1: no description."));
    EXPECT_FALSE(form.Button5->isEnabled());
}

// Marker names are story text: a name that looks like markup shows as written in
// the list's tooltip.
TEST_F(SelectFormTest, AMarkerNameShowsAsWrittenInItsTooltip) {
    const QString name = QStringLiteral("<img src=\"x.png\"><b>Cave</b>");
    form.SetAvailableMarkers({name.toStdString()});
    ASSERT_EQ(form.ListBox2->count(), 1);
    EXPECT_EQ(ShownText(form.ListBox2->item(0)->toolTip()), name);
}

TEST_F(SelectFormTest, UpdateAndDeleteActOnlyOnTheSelectedOption) {
    form.SetAvailableMarkers({"Forest", "Cave"});
    AddOption(QStringLiteral("A"));
    AddOption(QStringLiteral("B"));
    const std::string both = Sect + "SELECT What will you do?\r\n" + Sect + "POS A ?= Forest\r\n" +
                             Sect + "POS B ?= Forest\r\n" + Sect + "&\r\n";
    ASSERT_EQ(form.StatementText(), both);

    // Nothing selected after a refresh: Update stores nothing.
    form.RefreshOptionList();
    UpdateSelected(TSwitchConfig::Terminator, 0, KeyOf('Q'));
    EXPECT_EQ(form.StatementText(), both);

    // Selecting an option leaves the controls as they are; Update copies them over.
    SelectIndex(form.ListBox1, 0);
    EXPECT_EQ(form.RadioGroup1->ItemIndex(), TSwitchConfig::Terminator);
    EXPECT_EQ(form.ComboBox1->currentIndex(), KeyOf('Q'));
    form.Button2->click();
    EXPECT_EQ(form.StatementText(), Sect + "SELECT What will you do?\r\n" + Sect +
                                        "POS A ?= . #Q\r\n" + Sect + "POS B ?= Forest\r\n" + Sect +
                                        "&\r\n");

    // Emptying the prompt shows at once, as a warning: the format allows it.
    form.Edit1->clear();
    EXPECT_EQ(form.StatementText().substr(0, 10), Sect + "SELECT \r\n");
    EXPECT_EQ(Faults(), QString());
    EXPECT_EQ(Warnings(), QStringLiteral("No prompt."));
    EXPECT_TRUE(form.Button5->isEnabled());
    form.Edit1->setText(QStringLiteral("   "));
    EXPECT_EQ(Warnings(), QStringLiteral("No prompt."));
    EXPECT_TRUE(form.Button5->isEnabled());
    form.Edit1->clear();

    // Delete with nothing selected deletes nothing.
    form.RefreshOptionList();
    form.Button3->click();
    EXPECT_EQ(form.OptionList.Count(), 2);
    EXPECT_EQ(form.StatementText(), Sect + "SELECT \r\n" + Sect + "POS A ?= . #Q\r\n" + Sect +
                                        "POS B ?= Forest\r\n" + Sect + "&\r\n");

    SelectIndex(form.ListBox1, 0);
    form.Button3->click();
    EXPECT_EQ(form.OptionList.Count(), 1);
    EXPECT_EQ(form.ListBox1->item(0)->text(), QStringLiteral("B"));
    EXPECT_EQ(SelectedIndex(form.ListBox1), -1);

    form.Button4->click();
    EXPECT_TRUE(form.OptionList.IsEmpty());
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(form.StatementText(), Sect + "SELECT \r\n" + Sect + "&\r\n");
}

TEST_F(SelectFormTest, ALinkToAMissingMarkerShowsInTheResultPanel) {
    form.SetAvailableMarkers({"M0", "M1", "M2", "M3", "M4", "M5"});
    AddOption(QStringLiteral("Back"));
    UpdateSelected(TSwitchConfig::Terminator, 0, 0);
    AddOption(QStringLiteral("Far"));
    UpdateSelected(TSwitchConfig::Link, 5, 0);
    AddOption(QStringLiteral("Near"));
    UpdateSelected(TSwitchConfig::Link, 1, 0);
    EXPECT_TRUE(form.Button5->isEnabled());

    // The story now has two markers: the statement follows at once, with no target
    // for the link to the sixth, and says why it cannot be confirmed.
    form.SetAvailableMarkers({"Forest", "Cave"});
    const std::string withoutTarget = Sect + "SELECT What will you do?\r\n" + Sect +
                                      "POS Back ?= .\r\n" + Sect + "POS Far ?= \r\n" + Sect +
                                      "POS Near ?= Cave\r\n" + Sect + "&\r\n";
    EXPECT_EQ(form.StatementText(), withoutTarget);
    EXPECT_EQ(Faults(), QStringLiteral("Option 2: marker 6 is missing."));
    EXPECT_FALSE(form.Button5->isEnabled());

    // Typing the prompt rebuilds without a message box (the guard fails on one).
    form.Edit1->setText(QStringLiteral("Where?"));
    EXPECT_EQ(form.StatementText().substr(0, 16), Sect + "SELECT Where?\r\n");
    EXPECT_EQ(Faults(), QStringLiteral("Option 2: marker 6 is missing."));
    EXPECT_EQ(form.OptionList.Count(), 3);

    // Confirm does nothing while the statement is incomplete.
    std::optional<std::string> composed;
    Answering({On<TSelectForm>([](TSelectForm* dialog) {
                  dialog->Button5->click();
                  EXPECT_TRUE(dialog->isVisible());
                  dialog->Button6->click();
              })},
              [&] {
                  composed = ComposeSelect(form, {"Forest", "Cave"});
              });
    EXPECT_FALSE(composed.has_value());

    // Choosing a marker that exists and updating restores the whole statement.
    SelectIndex(form.ListBox1, 1);
    UpdateSelected(TSwitchConfig::Link, 0, 0);
    EXPECT_EQ(Faults(), QString());
    EXPECT_TRUE(form.Button5->isEnabled());
    EXPECT_EQ(form.StatementText(), Sect + "SELECT Where?\r\n" + Sect + "POS Back ?= .\r\n" + Sect +
                                        "POS Far ?= Forest\r\n" + Sect + "POS Near ?= Cave\r\n" +
                                        Sect + "&\r\n");
}

TEST_F(SelectFormTest, AddingAnOptionWithoutMarkersShowsThatTheStoryHasNone) {
    form.SetAvailableMarkers({});
    AddOption(QStringLiteral("Go"));
    EXPECT_EQ(form.OptionList.Count(), 1);
    EXPECT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" + Sect + "POS Go ?= \r\n" + Sect + "&\r\n");
    EXPECT_EQ(Faults(), QStringLiteral("Option 1: no markers to link to."));
    EXPECT_FALSE(form.Button5->isEnabled());

    // A story with markers, loaded at the next opening, mends it.
    form.SetAvailableMarkers({"Forest"});
    EXPECT_EQ(form.StatementText(), Sect + "SELECT What will you do?\r\n" + Sect +
                                        "POS Go ?= Forest\r\n" + Sect + "&\r\n");
    EXPECT_TRUE(form.Button5->isEnabled());
}

// Each opening loads the story's markers; the statement shows them at once, a link
// naming the marker now at its position, and Confirm gives exactly that text.
TEST_F(SelectFormTest, ComposeLoadsTheMarkersAndGivesTheStatementShown) {
    form.SetAvailableMarkers({"Forest", "Cave"});
    AddOption(QStringLiteral("In"));
    UpdateSelected(TSwitchConfig::Link, 1, KeyOf('I'));
    const std::string statement =
        Sect + "SELECT What will you do?\r\n" + Sect + "POS In ?= Grotto #I\r\n" + Sect + "&\r\n";
    std::optional<std::string> composed;
    Answering({On<TSelectForm>([](TSelectForm* dialog) {
                  EXPECT_EQ(dialog->Memo1->toPlainText(),
                            QString::fromUtf8("\u00A7SELECT What will you do?\n"
                                              "\u00A7POS In ?= Grotto #I\n\u00A7&"));
                  dialog->Button5->click();
              })},
              [&] {
                  composed = ComposeSelect(form, {"Forest", "Grotto"});
              });
    EXPECT_EQ(form.AvailableMarkers(), (std::vector<std::string>{"Forest", "Grotto"}));
    EXPECT_EQ(composed, statement);

    // Cancel gives nothing; the options stay for the next opening.
    Answering({On<TSelectForm>([](TSelectForm* dialog) { dialog->Button6->click(); })},
              [&] { composed = ComposeSelect(form, {"Grotto"}); });
    EXPECT_FALSE(composed.has_value());
    EXPECT_EQ(form.OptionList.Count(), 1);
    EXPECT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" + Sect + "POS In ?=  #I\r\n" + Sect + "&\r\n");
}

TEST_F(SelectFormTest, ScriptCommandsNeedTheirCommandAndFile) {
    form.SetAvailableMarkers({"Forest"});
    AddOption(QStringLiteral("Quit"));
    form.RadioGroup1->SetItemIndex(TSwitchConfig::ScriptCommand);
    form.RadioGroup2->SetItemIndex(-1);
    form.Button2->click();
    EXPECT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" + Sect + "POS Quit ?= \r\n" + Sect + "&\r\n");
    EXPECT_EQ(Faults(), QStringLiteral("Option 1: no command chosen."));
    EXPECT_FALSE(form.Button5->isEnabled());

    // "%%OPEN..." is stored without a file first; the file chosen afterwards
    // completes it at once.
    Answering({On<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); })},
              [&] { form.RadioGroup2->SetItemIndex(TSwitchConfig::OpenCommand); });
    form.Button2->click();
    EXPECT_EQ(Faults(), QStringLiteral("Option 1: no file to open."));
    EXPECT_FALSE(form.Button5->isEnabled());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString next = dir.filePath(QStringLiteral("next.qor"));
    QFile file(next);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    form.RadioGroup2->SetItemIndex(TSwitchConfig::EndCommand);
    Answering({On<QFileDialog>([next](QFileDialog* dialog) { ChooseFile(next)(dialog); })},
              [&] { form.RadioGroup2->SetItemIndex(TSwitchConfig::OpenCommand); });
    EXPECT_EQ(form.StatementText(),
              Sect + "SELECT What will you do?\r\n" + Sect + "POS Quit ?= %%OPEN <" +
                  QFileInfo(next).absoluteFilePath().toStdString() + ">\r\n" + Sect + "&\r\n");
    EXPECT_EQ(Faults(), QString());
    EXPECT_TRUE(form.Button5->isEnabled());
}

} // namespace
} // namespace qor

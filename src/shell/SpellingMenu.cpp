/*
 * Offers the installed dictionaries as checkable menu entries, gives the checker the speller of
 * the chosen one, and adds correction entries to the story control's context menu. The constructor
 * and Choose both switch through Use and then move the check mark with ShowChoice, but only Choose
 * writes the setting. The context menu entries call the checker when they are triggered, after
 * AddWordEntries has returned.
 */
#include "shell/SpellingMenu.h"

#include "core/Errors.h"
#include "panels/SpellChecker.h"
#include "settings/IniFile.h"
#include "settings/SettingsFileName.h"
#include "shell/EditorGlobals.h"
#include "spelling/DictionaryFolders.h"
#include "spelling/PersonalWordList.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/ErrorDisplay.h"
#include "widgets/Windows1252.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace qor {

namespace {

// Suggestions shown at most in the context menu.
constexpr std::size_t MaxSuggestions = 8;

// Qt takes a single "&" in a caption as the access key mark, so "R&D" goes in as "R&&D" and shows
// as "R&D".
QString MenuText(const std::string& bytes) {
    QString text = DecodeWindows1252(bytes);
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

} // namespace

TSpellingMenu::TSpellingMenu(QMenu* viewMenu, TQtRichEdit& edit, QObject* parent)
    : QObject(parent), edit_(edit), checker_(new TSpellChecker(edit, &edit)),
      menu_(viewMenu->addMenu(QStringLiteral("&Spelling"))), choices_(new QActionGroup(this)) {
    std::vector<std::string> names = {SpellingOff};
    for (const TDictionaryFiles& dictionary : FindDictionaries(SystemDictionaryFolders()))
        names.push_back(dictionary.Name);
    for (const std::string& name : names) {
        QAction* const action =
            menu_->addAction(name == SpellingOff ? QStringLiteral("&Off") : MenuText(name));
        action->setCheckable(true);
        // ShowChoice compares this bare name, because the caption may differ from it ("&Off",
        // doubled "&").
        action->setData(QString::fromStdString(name));
        choices_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, name] { RunCommand([this, &name] { Choose(name); }); });
    }
    connect(&edit_, &TQtRichEdit::contextMenuOpening, this, &TSpellingMenu::AddWordEntries);

    const TIniFile settings(SettingsFileName);
    const std::string chosen = settings.ReadString(SpellingSection, DictionaryKey, SpellingOff);
    bool used = false;
    try {
        used = Use(chosen);
    } catch (const std::runtime_error&) {
        // A dictionary that cannot be read (EFileError) or decoded leaves the
        // spelling off until another is chosen.
    }
    // A dictionary that is not found shows as Off, but the settings keep its name, so it is taken
    // up at a later start once it is installed again.
    ShowChoice(used ? chosen : SpellingOff);
}

bool TSpellingMenu::Use(const std::string& dictionary) {
    if (dictionary == SpellingOff) {
        checker_->SetSpeller(nullptr);
        return true;
    }
    if (!FindDictionary(dictionary, SystemDictionaryFolders()))
        return false;
    // Reached only when the dictionary was found, and the speller is opened before it is handed
    // over: if opening throws, the checker keeps the speller it had.
    checker_->SetSpeller(OpenSpeller(dictionary, PersonalWordListFileName));
    return true;
}

void TSpellingMenu::ShowChoice(const std::string& dictionary) {
    // setChecked does not emit triggered, so moving the mark does not run Choose again.
    for (QAction* action : choices_->actions())
        action->setChecked(action->data().toString().toStdString() == dictionary);
}

void TSpellingMenu::Choose(const std::string& dictionary) {
    // Throwing here keeps a name that was not found out of the settings.
    if (!Use(dictionary))
        throw EFileError("No spelling dictionary '" + dictionary + "'");
    ShowChoice(dictionary);
    // Through the settings object the program holds, when it has one, so that
    // its own writes at closing keep this section.
    if (SettingsFile)
        SettingsFile->WriteString(SpellingSection, DictionaryKey, dictionary);
    else
        TIniFile(SettingsFileName).WriteString(SpellingSection, DictionaryKey, dictionary);
}

void TSpellingMenu::AddWordEntries(QMenu* menu, const QPoint& position) {
    TSpeller* const speller = checker_->Speller();
    if (!speller)
        return;
    // The cursor counts a line break as one character, Text() as two: in "ab", break, "cd", the
    // "d" is at position 4 but offset 5.
    const std::size_t offset = edit_.ToTextOffset(edit_.cursorForPosition(position).position());
    const std::optional<TByteRange> found = checker_->MisspeltWordAt(offset);
    if (!found)
        return;
    const TByteRange range = *found;
    // The range's end is exclusive: 10 to 14 is a word of four bytes.
    const std::string word = edit_.Text().substr(range.first, range.second - range.first);

    // Inserting before the first usual entry puts the new ones above it in the order they are
    // added; with null, in an empty menu, they are appended.
    QAction* const before = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    const auto add = [&](const QString& caption) {
        auto* action = new QAction(caption, menu);
        menu->insertAction(before, action);
        return action;
    };
    std::vector<std::string> suggestions = speller->Suggest(word);
    if (suggestions.size() > MaxSuggestions)
        suggestions.resize(MaxSuggestions);
    for (const std::string& suggestion : suggestions)
        connect(add(MenuText(suggestion)), &QAction::triggered, this, [this, range, suggestion] {
            // Range and suggestion are captured by value because the locals are gone by then; the
            // suggestion is the raw word, without the caption's doubled "&".
            RunCommand([&] { checker_->ReplaceWord(range, suggestion); });
        });
    if (suggestions.empty())
        add(QStringLiteral("(no suggestions)"))->setEnabled(false);
    menu->insertSeparator(before);
    connect(add(QStringLiteral("&Add to dictionary")), &QAction::triggered, this,
            [this, word] { RunCommand([&] { checker_->AddToDictionary(word); }); });
    connect(add(QStringLiteral("&Ignore")), &QAction::triggered, this,
            [this, word] { RunCommand([&] { checker_->IgnoreWord(word); }); });
    // An empty menu needs no closing separator.
    if (before)
        menu->insertSeparator(before);
}

} // namespace qor

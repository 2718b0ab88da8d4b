/*
 * Plays the story beside the editor: it follows a path of option numbers to the next choice or
 * ending and shows the text read on the way, page by page. A worker reads a copy of the text into
 * a story object and plays the path; ReadingFinished accepts the result on the window's thread if
 * text and request are still the same, and otherwise reads again or leaves it to the pause.
 * wanted_ holds the path asked for and stop_ the place reached, which can be shorter after an
 * edit. Picks are played at once on the story already read, without waiting for the worker.
 */
#include "panels/StoryPreview.h"

#include "core/StoryCheck.h"
#include "panels/PreviewText.h"
#include "storycontrol/QtRichEdit.h"
#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <utility>

namespace qor {

// What the worker reads: the text, the path or line asked for, and what it found.
struct TStoryPreview::TReading {
    // The revision at the time the text was copied, by which ReadingFinished first judges whether
    // the result is still current.
    std::uint64_t Revision = 0;
    std::string Text;
    TFlowPath Path;
    // Counted from 0, unlike the map's lines; the note to the user adds 1.
    std::optional<int> ToLine;
    std::shared_ptr<const TPreviewStory> Story;
    std::optional<TFlowPath> Found; // ToLine: the way there
    TPreviewStop Stop;
};

namespace {

// A single ampersand in a button's text marks a shortcut letter and is not drawn; doubled, "Salt &
// Pepper" appears as written.
QString EscapedForButton(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Labels draw with the WindowText colour and buttons with ButtonText, so setting both lets one
// function serve the prompt, the ending and the options.
void SetLabelFont(QWidget& widget, const TFont& font) {
    widget.setFont(ToQFont(font));
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, ToQColor(font.Color));
    colours.setColor(QPalette::ButtonText, ToQColor(font.Color));
    widget.setPalette(colours);
}

} // namespace

TStoryPreview::TStoryPreview(TQtRichEdit& edit, QWidget* parent)
    : QDockWidget(QStringLiteral("Preview"), parent), edit_(edit) {
    setObjectName(QStringLiteral("PreviewDock"));
    // One thread makes the jobs run one after another, whether they read a story or release an old
    // one.
    worker_.setMaxThreadCount(1);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* bar = new QHBoxLayout;
    RestartButton = new QPushButton(QStringLiteral("Restart"), content);
    BackButton = new QPushButton(QStringLiteral("Back"), content);
    RestartButton->setToolTip(QStringLiteral("Play from the start"));
    BackButton->setToolTip(QStringLiteral("Take back the last choice"));
    Breadcrumb = new QLabel(content);
    Breadcrumb->setObjectName(QStringLiteral("PreviewBreadcrumb"));
    Breadcrumb->setTextFormat(Qt::PlainText);
    Breadcrumb->setWordWrap(true);
    Breadcrumb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(RestartButton);
    bar->addWidget(BackButton);
    bar->addWidget(Breadcrumb, 1);
    layout->addLayout(bar);

    Note = new QLabel(content);
    Note->setObjectName(QStringLiteral("PreviewNote"));
    Note->setTextFormat(Qt::PlainText);
    Note->setWordWrap(true);
    Note->hide();
    layout->addWidget(Note);

    Text = new TPreviewText(content);
    layout->addWidget(Text, 1);

    // The choice stays under the text, in view however long the stretch is.
    choicePanel_ = new QWidget(content);
    auto* choice = new QVBoxLayout(choicePanel_);
    choice->setContentsMargins(0, 0, 0, 0);
    Prompt = new QLabel(choicePanel_);
    Prompt->setObjectName(QStringLiteral("PreviewPrompt"));
    Prompt->setTextFormat(Qt::PlainText);
    Prompt->setWordWrap(true);
    choice->addWidget(Prompt);
    optionsLayout_ = new QVBoxLayout;
    choice->addLayout(optionsLayout_);
    Ending = new QLabel(choicePanel_);
    Ending->setObjectName(QStringLiteral("PreviewEnding"));
    Ending->setTextFormat(Qt::PlainText);
    Ending->setWordWrap(true);
    choice->addWidget(Ending);
    OpenButton = new QPushButton(choicePanel_);
    choice->addWidget(OpenButton);
    layout->addWidget(choicePanel_);
    setWidget(content);

    connect(RestartButton, &QPushButton::clicked, this, &TStoryPreview::Restart);
    connect(BackButton, &QPushButton::clicked, this, &TStoryPreview::Back);
    // The target is read at the click, so the connection stays right when ShowChoiceOrEnding sets
    // another file.
    connect(OpenButton, &QPushButton::clicked, this,
            [this] { emit openStoryRequested(openTarget_); });
    connect(Text, &TPreviewText::lineClicked, this, &TStoryPreview::MoveCaretTo);
    // Scrolling and a change of range both ask for more. The second matters when a page is too
    // short to scroll: appending it changes the range, which asks again until enough is loaded or
    // the stretch ends.
    connect(Text->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TStoryPreview::ReadMoreSoon);
    connect(Text->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &TStoryPreview::ReadMoreSoon);
    // Opened from the menu, the dock takes the keys, which pick options.
    connect(toggleViewAction(), &QAction::triggered, this, [this](bool open) {
        if (open)
            TakeKeys();
    });
    // The text holds the focus, so the keys reach it first; the filter sees them before it does.
    Text->installEventFilter(this);
    // Every change of the characters, a whole-text replacement included.
    connect(edit.document(), &QTextDocument::contentsChanged, this, &TStoryPreview::TextChanged);
    // No story has been read yet, so this only hides the prompt, the ending and the open button.
    ShowChoiceOrEnding();
}

TStoryPreview::~TStoryPreview() {
    // A running job still uses this object to post its result, so it must end before the members
    // go.
    worker_.waitForDone();
}

void TStoryPreview::TextChanged() {
    // Counted while hidden as well: this is how showEvent learns that the story it has is old.
    ++revision_;
    // Hidden, the preview does nothing; it catches up once it is shown.
    if (isVisible())
        pause_.Note();
}

void TStoryPreview::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    if (!UpToDate())
        Refresh();
}

void TStoryPreview::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    // Only the pending pause is dropped. A reading already running goes on, and its result is
    // accepted if it still fits.
    pause_.Stop();
}

// A line still to be played to counts as out of date, since its answer needs a reading.
bool TStoryPreview::UpToDate() const {
    return story_ && storyRevision_ == revision_ && !toLine_;
}

// At most one reading is on its way. Further requests only set again_, so a burst of them leads to
// one more reading, made with the latest text and path.
void TStoryPreview::Refresh() {
    pause_.Stop();
    if (running_) {
        again_ = true; // decided when the running reading ends
        return;
    }
    StartReading();
}

void TStoryPreview::StartReading() {
    again_ = false;
    running_ = true;
    // The copies are taken here, on the window's thread, because the worker must not touch the
    // editor or the members. The shared pointer keeps them alive until the result is handled.
    auto reading = std::make_shared<TReading>();
    reading->Revision = revision_;
    reading->Text = edit_.Text();
    reading->Path = wanted_;
    reading->ToLine = toLine_;
    worker_.start([this, reading] {
        auto story = std::make_shared<const TPreviewStory>(reading->Text);
        if (reading->ToLine)
            reading->Found = PathToPlace(story->Flow, *reading->ToLine);
        // Without a way to the line, the path wanted before is played, so there is a stop in
        // either case.
        reading->Stop = PlayOn(*story, reading->Found ? *reading->Found : reading->Path, PageItems);
        reading->Story = std::move(story);
        // Posted to the window's thread, where the widgets and members may be changed.
        QMetaObject::invokeMethod(
            this, [this, reading] { ReadingFinished(reading); }, Qt::QueuedConnection);
    });
}

void TStoryPreview::ReadingFinished(const std::shared_ptr<TReading>& reading) {
    running_ = false;
    // A change notice need not change the text (an undone edit comes back to it).
    const bool current = reading->Revision == revision_ || reading->Text == edit_.Text();
    // The user may have picked an option or asked for another line while the worker ran; the
    // result then answers an old question.
    const bool asked = reading->Path == wanted_ && reading->ToLine == toLine_;
    if (!current || !asked || again_) {
        // The text went on changing: its own pause brings the next reading, unless
        // the reading was asked for outright.
        if (again_ || !asked || (isVisible() && !pause_.IsActive()))
            StartReading();
        return;
    }
    // The reading it replaces may be large: it is let go on the worker.
    if (story_)
        worker_.start([old = std::move(story_)]() mutable { old.reset(); });
    story_ = reading->Story;
    // The present revision, not the reading's: the texts were found equal above, and the older
    // number would make UpToDate ask for the same reading again.
    storyRevision_ = revision_;
    // The scroll position is kept only if the same path was reached again, as after an edit
    // elsewhere in the story. A jump to a line starts at the top of its stretch.
    const bool sameStop =
        !reading->ToLine && !stop_.Play.Stops.empty() && reading->Stop.Play.Path == stop_.Play.Path;
    QString note;
    if (reading->ToLine) {
        toLine_.reset();
        if (reading->Found) {
            wanted_ = *reading->Found;
        } else {
            // wanted_ stays as it was, so an unreachable line leaves the reader on the former
            // path.
            note = QStringLiteral("Line %1 cannot be reached from the start of the story.")
                       .arg(*reading->ToLine + 1);
            reading->Stop = PlayOn(*story_, wanted_, PageItems);
        }
    }
    // wanted_ is not shortened to the part that fits. If the missing option comes back in a later
    // edit, the next reading follows the full path again.
    if (reading->Stop.Play.Dropped > 0)
        note = QStringLiteral("The path %1 no longer fits the story: stopped at the last "
                              "choice that still exists.")
                   .arg(QString::fromStdString(PathText(wanted_)));
    Show(std::move(reading->Stop), sameStop);
    Note->setText(note);
    Note->setVisible(!note.isEmpty());
    emit shown();
}

void TStoryPreview::Play(const TFlowPath& path) {
    wanted_ = path;
    toLine_.reset();
    // A story read from the present text can be played here without the worker; otherwise the path
    // waits in wanted_ for the reading that Refresh brings.
    if (story_ && storyRevision_ == revision_) {
        Show(PlayOn(*story_, wanted_, PageItems), false);
        Note->hide();
        emit shown();
        return;
    }
    Refresh();
}

void TStoryPreview::PlayToLine(int line) {
    // Kept until a reading has answered it, and cleared earlier if the user plays a path or picks
    // an option.
    toLine_ = line;
    Refresh();
}

void TStoryPreview::Restart() {
    Play({});
}

void TStoryPreview::Back() {
    // Starts from the path reached, not from wanted_, which may hold choices that no longer exist.
    // From 2, 1, 3 it goes back to 2, 1; at the start it does nothing.
    TFlowPath path = stop_.Play.Path;
    if (path.empty())
        return;
    path.pop_back();
    Play(path);
}

// Options count from 1, as they stand in a path: at a choice with three options, 1 to 3 are
// accepted and 0 or 4 return false. So does a call at an ending or before the first reading.
bool TStoryPreview::Pick(int option) {
    if (!story_)
        return false;
    const TFlowStop& at = stop_.Play.Last();
    if (at.Kind != TFlowStop::TKind::Choice || option < 1 ||
        option > static_cast<int>(story_->Flow.Blocks()[at.Block].Options.size()))
        return false;
    // The pick is made on the text shown; a replay after the pause follows any edit.
    wanted_ = stop_.Play.Path;
    wanted_.push_back(option);
    toLine_.reset();
    Show(PlayOn(*story_, wanted_, PageItems), false);
    Note->hide();
    emit shown();
    return true;
}

void TStoryPreview::TakeKeys() {
    Text->setFocus();
}

void TStoryPreview::SetStoryFile(const QString& path) {
    if (path == storyFile_)
        return;
    storyFile_ = path;
    wanted_.clear(); // another story starts at its start
    // Without a story, picks, keys and further pages do nothing until the new file has been read.
    // A hidden preview reads it when it is next shown.
    story_.reset();
    if (isVisible())
        Refresh();
}

// Empty for a story that has no file yet; OpenPath then falls back on the current directory.
QString TStoryPreview::StoryFolder() const {
    return storyFile_.isEmpty() ? QString() : QFileInfo(storyFile_).absolutePath();
}

// Turns the file name written in the story into a path to open. A file that the lookup finds is
// returned under the path it gives, and the rest of the method only builds a name for a missing
// one.
QString TStoryPreview::OpenPath(const std::string& file) const {
    const TStoryFileLookup lookup =
        LookUpStoryFile(file, QFile::encodeName(StoryFolder()).toStdString());
    if (lookup.Found == true)
        return QFile::decodeName(QByteArray::fromStdString(lookup.Path));
    // Not there: the open names the file as written, and says it is missing.
    QString path = DecodeWindows1252(file);
    // Stories may write Windows separators: "part2\next" in the folder /stories becomes
    // /stories/part2/next.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path))
        return path;
    return QDir(StoryFolder().isEmpty() ? QDir::currentPath() : StoryFolder()).filePath(path);
}

void TStoryPreview::Show(TPreviewStop stop, bool keepPlace) {
    // The item count and the scroll position are taken before Clear, which empties the view they
    // describe.
    const int shownItems = Text->ItemCount();
    const int scroll = Text->verticalScrollBar()->value();
    stop_ = std::move(stop);
    Text->Clear(story_->Looks, edit_.BackgroundColor(), StoryFolder());
    Text->Append(stop_.FirstPage.Items);
    // Where the next page begins; ReadMore moves it on until it reaches the end of the stretch.
    next_ = stop_.FirstPage.Next;
    if (keepPlace) {
        // As much as was read before, so the scroll position means the same place.
        while (Text->ItemCount() < shownItems && next_ < stop_.Stretch.End)
            ReadMore();
        // Set only after the pages are back, because a scroll bar limits its value to its present
        // range.
        Text->verticalScrollBar()->setValue(scroll);
    }
    ShowBreadcrumb();
    ShowChoiceOrEnding();
    BackButton->setEnabled(!stop_.Play.Path.empty());
    // The first page may not fill the view, and the scroll bar need not change to say so.
    ReadMoreSoon();
}

void TStoryPreview::ShowBreadcrumb() {
    const std::string path = PathText(stop_.Play.Path);
    // The latest sections: a long run-on passes thousands.
    constexpr std::size_t shownSections = 12;
    QStringList sections;
    // With 15 sections the first 3 are skipped, and an ellipsis stands before the last 12; with 12
    // or fewer none is left out.
    const std::size_t first =
        stop_.Sections.size() > shownSections ? stop_.Sections.size() - shownSections : 0;
    if (first > 0)
        sections << QStringLiteral("\u2026");
    for (std::size_t i = first; i < stop_.Sections.size(); ++i)
        sections << DecodeWindows1252(stop_.Sections[i]);
    Breadcrumb->setText(
        QStringLiteral("Path: %1   %2")
            .arg(path.empty() ? QStringLiteral("(start)") : QString::fromStdString(path),
                 sections.join(QStringLiteral(" \u203A "))));
}

void TStoryPreview::ClearOptions() {
    for (QPushButton* button : optionButtons_)
        delete button;
    optionButtons_.clear();
}

// Rebuilds the panel under the text for the stop reached. It starts by hiding everything, so each
// case shows only what it needs and nothing is left over from the stop before.
void TStoryPreview::ShowChoiceOrEnding() {
    ClearOptions();
    Prompt->hide();
    Ending->hide();
    OpenButton->hide();
    if (!story_)
        return;
    QPalette colours = choicePanel_->palette();
    // The panel takes the editor's background, because the story's own font colours are chosen to
    // be read on that.
    colours.setColor(QPalette::Window, ToQColor(edit_.BackgroundColor()));
    choicePanel_->setPalette(colours);
    choicePanel_->setAutoFillBackground(true);
    const TReaderLooks& looks = story_->Looks;
    const TFlowStop& at = stop_.Play.Last();
    switch (at.Kind) {
    case TFlowStop::TKind::Choice: {
        Prompt->setText(DecodeWindows1252(stop_.Prompt));
        SetLabelFont(*Prompt, looks.ControlHead);
        // A choice without a prompt leaves no empty line above its options.
        Prompt->setVisible(!stop_.Prompt.empty());
        const std::vector<TFlowOption>& options = story_->Flow.Blocks()[at.Block].Options;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const TFlowOption& option = options[i];
            // The label names the key that PickByKey accepts: an option with the key a shows [A],
            // and a second option without a key shows [2].
            const QString key = option.Key ? QString(QChar::fromLatin1(option.Key)).toUpper()
                                           : QString::number(i + 1);
            auto* button = new QPushButton(
                QStringLiteral("[%1]  %2")
                    .arg(key, EscapedForButton(DecodeWindows1252(option.Description))),
                choicePanel_);
            SetLabelFont(*button, looks.Control);
            button->setFocusPolicy(Qt::NoFocus); // the keys stay with the preview
            // Copied into the handler, so each button keeps its own number; it counts from 1 as
            // Pick expects.
            const int number = static_cast<int>(i) + 1;
            connect(button, &QPushButton::clicked, this, [this, number] { Pick(number); });
            optionsLayout_->addWidget(button);
            optionButtons_.push_back(button);
        }
        break;
    }
    case TFlowStop::TKind::Ending:
        SetLabelFont(*Ending, looks.ControlHead);
        if (at.Ending == TEndingKind::Open) {
            openTarget_ = OpenPath(at.File);
            Ending->setText(
                QStringLiteral("The story goes on in %1.").arg(DecodeWindows1252(at.File)));
            OpenButton->setText(QStringLiteral("Go on in %1")
                                    .arg(EscapedForButton(QFileInfo(openTarget_).fileName())));
            // The ending still names a missing file, but the button to open it is greyed out.
            OpenButton->setEnabled(QFileInfo(openTarget_).isFile());
            OpenButton->show();
        } else {
            Ending->setText(
                QStringLiteral("The story ends here (%1).")
                    .arg(QString::fromStdString(std::string(EndingKindName(at.Ending)))));
        }
        Ending->show();
        break;
    case TFlowStop::TKind::Nowhere:
        SetLabelFont(*Ending, looks.ControlHead);
        Ending->setText(QStringLiteral("Reading goes nowhere from here: the option leads to no "
                                       "marker."));
        Ending->show();
        break;
    }
}

void TStoryPreview::ReadMore() {
    if (!story_ || next_ >= stop_.Stretch.End)
        return;
    TReaderPage page = story_->Reader.Read(next_, stop_.Stretch.End, PageItems);
    // A page that reads nothing more ends the stretch (blank or hidden lines).
    next_ = page.Next > next_ ? page.Next : stop_.Stretch.End;
    Text->Append(page.Items);
}

// Puts the check off until control is back in the event loop, since the scroll bar emits its
// signals while the text is still being laid out. However many signals arrive before that, one
// check is queued.
void TStoryPreview::ReadMoreSoon() {
    if (readMoreQueued_ || !story_ || next_ >= stop_.Stretch.End)
        return;
    readMoreQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, so that the range change caused by the new page can queue
            // the next check.
            readMoreQueued_ = false;
            // The next page once the reader nears the end of what is shown.
            const QScrollBar* bar = Text->verticalScrollBar();
            // Two view heights ahead: in a view 400 high with a maximum of 2000, position 1300
            // leaves 700 and reads on, while 1100 leaves 900 and waits.
            if (bar->maximum() - bar->value() <= 2 * Text->viewport()->height())
                ReadMore();
        },
        Qt::QueuedConnection);
}

// Returns true only if an option was picked, so other keys keep their usual effect. Shift and the
// number pad are allowed; with Ctrl or Alt held, the key is left to shortcuts.
bool TStoryPreview::PickByKey(const QKeyEvent& event) {
    if (!story_)
        return false;
    const TFlowStop& at = stop_.Play.Last();
    if (at.Kind != TFlowStop::TKind::Choice ||
        (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) || event.text().size() != 1)
        return false;
    // Both sides are compared in upper case, so the case of the typed letter does not matter. Key
    // letters are tried before numbers: if an option's key is 2, typing 2 picks that one and not
    // the second in the list.
    const QChar typed = event.text().front().toUpper();
    const std::vector<TFlowOption>& options = story_->Flow.Blocks()[at.Block].Options;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].Key && QChar::fromLatin1(options[i].Key).toUpper() == typed)
            return Pick(static_cast<int>(i) + 1);
    // The number of an option without a key letter.
    if (typed >= QLatin1Char('1') && typed <= QLatin1Char('9')) {
        const std::size_t index = static_cast<std::size_t>(typed.unicode() - '1');
        // An option with a key letter is not reached by its number, which its button does not show
        // either. With the keys A, none and B, typing 2 picks the second option while 1 and 3 do
        // nothing.
        if (index < options.size() && !options[index].Key)
            return Pick(static_cast<int>(index) + 1);
    }
    return false;
}

bool TStoryPreview::HandleKey(const QKeyEvent& event) {
    // Escape and Backspace act only when pressed alone. With a modifier such as Shift, the key can
    // still pick an option.
    if (event.modifiers() & ~Qt::KeypadModifier)
        return PickByKey(event);
    switch (event.key()) {
    case Qt::Key_Escape:
        edit_.setFocus(); // back to writing
        return true;
    case Qt::Key_Backspace:
        Back();
        return true;
    default:
        return PickByKey(event);
    }
}

// For keys that arrive while the dock itself has the focus; those typed in the text come through
// eventFilter.
void TStoryPreview::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(*event))
        QDockWidget::keyPressEvent(event);
}

// A key that was used stops here, so the text does not act on it as well. The others, such as the
// arrow and page keys, go on to the text and scroll it.
bool TStoryPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text && event->type() == QEvent::KeyPress &&
        HandleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDockWidget::eventFilter(watched, event);
}

void TStoryPreview::MoveCaretTo(int line) {
    // The line counts from 0, as blocks do. The preview may show an older text, so the line can be
    // gone; the block is then invalid and the caret stays.
    const QTextBlock block = edit_.document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(edit_.document());
    cursor.setPosition(block.position());
    edit_.setTextCursor(cursor);
    edit_.ensureCursorVisible();
    edit_.setFocus();
}

// Gathers what the dock shows as plain text, one part per line. It asks whether each part was
// hidden itself, so the answer is the same while the dock is closed.
QString TStoryPreview::ShownText() const {
    QStringList parts{Breadcrumb->text()};
    if (Note->isVisibleTo(this) && !Note->text().isEmpty())
        parts << Note->text();
    parts << Text->toPlainText();
    if (!Prompt->isHidden())
        parts << Prompt->text();
    for (const QPushButton* button : optionButtons_)
        parts << button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (!Ending->isHidden())
        parts << Ending->text();
    return parts.join(QLatin1Char('\n'));
}

} // namespace qor

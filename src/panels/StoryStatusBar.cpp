/*
 * Keeps the labels of a status bar in step with a text editor. A caret move rewrites line and
 * column at once and starts a timer; when the caret has rested, the section is looked up by
 * walking back from its block to a marker line. The modified mark depends on calls to SetModified
 * alone.
 */
#include "panels/StoryStatusBar.h"

#include "core/StorySyntax.h"
#include "widgets/Windows1252.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>

namespace qor {

QString SectionOf(QTextBlock block) {
    for (; block.isValid(); block = block.previous()) {
        // The marker functions work on Windows-1252 bytes, so the line is encoded for them and the
        // name decoded again for display.
        const std::string line = EncodeWindows1252(block.text());
        if (IsMarkerLine(line))
            return DecodeWindows1252(MarkerNameOf(line));
    }
    return QString();
}

TStoryStatusBar::TStoryStatusBar(QStatusBar* bar, QPlainTextEdit* edit)
    : QObject(bar), edit_(edit) {
    Position = new QLabel(bar);
    Section = new QLabel(bar);
    Modified = new QLabel(bar);
    Encoding = new QLabel(QStringLiteral("Windows-1252"), bar);
    Position->setObjectName(QStringLiteral("caretPosition"));
    Section->setObjectName(QStringLiteral("caretSection"));
    Modified->setObjectName(QStringLiteral("modifiedMark"));
    Encoding->setObjectName(QStringLiteral("encoding"));
    // The section's name is story text: shown as written, never as markup.
    Section->setTextFormat(Qt::PlainText);
    for (QLabel* field : {Position, Section, Modified, Encoding})
        bar->addPermanentWidget(field);
    sectionTimer_.setSingleShot(true);
    sectionTimer_.setInterval(150);
    connect(&sectionTimer_, &QTimer::timeout, this, &TStoryStatusBar::ShowSection);
    connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, &TStoryStatusBar::CaretMoved);
    // No signal has come yet, so both are called once to fill the fields without waiting for a
    // first move or the timer.
    CaretMoved();
    ShowSection();
}

void TStoryStatusBar::SetModified(bool modified) {
    Modified->setText(modified ? QStringLiteral("modified") : QString());
}

void TStoryStatusBar::CaretMoved() {
    const QTextCursor caret = edit_->textCursor();
    // Qt counts blocks and offsets from 0: block 2, offset 6 reads "Ln 3, Col 7".
    Position->setText(QStringLiteral("Ln %1, Col %2")
                          .arg(caret.blockNumber() + 1)
                          .arg(caret.positionInBlock() + 1));
    // Starting a running timer begins its 150 ms anew, so a held arrow key puts off the search
    // until it is released.
    sectionTimer_.start();
}

void TStoryStatusBar::ShowSection() {
    Section->setText(SectionOf(edit_->textCursor().block()));
}

} // namespace qor

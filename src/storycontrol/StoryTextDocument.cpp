#include "storycontrol/StoryTextDocument.h"

#include "storycontrol/LongLines.h"
#include "storycontrol/StoryDocumentLayout.h"
#include "widgets/FontConversion.h"
#include "widgets/Windows1252.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <climits>

namespace qor {

namespace {

// A text for the document: lines cut at CR, LF and CR LF, joined by '\n'; with
// `raw`, the same text is also appended to it as bytes, every break as CR LF.
QString ToDocumentText(std::string_view bytes, std::string* raw) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r' || byte == '\n') {
            if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            *out++ = u'\n';
            if (raw)
                raw->append("\r\n");
            continue;
        }
        *out++ = QChar(Windows1252ToUnicode(byte));
        if (raw)
            raw->push_back(static_cast<char>(byte));
    }
    text.truncate(out - text.constData());
    return text;
}

// The lines an inserted text becomes: cut like a whole text, a final break
// opening no further line, and an empty text still giving one empty line.
QString ToInsertedLines(const std::string& bytes) {
    QString text = ToDocumentText(bytes, nullptr);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Up to this many blocks get their formats at once after an edit or a recolour.
constexpr std::size_t FewBlocks = 16;

bool HoldsLineBreaks(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_of("\r\n") != std::string::npos;
    });
}

} // namespace

TStoryTextDocument::TStoryTextDocument(QTextDocument* document, QObject* parent)
    : QObject(parent), doc_(document) {
    auto* const layout = new TStoryDocumentLayout(doc_);
    layout->SetBlockPreparer([this](const QTextBlock& block) { PrepareBlock(block); });
    doc_->setDocumentLayout(layout);
    connect(doc_, &QTextDocument::contentsChange, this, &TStoryTextDocument::OnContentsChange);
    connect(doc_, &QTextDocument::contentsChanged, this, &TStoryTextDocument::OnContentsChanged);
}

// ---- Line list ----

int TStoryTextDocument::LineCount() const {
    return static_cast<int>(mirror_.LineCount());
}

std::string TStoryTextDocument::Line(int index) const {
    if (index < 0)
        return {};
    return mirror_.Line(static_cast<std::size_t>(index));
}

void TStoryTextDocument::InsertLine(int index, const std::string& text) {
    const int count = LineCount();
    if (index < 0 || index > count)
        return;
    const QString lines = ToInsertedLines(text);
    const QTextDocument* doc = doc_;
    if (index < count) {
        EditLines(doc->findBlockByNumber(index).position(), 0, lines + u'\n');
    } else if (doc->lastBlock().length() == 1) {
        // The text is empty or ends with a break: the new lines go before the
        // empty last block.
        EditLines(doc->lastBlock().position(), 0, lines + u'\n');
    } else {
        // The last line has no break of its own yet.
        EditLines(doc->characterCount() - 1, 0, u'\n' + lines + u'\n');
    }
}

void TStoryTextDocument::DeleteLine(int index) {
    if (index < 0 || index >= LineCount())
        return;
    const QTextBlock block = doc_->findBlockByNumber(index);
    const QTextBlock next = block.next();
    if (next.isValid()) {
        EditLines(block.position(), next.position() - block.position(), {});
    } else {
        // The last block, holding text: take the break before it along.
        const int begin = std::max(0, block.position() - 1);
        EditLines(begin, block.position() + block.length() - 1 - begin, {});
    }
}

bool TStoryTextDocument::ReplaceLines(int index, int count, const std::vector<std::string>& lines) {
    const bool breaks = HoldsLineBreaks(lines);
    // One edit where the replaced lines have a line after them (a header before the
    // body); the ends of the text and lines holding breaks go line by line.
    if (index < 0 || count < 0 || lines.empty() || breaks || index + count >= LineCount())
        return false;
    QString text;
    for (const std::string& line : lines)
        text += ToDocumentText(line, nullptr) + u'\n';
    const QTextDocument* doc = doc_;
    const int begin = doc->findBlockByNumber(index).position();
    const int end = doc->findBlockByNumber(index + count).position();
    EditLines(begin, end - begin, text);
    for (std::size_t k = 1; k < static_cast<std::size_t>(count) + lines.size(); ++k)
        emit edited();
    return true;
}

void TStoryTextDocument::ClearLines() {
    if (TextSize() == 0)
        return;
    EditLines(0, doc_->characterCount() - 1, {});
}

void TStoryTextDocument::BeginEditGroup() {
    ++editGroupDepth_;
}

void TStoryTextDocument::EndEditGroup() {
    if (editGroupDepth_ > 0 && --editGroupDepth_ == 0)
        editGroupStepOpen_ = false;
}

void TStoryTextDocument::ClearUndo() {
    doc_->clearUndoRedoStacks();
    editGroupStepOpen_ = false;
}

void TStoryTextDocument::EditLines(int position, int length, const QString& text) {
    QTextCursor cursor(doc_);
    // Undo puts the caret back where the step started: at the edit.
    cursor.setPosition(position);
    // Each line edit is one undo step, or part of its group's step. Qt reports the
    // change when the step's block ends.
    if (editGroupStepOpen_)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    editGroupStepOpen_ = editGroupDepth_ > 0;
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    lineListEdit_ = true;
    if (text.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(text);
    cursor.endEditBlock();
    lineListEdit_ = false;
    emit edited();
}

// ---- Whole text ----

void TStoryTextDocument::SetText(const std::string& text) {
    std::string raw;
    raw.reserve(text.size() + 2);
    replacingAll_ = true;
    // A replaced text has nothing to undo; switching the history off also skips
    // recording the insertion.
    doc_->setUndoRedoEnabled(false);
    doc_->clear();
    {
        QTextCursor cursor(doc_);
        cursor.beginEditBlock();
        // Decoded and inserted a piece at a time, so that the whole text is never
        // held a further time as a QString; a CR LF stays within one piece.
        constexpr std::size_t Piece = std::size_t{1} << 20;
        const std::string_view bytes(text);
        for (std::size_t at = 0; at < bytes.size();) {
            std::size_t end = std::min(bytes.size(), at + Piece);
            if (end < bytes.size() && bytes[end - 1] == '\r' && bytes[end] == '\n')
                ++end;
            cursor.insertText(ToDocumentText(bytes.substr(at, end - at), &raw));
            at = end;
        }
        cursor.endEditBlock();
    }
    doc_->setUndoRedoEnabled(true);
    doc_->setModified(false);
    replacingAll_ = false;
    mirror_.Reset(std::move(raw));
    shadow_.Reset(mirror_.Size());
    InvalidateAllFormats();
    userChangePending_ = false;
    change_ = {};
    emit textReplaced();
}

std::string TStoryTextDocument::DocumentBytes(int from, int to) const {
    std::string bytes;
    QTextBlock block = doc_->findBlock(from);
    int position = from;
    while (position < to && block.isValid()) {
        const int blockPosition = block.position();
        const int breakPosition = blockPosition + block.length() - 1;
        if (position < breakPosition) {
            const int count = std::min(to, breakPosition) - position;
            const QString blockText = block.text();
            bytes += EncodeWindows1252(QStringView(blockText).mid(position - blockPosition, count));
            position += count;
        }
        if (position < to && position == breakPosition) {
            bytes += "\r\n";
            ++position;
        }
        block = block.next();
    }
    return bytes;
}

// ---- Following the document ----

void TStoryTextDocument::OnContentsChange(int from, int removed, int added) {
    if (replacingAll_ || formatting_)
        return;
    const QTextDocument* doc = doc_;
    const std::size_t oldBlocks = mirror_.BlockCount();
    const std::size_t newBlocks = static_cast<std::size_t>(doc->blockCount());
    const int oldLength = static_cast<int>(mirror_.RawSize() - (oldBlocks - 1));
    const int newLength = doc->characterCount() - 1;

    // Qt may report a wider range than changed, even one that reaches over the
    // document's closing mark; cut it to the text, and take the whole text when
    // it does not add up.
    from = std::clamp(from, 0, std::min(oldLength, newLength));
    removed = std::clamp(removed, 0, oldLength - from);
    added = std::clamp(added, 0, newLength - from);
    if (oldLength - removed + added != newLength) {
        from = 0;
        removed = oldLength;
        added = newLength;
    }

    const QTextBlock firstBlock = doc->findBlock(from);
    const std::size_t at = static_cast<std::size_t>(from + firstBlock.blockNumber());
    const std::string bytes = DocumentBytes(from, from + added);
    const auto newBreaks =
        static_cast<std::ptrdiff_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    const std::ptrdiff_t oldBreaks = newBreaks - (static_cast<std::ptrdiff_t>(newBlocks) -
                                                  static_cast<std::ptrdiff_t>(oldBlocks));
    const std::size_t oldBytes = static_cast<std::size_t>(removed + oldBreaks);
    if (oldBreaks < 0 || oldBreaks > removed || at + oldBytes > mirror_.RawSize()) {
        // The copy no longer matches the document: take the document as it is.
        Resync();
        return;
    }

    // Only what really differs is replaced, so unchanged text keeps its fonts.
    const TTextView text = mirror_.View();
    const std::size_t common = std::min(oldBytes, bytes.size());
    std::size_t prefix = 0;
    while (prefix < common && text[at + prefix] == bytes[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < common - prefix &&
           text[at + oldBytes - 1 - suffix] == bytes[bytes.size() - 1 - suffix])
        ++suffix;
    const std::size_t spliceAt = at + prefix;
    const std::size_t spliceRemoved = oldBytes - prefix - suffix;
    const std::size_t spliceAdded = bytes.size() - prefix - suffix;
    const bool changed = spliceRemoved > 0 || spliceAdded > 0;

    if (changed) {
        const bool hadTail = mirror_.HasTail();
        mirror_.Replace(spliceAt, spliceRemoved,
                        std::string_view(bytes).substr(prefix, spliceAdded));
        shadow_.Splice(spliceAt, spliceRemoved, spliceAdded);
        change_.Add(spliceAt, spliceRemoved, spliceAdded);
        emit textSpliced(spliceAt, spliceRemoved, spliceAdded);
        if (mirror_.HasTail() && !hadTail) {
            change_.Add(shadow_.Size(), 0, 2);
            emit textSpliced(shadow_.Size(), 0, 2);
            shadow_.Splice(shadow_.Size(), 0, 2);
        } else if (!mirror_.HasTail() && hadTail) {
            change_.Add(shadow_.Size() - 2, 2, 0);
            emit textSpliced(shadow_.Size() - 2, 2, 0);
            shadow_.Splice(shadow_.Size() - 2, 2, 0);
        }
    }

    // Every block of the range gets its formats anew: Qt may have split or merged
    // blocks, and formats do not move with the text.
    RefreshBlocks(firstBlock, doc->findBlock(from + added));
    if (changed && !lineListEdit_)
        userChangePending_ = true;
}

void TStoryTextDocument::Resync() {
    mirror_.Reset(DocumentBytes(0, doc_->characterCount() - 1));
    shadow_.Reset(mirror_.Size());
    change_ = {};
    InvalidateAllFormats();
    emit textReplaced();
    if (!lineListEdit_)
        userChangePending_ = true;
}

void TStoryTextDocument::OnContentsChanged() {
    // Raised after Qt has finished the edit and moved the cursors, so a handler
    // may read the selection and recolour.
    if (!userChangePending_)
        return;
    userChangePending_ = false;
    emit edited();
}

// ---- Offsets ----

std::size_t TStoryTextDocument::ToTextOffset(int position) const {
    position = std::clamp(position, 0, doc_->characterCount() - 1);
    return static_cast<std::size_t>(position + doc_->findBlock(position).blockNumber());
}

int TStoryTextDocument::ToDocumentPosition(std::size_t offset) const {
    offset = std::min(offset, mirror_.Size());
    const std::size_t block = mirror_.BlockOf(offset);
    const std::size_t start = mirror_.BlockStart(block);
    const std::size_t length = mirror_.BlockLength(block);
    const std::size_t position = start - block;
    const std::size_t column = offset - start;
    if (column <= length)
        return static_cast<int>(position + column);
    // On the LF of a break (or past the text): the next line's start, if any.
    return static_cast<int>(block + 1 < mirror_.BlockCount() ? position + length + 1
                                                             : position + length);
}

// ---- Fonts ----

void TStoryTextDocument::SetFont(std::size_t begin, std::size_t end, const TFont& font) {
    if (begin >= end)
        return;
    if (shadow_.Fill(begin, end, shadow_.Intern(font, baseFont_))) {
        RefreshOffsets({{begin, end}});
        change_ = {}; // fonts set from outside the colouring
    }
}

void TStoryTextDocument::ApplyFontRuns(const std::vector<TFont>& fonts,
                                       const std::vector<TFontRun>& runs) {
    const std::vector<TOffsetRange> changed = shadow_.ApplyRuns(fonts, runs, baseFont_);
    if (!changed.empty())
        RefreshOffsets(changed);
    emit runsApplied(0, mirror_.Size(), runs);
}

void TStoryTextDocument::ApplyFontRunsInRange(const std::vector<TFont>& fonts, std::size_t begin,
                                              std::size_t end, const std::vector<TFontRun>& runs) {
    const std::vector<TOffsetRange> changed =
        shadow_.ApplyRunsInRange(fonts, begin, end, runs, baseFont_);
    if (!changed.empty())
        RefreshOffsets(changed);
    emit runsApplied(begin, end, runs);
}

void TStoryTextDocument::SetBaseFont(const TFont& font) {
    baseFont_ = font;
    change_ = {};
}

TFont TStoryTextDocument::FontAt(std::size_t offset) const {
    if (offset >= shadow_.Size())
        return baseFont_;
    return shadow_.FontOf(shadow_.At(offset), baseFont_);
}

const QTextCharFormat& TStoryTextDocument::FormatOf(std::uint16_t index) {
    if (formatsGeneration_ != shadow_.Generation()) {
        formats_.clear();
        formatBuilt_.clear();
        formatsGeneration_ = shadow_.Generation();
    }
    if (index >= formats_.size()) {
        formats_.resize(index + 1u);
        formatBuilt_.resize(index + 1u, false);
    }
    if (!formatBuilt_[index]) {
        const TFont& font = shadow_.FontOf(index, baseFont_);
        formats_[index] = ToCharFormat(font);
        if (zoom_ != 100)
            formats_[index].setFontPointSize(ShownFont(font).pointSizeF());
        formatBuilt_[index] = true;
    }
    return formats_[index];
}

void TStoryTextDocument::SetZoom(int percent) {
    if (percent == zoom_ || percent <= 0)
        return;
    zoom_ = percent;
    // Every built format carries the old size.
    formats_.clear();
    formatBuilt_.clear();
    InvalidateAllFormats();
}

QFont TStoryTextDocument::ShownFont(const TFont& font) const {
    QFont shown = ToQFont(font);
    if (zoom_ != 100)
        shown.setPointSizeF(shown.pointSizeF() * zoom_ / 100.0);
    return shown;
}

void TStoryTextDocument::RefreshOffsets(const std::vector<TOffsetRange>& ranges) {
    QTextDocument* doc = doc_;
    std::vector<std::pair<std::size_t, std::size_t>> stretches; // block numbers, inclusive
    std::size_t blocks = 0;
    for (const TOffsetRange& range : ranges) {
        std::size_t first = mirror_.BlockOf(range.first);
        const std::size_t last = mirror_.BlockOf(range.second - 1);
        if (!stretches.empty() && first <= stretches.back().second)
            first = stretches.back().second + 1;
        if (first > last)
            continue;
        stretches.emplace_back(first, last);
        blocks += last - first + 1;
    }
    if (stretches.empty())
        return;
    const auto block = [doc](std::size_t number) {
        return doc->findBlockByNumber(static_cast<int>(number));
    };
    // A few lines get their formats and are laid out again at once, each on its
    // own; after a larger recolour (a story just loaded, a quote typed that
    // colours everything after it) only the lines that are laid out or shown
    // later get theirs.
    if (blocks <= FewBlocks) {
        for (const auto& [first, last] : stretches)
            RefreshBlocks(block(first), block(last));
        return;
    }
    InvalidateAllFormats();
}

void TStoryTextDocument::InvalidateAllFormats() {
    formatsEpoch_ = formatsEpoch_ == INT_MAX ? 0 : formatsEpoch_ + 1;
    // The view draws again what it shows, and so asks for those blocks' formats.
    emit doc_->documentLayout()->update();
}

void TStoryTextDocument::PrepareBlock(const QTextBlock& block) {
    if (!block.isValid() || block.userState() == formatsEpoch_)
        return;
    if (SetBlockFormats(block, block))
        Relayout(block, block);
}

void TStoryTextDocument::RefreshBlocks(const QTextBlock& first, const QTextBlock& last) {
    // Blocks whose formats stay as they were (none, on a long line) need no new
    // layout: an edit's own is Qt's.
    if (first.isValid() && SetBlockFormats(first, last))
        Relayout(first, last);
}

void TStoryTextDocument::Relayout(const QTextBlock& first, const QTextBlock& last) {
    // Also flushes the change that new formats mark in the document, which would
    // otherwise widen the next edit the user makes.
    formatting_ = true;
    doc_->markContentsDirty(first.position(), last.position() + last.length() - first.position());
    formatting_ = false;
}

void TStoryTextDocument::SetMarks(TMarkLayer layer, const std::vector<TMarkRange>& ranges) {
    const std::size_t index = static_cast<std::size_t>(layer);
    if (ranges.empty() && markedBlocks_[index] == 0)
        return;
    auto range = ranges.begin();
    std::vector<TMarkRange> inBlock;
    for (QTextBlock block = doc_->begin(); block.isValid(); block = block.next()) {
        const int begin = block.position();
        const int end = begin + block.length() - 1;
        inBlock.clear();
        while (range != ranges.end() && range->Position + range->Length <= begin)
            ++range;
        // A range may run over several blocks: each gets its share.
        for (auto r = range; r != ranges.end() && r->Position <= end; ++r) {
            const int from = std::max(r->Position, begin);
            const int to = std::min(r->Position + r->Length, end);
            if (to > from)
                inBlock.push_back({from - begin, to - from});
        }
        if (!inBlock.empty() || !BlockMarks(block, layer).empty())
            SetBlockMarks(block, layer, inBlock);
    }
}

void TStoryTextDocument::SetBlockMarks(const QTextBlock& block, TMarkLayer layer,
                                       std::vector<TMarkRange> ranges) {
    if (!block.isValid())
        return;
    const std::size_t index = static_cast<std::size_t>(layer);
    auto* marks = dynamic_cast<TBlockMarks*>(block.userData());
    if (!marks) {
        if (ranges.empty())
            return;
        marks = new TBlockMarks;
        QTextBlock(block).setUserData(marks); // the block owns it
    }
    std::vector<TMarkRange>& current = marks->Layers[index];
    if (current == ranges)
        return;
    if (current.empty() != ranges.empty())
        markedBlocks_[index] += ranges.empty() ? -1 : 1;
    current = std::move(ranges);
    // A long line draws no marks (LongLineLimit): nothing on screen changes.
    if (block.length() - 1 > LongLineLimit)
        return;
    // The block gets its formats anew when it is next drawn.
    QTextBlock(block).setUserState(-1);
    emit doc_->documentLayout()->update();
}

void TStoryTextDocument::AppendMarkFormats(const QTextBlock& block,
                                           QList<QTextLayout::FormatRange>& ranges) const {
    const auto* marks = dynamic_cast<const TBlockMarks*>(block.userData());
    if (!marks)
        return;
    const int length = block.length() - 1;
    for (std::size_t layer = 0; layer < MarkLayerCount; ++layer)
        for (const TMarkRange& mark : marks->Layers[layer]) {
            const int end = std::min(mark.Position + mark.Length, length);
            if (end > mark.Position)
                ranges.push_back({mark.Position, end - mark.Position,
                                  MarkFormat(static_cast<TMarkLayer>(layer))});
        }
}

bool TStoryTextDocument::SetBlockFormats(const QTextBlock& first, const QTextBlock& last) {
    bool replaced = false;
    std::size_t start = static_cast<std::size_t>(first.position() + first.blockNumber());
    QList<QTextLayout::FormatRange> ranges;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const std::size_t length = static_cast<std::size_t>(block.length() - 1);
        ranges.clear();
        if (length <= static_cast<std::size_t>(LongLineLimit)) {
            shadow_.ForEachStretch(start, start + length,
                                   [&](std::size_t begin, std::size_t end, std::uint16_t index) {
                                       if (index != 0)
                                           ranges.push_back({static_cast<int>(begin - start),
                                                             static_cast<int>(end - begin),
                                                             FormatOf(index)});
                                   });
            AppendMarkFormats(block, ranges);
        }
        QTextBlock(block).setUserState(formatsEpoch_);
        QTextLayout* layout = block.layout();
        // A long line keeps its glyphs between layouts: drawing it or placing the
        // caret in it would otherwise have Qt shape all of it again each time.
        layout->setCacheEnabled(length > static_cast<std::size_t>(LongLineLimit));
        if (!ranges.isEmpty() || !layout->formats().isEmpty()) {
            layout->setFormats(ranges);
            replaced = true;
        }
        start += length + 2;
        if (block == last)
            break;
    }
    return replaced;
}

} // namespace qor

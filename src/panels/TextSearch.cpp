/*
 * Turns the search options into one regular expression and runs it over the document block by
 * block. Finding, stepping and replacing share that expression and do nothing when it is invalid.
 * Matches are found as offsets within a block and handed out as document positions, so a range
 * holds only until the text changes. Replacing one match and replacing all get their text from the
 * same expansion, which reads backslash sequences in regular expression mode only.
 */
#include "panels/TextSearch.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <tuple>
#include <utility>

namespace qor {

namespace {

bool Before(const TMarkRange& a, const TMarkRange& b) {
    return std::make_tuple(a.Position, a.Length) < std::make_tuple(b.Position, b.Length);
}

// Matches ordered by start and then end; a range's end decides among equal starts.
bool Precedes(const TMarkRange& a, const TMarkRange& b) {
    // Selection 5 to 8 comes after an empty match at 5 and before a match from 5 to 9.
    return a.Position < b.Position ||
           (a.Position == b.Position && a.Position + a.Length < b.Position + b.Length);
}

} // namespace

TTextSearch::TTextSearch(const TSearchOptions& options) : regular_(options.RegularExpression) {
    // An empty pattern leaves valid_ false and the error text empty, so callers can tell it from a
    // faulty expression.
    if (options.Pattern.isEmpty())
        return;
    // Plain text is escaped, so "." finds just a dot. The group put round a whole-word pattern
    // keeps both lookarounds applied to each side of an alternation such as "a|b".
    QString pattern = regular_ ? options.Pattern : QRegularExpression::escape(options.Pattern);
    // Lookarounds rather than \b, so that a word may begin or end with "§" or "$".
    if (options.WholeWord)
        pattern = QStringLiteral("(?<!\\w)(?:%1)(?!\\w)").arg(pattern);
    // With Unicode properties \w covers accented letters too, so a whole-word search for "caf"
    // does not stop inside "café".
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.MatchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    expression_ = QRegularExpression(pattern, flags);
    valid_ = expression_.isValid();
    if (!valid_)
        error_ = expression_.errorString();
}

std::vector<TMarkRange> TTextSearch::FindAll(const QTextDocument& document, std::size_t limit,
                                             bool& more) const {
    std::vector<TMarkRange> found;
    more = false;
    if (!valid_)
        return found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QRegularExpressionMatchIterator matches = expression_.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // Tested before adding, so `more` is set only when a further match really exists: with
            // a limit of 2 and exactly two matches it stays false.
            if (found.size() == limit) {
                more = true;
                return found;
            }
            // A match at offset 3 of a block that starts at 10 becomes position 13.
            found.push_back({block.position() + static_cast<int>(match.capturedStart()),
                             static_cast<int>(match.capturedLength())});
        }
    }
    return found;
}

std::optional<TMarkRange> TTextSearch::FindNext(const QTextDocument& document, TMarkRange from,
                                                bool forward) const {
    if (!valid_)
        return std::nullopt;
    const QTextBlock start = document.findBlock(from.Position);
    QTextBlock block = start;
    // Every block once, and the starting block a second time after wrapping, for
    // the matches on the wrong side of `from`.
    for (int visit = 0; visit <= document.blockCount(); ++visit) {
        // With three blocks and a start in the middle one, the visits go middle, last, first,
        // middle going forward. A single block is visited twice.
        const bool first = visit == 0;
        const bool last = visit == document.blockCount();
        std::optional<TMarkRange> chosen;
        QRegularExpressionMatchIterator matches = expression_.globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const TMarkRange range{block.position() + static_cast<int>(match.capturedStart()),
                                   static_cast<int>(match.capturedLength())};
            if (forward) {
                if (first && !Precedes(from, range))
                    continue;
                // The range equal to `from` is let through here, so the document's only match is
                // found again after wrapping.
                if (last && !Precedes(range, from) && !(range == from))
                    break; // past the start again: the first visit had these
                chosen = range;
                break;
            }
            // Matches come in ascending order, so nothing further on in this block can lie before
            // `from`.
            if (first && !Precedes(range, from))
                break;
            if (last && !Precedes(from, range) && !(range == from))
                continue;
            // Going backwards, later matches overwrite earlier ones: with matches at 2, 6 and 11
            // and `from` at 11, the one at 6 remains.
            chosen = range; // the last one that qualifies
        }
        if (chosen)
            return chosen;
        if (forward) {
            block = block.next();
            if (!block.isValid())
                block = document.begin();
        } else {
            block = block.previous();
            if (!block.isValid())
                block = document.lastBlock();
        }
    }
    return std::nullopt;
}

std::optional<QString> TTextSearch::ReplacementAt(const QTextDocument& document, TMarkRange range,
                                                  const QString& replacement) const {
    if (!valid_)
        return std::nullopt;
    // The whole line is searched again rather than the selected text alone, since lookarounds and
    // "^" need the surroundings and the expansion needs the captures.
    const QTextBlock block = document.findBlock(range.Position);
    QRegularExpressionMatchIterator matches = expression_.globalMatch(block.text());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const TMarkRange found{block.position() + static_cast<int>(match.capturedStart()),
                               static_cast<int>(match.capturedLength())};
        if (found == range)
            return Expand(replacement, match);
        if (Before(range, found))
            break;
    }
    return std::nullopt;
}

int TTextSearch::ReplaceAll(QTextDocument& document, const QString& replacement) const {
    if (!valid_)
        return 0;
    // All matches and their replacements are gathered before the first edit, so inserted text is
    // not searched: replacing "a" by "aa" comes to an end.
    std::vector<std::pair<TMarkRange, QString>> edits;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QRegularExpressionMatchIterator matches = expression_.globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            edits.push_back({{block.position() + static_cast<int>(match.capturedStart()),
                              static_cast<int>(match.capturedLength())},
                             Expand(replacement, match)});
        }
    }
    if (edits.empty())
        return 0;
    // From the last match back, so the positions before each edit stay valid. The
    // step starts at the first match, where Undo puts the caret back.
    QTextCursor cursor(&document);
    cursor.setPosition(edits.front().first.Position);
    cursor.beginEditBlock();
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        // The first call drops the previous selection and sets the anchor, the second extends it
        // over the match. An empty match selects nothing, so its replacement is purely inserted.
        cursor.setPosition(edit->first.Position);
        cursor.setPosition(edit->first.Position + edit->first.Length, QTextCursor::KeepAnchor);
        if (edit->second.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit->second);
    }
    cursor.endEditBlock();
    return static_cast<int>(edits.size());
}

QString TTextSearch::Expand(const QString& replacement,
                            const QRegularExpressionMatch& match) const {
    // In a plain search a typed "\n" goes into the text as those two characters.
    return regular_ ? ExpandCaptures(replacement, match) : replacement;
}

QString ExpandCaptures(const QString& replacement, const QRegularExpressionMatch& match) {
    QString result;
    result.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar ch = replacement[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (ch != u'\\' || i + 1 == replacement.size()) {
            result += ch;
            continue;
        }
        // Both characters are used up here, so an escaped backslash followed by 1 gives a
        // backslash and "1", not a capture.
        const QChar next = replacement[++i];
        // One digit counts: \12 is capture 1 followed by "2". A group that does not exist or took
        // no part gives empty text.
        if (next >= u'0' && next <= u'9')
            result += match.captured(next.unicode() - u'0');
        else if (next == u'n')
            result += u'\n';
        else if (next == u't')
            result += u'\t';
        else if (next == u'\\')
            result += u'\\';
        else
            result.append(ch).append(next);
    }
    return result;
}

} // namespace qor

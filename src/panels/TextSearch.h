#pragma once
// Finding and replacing in the story's document, line by line: a match never
// reaches over a line break, so "^" and "$" of a regular expression stand for a
// line's start and end. Plain text, whole words and case-insensitive search are
// all one QRegularExpression. Ranges are positions of the Qt document.
#include "storycontrol/TextMarks.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class QTextDocument;

namespace qor {

struct TSearchOptions {
    QString Pattern;
    bool MatchCase = false;
    bool WholeWord = false;
    bool RegularExpression = false;
};

class TTextSearch {
public:
    explicit TTextSearch(const TSearchOptions& options);

    // A pattern that can be searched: not empty and, as a regular expression, valid.
    bool IsValid() const { return valid_; }
    // Why a regular expression is invalid; empty otherwise.
    const QString& Error() const { return error_; }

    // The first matches of the document in order, at most `limit` of them; `more`
    // tells whether further matches follow.
    std::vector<TMarkRange> FindAll(const QTextDocument& document, std::size_t limit,
                                    bool& more) const;

    // The match after `from` (a selection), or before it going backwards; past
    // the document's end the search wraps round. Matches are ordered by start,
    // then end, so an empty match at the caret is not found again.
    std::optional<TMarkRange> FindNext(const QTextDocument& document, TMarkRange from,
                                       bool forward) const;

    // What `replacement` makes of the match covering exactly `range`, or nothing
    // when `range` is no match.
    std::optional<QString> ReplacementAt(const QTextDocument& document, TMarkRange range,
                                         const QString& replacement) const;

    // Replaces every match in one undo step; returns how many there were.
    int ReplaceAll(QTextDocument& document, const QString& replacement) const;

private:
    QString Expand(const QString& replacement, const QRegularExpressionMatch& match) const;

    QRegularExpression expression_;
    bool regular_ = false;
    bool valid_ = false;
    QString error_;
};

// A regular expression's replacement for one match: \0 to \9 stand for the
// captures, \n and \t for a line break and a tab, \\ for a backslash; any other
// character after a backslash stays as written.
QString ExpandCaptures(const QString& replacement, const QRegularExpressionMatch& match);

} // namespace qor

/*
 * Turns typed header values into an error sentence or an empty string. Each check works on the
 * Windows-1252 form of the text and stops at the first problem it finds.
 */
#include "tagdialogs/HeaderFieldChecks.h"

#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/QOREditorRTF.h"
#include "widgets/Windows1252.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace qor {

namespace {

// "☃ (U+2603), 😀 (U+1F600)": the characters and their code points, so that
// even an invisible one can be found.
QString NameCharacters(const QString& characters) {
    QStringList names;
    // UCS-4 joins surrogate pairs, so a character above U+FFFF is listed once with its full code.
    // Shorter codes are padded to four digits: 0x3B1 becomes U+03B1.
    for (const char32_t code : characters.toUcs4())
        names << QStringLiteral("%1 (U+%2)")
                     .arg(QString::fromUcs4(&code, 1),
                          QString::number(uint(code), 16).toUpper().rightJustified(4, u'0'));
    return names.join(QStringLiteral(", "));
}

} // namespace

QString HeaderLineProblem(const QString& field, const QString& text) {
    // This test comes first so that the tag test below encodes only text that Windows-1252 can
    // hold.
    const QString outside = CharactersOutsideWindows1252(text);
    if (!outside.isEmpty())
        return QStringLiteral("%1 holds characters a story file cannot store: %2.")
            .arg(field, NameCharacters(outside));
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("%1 must stay on one line.").arg(field);
    if (IsHeaderTagLine(EncodeWindows1252(text)))
        return QStringLiteral("%1 cannot hold both \"<\" and \">\": the header line would be "
                              "read as a tag.")
            .arg(field);
    return {};
}

QString VersionProblem(const QString& field, const QString& text) {
    double value = 0;
    try {
        value = StrToFloatComma(EncodeWindows1252(text));
    } catch (const EConvertError&) {
        return QStringLiteral("%1 '%2' is not a number. Write it with a decimal comma, for "
                              "example 1,5.")
            .arg(field, text);
    }
    // The number was parsed as a double, so it can exceed the largest float, about 3.4e38; 4e38 is
    // refused here.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return QStringLiteral("%1 '%2' is too large.").arg(field, text);
    return {};
}

} // namespace qor

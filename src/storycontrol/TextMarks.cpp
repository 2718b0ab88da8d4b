/*
 * Builds one constant format per mark layer and finds the marks a block keeps in its user data,
 * using the layer's numeric value as the array index in both places.
 */
#include "storycontrol/TextMarks.h"

#include <QTextBlock>

namespace qor {

namespace {

QTextCharFormat MakeFormat(TMarkLayer layer) {
    QTextCharFormat format;
    switch (layer) {
    case TMarkLayer::Search:
        // Translucent, so the story's own background and colours still show.
        format.setBackground(QColor(255, 200, 0, 150));
        break;
    case TMarkLayer::Problem:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(255, 140, 0));
        break;
    case TMarkLayer::Spelling:
        format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        format.setUnderlineColor(QColor(230, 0, 0));
        break;
    }
    return format;
}

} // namespace

const QTextCharFormat& MarkFormat(TMarkLayer layer) {
    // Built once, on the first call. The order has to follow the enum, because the layer's value
    // picks the entry: Spelling is 2 and takes the third.
    static const std::array<QTextCharFormat, MarkLayerCount> formats{
        MakeFormat(TMarkLayer::Search), MakeFormat(TMarkLayer::Problem),
        MakeFormat(TMarkLayer::Spelling)};
    return formats[static_cast<std::size_t>(layer)];
}

bool TBlockMarks::Empty() const {
    for (const auto& layer : Layers)
        if (!layer.empty())
            return false;
    return true;
}

const std::vector<TMarkRange>& BlockMarks(const QTextBlock& block, TMarkLayer layer) {
    static const std::vector<TMarkRange> none;
    // The cast gives null for a block without user data and for user data of another type; both
    // then share the one empty list, so the returned reference stays valid.
    const auto* marks = dynamic_cast<const TBlockMarks*>(block.userData());
    return marks ? marks->Layers[static_cast<std::size_t>(layer)] : none;
}

} // namespace qor

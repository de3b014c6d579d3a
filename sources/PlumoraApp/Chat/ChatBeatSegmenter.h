#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Cuts a streamed reply into beats: paragraphs separated by a blank line. Each beat becomes one
// bubble and one spoken clip.
namespace ChatBeatSegmenter {

struct Beat
{
    // Everything before the blank line, from the start of the text, untrimmed.
    QString beat;
    // Everything after the blank line, untrimmed.
    QString remainder;

    bool operator==(const Beat&) const = default;
};

// The first beat that is complete: followed by a blank line ("\n", spaces or tabs, "\n") and
// then by something other than whitespace. Blank lines with only whitespace before them are
// passed over. Nothing while the text after the blank line is still blank.
std::optional<Beat> firstCompleteBeat(const QString& text);

} // namespace ChatBeatSegmenter

} // namespace plumora

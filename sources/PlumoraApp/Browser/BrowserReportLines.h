#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace plumora::BrowserReportLines {

// What one line of a report's summary shows as.
struct Line
{
    enum class Kind { blank, heading, body };
    Kind kind = Kind::blank;
    // The heading's words, or the body line as written (its leading spaces kept).
    QString text;

    bool operator==(const Line&) const = default;
};

// "#" marks (any number) then a space make a heading of what follows; anything else is none.
std::optional<QString> headingText(const QString& trimmedLine);
// One line: blank when only spaces and tabs, a heading by the rule above, else body text.
Line line(const QString& text);
// The summary split at every line feed, each line by the rule above.
std::vector<Line> lines(const QString& summary);

} // namespace plumora::BrowserReportLines

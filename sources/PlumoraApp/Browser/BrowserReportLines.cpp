#include "PlumoraApp/Browser/BrowserReportLines.h"

#include <QStringList>

namespace plumora::BrowserReportLines {

namespace {
// Spaces and tabs only: other white space is part of the line.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
} // namespace

std::optional<QString> headingText(const QString& trimmedLine)
{
    if (!trimmedLine.startsWith(QLatin1Char('#')))
        return std::nullopt;
    qsizetype at = 0;
    while (at < trimmedLine.size() && trimmedLine[at] == QLatin1Char('#'))
        ++at;
    const QString rest = trimmedLine.mid(at);
    if (!rest.startsWith(QLatin1Char(' ')))
        return std::nullopt;
    return trimmedOfSpacesAndTabs(rest);
}

Line line(const QString& text)
{
    const QString trimmed = trimmedOfSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return {Line::Kind::blank, {}};
    if (const auto heading = headingText(trimmed))
        return {Line::Kind::heading, *heading};
    return {Line::Kind::body, text};
}

std::vector<Line> lines(const QString& summary)
{
    std::vector<Line> out;
    for (const QString& each : summary.split(QLatin1Char('\n')))
        out.push_back(line(each));
    return out;
}

} // namespace plumora::BrowserReportLines

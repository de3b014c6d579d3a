#include "PlumoraApp/Tools/CalendarAnswers.h"

#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Json.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

namespace plumora {

namespace {

struct TitlePattern
{
    const char* regex;
    int group;
};

// Tried in order; the bracket of the first holds a hyphen, an en dash, an em dash, a bar and an
// at sign.
const std::array<TitlePattern, 3> titlePatterns{{
    {"(?i)\\bwith\\s+(.+?)(?:\\s*[-\u2013\u2014|@]|$)", 1},
    {"(?i)(.+?)\\s+presents?\\b", 1},
    {"(?i)(.+?)\\s+talk\\b", 1},
}};

constexpr std::array notesPrefixes{"speaker:", "presenting:", "presenter:", "keynote:", "talk by"};

// Spaces and tabs only: a line break ends the name instead.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString titleOf(const CalendarEvent& event)
{
    return event.title && !event.title->isEmpty() ? *event.title : QStringLiteral("Untitled");
}

std::optional<QString> speakerFromTitle(const QString& title)
{
    for (const TitlePattern& pattern : titlePatterns) {
        const QRegularExpression expression(QString::fromUtf8(pattern.regex));
        if (!expression.isValid())
            continue;
        const QRegularExpressionMatch match = expression.match(title);
        if (!match.hasMatch() || !match.hasCaptured(pattern.group))
            continue;
        const QString speaker = trimmedOfSpacesAndTabs(match.captured(pattern.group));
        if (speaker.size() >= 2)
            return speaker;
    }
    return std::nullopt;
}

std::optional<QString> speakerFromNotes(const QString& notes)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\r\u2028\u2029]"));
    for (const char* prefix : notesPrefixes) {
        const QString text = QString::fromLatin1(prefix);
        const qsizetype found = notes.indexOf(text, 0, Qt::CaseInsensitive);
        if (found < 0)
            continue;
        const QString after = trimmedOfSpacesAndTabs(notes.mid(found + text.size()));
        const QString speaker = trimmedOfSpacesAndTabs(after.split(lineBreak).constFirst());
        if (!speaker.isEmpty())
            return speaker;
    }
    return std::nullopt;
}

bool containsQuery(const CalendarEvent& event, const QString& query)
{
    const auto holds = [&](const std::optional<QString>& text) {
        return text && text->toLower().contains(query);
    };
    return holds(event.title) || holds(event.location) || holds(event.notes);
}

MacAgentToolResult completed(const char* status, const QString& summary, std::map<QString, QString> data)
{
    return MacAgentToolResult{true, QString::fromLatin1(status), summary, std::move(data), {}};
}

MacAgentToolResult listAnswer(const std::vector<CalendarEvent>& events, std::map<QString, QString> data,
                              const CalendarDateTexts& dates)
{
    if (events.empty())
        return completed("completed", QStringLiteral("You have no events in that time range."), {});
    QStringList lines;
    for (const CalendarEvent& event : events)
        lines << dates.spoken(event.start) + QStringLiteral(": ") + titleOf(event);
    return completed(
        "completed",
        QStringLiteral("You have %1 event%2. ").arg(events.size()).arg(events.size() == 1 ? "" : "s") +
            lines.join(QStringLiteral(". ")) + u'.',
        std::move(data));
}

MacAgentToolResult findAnswer(const std::vector<CalendarEvent>& events, std::map<QString, QString> data,
                              const CalendarDateTexts& dates)
{
    if (events.empty())
        return completed("completed", QStringLiteral("No matching events found."), {});
    if (events.size() == 1) {
        const CalendarEvent& event = events.front();
        QString summary =
            QStringLiteral("Found: ") + titleOf(event) + QStringLiteral(" on ") + dates.spoken(event.start);
        if (event.location && !event.location->isEmpty())
            summary += QStringLiteral(" in ") + *event.location;
        return completed("completed", summary + u'.', std::move(data));
    }
    QStringList lines;
    for (const CalendarEvent& event : events)
        lines << titleOf(event) + QStringLiteral(" on ") + dates.spoken(event.start);
    return completed("ambiguous",
                     QStringLiteral("Found %1 matching events: ").arg(events.size()) +
                         lines.join(QStringLiteral(". ")) + u'.',
                     std::move(data));
}

MacAgentToolResult speakerAnswer(const std::vector<CalendarEvent>& events, std::map<QString, QString> data,
                                 const CalendarDateTexts& dates)
{
    if (events.empty())
        return completed("completed", QStringLiteral("No events found in that time range."), {});
    std::vector<std::pair<const CalendarEvent*, QString>> pairs;
    for (const CalendarEvent& event : events) {
        if (auto speaker = CalendarAnswers::extractSpeaker(event))
            pairs.emplace_back(&event, *speaker);
    }
    const auto quoted = [&](const CalendarEvent& event) {
        return u'\'' + titleOf(event) + QStringLiteral("' on ") + dates.spoken(event.start);
    };
    if (pairs.empty() && events.size() == 1)
        return completed(
            "completed",
            QStringLiteral("I found the event ") + quoted(events.front()) +
                QStringLiteral(", but I couldn't identify a specific speaker from the event details."),
            std::move(data));
    if (pairs.empty()) {
        QStringList lines;
        for (const CalendarEvent& event : events)
            lines << quoted(event);
        return completed(
            "completed",
            QStringLiteral("I found %1 events but couldn't identify specific speakers: ").arg(events.size()) +
                lines.join(QStringLiteral(". ")) + u'.',
            std::move(data));
    }
    if (pairs.size() == 1)
        return completed("completed",
                         QStringLiteral("The event ") + quoted(*pairs.front().first) +
                             QStringLiteral(" — the speaker appears to be ") + pairs.front().second + u'.',
                         std::move(data));
    QStringList lines;
    for (const auto& [event, speaker] : pairs)
        lines << quoted(*event) + QStringLiteral(" — speaker: ") + speaker;
    return completed("ambiguous",
                     QStringLiteral("Found %1 events with speaker information: ").arg(pairs.size()) +
                         lines.join(QStringLiteral(". ")) + u'.',
                     std::move(data));
}

} // namespace

CalendarDateTexts::CalendarDateTexts(const QLocale& locale, const QTimeZone& timeZone)
    : m_summary(QStringLiteral("EEE MMM d 'at' h:mm a"), locale, timeZone),
      m_spoken(QStringLiteral("EEEE 'at' h:mm a"), locale, timeZone)
{
}

namespace CalendarAnswers {

std::optional<QString> extractSpeaker(const CalendarEvent& event)
{
    if (auto speaker = speakerFromTitle(event.title.value_or(QString())))
        return speaker;
    if (event.notes && !event.notes->isEmpty()) {
        if (auto speaker = speakerFromNotes(*event.notes))
            return speaker;
    }
    const auto other = std::find_if(event.attendees.begin(), event.attendees.end(),
                                    [](const CalendarAttendee& attendee) { return !attendee.isCurrentUser; });
    if (other != event.attendees.end() && !other->name.isEmpty())
        return other->name;
    return std::nullopt;
}

std::map<QString, QString> eventSummary(const CalendarEvent& event, bool includeNotes,
                                        const CalendarDateTexts& dates)
{
    std::map<QString, QString> summary{{QStringLiteral("title"), titleOf(event)},
                                       {QStringLiteral("start"), dates.summary(event.start)},
                                       {QStringLiteral("end"), dates.summary(event.end)},
                                       {QStringLiteral("calendar"), event.calendarTitle}};
    if (event.location && !event.location->isEmpty())
        summary[QStringLiteral("location")] = *event.location;
    if (includeNotes && event.notes && !event.notes->isEmpty())
        summary[QStringLiteral("notes")] = *event.notes;
    if (!event.attendees.empty()) {
        QStringList names;
        for (const CalendarAttendee& attendee : event.attendees)
            names << (attendee.name.isEmpty() ? attendee.address : attendee.name);
        summary[QStringLiteral("attendees")] = names.join(QStringLiteral(", "));
    }
    return summary;
}

MacAgentToolResult answer(std::vector<CalendarEvent> events, const Json& parameters,
                          const CalendarDateTexts& dates)
{
    std::stable_sort(events.begin(), events.end(),
                     [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
    const std::optional<QString> query = textParameter(parameters, "query");
    if (query && !query->isEmpty()) {
        const QString lowered = query->toLower();
        std::erase_if(events, [&](const CalendarEvent& event) { return !containsQuery(event, lowered); });
    }
    const QString intent = textParameter(parameters, "intent").value_or(QStringLiteral("list_events"));
    const bool includeNotes = booleanParameter(parameters, "includeNotes").value_or(false);

    Json summaries = Json::array();
    for (const CalendarEvent& event : events) {
        Json summary = Json::object();
        for (const auto& [key, value] : eventSummary(event, includeNotes, dates))
            summary[key.toStdString()] = value.toStdString();
        summaries.push_back(std::move(summary));
    }
    std::map<QString, QString> data{{QStringLiteral("events"), QString::fromStdString(summaries.dump())}};

    if (intent == u"find_event")
        return findAnswer(events, std::move(data), dates);
    if (intent == u"speaker_lookup")
        return speakerAnswer(events, std::move(data), dates);
    return listAnswer(events, std::move(data), dates);
}

} // namespace CalendarAnswers

} // namespace plumora

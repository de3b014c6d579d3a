#include "PlumoraApp/Reminders/JobReminder.h"

#include "PlumoraAppSupport/Json.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace plumora::JobReminderCoding {

namespace {

QDateTime readDate(const Json& object, std::string_view key)
{
    const QString text = readRequired<QString>(object, key);
    std::optional<QDateTime> date = parseDate(text);
    if (!date)
        throw JsonDecodeError(std::string(key), "expected a whole-second UTC date");
    return *date;
}

std::optional<QDateTime> readOptionalDate(const Json& object, std::string_view key)
{
    if (!readOptional<QString>(object, key))
        return std::nullopt;
    return readDate(object, key);
}

} // namespace

QString dateText(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QDateTime date = QDateTime::fromString(text.chopped(1), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!date.isValid())
        return std::nullopt;
    date.setTimeZone(QTimeZone::utc());
    return date;
}

Json encode(const JobReminder& reminder)
{
    Json object = Json::object();
    object["id"] = reminder.id;
    object["prompt"] = reminder.prompt;
    if (reminder.fireAt)
        object["fireAt"] = dateText(*reminder.fireAt);
    writeOptional(object, "repeatEveryMinutes", reminder.repeatEveryMinutes);
    object["createdAt"] = dateText(reminder.createdAt);
    if (reminder.lastFiredAt)
        object["lastFiredAt"] = dateText(*reminder.lastFiredAt);
    object["nextFireAt"] = dateText(reminder.nextFireAt);
    return object;
}

JobReminder decode(const Json& value)
{
    requireObject(value);
    return JobReminder{.id = readRequired<QUuid>(value, "id"),
                       .prompt = readRequired<QString>(value, "prompt"),
                       .fireAt = readOptionalDate(value, "fireAt"),
                       .repeatEveryMinutes = readOptional<std::int64_t>(value, "repeatEveryMinutes"),
                       .createdAt = readDate(value, "createdAt"),
                       .lastFiredAt = readOptionalDate(value, "lastFiredAt"),
                       .nextFireAt = readDate(value, "nextFireAt")};
}

std::vector<JobReminder> decodeList(const Json& value)
{
    if (!value.is_array())
        throw JsonDecodeError({}, "expected an array");
    std::vector<JobReminder> list;
    list.reserve(value.size());
    for (std::size_t index = 0; index < value.size(); ++index) {
        try {
            list.push_back(decode(value[index]));
        } catch (const JsonDecodeError& error) {
            throw error.withinIndex(index);
        }
    }
    return list;
}

} // namespace plumora::JobReminderCoding

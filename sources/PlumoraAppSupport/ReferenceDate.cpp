#include "PlumoraAppSupport/ReferenceDate.h"

#include "PlumoraAppSupport/Json.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {
constexpr qint64 kReferenceEpochMs = 978307200000; // 2001-01-01T00:00:00Z in ms since 1970
// About three million years either way: far beyond any real date, and small enough that the
// milliseconds stay exact in 64 bits.
constexpr double kSecondsLimit = 1e14;
} // namespace

ReferenceDate::ReferenceDate(const QDateTime& dateTime)
    : m_seconds(double(dateTime.toMSecsSinceEpoch() - kReferenceEpochMs) / 1000.0)
{
    Q_ASSERT(dateTime.isValid());
}

QDateTime ReferenceDate::referenceInstant()
{
    return QDateTime::fromMSecsSinceEpoch(kReferenceEpochMs, Qt::UTC);
}

QDateTime ReferenceDate::toDateTime() const
{
    const double seconds = std::clamp(m_seconds, -kSecondsLimit, kSecondsLimit);
    return QDateTime::fromMSecsSinceEpoch(kReferenceEpochMs + qint64(std::llround(seconds * 1000.0)),
                                          Qt::UTC);
}

namespace {

ReferenceDate fromUtcMillisecondText(const Json& value)
{
    if (!value.is_string())
        throw JsonDecodeError({}, std::string("expected a UTC date text, found ") + value.type_name());
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{3}))?$)"));
    const std::string& text = value.get_ref<const std::string&>();
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date = match.hasMatch() ? QDate(number(1), number(2), number(3)) : QDate();
    const QTime time = match.hasMatch() ? QTime(number(4), number(5), number(6), number(7)) : QTime();
    if (!date.isValid() || !time.isValid())
        throw JsonDecodeError({}, "invalid UTC date text \"" + text + "\"");
    return ReferenceDate(QDateTime(date, time, Qt::UTC));
}

} // namespace

Json ReferenceDate::toJson(JsonDateStrategy dates) const
{
    if (dates == JsonDateStrategy::utcMillisecondText)
        return toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
    return Json(m_seconds);
}

ReferenceDate ReferenceDate::fromJson(const Json& value, JsonDateStrategy dates)
{
    if (dates == JsonDateStrategy::utcMillisecondText)
        return fromUtcMillisecondText(value);
    if (!value.is_number())
        throw JsonDecodeError({}, std::string("expected seconds since 2001-01-01 as a number, found ") +
                                      value.type_name());
    const double seconds = decodeNumber(value);
    if (!std::isfinite(seconds) || std::abs(seconds) > kSecondsLimit)
        throw JsonDecodeError({}, "date out of range");
    return ReferenceDate(seconds);
}

} // namespace plumora

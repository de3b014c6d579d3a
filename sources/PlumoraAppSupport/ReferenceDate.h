#pragma once

#include "PlumoraAppSupport/JsonDateStrategy.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QDateTime>
#include <QHashFunctions>

#include <compare>

namespace plumora {

// A point in time as the user defaults keep it: seconds since 2001-01-01 00:00:00 UTC, with
// fraction, written as a JSON number. The seconds are held as read, so a stored date reads
// back and writes out unchanged; QDateTime carries milliseconds only.
class ReferenceDate
{
public:
    // The reference instant itself.
    constexpr ReferenceDate() = default;
    // `dateTime` must be valid.
    explicit ReferenceDate(const QDateTime& dateTime);
    static constexpr ReferenceDate fromSecondsSinceReference(double seconds)
    {
        return ReferenceDate(seconds);
    }

    // 2001-01-01 00:00:00 UTC.
    static QDateTime referenceInstant();

    constexpr double secondsSinceReference() const { return m_seconds; }
    // The instant in UTC, rounded to the millisecond.
    QDateTime toDateTime() const;

    // JSON: a finite number; anything else throws a JsonDecodeError. As text
    // (utcMillisecondText) the instant is kept to the millisecond.
    static ReferenceDate fromJson(const Json& value,
                                  JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference);
    Json toJson(JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference) const;

    constexpr bool operator==(const ReferenceDate&) const = default;
    constexpr std::partial_ordering operator<=>(const ReferenceDate&) const = default;

private:
    explicit constexpr ReferenceDate(double seconds) : m_seconds(seconds) {}

    double m_seconds = 0;
};

inline std::size_t qHash(const ReferenceDate& date, std::size_t seed = 0)
{
    // 0.0 and -0.0 are equal, so they must hash alike.
    const double seconds = date.secondsSinceReference();
    return seconds == 0 ? seed : ::qHash(seconds, seed);
}

} // namespace plumora

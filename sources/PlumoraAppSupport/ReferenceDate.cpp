#include "PlumoraAppSupport/ReferenceDate.h"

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

ReferenceDate ReferenceDate::fromJson(const Json& value)
{
    if (!value.is_number())
        throw JsonDecodeError({}, std::string("expected seconds since 2001-01-01 as a number, found ") +
                                      value.type_name());
    const double seconds = decodeNumber(value);
    if (!std::isfinite(seconds) || std::abs(seconds) > kSecondsLimit)
        throw JsonDecodeError({}, "date out of range");
    return ReferenceDate(seconds);
}

} // namespace plumora

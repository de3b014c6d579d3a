#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plumora {

// The one reader of the date texts a model writes. In order, the first that reads wins:
// an internet date-time with a zone designator (also with fractional seconds); a fixed English
// form read in `zone` (a date alone being local midnight); an English phrase ("tomorrow at 9am",
// "in 2 hours", "next friday") read against `now` in `zone`. Anything else gives no date.
std::optional<QDateTime> parseFlexibleDate(const QString& text, const QDateTime& now, const QTimeZone& zone);

namespace FlexibleDateParse {

// "2025-03-04T15:30:00Z", "…+01:00", "…T15:30:00.250Z"; none without the zone.
std::optional<QDateTime> internetDateTime(const QString& text);
// The fixed English forms ("2025-03-04 15:30", "March 4, 2025 at 3:30 PM", "2025-03-04") in
// `zone`; the whole text must match one.
std::optional<QDateTime> fixedFormat(const QString& text, const QTimeZone& zone);

} // namespace FlexibleDateParse

} // namespace plumora

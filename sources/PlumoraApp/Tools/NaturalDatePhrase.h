#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace plumora {

// A small reader of English date phrases, searched for anywhere in a text: a day ("today",
// "tonight", "tomorrow", "friday", "next friday", "march 4", "4 march 2025"), a time ("9am",
// "at 9", "9:30 pm", "noon", "midnight") or both in either order, or a span from now ("in 10
// seconds", "in 2 hours", "in an hour", "in 3 days"). Read against `now` in `zone`: a weekday is
// the next one after today, a month date without a year the next one to come, a time alone
// today's (tomorrow's once it has passed), a day alone at noon. The first phrase found wins.
std::optional<QDateTime> readNaturalDatePhrase(const QString& text, const QDateTime& now,
                                               const QTimeZone& zone);

} // namespace plumora

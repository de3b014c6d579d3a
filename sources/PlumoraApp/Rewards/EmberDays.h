#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The ember's arithmetic over local day keys ("2026-05-03").
namespace plumora::EmberDays {

// The date a key names: three base-10 pieces split at "-" (empty pieces dropped); none otherwise.
std::optional<QDate> localDate(const QString& key);
// Days from `from` to `to`, negative when `to` lies before; 0 when either key does not parse.
qint64 localDayDiff(const QString& from, const QString& to);
// The key of the day before; none when the key does not parse.
std::optional<QString> dayBefore(const QString& key);

} // namespace plumora::EmberDays

#pragma once

// The user and the time zone the progression and rewards tests share, so one test program can
// hold both.

#include <QString>
#include <QTimeZone>

namespace plumora::testing {

inline const QString kAda = QStringLiteral("ada-user");
// Far from UTC, so a day key or an hour taken in UTC by mistake shows.
inline const QTimeZone kAuckland = QTimeZone(QByteArrayLiteral("Pacific/Auckland"));

} // namespace plumora::testing

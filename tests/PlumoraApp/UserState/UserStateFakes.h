#pragma once

#include <QString>
#include <QTimeZone>

namespace plumora::testing {

// The users the per-user tests sign in.
inline const QString kAda = QStringLiteral("ada@example.org");
inline const QString kBo = QStringLiteral("bo@example.org");
inline const QTimeZone kUtc = QTimeZone::utc();

} // namespace plumora::testing

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// "3h 12m" from an hour on, "4m 9s" below it; the seconds are cut to whole ones and a negative
// count reads as none.
QString questsFormatInterval(double seconds);

// Seconds from `now` to the next local midnight in `zone`. Where the next day cannot be formed the
// reset is the start of today, so the count is negative.
double secondsUntilLocalReset(const QDateTime& now, const QTimeZone& zone);

// "3h 30m until reset".
QString questsResetCountdownText(const QDateTime& now, const QTimeZone& zone);

// The interval text as the quests page's views write it.
class QuestsText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString formatInterval(double seconds) const { return questsFormatInterval(seconds); }
};

} // namespace plumora

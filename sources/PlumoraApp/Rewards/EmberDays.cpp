#include "PlumoraApp/Rewards/EmberDays.h"

#include <QStringList>

namespace plumora::EmberDays {

std::optional<QDate> localDate(const QString& key)
{
    const QStringList pieces = key.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    int parts[3] = {};
    for (int index = 0; index < 3; ++index) {
        bool ok = false;
        parts[index] = pieces[index].toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

qint64 localDayDiff(const QString& from, const QString& to)
{
    const std::optional<QDate> start = localDate(from);
    const std::optional<QDate> end = localDate(to);
    if (!start || !end)
        return 0;
    return start->daysTo(*end);
}

std::optional<QString> dayBefore(const QString& key)
{
    const std::optional<QDate> date = localDate(key);
    if (!date)
        return std::nullopt;
    const QDate before = date->addDays(-1);
    if (!before.isValid())
        return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d", before.year(), before.month(), before.day());
}

} // namespace plumora::EmberDays

#include "PlumoraApp/Rendering/Clock/RenderClockReference.h"

namespace plumora {

RenderClockReference::RenderClockReference(const QDateTime& date, QObject* parent)
    : QObject(parent), m_date(date)
{
}

void RenderClockReference::setDate(const QDateTime& date)
{
    if (date == m_date)
        return;
    m_date = date;
    Q_EMIT dateChanged();
}

double RenderClockReference::seconds() const
{
    static const QDateTime base(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return static_cast<double>(base.msecsTo(m_date)) / 1000.0;
}

} // namespace plumora

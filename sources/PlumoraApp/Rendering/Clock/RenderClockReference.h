#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The time of the last render tick, for views that animate by time: each tick changes `date`,
// and only the bindings that read it are re-evaluated. Main thread.
class RenderClockReference : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(QDateTime date READ date WRITE setDate NOTIFY dateChanged)
public:
    explicit RenderClockReference(QDateTime date, QObject* parent = nullptr)
        : QObject(parent), m_date(std::move(date))
    {
    }

    const QDateTime& date() const { return m_date; }
    // Stores the date; observers hear of it only when it differs from the stored one.
    void setDate(const QDateTime& date);

signals:
    void dateChanged(const QDateTime& date);

private:
    QDateTime m_date;
};

} // namespace plumora

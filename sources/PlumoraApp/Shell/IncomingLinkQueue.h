#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace plumora {

class Clock;
class IncomingLinkConsumer;

// Links opened in the program (from the command line or a second launch), checked, kept in order
// and handed over one at a time: each after the previous one has finished.
class IncomingLinkQueue : public QObject
{
    Q_OBJECT

public:
    // Both outlive the queue.
    struct Parts
    {
        Clock& clock;
        IncomingLinkConsumer& consumer;
    };
    explicit IncomingLinkQueue(Parts parts, QObject* parent = nullptr);

    // Queues the links the policy accepts; a refused one is logged with its reason and dropped.
    void offer(const QStringList& links);

    // The links still to hand over, behind the one being handled.
    const QList<QUrl>& pending() const { return m_pending; }

private:
    void drain();

    Clock& m_clock;
    IncomingLinkConsumer& m_consumer;
    QList<QUrl> m_pending;
    TaskHandle m_draining;
};

} // namespace plumora

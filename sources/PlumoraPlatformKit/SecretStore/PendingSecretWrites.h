#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

namespace plumora {

// Counts the secret-store writes still on their way, so that quitting can wait for them (with a
// limit of its own). A writer holds a Write for as long as its write runs. Main thread.
class PendingSecretWrites : public QObject
{
    Q_OBJECT

public:
    class Write
    {
    public:
        explicit Write(PendingSecretWrites& writes);
        ~Write();
        Write(const Write&) = delete;
        Write& operator=(const Write&) = delete;

    private:
        PendingSecretWrites& m_writes;
    };

    using QObject::QObject;

    int count() const { return m_count; }
    // Finishes once no write is running; at once when there is none.
    QCoro::Task<> settled();

Q_SIGNALS:
    void becameIdle();

private:
    int m_count = 0;
};

} // namespace plumora

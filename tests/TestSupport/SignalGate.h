#pragma once

#include <QObject>

namespace plumora::testing {

// A gate that a routine awaits with `qCoro(&gate, &SignalGate::opened)` until the test opens it.
// Its signal is a public one: QCoro carries a signal over a queued connection, where a private
// signal's tag argument arrives as a null pointer that the call then binds to a reference.
class SignalGate : public QObject
{
    Q_OBJECT

public:
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

} // namespace plumora::testing

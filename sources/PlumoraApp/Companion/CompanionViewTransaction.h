#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace plumora {

// Applies model changes without animated transitions: while a change made inside
// `withoutAnimation` publishes, `animationsSuppressed` is true, and the views' behaviours bind
// their `enabled` to its negation. Main thread.
class CompanionViewTransaction : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A change inside a without-animation scope is publishing now.
    Q_PROPERTY(bool animationsSuppressed READ animationsSuppressed NOTIFY animationsSuppressedChanged)

public:
    using QObject::QObject;

    bool animationsSuppressed() const { return m_depth > 0; }
    // Runs `body` at once; nested scopes stay suppressed until the outermost one ends.
    void withoutAnimation(const std::function<void()>& body);

Q_SIGNALS:
    void animationsSuppressedChanged();

private:
    int m_depth = 0;
};

} // namespace plumora

#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccountProfileService;
class Clock;

// The identity providers the backend offers for signing in, as its auth settings name them.
// Until it has answered: none against the backend on this machine, every one against another.
class AccountSignInProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the account part")
    // The offered providers' ids ("discord", "google", "x"); the sign-in page dims the others.
    Q_PROPERTY(QStringList offered READ offered NOTIFY offeredChanged)

public:
    struct Parts
    {
        Clock& clock;
        // None: the backend is not configured, and what is offered stays as it started.
        AccountProfileService* service = nullptr;
        bool localBackend = false;
    };

    explicit AccountSignInProviders(Parts parts, QObject* parent = nullptr);

    const QStringList& offered() const { return m_offered; }
    // Asks the backend once; a failed request keeps what is shown.
    void load();

Q_SIGNALS:
    void offeredChanged();

private:
    Clock& m_clock;
    AccountProfileService* m_service;
    QStringList m_offered;
    bool m_asked = false;
    // Owns the request's task, cancelled with this part.
    QObject m_tasks;
};

} // namespace plumora

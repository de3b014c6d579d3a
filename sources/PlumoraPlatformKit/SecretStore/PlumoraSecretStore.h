#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The bundle's header includes this one; users of the store include <qcoro/qcorotask.h>.
namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

class PendingSecretWrites;

// What a read of one entry found. Only notFound lets a caller create a new value: an entry that
// exists but could not be read (a locked collection, denied access, no answer) must never be
// replaced, or whatever it protects is lost.
struct SecretLookup
{
    enum class Outcome { found, notFound, unavailable };
    Outcome outcome = Outcome::unavailable;
    // The trimmed value when found.
    QString value;
};

// Small secrets of the program (vendor keys), one entry per account name, kept out of
// configuration files, logs and diagnostics. Values are trimmed of surrounding blanks and line
// breaks on the way in and out; an empty or blank entry reads as none.
class PlumoraSecretStore : public QObject
{
    Q_OBJECT

public:
    static constexpr auto elevenLabsAPIKeyAccount = "elevenlabs-api-key";

    using QObject::QObject;
    ~PlumoraSecretStore() override = default;

    // The stored secret, trimmed; none when there is no entry, it is blank or the store cannot
    // be reached.
    virtual QCoro::Task<std::optional<QString>> stringValue(QString account) = 0;
    // Stores the trimmed value: true when the store now holds it. A blank value erases the
    // entry, and erasing an entry that does not exist succeeds. False when the store cannot be
    // reached: the caller must keep the value wherever it came from.
    virtual QCoro::Task<bool> setStringValue(QString value, QString account) = 0;
    // Like stringValue, but tells "no entry" (also a blank one) apart from "no answer". The
    // default cannot tell them apart and answers unavailable for both.
    virtual QCoro::Task<SecretLookup> lookup(QString account);
    // The count quitting waits on for writes to this store, when it has one: a caller that
    // queues writes before handing them over holds a PendingSecretWrites::Write per queued one.
    virtual PendingSecretWrites* pendingWrites() { return nullptr; }

signals:
    // Emitted once, the first time the store cannot be reached, with a reason that never
    // carries a value: the moment to tell the user that secrets stay where they are.
    void unavailable(const QString& reason);
};

} // namespace plumora

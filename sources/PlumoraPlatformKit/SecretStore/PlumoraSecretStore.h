#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The bundle's header includes this one; users of the store include <qcoro/qcorotask.h>.
namespace QCoro {
template <typename T> class Task;
} // namespace QCoro

namespace plumora {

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

signals:
    // Emitted once, the first time the store cannot be reached, with a reason that never
    // carries a value: the moment to tell the user that secrets stay where they are.
    void unavailable(const QString& reason);
};

} // namespace plumora

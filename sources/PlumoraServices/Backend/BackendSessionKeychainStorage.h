#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraServices/Backend/BackendSession.h"

#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class PlumoraSecretStore;

// The session in the desktop's keychain, one item per key. The keychain answers
// asynchronously while the backend client reads and writes synchronously, so the stored keys
// are read into memory once, before the session is restored (load()), and every change is
// written through in order, one write at a time. When the keychain cannot be reached the
// session still works for this run and the next launch starts signed out; nothing falls back
// to a plain file. Each write counts in the secret store's pending writes (when it has them)
// from the moment it is queued until it has landed, so quitting waits for the queue, too.
class BackendSessionKeychainStorage : public QObject, public BackendSessionStorage
{
    Q_OBJECT

public:
    BackendSessionKeychainStorage(std::unique_ptr<PlumoraSecretStore> keychain, Clock& clock,
                                  QObject* parent = nullptr);
    ~BackendSessionKeychainStorage() override;

    QCoro::Task<> load() override;
    void store(const QString& key, const QByteArray& value) override;
    std::optional<QByteArray> retrieve(const QString& key) override;
    void remove(const QString& key) override;
    // Waits for the keychain's answer to the removal; when it refused, the value it still holds
    // is read here again as well.
    QCoro::Task<bool> erase(QString key) override;

    // Whether writes handed over so far are still on their way to the keychain.
    bool isWriting() const { return m_writer.isRunning(); }

Q_SIGNALS:
    // The writes handed over so far have all reached the keychain (or failed and were logged).
    void writesSettled();
    // One write was answered.
    void writeAnswered();

private:
    // Whether one erase reached the keychain: none until it is answered.
    using EraseOutcome = std::shared_ptr<std::optional<bool>>;
    struct PendingWrite
    {
        // None erases the item.
        std::optional<QByteArray> value;
        std::unique_ptr<PendingSecretWrites::Write> counted;
        // The erases waiting on this write: a later erase of the key stands for an earlier one.
        std::vector<EraseOutcome> erases;
    };

    QCoro::Task<> writePending();
    // `erase`, when given, is answered with this write (or the erase that takes its place).
    void scheduleWrite(const QString& key, std::optional<QByteArray> value, EraseOutcome erase = nullptr);
    // Answers every erase waiting on `write`.
    void settleErases(PendingWrite& write, bool erased);

    std::unique_ptr<PlumoraSecretStore> m_keychain;
    Clock& m_clock;
    std::map<QString, QByteArray> m_values;
    // Latest value per key still to write.
    std::map<QString, PendingWrite> m_pending;
    TaskHandle m_writer;
};

} // namespace plumora

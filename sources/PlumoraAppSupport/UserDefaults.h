#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace plumora {

// Typed key-value settings ("user defaults"), kept in one JSON object. The file-backed form
// rewrites the file atomically, so a crash leaves either the old or the new file, and at most
// every 250 ms: a change after a quiet spell is written as soon as control returns to the
// event loop (never inside the change), a burst of changes once at the end of the spell.
// flush() (and destruction) writes what is pending. A file that cannot be
// parsed is moved aside and reported, never silently overwritten. Main thread only.
class UserDefaults : public QObject
{
    Q_OBJECT

public:
    // Settings that live only as long as the object (tests).
    static std::unique_ptr<UserDefaults> inMemory();
    // Settings persisted in `filePath`, created (with its folder) on the first change. The clock
    // dates the name a corrupt file is moved aside to and times the writes; it must outlive the
    // settings.
    static std::unique_ptr<UserDefaults> openFile(const QString& filePath, Clock& clock);
    ~UserDefaults() override;

    // The shortest time between two writes of the file.
    static constexpr Duration kFlushInterval = std::chrono::milliseconds(250);

    // Each getter yields absent when the key is missing or holds another kind of value.
    std::optional<bool> boolean(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const; // integers read as doubles too
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<Json> json(const QString& key) const;

    void setBoolean(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setReal(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setJson(const QString& key, const Json& value);
    void remove(const QString& key);

    bool contains(const QString& key) const;
    QStringList keys() const;

    // Why the stored file could not be used at start ("moved aside to …"), if it could not.
    const std::optional<IoError>& loadProblem() const { return m_loadProblem; }
    // The last failure to write the file, until a write succeeds. Writing never throws: a
    // setting changed in memory stays changed, and the next change tries again.
    const std::optional<IoError>& writeProblem() const { return m_writeProblem; }

    // Writes pending changes now (at quit, or before removing data whose copy must be on disk
    // first). True when the file holds every change, or when the settings live in memory.
    bool flush();

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    UserDefaults(QString filePath, Clock* clock);
    void load(const Clock& clock);
    void store(const QString& key, Json value);
    void changed();
    bool persist();
    const Json* find(const QString& key) const;

    QString m_filePath;             // empty: in memory only
    std::unique_ptr<Json> m_values; // an object; held apart so this header needs no JSON library
    std::optional<IoError> m_loadProblem;
    std::optional<IoError> m_writeProblem;
    bool m_writable = true;
    Clock* m_clock = nullptr; // file-backed only
    std::unique_ptr<ClockTimer> m_flushTimer;
    bool m_dirty = false;
    std::optional<Duration> m_lastWriteAt; // monotonic
};

} // namespace plumora

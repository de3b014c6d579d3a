#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace plumora {

// The one file that keeps the program's secrets when the desktop's secret service cannot: JSON
// in the application-support folder, the file 0600 in a 0700 folder, replaced atomically
// (temporary file, then rename), so a crash leaves the old file or the new one. Entries are kept
// per service and account, beside a few flags the secret store remembers per install. A file
// that cannot be read as such is moved aside to "<name>.unreadable" (never deleted) and the
// store starts empty. Main thread.
class SecretFallbackFile
{
public:
    static constexpr auto fileName = "secrets.json";

    // `folder` is the application-support folder; nothing is read or made until first use.
    explicit SecretFallbackFile(QString folder);

    QString path() const;

    std::optional<QString> value(const QString& service, const QString& account);
    // False when the file cannot be written; the value is then not kept.
    bool setValue(const QString& service, const QString& account, const QString& value);
    // True when no entry is left (also when there was none).
    bool remove(const QString& service, const QString& account);

    bool flag(const QString& name);
    bool setFlag(const QString& name);

    // Where a malformed file was moved this run (once), for the caller to report; the reason
    // names no value.
    struct SetAside
    {
        QString movedTo;
        QString reason;
    };
    std::optional<SetAside> takeSetAside();

private:
    void load();
    bool save(const nlohmann::json& document);

    QString m_folder;
    bool m_loaded = false;
    bool m_writable = true;
    nlohmann::json m_document;
    std::optional<SetAside> m_setAside;
};

} // namespace plumora

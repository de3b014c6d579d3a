#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace plumora {

// Secrets that the secret store cannot keep, one per account, in one JSON file of a 0700
// folder, itself 0600. Replaced atomically, so a crash leaves the old file or the new one.
class LocalSecretsFile
{
public:
    explicit LocalSecretsFile(QString path) : m_path(std::move(path)) {}

    std::optional<QByteArray> value(const QString& account) const;
    // Throws std::runtime_error when the file cannot be written (the message names no value).
    void setValue(const QString& account, const QByteArray& value);
    void remove(const QString& account);

private:
    void writeEntries(const QByteArray& json);

    QString m_path;
};

} // namespace plumora

#include "PlumoraLocalBackend/Secrets/LocalSecretsFile.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace plumora {

namespace {

Json readEntries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    try {
        Json entries = parseJson(file.readAll());
        return entries.is_object() ? entries : Json::object();
    } catch (const std::exception&) {
        return Json::object();
    }
}

} // namespace

std::optional<QByteArray> LocalSecretsFile::value(const QString& account) const
{
    const Json entries = readEntries(m_path);
    const auto found = entries.find(account.toStdString());
    if (found == entries.end() || !found->is_string() || found->get<std::string>().empty())
        return std::nullopt;
    return QByteArray::fromStdString(found->get<std::string>());
}

void LocalSecretsFile::setValue(const QString& account, const QByteArray& value)
{
    Json entries = readEntries(m_path);
    entries[account.toStdString()] = value.toStdString();
    writeEntries(QByteArray::fromStdString(entries.dump()));
}

void LocalSecretsFile::remove(const QString& account)
{
    Json entries = readEntries(m_path);
    if (entries.erase(account.toStdString()) == 0)
        return;
    if (entries.empty())
        QFile::remove(m_path);
    else
        writeEntries(QByteArray::fromStdString(entries.dump()));
}

void LocalSecretsFile::writeEntries(const QByteArray& json)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw std::runtime_error("the secrets folder cannot be created");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The new file takes these before it replaces the old one.
    if (const auto failure =
            writeFileAtomically(m_path, json, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(std::string("the secrets file keeps its previous contents: ") +
                                 failure->what());
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace plumora

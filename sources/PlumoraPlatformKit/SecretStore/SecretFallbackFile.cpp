#include "PlumoraPlatformKit/SecretStore/SecretFallbackFile.h"

#include "PlumoraAppSupport/AtomicFileWrite.h"
#include "PlumoraAppSupport/JsonParsing.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plumora {

namespace {

using nlohmann::json;

constexpr auto kFormat = "format";
constexpr auto kServices = "services";
constexpr auto kFlags = "flags";
constexpr int kFormatVersion = 1;

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

json emptyDocument()
{
    return json{{kFormat, kFormatVersion}, {kServices, json::object()}, {kFlags, json::object()}};
}

// Why `document` is not a fallback file, or nothing when it is one.
std::optional<QString> shapeProblem(const json& document)
{
    if (!document.is_object())
        return QStringLiteral("not a JSON object");
    const auto format = document.find(kFormat);
    if (format == document.end() || !format->is_number_integer() || format->get<int>() != kFormatVersion)
        return QStringLiteral("unknown format");
    const auto services = document.find(kServices);
    if (services == document.end() || !services->is_object())
        return QStringLiteral("no services");
    for (const auto& [service, accounts] : services->items()) {
        if (!accounts.is_object())
            return QStringLiteral("a service that is not an object");
        for (const auto& [account, value] : accounts.items())
            if (!value.is_string())
                return QStringLiteral("an entry that is not text");
    }
    const auto flags = document.find(kFlags);
    if (flags != document.end() && !flags->is_object())
        return QStringLiteral("flags that are not an object");
    return std::nullopt;
}

QString freeSetAsideName(const QString& path)
{
    QString target = path + QStringLiteral(".unreadable");
    for (int extra = 1; QFileInfo::exists(target); ++extra)
        target = path + QStringLiteral(".unreadable-") + QString::number(extra);
    return target;
}

} // namespace

SecretFallbackFile::SecretFallbackFile(QString folder) : m_folder(std::move(folder)) {}

QString SecretFallbackFile::path() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(fileName));
}

void SecretFallbackFile::load()
{
    if (std::exchange(m_loaded, true))
        return;
    m_document = emptyDocument();
    const QString filePath = path();
    QFile file(filePath);
    if (!file.exists())
        return;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("unreadable: ") + file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        const json document = parseJsonOrDiscarded(bytes);
        if (document.is_discarded())
            problem = QStringLiteral("not JSON");
        else if (const std::optional<QString> shape = shapeProblem(document))
            problem = *shape;
        else
            m_document = document;
    }
    if (problem.isEmpty())
        return;
    // Kept for whoever can still recover a secret from it; the next write starts a new file.
    const QString target = freeSetAsideName(filePath);
    if (!QFile::rename(filePath, target)) {
        qCWarning(lcPlatform).noquote() << "the secrets file is" << problem << "and cannot be moved aside";
        // Never written over: whatever it still holds stays there.
        m_writable = false;
        m_setAside = SetAside{QString(), problem};
        return;
    }
    QFile::setPermissions(target, kOwnerFile);
    qCWarning(lcPlatform).noquote() << "the secrets file is" << problem << "- moved aside to" << target;
    m_setAside = SetAside{target, problem};
}

bool SecretFallbackFile::save(const json& document)
{
    if (!m_writable)
        return false;
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, kOwnerFolder))
        return false;
    // Restricted before the file takes its name, so no secret is ever readable by others.
    const std::string text = document.dump(2);
    if (const auto failure =
            writeFileAtomically(path(), QByteArrayView(text.data(), qsizetype(text.size())), kOwnerFile)) {
        qCWarning(lcPlatform).noquote() << "the secrets file keeps its previous contents:" << failure->what();
        return false;
    }
    m_document = document;
    return true;
}

std::optional<QString> SecretFallbackFile::value(const QString& service, const QString& account)
{
    load();
    const json& services = m_document[kServices];
    const auto accounts = services.find(service.toStdString());
    if (accounts == services.end())
        return std::nullopt;
    const auto found = accounts->find(account.toStdString());
    if (found == accounts->end())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool SecretFallbackFile::setValue(const QString& service, const QString& account, const QString& value)
{
    load();
    json document = m_document;
    document[kServices][service.toStdString()][account.toStdString()] = value.trimmed().toStdString();
    return save(document);
}

bool SecretFallbackFile::remove(const QString& service, const QString& account)
{
    load();
    json document = m_document;
    json& services = document[kServices];
    const auto accounts = services.find(service.toStdString());
    if (accounts == services.end() || accounts->erase(account.toStdString()) == 0)
        return true;
    if (accounts->empty())
        services.erase(accounts);
    return save(document);
}

bool SecretFallbackFile::flag(const QString& name)
{
    load();
    const auto flags = m_document.find(kFlags);
    if (flags == m_document.end())
        return false;
    const auto found = flags->find(name.toStdString());
    return found != flags->end() && found->is_boolean() && found->get<bool>();
}

bool SecretFallbackFile::setFlag(const QString& name)
{
    load();
    if (flag(name))
        return true;
    json document = m_document;
    document[kFlags][name.toStdString()] = true;
    return save(document);
}

std::optional<SecretFallbackFile::SetAside> SecretFallbackFile::takeSetAside()
{
    load();
    return std::exchange(m_setAside, std::nullopt);
}

} // namespace plumora

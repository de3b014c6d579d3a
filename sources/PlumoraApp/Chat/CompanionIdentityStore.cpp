#include "PlumoraApp/Chat/CompanionIdentityStore.h"

#include "PlumoraApp/Chat/ChatLogging.h"
#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

// Reads one stored dictionary, noting each part that cannot be read. Names and keys are left
// out of the notes: they are the user's own text.
class IdentityValueReader
{
public:
    IdentityValueReader(const UserDefaults& defaults, QString key)
        : m_defaults(defaults), m_key(std::move(key))
    {
    }

    // The stored JSON object, or none when the key is missing or its value is unusable.
    std::optional<Json> object()
    {
        if (!m_defaults.contains(m_key))
            return std::nullopt;
        const std::optional<QByteArray> data = m_defaults.data(m_key);
        if (!data) {
            note(QStringLiteral("holds no data value"));
            return std::nullopt;
        }
        try {
            Json document = parseJson(*data);
            if (document.is_object())
                return document;
            note(QStringLiteral("is not a JSON object"));
        } catch (const JsonDecodeError&) {
            // The parser's message quotes the text around the fault, which may be a name.
            note(QStringLiteral("is not valid JSON"));
        }
        return std::nullopt;
    }

    // A usable name from an entry, or none (noted) when it is not a non-blank string.
    std::optional<QString> name(const Json& value)
    {
        if (value.is_string()) {
            const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
            if (!text.isEmpty())
                return text;
        }
        note(QStringLiteral("has an entry that is not a name; it was left out"));
        return std::nullopt;
    }

    void note(const QString& problem) { m_problems.append(m_key + QLatin1Char(' ') + problem); }
    const QStringList& problems() const { return m_problems; }

private:
    const UserDefaults& m_defaults;
    QString m_key;
    QStringList m_problems;
};

CompanionIdentityStore::CompanionNames loadCustomCompanionNames(IdentityValueReader& reader)
{
    CompanionIdentityStore::CompanionNames names;
    const std::optional<Json> object = reader.object();
    if (!object)
        return names;
    for (const auto& [userKey, packs] : object->items()) {
        if (!packs.is_object()) {
            reader.note(QStringLiteral("has a user entry that is not an object; it was left out"));
            continue;
        }
        auto& inner = names[QString::fromStdString(userKey)];
        for (const auto& [packID, value] : packs.items())
            if (const auto name = reader.name(value))
                inner[QString::fromStdString(packID)] = *name;
    }
    return names;
}

CompanionIdentityStore::OwnerNames loadOwnerNames(IdentityValueReader& reader)
{
    CompanionIdentityStore::OwnerNames names;
    const std::optional<Json> object = reader.object();
    if (!object)
        return names;
    for (const auto& [userKey, value] : object->items())
        if (const auto name = reader.name(value))
            names[QString::fromStdString(userKey)] = *name;
    return names;
}

} // namespace

CompanionIdentityStore::CompanionIdentityStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    IdentityValueReader companions(defaults, customCompanionNamesKey);
    m_customCompanionNames = loadCustomCompanionNames(companions);
    IdentityValueReader owners(defaults, ownerNamesKey);
    m_ownerNames = loadOwnerNames(owners);

    for (const IdentityValueReader* reader : {&companions, &owners})
        m_loadProblems += reader->problems();
    if (!companions.problems().isEmpty())
        m_unsavedUnreadableKeys.append(customCompanionNamesKey);
    if (!owners.problems().isEmpty())
        m_unsavedUnreadableKeys.append(ownerNamesKey);
    for (const QString& problem : std::as_const(m_loadProblems))
        qCWarning(lcCompanionIdentityStore).noquote() << problem;
}

void CompanionIdentityStore::setCustomCompanionName(const QString& name, const QString& userKey,
                                                    const QString& companionID)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    m_customCompanionNames[userKey][companionID] = trimmed;
    Q_EMIT customCompanionNamesByUserKeyChanged();

    Json document = Json::object();
    for (const auto& [user, packs] : m_customCompanionNames) {
        Json inner = Json::object();
        for (const auto& [pack, packName] : packs)
            inner[pack.toStdString()] = packName.toStdString();
        document[user.toStdString()] = std::move(inner);
    }
    persist(customCompanionNamesKey, document);
}

void CompanionIdentityStore::setOwnerName(const QString& name, const QString& userKey)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    m_ownerNames[userKey] = trimmed;
    Q_EMIT ownerNamesByUserKeyChanged();

    Json document = Json::object();
    for (const auto& [user, ownerName] : m_ownerNames)
        document[user.toStdString()] = ownerName.toStdString();
    persist(ownerNamesKey, document);
}

void CompanionIdentityStore::persist(const QString& key, const Json& value)
{
    if (m_unsavedUnreadableKeys.removeAll(key) > 0) {
        if (const std::optional<Json> raw = m_defaults.json(key))
            m_defaults.setJson(key + QStringLiteral(".unreadable"), *raw);
    }
    m_defaults.setData(key, QByteArray::fromStdString(value.dump()));
}

} // namespace plumora

#include "PlumoraApp/Chat/ChatChunkRevisions.h"

#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraAppSupport/Json.h"

#include <QFile>

namespace plumora::ChatChunkRevisions {

namespace {

constexpr qint64 recordVersion = 1;

// Bound to its folder, so a record copied from another user or companion does not open.
QByteArray associatedData(const QString& safeID, const QString& companionID)
{
    return (QStringLiteral("revisions:") + QString::number(recordVersion) + u':' + safeID + u':' +
            companionID)
        .toUtf8();
}

Revisions decode(const Json& json)
{
    requireObject(json);
    const auto version = json.find("version");
    if (version == json.end() || decodeInteger<qint64>(*version) != recordVersion)
        throw JsonDecodeError("version", "unknown record version");
    const auto chunks = json.find("chunks");
    if (chunks == json.end() || !chunks->is_array())
        throw JsonDecodeError("chunks", "expected an array");
    Revisions revisions;
    for (const Json& entry : *chunks) {
        if (!entry.is_array() || entry.size() != 2)
            throw JsonDecodeError("chunks", "expected [chunk, revision] pairs");
        revisions[decodeInteger<qint64>(entry[0])] = decodeInteger<qint64>(entry[1]);
    }
    return revisions;
}

} // namespace

Read read(const QString& path, const QByteArray& key, const QString& safeID, const QString& companionID)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {Read::State::unreadable, {}};
    const std::optional<QByteArray> plaintext =
        ChatHistoryCrypto::open(key, file.readAll(), associatedData(safeID, companionID));
    if (!plaintext)
        return {Read::State::unreadable, {}};
    try {
        return {Read::State::opened, decode(parseJson(*plaintext))};
    } catch (const PlumoraError&) {
        return {Read::State::unreadable, {}};
    }
}

std::optional<QString> write(const QString& path, const Revisions& revisions, const QByteArray& key,
                             const QString& safeID, const QString& companionID)
{
    Json chunks = Json::array();
    for (const auto& [chunk, revision] : revisions)
        chunks.push_back(Json::array({chunk, revision}));
    Json json = Json::object();
    json["version"] = recordVersion;
    json["chunks"] = std::move(chunks);
    const std::optional<QByteArray> box = ChatHistoryCrypto::seal(key, QByteArray::fromStdString(json.dump()),
                                                                  associatedData(safeID, companionID));
    if (!box)
        return QStringLiteral("the record could not be sealed");
    return ChatChunkFiles::writeAtomically(path, *box);
}

} // namespace plumora::ChatChunkRevisions

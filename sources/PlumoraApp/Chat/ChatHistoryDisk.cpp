#include "PlumoraApp/Chat/ChatHistoryDisk.h"

#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLocalCompanionChatStore, "com.plumora.app.LocalCompanionChatStore")

namespace plumora {

namespace {

constexpr qint64 formatVersion = 1;
constexpr auto kAuthenticationFailed = "authentication failed";
constexpr auto kKeyCheckFileName = "key-check";
constexpr auto kKeyCheckLabel = "fablewisp chat-history key check";

class ChunkValidationError : public DecodeError
{
public:
    using DecodeError::DecodeError;
};

// What reading one file gave: its plaintext when it opened under the key, else why not.
struct OpenedFile
{
    ChatChunkFiles::NumberedFile file;
    std::optional<QByteArray> plaintext;
    QString failure;
};

OpenedFile openFile(const ChatChunkFiles::NumberedFile& file, const QString& safeID,
                    const QString& companionID, const QByteArray& key)
{
    OpenedFile opened{file, std::nullopt, {}};
    QFile handle(file.path);
    if (!handle.open(QIODevice::ReadOnly)) {
        opened.failure = QStringLiteral("unreadable: ") + handle.errorString();
        return opened;
    }
    const QByteArray box = handle.readAll();
    if (box.size() < ChatHistoryCrypto::minimumBoxLength) {
        opened.failure = QStringLiteral("too short to be a sealed chunk");
        return opened;
    }
    opened.plaintext = ChatHistoryCrypto::open(
        key, box, ChatChunkFiles::associatedData(formatVersion, safeID, companionID, file.number));
    if (!opened.plaintext)
        opened.failure = QString::fromLatin1(kAuthenticationFailed);
    return opened;
}

PersistedChatChunk decodeChunk(const QByteArray& plaintext)
{
    return PersistedChatCoding::decodeChunk(parseJson(plaintext));
}

void validate(const PersistedChatChunk& chunk, const QString& userKey, const QString& companionID,
              qint64 number)
{
    if (chunk.userKey != userKey || chunk.companionID != companionID || chunk.chunkSequence != number)
        throw ChunkValidationError("metadata mismatch");
    for (const PersistedChatMessage& message : chunk.messages) {
        if (message.userKey != userKey || message.companionID != companionID)
            throw ChunkValidationError("message mismatch");
    }
}

void requireSafeCompanionID(const QString& companionID)
{
    if (!ChatChunkFiles::isSafePathComponent(companionID))
        throw DecodeError("the companion ID cannot name a history folder");
}

} // namespace

ChatHistoryDisk::ChatHistoryDisk(QString historyRoot, QString quarantineRoot)
    : m_historyRoot(std::move(historyRoot)), m_quarantineRoot(std::move(quarantineRoot))
{
}

ChatHistoryDisk::ChatHistoryDisk(const QString& applicationSupport)
    : ChatHistoryDisk(applicationSupport + QStringLiteral("/chat-history"),
                      applicationSupport + QStringLiteral("/chat-history-quarantine"))
{
}

QString ChatHistoryDisk::chunksFolder(const QString& safeID, const QString& companionID) const
{
    return m_historyRoot + u'/' + safeID + u'/' + companionID + QStringLiteral("/chunks");
}

QString ChatHistoryDisk::quarantineFolder(const QString& safeID, const QString& companionID) const
{
    return m_quarantineRoot + u'/' + safeID + u'/' + companionID;
}

std::vector<PersistedChatChunk> ChatHistoryDisk::loadChunks(const QString& safeID, const QString& userKey,
                                                            const QString& companionID, const QByteArray& key,
                                                            qint64 nowSeconds)
{
    std::vector<OpenedFile> opened;
    for (const ChatChunkFiles::NumberedFile& file :
         ChatChunkFiles::listChunkFiles(chunksFolder(safeID, companionID)))
        opened.push_back(openFile(file, safeID, companionID, key));

    // The key's check value tells a wrong key from damaged files: a key that does not match is
    // locked out and nothing moves; one that matches sets aside each chunk that does not open.
    const KeyCheck check = checkKey(key);
    if (check == KeyCheck::differs)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    const bool anyOpened = std::any_of(opened.begin(), opened.end(),
                                       [](const OpenedFile& file) { return file.plaintext.has_value(); });
    // A history from before the check value: when not one chunk of box size opens, the key is
    // the likelier culprit than every file at once.
    const bool anyFailedAuthentication =
        std::any_of(opened.begin(), opened.end(), [](const OpenedFile& file) {
            return !file.plaintext && file.failure == QLatin1String(kAuthenticationFailed);
        });
    if (check == KeyCheck::absent && !anyOpened && anyFailedAuthentication)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    if (anyOpened && check == KeyCheck::absent)
        recordKey(key);

    std::vector<PersistedChatChunk> chunks;
    for (const OpenedFile& file : opened) {
        QString failure = file.failure;
        if (file.plaintext) {
            try {
                PersistedChatChunk chunk = decodeChunk(*file.plaintext);
                validate(chunk, userKey, companionID, file.file.number);
                chunks.push_back(std::move(chunk));
                continue;
            } catch (const PlumoraError& error) {
                failure = QString::fromUtf8(error.what());
            }
        }
        qCCritical(lcLocalCompanionChatStore, "Chunk %lld for %s failed: %s", file.file.number,
                   qUtf8Printable(companionID), qUtf8Printable(failure));
        quarantineChunk(file.file.path, safeID, companionID, file.file.number, nowSeconds);
    }
    return chunks;
}

void ChatHistoryDisk::quarantineChunk(const QString& path, const QString& safeID, const QString& companionID,
                                      qint64 chunkSequence, qint64 nowSeconds)
{
    const std::optional<QString> failure =
        ChatChunkFiles::quarantine(path, quarantineFolder(safeID, companionID), chunkSequence, nowSeconds);
    const DiagnosticsMetadata which{{QStringLiteral("companion_id"), companionID},
                                    {QStringLiteral("chunk"), QString::number(chunkSequence)}};
    if (failure) {
        qCCritical(lcLocalCompanionChatStore, "Failed to quarantine chunk %lld: %s", chunkSequence,
                   qUtf8Printable(*failure));
        if (m_journal)
            m_journal->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat"),
                              QStringLiteral("chat_chunk_quarantine_failed"), which);
        return;
    }
    qCInfo(lcLocalCompanionChatStore, "Quarantined chunk %lld for %s", chunkSequence,
           qUtf8Printable(companionID));
    if (m_journal)
        m_journal->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("chat"),
                          QStringLiteral("chat_chunk_quarantined"), which);
    // Whatever the cache knew of this folder may name the chunk just moved.
    m_cachedMeta.erase({safeID, companionID});
}

std::vector<PersistedChatMessage>
ChatHistoryDisk::loadMessages(const QString& safeID, const QString& userKey, const QString& companionID,
                              const QByteArray& key, std::optional<qint64> limit, qint64 nowSeconds)
{
    requireSafeCompanionID(companionID);
    const std::vector<PersistedChatChunk> chunks = loadChunks(safeID, userKey, companionID, key, nowSeconds);
    FolderMeta meta;
    std::vector<PersistedChatMessage> messages;
    for (const PersistedChatChunk& chunk : chunks) {
        ChunkMeta entry{chunk.chunkSequence, {}, int(chunk.messages.size()), chunk.sealed};
        for (const PersistedChatMessage& message : chunk.messages)
            entry.messageIDs.insert(message.id);
        meta[chunk.chunkSequence] = std::move(entry);
        messages.insert(messages.end(), chunk.messages.begin(), chunk.messages.end());
    }
    m_cachedMeta[{safeID, companionID}] = std::move(meta);

    PersistedChatCoding::sortInConversationOrder(messages);
    if (limit && qint64(messages.size()) > std::max<qint64>(*limit, 0))
        messages.erase(messages.begin(), messages.end() - std::max<qint64>(*limit, 0));
    return messages;
}

std::optional<PersistedChatChunk> ChatHistoryDisk::readOpenChunk(const QString& safeID,
                                                                 const QString& companionID,
                                                                 const QString& userKey, qint64 chunkSequence,
                                                                 const QByteArray& key)
{
    const QString path = chunksFolder(safeID, companionID) + u'/' + ChatChunkFiles::fileName(chunkSequence);
    const OpenedFile opened = openFile({path, chunkSequence}, safeID, companionID, key);
    QString failure = opened.failure;
    if (opened.plaintext) {
        try {
            PersistedChatChunk chunk = decodeChunk(*opened.plaintext);
            validate(chunk, userKey, companionID, chunkSequence);
            return chunk;
        } catch (const PlumoraError& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    qCCritical(lcLocalCompanionChatStore, "Chunk %lld for %s failed: %s", chunkSequence,
               qUtf8Printable(companionID), qUtf8Printable(failure));
    return std::nullopt;
}

qint64 ChatHistoryDisk::nextChunkSequence(const QString& safeID, const QString& companionID,
                                          const FolderMeta& meta) const
{
    qint64 highest = -1;
    for (const auto& entry : meta)
        highest = std::max(highest, entry.first);
    for (const qint64 number : ChatChunkFiles::listQuarantinedNumbers(quarantineFolder(safeID, companionID)))
        highest = std::max(highest, number);
    // A file that could not be moved aside still holds its number: never write over it.
    for (const ChatChunkFiles::NumberedFile& file :
         ChatChunkFiles::listChunkFiles(chunksFolder(safeID, companionID)))
        highest = std::max(highest, file.number);
    return highest + 1;
}

void ChatHistoryDisk::appendMessage(const QString& safeID, const QString& userKey, const QString& companionID,
                                    const PersistedChatMessage& message, const QByteArray& key,
                                    qint64 nowSeconds)
{
    requireSafeCompanionID(companionID);
    const FolderKey folderKey{safeID, companionID};
    if (!m_cachedMeta.contains(folderKey))
        loadMessages(safeID, userKey, companionID, key, std::nullopt, nowSeconds);
    for (const auto& entry : m_cachedMeta[folderKey]) {
        if (entry.second.messageIDs.contains(message.id))
            return;
    }

    std::optional<PersistedChatChunk> chunk;
    const FolderMeta& meta = m_cachedMeta[folderKey];
    const auto open =
        std::find_if(meta.begin(), meta.end(), [](const auto& entry) { return !entry.second.sealed; });
    if (open != meta.end()) {
        const qint64 openSequence = open->first;
        chunk = readOpenChunk(safeID, companionID, userKey, openSequence, key);
        if (!chunk) {
            // An open chunk that no longer reads would refuse every later line: set it aside,
            // rebuild the cache without it and go on in a new chunk.
            const QString path =
                chunksFolder(safeID, companionID) + u'/' + ChatChunkFiles::fileName(openSequence);
            if (QFile::exists(path))
                quarantineChunk(path, safeID, companionID, openSequence, nowSeconds);
            loadMessages(safeID, userKey, companionID, key, std::nullopt, nowSeconds);
        }
    }
    FolderMeta& current = m_cachedMeta[folderKey];
    if (!chunk)
        chunk = PersistedChatChunk{
            formatVersion, userKey, companionID, nextChunkSequence(safeID, companionID, current), false, {}};

    const int countBefore = int(chunk->messages.size());
    chunk->messages.push_back(message);
    if (countBefore >= chunkCapacity - 1)
        chunk->sealed = true;

    const QString folder = chunksFolder(safeID, companionID);
    if (!QDir().mkpath(folder))
        throw IoError(folder, QStringLiteral("cannot create the chat history folder"));
    const QByteArray plaintext = QByteArray::fromStdString(
        PersistedChatCoding::encodeChunk(*chunk).dump(-1, ' ', false, Json::error_handler_t::replace));
    const std::optional<QByteArray> box = ChatHistoryCrypto::seal(
        key, plaintext,
        ChatChunkFiles::associatedData(chunk->version, safeID, chunk->companionID, chunk->chunkSequence));
    if (!box)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    const QString path = folder + u'/' + ChatChunkFiles::fileName(chunk->chunkSequence);
    if (const std::optional<QString> failure = ChatChunkFiles::writeAtomically(path, *box))
        throw IoError(path, *failure);
    if (checkKey(key) == KeyCheck::absent)
        recordKey(key);

    ChunkMeta entry{chunk->chunkSequence, {}, int(chunk->messages.size()), chunk->sealed};
    for (const PersistedChatMessage& stored : chunk->messages)
        entry.messageIDs.insert(stored.id);
    current[chunk->chunkSequence] = std::move(entry);
}

QString ChatHistoryDisk::keyCheckPath() const
{
    return m_historyRoot + u'/' + QString::fromLatin1(kKeyCheckFileName);
}

ChatHistoryDisk::KeyCheck ChatHistoryDisk::checkKey(const QByteArray& key) const
{
    QFile file(keyCheckPath());
    if (!file.open(QIODevice::ReadOnly))
        return KeyCheck::absent;
    const QByteArray stored = file.readAll().trimmed();
    if (stored.isEmpty())
        return KeyCheck::absent;
    const QByteArray expected = ChatHistoryCrypto::hmacSHA256(key, QByteArray(kKeyCheckLabel)).toHex();
    return stored == expected ? KeyCheck::matches : KeyCheck::differs;
}

void ChatHistoryDisk::recordKey(const QByteArray& key)
{
    if (!QDir().mkpath(m_historyRoot))
        return;
    // An HMAC of a fixed label: it tells whether a key is the right one and nothing of the key.
    const QByteArray value = ChatHistoryCrypto::hmacSHA256(key, QByteArray(kKeyCheckLabel)).toHex();
    if (const std::optional<QString> failure = ChatChunkFiles::writeAtomically(keyCheckPath(), value))
        qCWarning(lcLocalCompanionChatStore, "The key check was not written: %s", qUtf8Printable(*failure));
}

bool ChatHistoryDisk::hasSealedChunks(const QString& historyRoot)
{
    QDirIterator chunks(historyRoot, {QStringLiteral("*.json.enc")}, QDir::Files,
                        QDirIterator::Subdirectories);
    return chunks.hasNext();
}

std::vector<PersistedChatMessage> ChatHistoryDisk::allMessages(const QString& safeID, const QString& userKey,
                                                               const QByteArray& key, qint64 nowSeconds)
{
    std::vector<PersistedChatMessage> messages;
    const QDir userFolder(m_historyRoot + u'/' + safeID);
    if (!userFolder.exists())
        return messages;
    for (const QString& companionID : userFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort)) {
        for (const PersistedChatChunk& chunk : loadChunks(safeID, userKey, companionID, key, nowSeconds))
            messages.insert(messages.end(), chunk.messages.begin(), chunk.messages.end());
    }
    return messages;
}

} // namespace plumora

#include "PlumoraApp/Chat/ChatHistoryDisk.h"

#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/CompanionChatStore.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

ChatHistoryDisk::ChatHistoryDisk(QString historyRoot, QString quarantineRoot,
                                 PlumoraDiagnosticsStore* diagnostics)
    : m_historyRoot(std::move(historyRoot)), m_quarantineRoot(std::move(quarantineRoot)),
      m_diagnostics(diagnostics)
{
}

ChatHistoryDisk::ChatHistoryDisk(const QString& applicationSupport, PlumoraDiagnosticsStore* diagnostics)
    : ChatHistoryDisk(applicationSupport + QStringLiteral("/chat-history"),
                      applicationSupport + QStringLiteral("/chat-history-quarantine"), diagnostics)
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

QString ChatHistoryDisk::revisionsPath(const QString& safeID, const QString& companionID) const
{
    return m_historyRoot + u'/' + safeID + u'/' + companionID + u'/' +
           QString::fromLatin1(ChatChunkRevisions::fileName);
}

ChatHistoryDisk::LoadedChunks ChatHistoryDisk::loadChunks(const QString& safeID, const QString& userKey,
                                                          const QString& companionID, const QByteArray& key,
                                                          qint64 nowSeconds)
{
    // Taken first: setting a damaged chunk aside below forgets the folder's cache.
    LoadedChunks loaded;
    std::optional<PersistedChatChunk> inMemory;
    if (const auto cached = m_cachedMeta.find({safeID, companionID}); cached != m_cachedMeta.end()) {
        loaded.revisions = cached->second.revisions;
        inMemory = cached->second.openChunk;
    }

    std::vector<OpenedFile> opened;
    for (const ChatChunkFiles::NumberedFile& file :
         ChatChunkFiles::listChunkFiles(chunksFolder(safeID, companionID)))
        opened.push_back(openFile(file, safeID, companionID, key));

    // The key's check value tells a wrong key from damaged files: a key that does not match is
    // locked out and nothing moves; one that matches sets aside each chunk that does not open.
    const bool anyOpened = std::any_of(opened.begin(), opened.end(),
                                       [](const OpenedFile& file) { return file.plaintext.has_value(); });
    KeyCheck check = checkKey(key);
    // A chunk that opens proves the key (the seal is authenticated): a check that disagrees
    // with it is the damaged one.
    if (check == KeyCheck::differs && anyOpened)
        check = KeyCheck::damaged;
    if (check == KeyCheck::differs)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    if (check == KeyCheck::damaged && setAsideKeyCheck(nowSeconds))
        check = KeyCheck::absent;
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

    std::vector<PersistedChatChunk>& chunks = loaded.chunks;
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
    guardAgainstRollback(safeID, companionID, key, chunks, loaded.revisions, inMemory, nowSeconds);
    return loaded;
}

void ChatHistoryDisk::guardAgainstRollback(const QString& safeID, const QString& companionID,
                                           const QByteArray& key, std::vector<PersistedChatChunk>& chunks,
                                           ChatChunkRevisions::Revisions& known,
                                           const std::optional<PersistedChatChunk>& inMemory,
                                           qint64 nowSeconds)
{
    const ChatChunkRevisions::Read record =
        ChatChunkRevisions::read(revisionsPath(safeID, companionID), key, safeID, companionID);
    bool rewriteRecord = record.state == ChatChunkRevisions::Read::State::unreadable;
    if (rewriteRecord)
        qCCritical(lcLocalCompanionChatStore, "The revision record of %s does not open; it is made anew",
                   qUtf8Printable(companionID));
    for (const auto& [number, revision] : record.revisions)
        known[number] = std::max(known[number], revision);

    for (PersistedChatChunk& chunk : chunks) {
        const auto expected = known.find(chunk.chunkSequence);
        if (expected != known.end() && chunk.revision < expected->second) {
            try {
                recoverRolledBackChunk(safeID, companionID, key, chunk, expected->second, inMemory,
                                       nowSeconds);
            } catch (const PlumoraError& error) {
                // The lines are loaded all the same; the next append writes them again.
                qCCritical(lcLocalCompanionChatStore, "Chunk %lld for %s was not written back: %s",
                           chunk.chunkSequence, qUtf8Printable(companionID), error.what());
            }
            rewriteRecord = true;
        }
        known[chunk.chunkSequence] = std::max(known[chunk.chunkSequence], chunk.revision);
    }
    if (rewriteRecord)
        writeRevisions(safeID, companionID, known, key);
}

void ChatHistoryDisk::recoverRolledBackChunk(const QString& safeID, const QString& companionID,
                                             const QByteArray& key, PersistedChatChunk& chunk,
                                             qint64 expected,
                                             const std::optional<PersistedChatChunk>& inMemory,
                                             qint64 nowSeconds)
{
    const qint64 storedRevision = chunk.revision;
    QString outcome = QStringLiteral("kept_older_lines");
    if (inMemory && inMemory->chunkSequence == chunk.chunkSequence && inMemory->revision >= expected) {
        // A chunk only grows, so the older copy holds no line the newer one lacks; it is set
        // aside all the same, as everything else the history does not keep.
        const QString path =
            chunksFolder(safeID, companionID) + u'/' + ChatChunkFiles::fileName(chunk.chunkSequence);
        if (const std::optional<QString> failure = ChatChunkFiles::quarantine(
                path, quarantineFolder(safeID, companionID), chunk.chunkSequence, nowSeconds))
            qCWarning(lcLocalCompanionChatStore, "The older copy of chunk %lld was not set aside: %s",
                      chunk.chunkSequence, qUtf8Printable(*failure));
        chunk = *inMemory;
        outcome = QStringLiteral("restored_from_memory");
    }
    reportRollback(companionID, chunk.chunkSequence, storedRevision, expected, outcome);
    // Above the recorded revision, so a launch after this one finds nothing to report.
    chunk.revision = expected + 1;
    writeChunk(safeID, chunk, key);
}

void ChatHistoryDisk::reportRollback(const QString& companionID, qint64 chunkSequence, qint64 storedRevision,
                                     qint64 expectedRevision, const QString& outcome)
{
    qCCritical(lcLocalCompanionChatStore,
               "Chunk %lld for %s went back from revision %lld to %lld, an older copy put in its place (%s)",
               chunkSequence, qUtf8Printable(companionID), expectedRevision, storedRevision,
               qUtf8Printable(outcome));
    if (m_diagnostics)
        m_diagnostics->record(
            PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat"),
            QStringLiteral("chat_history_rollback_detected"),
            DiagnosticsMetadata{{QStringLiteral("companion"), companionID},
                                {QStringLiteral("chunk"), QString::number(chunkSequence)},
                                {QStringLiteral("storedRevision"), QString::number(storedRevision)},
                                {QStringLiteral("expectedRevision"), QString::number(expectedRevision)},
                                {QStringLiteral("outcome"), outcome}});
}

void ChatHistoryDisk::writeChunk(const QString& safeID, const PersistedChatChunk& chunk,
                                 const QByteArray& key)
{
    const QString folder = chunksFolder(safeID, chunk.companionID);
    if (!QDir().mkpath(folder))
        throw IoError(folder, QStringLiteral("cannot create the chat history folder"));
    const QByteArray plaintext = QByteArray::fromStdString(
        PersistedChatCoding::encodeChunk(chunk).dump(-1, ' ', false, Json::error_handler_t::replace));
    const std::optional<QByteArray> box = ChatHistoryCrypto::seal(
        key, plaintext,
        ChatChunkFiles::associatedData(chunk.version, safeID, chunk.companionID, chunk.chunkSequence));
    if (!box)
        throw LocalChatStoreError(LocalChatStoreError::Kind::encryptionKeyUnavailable);
    const QString path = folder + u'/' + ChatChunkFiles::fileName(chunk.chunkSequence);
    if (const std::optional<QString> failure = ChatChunkFiles::writeAtomically(path, *box))
        throw IoError(path, *failure);
}

void ChatHistoryDisk::writeRevisions(const QString& safeID, const QString& companionID,
                                     const ChatChunkRevisions::Revisions& revisions, const QByteArray& key)
{
    // Written after the chunk: a record left behind only misses a report, it never makes one up.
    if (const std::optional<QString> failure = ChatChunkRevisions::write(revisionsPath(safeID, companionID),
                                                                         revisions, key, safeID, companionID))
        qCWarning(lcLocalCompanionChatStore, "The revision record of %s was not written: %s",
                  qUtf8Printable(companionID), qUtf8Printable(*failure));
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
        if (m_diagnostics)
            m_diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("chat"),
                                  QStringLiteral("chat_chunk_quarantine_failed"), which);
        return;
    }
    qCInfo(lcLocalCompanionChatStore, "Quarantined chunk %lld for %s", chunkSequence,
           qUtf8Printable(companionID));
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("chat"),
                              QStringLiteral("chat_chunk_quarantined"), which);
    // Whatever the cache knew of this folder may name the chunk just moved.
    m_cachedMeta.erase({safeID, companionID});
}

std::optional<std::vector<PersistedChatMessage>>
ChatHistoryDisk::readNewestLines(const QString& safeID, const QString& userKey, const QString& companionID,
                                 const QByteArray& key, qint64 count)
{
    // Only a history in plain health takes the short way; anything to report, set aside or
    // write back is the full load's.
    if (checkKey(key) != KeyCheck::matches)
        return std::nullopt;
    const ChatChunkRevisions::Read record =
        ChatChunkRevisions::read(revisionsPath(safeID, companionID), key, safeID, companionID);
    if (record.state == ChatChunkRevisions::Read::State::unreadable)
        return std::nullopt;
    ChatChunkRevisions::Revisions known = record.revisions;
    if (const auto cached = m_cachedMeta.find({safeID, companionID}); cached != m_cachedMeta.end()) {
        for (const auto& [number, revision] : cached->second.revisions)
            known[number] = std::max(known[number], revision);
    }

    const std::vector<ChatChunkFiles::NumberedFile> files =
        ChatChunkFiles::listChunkFiles(chunksFolder(safeID, companionID));
    std::vector<PersistedChatMessage> messages;
    for (auto file = files.rbegin(); file != files.rend() && qint64(messages.size()) < count; ++file) {
        const OpenedFile opened = openFile(*file, safeID, companionID, key);
        if (!opened.plaintext)
            return std::nullopt;
        PersistedChatChunk chunk;
        try {
            chunk = decodeChunk(*opened.plaintext);
            validate(chunk, userKey, companionID, file->number);
        } catch (const PlumoraError&) {
            return std::nullopt;
        }
        if (const auto expected = known.find(chunk.chunkSequence);
            expected != known.end() && chunk.revision < expected->second)
            return std::nullopt;
        messages.insert(messages.end(), chunk.messages.begin(), chunk.messages.end());
    }
    PersistedChatCoding::sortInConversationOrder(messages);
    if (qint64(messages.size()) > count)
        messages.erase(messages.begin(), messages.end() - count);
    return messages;
}

std::vector<PersistedChatMessage>
ChatHistoryDisk::loadMessages(const QString& safeID, const QString& userKey, const QString& companionID,
                              const QByteArray& key, std::optional<qint64> limit, qint64 nowSeconds)
{
    requireSafeCompanionID(companionID);
    if (limit && *limit > 0) {
        if (std::optional<std::vector<PersistedChatMessage>> newest =
                readNewestLines(safeID, userKey, companionID, key, *limit))
            return std::move(*newest);
    }
    LoadedChunks loaded = loadChunks(safeID, userKey, companionID, key, nowSeconds);
    FolderMeta meta;
    meta.revisions = std::move(loaded.revisions);
    std::vector<PersistedChatMessage> messages;
    for (const PersistedChatChunk& chunk : loaded.chunks) {
        ChunkMeta entry{chunk.chunkSequence, {}, int(chunk.messages.size()), chunk.sealed};
        for (const PersistedChatMessage& message : chunk.messages)
            entry.messageIDs.insert(message.id);
        meta.chunks[chunk.chunkSequence] = std::move(entry);
        // The one the next append goes to: the first that is not sealed.
        if (!chunk.sealed && !meta.openChunk)
            meta.openChunk = chunk;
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
    for (const auto& entry : meta.chunks)
        highest = std::max(highest, entry.first);
    // A chunk that was written once keeps its number, even when its file is gone.
    for (const auto& entry : meta.revisions)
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
    for (const auto& entry : m_cachedMeta[folderKey].chunks) {
        if (entry.second.messageIDs.contains(message.id))
            return;
    }

    std::optional<PersistedChatChunk> chunk;
    const FolderMeta& meta = m_cachedMeta[folderKey];
    const auto open = std::find_if(meta.chunks.begin(), meta.chunks.end(),
                                   [](const auto& entry) { return !entry.second.sealed; });
    if (open != meta.chunks.end()) {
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
        } else if (const auto expected = meta.revisions.find(openSequence);
                   expected != meta.revisions.end() && chunk->revision < expected->second) {
            // Put back while this run holds the newer one.
            const std::optional<PersistedChatChunk> inMemory = meta.openChunk;
            recoverRolledBackChunk(safeID, companionID, key, *chunk, expected->second, inMemory, nowSeconds);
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
    qint64& knownRevision = current.revisions[chunk->chunkSequence];
    chunk->revision = std::max(chunk->revision, knownRevision) + 1;

    writeChunk(safeID, *chunk, key);
    knownRevision = chunk->revision;
    writeRevisions(safeID, companionID, current.revisions, key);
    if (checkKey(key) == KeyCheck::absent)
        recordKey(key);

    ChunkMeta entry{chunk->chunkSequence, {}, int(chunk->messages.size()), chunk->sealed};
    for (const PersistedChatMessage& stored : chunk->messages)
        entry.messageIDs.insert(stored.id);
    current.chunks[chunk->chunkSequence] = std::move(entry);
    if (chunk->sealed)
        current.openChunk.reset();
    else
        current.openChunk = std::move(chunk);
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
    if (stored == expected)
        return KeyCheck::matches;
    const bool isCheckValue =
        stored.size() == expected.size() && std::all_of(stored.begin(), stored.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
    return isCheckValue ? KeyCheck::differs : KeyCheck::damaged;
}

bool ChatHistoryDisk::setAsideKeyCheck(qint64 nowSeconds)
{
    const QString stem = m_quarantineRoot + QStringLiteral("/key-check-") + QString::number(nowSeconds);
    QString target = stem;
    for (int extra = 1; QFileInfo::exists(target); ++extra)
        target = stem + u'-' + QString::number(extra);
    const bool moved = QDir().mkpath(m_quarantineRoot) && QFile::rename(keyCheckPath(), target);
    if (moved)
        qCCritical(lcLocalCompanionChatStore, "The key check was damaged; it was set aside and is made anew");
    else
        qCCritical(lcLocalCompanionChatStore, "The key check is damaged and could not be set aside");
    if (m_diagnostics)
        m_diagnostics->record(moved ? PlumoraDiagnosticsLogLevel::warning : PlumoraDiagnosticsLogLevel::error,
                              QStringLiteral("chat"),
                              moved ? QStringLiteral("chat_key_check_set_aside")
                                    : QStringLiteral("chat_key_check_set_aside_failed"),
                              {});
    return moved;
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
        const LoadedChunks loaded = loadChunks(safeID, userKey, companionID, key, nowSeconds);
        for (const PersistedChatChunk& chunk : loaded.chunks)
            messages.insert(messages.end(), chunk.messages.begin(), chunk.messages.end());
        // A chunk written back here is written above what the cache knew.
        if (const auto cached = m_cachedMeta.find({safeID, companionID}); cached != m_cachedMeta.end()) {
            for (const auto& [number, revision] : loaded.revisions)
                cached->second.revisions[number] = std::max(cached->second.revisions[number], revision);
        }
    }
    return messages;
}

} // namespace plumora

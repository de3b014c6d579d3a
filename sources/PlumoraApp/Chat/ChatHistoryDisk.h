#pragma once

#include "PlumoraApp/Chat/ChatChunkRevisions.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/SerialWorker.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

class PlumoraDiagnosticsStore;

// The encrypted chat history on disk: one folder per user (named by the safe directory ID) and
// companion, numbered chunk files of up to 100 lines, each an AES-256-GCM sealed box of the
// chunk's JSON. A chunk that cannot be read, opened, decoded or validated is moved to the
// quarantine folder and left out, so one bad file never hides the rest. A check value of the key
// ("key-check", an HMAC of a fixed label) tells a wrong key, which locks the history and moves
// nothing, from damaged chunks. A check that is itself damaged (no check value, or one that a
// chunk opened with the key contradicts) is set aside and made anew, never taken for a wrong key.
//
// Every write of a chunk raises its revision (inside the sealed payload) and records it in the
// folder's sealed revision record (ChatChunkRevisions). A chunk that opens below its recorded
// revision is an older copy put back: it is reported ("chat_history_rollback_detected" in the
// journal, and the log) and never silently accepted. When this run holds the newer open chunk
// it is written back (the older copy is kept in the quarantine folder); otherwise the older
// lines stay and are written again above the recorded revision, so the report comes once.
//
// The program builds one disk and every LocalCompanionChatStore shares it: all file work runs
// in order on its one worker thread and the chunk cache is shared, so a listing for the cloud
// migration can never move a chunk while the conversation's store appends to it.
//
// The blocking operations below run on any one thread at a time (the stores call them on
// worker()); they throw LocalChatStoreError, IoError or DecodeError as documented.
class ChatHistoryDisk
{
public:
    // Lines per chunk; the append that brings a chunk to this count seals it.
    static constexpr int chunkCapacity = 100;

    // `historyRoot` and `quarantineRoot` are "<application support>/chat-history" and
    // "<application support>/chat-history-quarantine".
    // `diagnostics` (may be null) is told of rollbacks and of each chunk set aside.
    ChatHistoryDisk(QString historyRoot, QString quarantineRoot,
                    PlumoraDiagnosticsStore* diagnostics = nullptr);
    // Both folders under the application-support folder.
    explicit ChatHistoryDisk(const QString& applicationSupport,
                             PlumoraDiagnosticsStore* diagnostics = nullptr);

    SerialWorker& worker() { return m_worker; }
    const QString& historyRoot() const { return m_historyRoot; }
    const QString& quarantineRoot() const { return m_quarantineRoot; }
    QString chunksFolder(const QString& safeID, const QString& companionID) const;
    QString quarantineFolder(const QString& safeID, const QString& companionID) const;
    // The folder's sealed revision record.
    QString revisionsPath(const QString& safeID, const QString& companionID) const;

    // The lines of one user and companion ordered by local sequence, creation time and id
    // text; with a limit, the last `limit`. A limited load of a sound history opens only the
    // newest chunks that hold them and leaves the chunk cache as it was; any other load reads
    // every chunk and rebuilds the chunk cache of this folder. Throws
    // LocalChatStoreError when chunks exist and none of them opens with `key`: then nothing is
    // moved. `nowSeconds` stamps quarantined files.
    std::vector<PersistedChatMessage> loadMessages(const QString& safeID, const QString& userKey,
                                                   const QString& companionID, const QByteArray& key,
                                                   std::optional<qint64> limit, qint64 nowSeconds);
    // Adds the line to the open chunk (or a new one); a line whose id is stored is skipped. An
    // open chunk that can no longer be read is quarantined and the line starts the next chunk.
    void appendMessage(const QString& safeID, const QString& userKey, const QString& companionID,
                       const PersistedChatMessage& message, const QByteArray& key, qint64 nowSeconds);
    // Every readable line of the user over all companion folders, each companion in chunk
    // order, the companions in listing order.
    std::vector<PersistedChatMessage> allMessages(const QString& safeID, const QString& userKey,
                                                  const QByteArray& key, qint64 nowSeconds);

    // Whether any chunk exists under `historyRoot`: while one does, no new key may be made.
    static bool hasSealedChunks(const QString& historyRoot);

private:
    // The history root's "key-check" file against a key. `damaged`: it holds no check value at
    // all (garbage, a cut-off write), which says nothing about the key.
    enum class KeyCheck { matches, differs, absent, damaged };
    QString keyCheckPath() const;
    KeyCheck checkKey(const QByteArray& key) const;
    void recordKey(const QByteArray& key);
    // Moves a damaged check into the quarantine folder; whether it went.
    bool setAsideKeyCheck(qint64 nowSeconds);

    struct ChunkMeta
    {
        qint64 chunkSequence = 0;
        QSet<QUuid> messageIDs;
        int messageCount = 0;
        bool sealed = false;
    };
    struct FolderMeta
    {
        std::map<qint64, ChunkMeta> chunks;
        // The highest revision of each chunk: the sealed record with this run's writes.
        ChatChunkRevisions::Revisions revisions;
        // The open chunk as this run last read or wrote it, to put back over an older copy.
        std::optional<PersistedChatChunk> openChunk;
    };
    // Safe directory ID and companion ID: one entry per folder.
    using FolderKey = std::pair<QString, QString>;

    struct LoadedChunks
    {
        std::vector<PersistedChatChunk> chunks;
        ChatChunkRevisions::Revisions revisions;
    };
    // The newest `count` lines (or all, when fewer), read from the newest chunks alone; none
    // when the key's check value does not match, the revision record does not open, or one of
    // those chunks does not open, decode or stands below its recorded revision.
    std::optional<std::vector<PersistedChatMessage>> readNewestLines(const QString& safeID,
                                                                     const QString& userKey,
                                                                     const QString& companionID,
                                                                     const QByteArray& key, qint64 count);
    LoadedChunks loadChunks(const QString& safeID, const QString& userKey, const QString& companionID,
                            const QByteArray& key, qint64 nowSeconds);
    std::optional<PersistedChatChunk> readOpenChunk(const QString& safeID, const QString& companionID,
                                                    const QString& userKey, qint64 chunkSequence,
                                                    const QByteArray& key);
    qint64 nextChunkSequence(const QString& safeID, const QString& companionID, const FolderMeta& meta) const;
    // Compares the chunks read with the highest revisions known and recovers the ones that went
    // back (see the class comment); `inMemory` is this run's open chunk of the folder, if any.
    void guardAgainstRollback(const QString& safeID, const QString& companionID, const QByteArray& key,
                              std::vector<PersistedChatChunk>& chunks, ChatChunkRevisions::Revisions& known,
                              const std::optional<PersistedChatChunk>& inMemory, qint64 nowSeconds);
    // `chunk` opened at a revision below `expected`: reports it and writes back the newest lines
    // there are, above `expected`. Throws IoError when the chunk cannot be written.
    void recoverRolledBackChunk(const QString& safeID, const QString& companionID, const QByteArray& key,
                                PersistedChatChunk& chunk, qint64 expected,
                                const std::optional<PersistedChatChunk>& inMemory, qint64 nowSeconds);
    // Seals and writes the chunk; throws as appendMessage does.
    void writeChunk(const QString& safeID, const PersistedChatChunk& chunk, const QByteArray& key);
    void writeRevisions(const QString& safeID, const QString& companionID,
                        const ChatChunkRevisions::Revisions& revisions, const QByteArray& key);
    void reportRollback(const QString& companionID, qint64 chunkSequence, qint64 storedRevision,
                        qint64 expectedRevision, const QString& outcome);
    void quarantineChunk(const QString& path, const QString& safeID, const QString& companionID,
                         qint64 chunkSequence, qint64 nowSeconds);

    QString m_historyRoot;
    QString m_quarantineRoot;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::map<FolderKey, FolderMeta> m_cachedMeta;
    // Declared last, so destroyed first: its thread finishes the queued work while the rest
    // is still there.
    SerialWorker m_worker{"chat-history"};
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraAppSupport/Json.h"

#include "ChatStoreTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {

// The local chat history over a temporary home, with its files read, written and sealed by hand.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline std::vector<qint64> sequences(const std::vector<PersistedChatMessage>& messages)
{
    std::vector<qint64> result;
    for (const PersistedChatMessage& message : messages)
        result.push_back(message.localSequence);
    return result;
}

inline std::vector<qint64> range(qint64 from, qint64 to)
{
    std::vector<qint64> result;
    for (qint64 value = from; value < to; ++value)
        result.push_back(value);
    return result;
}

class LocalCompanionChatStoreTest : public ::testing::Test, public ChatHistoryFixture
{
public:
    QByteArray key() { return *waitForTaskResult(keychain.encryptionKey()); }
    QString chunkPath(qint64 number, const QString& companionID = QStringLiteral("vavad"))
    {
        return chunksFolder(companionID) + u'/' + ChatChunkFiles::fileName(number);
    }
    PersistedChatChunk openChunk(qint64 number)
    {
        const auto plaintext = ChatHistoryCrypto::open(
            key(), readFile(chunkPath(number)),
            ChatChunkFiles::associatedData(1, safeID(), QStringLiteral("vavad"), number));
        if (!plaintext)
            throw DecodeError("chunk does not open");
        return PersistedChatCoding::decodeChunk(parseJson(*plaintext));
    }
    QByteArray sealChunk(const PersistedChatChunk& chunk, qint64 number)
    {
        const QByteArray json = QByteArray::fromStdString(PersistedChatCoding::encodeChunk(chunk).dump());
        return *ChatHistoryCrypto::seal(
            key(), json, ChatChunkFiles::associatedData(1, safeID(), chunk.companionID, number));
    }
    void appendLines(qint64 from, qint64 to)
    {
        for (qint64 sequence = from; sequence < to; ++sequence)
            append(chatLine(sequence));
    }
    QStringList quarantined() { return QDir(quarantineFolder()).entryList(QDir::Files, QDir::Name); }
};

} // namespace plumora::testing

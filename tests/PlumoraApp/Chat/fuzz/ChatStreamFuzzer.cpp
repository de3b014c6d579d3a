// libFuzzer entry point for the chat's two readers of outside bytes.
// The stream reader: the first byte picks where the reply is cut into chunks; a reply must read
// the same whatever the cuts (the same tokens, the same stop), and the tokens joined are the
// text handed over with a tool call.
// The history chunk decoder: the bytes as a sealed chunk (which must not open under another
// key), sealed and opened again (which must give them back), and as a chunk's JSON (which
// either decodes into a chunk that survives encoding, or fails with a DecodeError).

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraApp/Chat/ChatChunkFiles.h"
#include "PlumoraApp/Chat/ChatHistoryCrypto.h"
#include "PlumoraApp/Chat/CompanionChatStreamReader.h"
#include "PlumoraApp/Chat/PersistedChatMessage.h"
#include "PlumoraAppSupport/Json.h"

#include <cstdlib>
#include <vector>

namespace {

struct Reading
{
    std::vector<QString> tokens;
    std::optional<plumora::CompanionChatStreamReader::Stop> stop;
    QString text;
};

Reading read(const QByteArray& reply, int step)
{
    plumora::CompanionChatStreamReader reader;
    Reading reading;
    for (qsizetype at = 0; at < reply.size() && !reading.stop; at += step) {
        reading.stop =
            reader.feed(QByteArrayView(reply).sliced(at, std::min<qsizetype>(step, reply.size() - at)),
                        [&](const QString& token) { reading.tokens.push_back(token); });
    }
    reading.text = reader.textSoFar();
    return reading;
}

void checkChunk(const QByteArray& bytes)
{
    using namespace plumora;
    const QByteArray key(ChatHistoryCrypto::keyLength, '\x2a');
    const QByteArray associatedData =
        ChatChunkFiles::associatedData(1, QStringLiteral("safe"), QStringLiteral("vavad"), 0);
    if (ChatHistoryCrypto::open(key, bytes, associatedData))
        std::abort();
    const auto sealed = ChatHistoryCrypto::seal(key, bytes, associatedData);
    if (!sealed || ChatHistoryCrypto::open(key, *sealed, associatedData) != bytes ||
        ChatHistoryCrypto::open(key, *sealed, associatedData + '!'))
        std::abort();
    ChatChunkFiles::chunkNumber(QString::fromUtf8(bytes));

    const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded())
        return;
    try {
        const PersistedChatChunk chunk = PersistedChatCoding::decodeChunk(json);
        if (!(PersistedChatCoding::decodeChunk(PersistedChatCoding::encodeChunk(chunk)) == chunk))
            std::abort();
    } catch (const DecodeError&) {
    }
}

} // namespace

PLUMORA_FUZZ_TARGET(ChatStreamFuzzer)
{
    if (size == 0)
        return 0;
    const int step = 1 + data[0] % 17;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    checkChunk(reply);
    const Reading whole = read(reply, int(std::max<qsizetype>(reply.size(), 1)));
    const Reading cut = read(reply, step);
    if (whole.tokens != cut.tokens || whole.stop != cut.stop)
        std::abort();
    QString joined;
    for (const QString& token : cut.tokens) {
        if (token.isEmpty())
            std::abort();
        joined += token;
    }
    if (joined != cut.text)
        std::abort();
    if (cut.stop) {
        if (const auto* pending = std::get_if<plumora::ClientToolCallPending>(&*cut.stop);
            pending && pending->precedingText != joined)
            std::abort();
    }
    return 0;
}

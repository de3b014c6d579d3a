// libFuzzer entry point for the chat stream reader. The first byte picks where the reply is cut
// into chunks; a reply must read the same whatever the cuts: the same tokens, the same stop, and
// the tokens joined are the text handed over with a tool call.

#include "PlumoraApp/Chat/CompanionChatStreamReader.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int step = 1 + data[0] % 17;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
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

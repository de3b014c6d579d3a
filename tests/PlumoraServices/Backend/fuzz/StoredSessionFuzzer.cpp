// Any bytes as the stored session file a launch reads back, and as the auth service's token
// answer. A session that restores stores and reads back as itself; one that does not leaves
// the user signed out. Nothing may crash or overflow, whatever the numbers.

#include "FuzzReplay/FuzzTarget.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <cstdlib>

using namespace plumora;

PLUMORA_FUZZ_TARGET(StoredSessionFuzzer)
{
    testing::ensureFuzzApplication();
    static QTemporaryDir folder;
    static PlumoraSupabaseFileLocalStorage storage(folder.path());
    static VirtualClock clock;
    static QNetworkAccessManager network;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    storage.store(QString::fromLatin1(BackendSession::storageKey), bytes);
    BackendSession session({QUrl(QStringLiteral("http://127.0.0.1:9")), QStringLiteral("fuzz-key")}, network,
                           clock, std::chrono::seconds(15));
    session.setStorage(&storage);
    if (session.restore()) {
        const BackendSessionTokens& tokens = *session.tokens();
        const BackendSessionTokens again = BackendSessionTokens::decode(tokens.encoded());
        if (again.accessToken != tokens.accessToken || again.refreshToken != tokens.refreshToken ||
            again.expiresAt != tokens.expiresAt || again.user != tokens.user)
            std::abort();
    } else if (session.isSignedIn()) {
        std::abort();
    }

    const Json answer = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (answer.is_discarded())
        return 0;
    try {
        const BackendSessionTokens tokens = BackendSessionTokens::fromAuthAnswer(answer, clock.now());
        if (!tokens.expiresAt.isValid())
            std::abort();
    } catch (const JsonDecodeError&) {
    }
    return 0;
}

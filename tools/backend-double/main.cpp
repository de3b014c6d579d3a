// Serves the tests' backend double until stopped, so the app can sign up and sign in against it:
//   fablewisp-backend-double
//   SUPABASE_URL=http://127.0.0.1:<port> SUPABASE_PUBLISHABLE_KEY=test-publishable-key ./tools/run.sh
// Accounts live in memory and end with the program. OAuth sign-ins come back as the account
// "provider@example.com"; avatars go to the public bucket "avatars".

#include "ChatStreamRoutes.h"

#include "TestSupport/BackendServiceDouble.h"

#include "TestSupport/AdapterRoutesDouble.h"
#include "TestSupport/CommunityChatDouble.h"
#include "TestSupport/RealtimeServiceDouble.h"

#include "TestSupport/VoiceVendorDouble.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <map>

namespace {

using plumora::Json;
using plumora::testing::BackendServiceDouble;

// The identity function: the e-mail's local part and a number counted per name.
void addIdentityFunction(BackendServiceDouble& backend)
{
    auto assigned = std::make_shared<std::map<QString, Json>>();
    auto counts = std::make_shared<std::map<QString, int>>();
    backend.addRpc(QStringLiteral("ensure_plumora_identity"),
                   [&backend, assigned, counts](const QString& userId, const Json&) -> Json {
                       if (userId.isEmpty())
                           return Json::array();
                       auto found = assigned->find(userId);
                       if (found == assigned->end()) {
                           const Json metadata = backend.userMetadata(userId);
                           QString name = QStringLiteral("friend");
                           if (metadata.is_object() && metadata.contains("display_name") &&
                               metadata["display_name"].is_string())
                               name = QString::fromStdString(metadata["display_name"].get<std::string>())
                                          .toLower()
                                          .remove(u' ');
                           Json row = Json::object();
                           row["plumora_username"] = name.toStdString();
                           row["plumora_discriminator"] = 1000 + ++(*counts)[name];
                           found = assigned->emplace(userId, row).first;
                       }
                       return Json::array({found->second});
                   });
    backend.addRpc(QStringLiteral("plumora_get_wallet_link_request"),
                   [](const QString&, const Json&) { return Json::array(); });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The hosted backend's loopback double, for manual runs."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("confirm-email"),
         QStringLiteral("New accounts must confirm their e-mail (sign-up answers without a session).")});
    parser.process(app);

    BackendServiceDouble backend;
    backend.setConfirmationRequired(parser.isSet(QStringLiteral("confirm-email")));
    backend.addBucket(QStringLiteral("avatars"));
    backend.addTable(QStringLiteral("user_wallets"));
    backend.setProviderUser(
        backend.addProviderUser(QStringLiteral("google"), QStringLiteral("provider@example.com")));
    addIdentityFunction(backend);
    addChatStreamRoutes(backend);
    // The realtime socket, the community chat on it, and the chat copy, petting and feedback.
    plumora::testing::RealtimeServiceDouble realtime(backend);
    plumora::testing::CommunityChatDouble community(backend, &realtime);
    plumora::testing::AdapterRoutesDouble adapters(backend);
    adapters.addUserTable(QStringLiteral("companion_chat_messages"));
    adapters.addUserTable(QStringLiteral("user_companion_stats"), QStringLiteral("user_id"));
    adapters.addGuestWritableTable(QStringLiteral("feedback"));
    adapters.addBucket(QStringLiteral("feedback-attachments"));
    // Speech: the voice vendor on its own port, for the direct route; fablewisp-local-backend has "ai-tts".
    plumora::testing::VoiceVendorDouble vendor;

    QTextStream out(stdout);
    out << "SUPABASE_URL=" << backend.baseUrl().toString() << '\n'
        << "SUPABASE_PUBLISHABLE_KEY=" << BackendServiceDouble::publishableKey << '\n';
    out << "PLUMORA_ELEVENLABS_BASE_URL=" << vendor.baseUrl().toString() << '\n'
        << "ELEVENLABS_API_KEY=" << plumora::testing::VoiceVendorDouble::apiKey << '\n';
    out.flush();
    return app.exec();
}

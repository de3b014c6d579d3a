// A program that runs the whole updater against a feed and prints each stage it reaches, for
// the test that kills it at those moments. Arguments: feed address, install root, base64
// public key, running build. When the update is installed it relaunches into it, which prints
// the new build.

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraServices/Updater/FeedUpdateEngine.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"
#include "PlumoraServices/Updater/UpdateSignature.h"

#include <QCoreApplication>
#include <QMetaEnum>

#include <cstdio>

namespace {

void printChildLine(const QByteArray& line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return 64;
    plumora::RealClock clock;
    plumora::FeedUpdateEngine* engine = nullptr;
    const plumora::PlumoraUpdater::HostFacts facts{
        .environment = {},
        .bundleIdentifier = QStringLiteral("app.fablewisp.Fablewisp"),
        .buildVersion = arguments[4],
        .feedURL = arguments[1],
        .publicEDKey = arguments[3],
    };
    plumora::PlumoraUpdater updater(clock, facts, [&](plumora::UpdateEngineDelegate& delegate) {
        auto made = std::make_unique<plumora::FeedUpdateEngine>(
            clock, delegate,
            plumora::FeedUpdateEngine::Settings{
                .feedUrl = QUrl(arguments[1]),
                .publicKey = plumora::UpdateSignature::publicKeyFromBase64(arguments[3].toLatin1())
                                 .value_or(QByteArray()),
                .runningBuild = arguments[4].toLongLong(),
                .installation = plumora::UpdateInstallation::userInstall(arguments[2]),
                .allowLoopbackHttp = true,
                .requestQuit = [] { QCoreApplication::quit(); }});
        engine = made.get();
        QObject::connect(
            engine, &plumora::FeedUpdateEngine::stageReached, [](plumora::FeedUpdateEngine::Stage stage) {
                printChildLine(
                    QMetaEnum::fromType<plumora::FeedUpdateEngine::Stage>().valueToKey(int(stage)));
            });
        return made;
    });
    updater.setIsQuietMoment([] { return true; });
    QObject::connect(&updater, &plumora::PlumoraUpdater::availabilityChanged,
                     [&](const plumora::PlumoraUpdateAvailability& availability) {
                         using Kind = plumora::PlumoraUpdateAvailability::Kind;
                         if (availability.kind == Kind::readyToInstall)
                             QMetaObject::invokeMethod(
                                 &updater, [&] { updater.installNowAndRelaunch(); }, Qt::QueuedConnection);
                         if (availability.kind == Kind::error || availability.kind == Kind::noUpdate) {
                             printChildLine("ended: " + availability.message.toUtf8());
                             QCoreApplication::exit(2);
                         }
                     });
    updater.start();
    updater.checkForUpdates();
    const int status = application.exec();
    if (engine)
        engine->finishAtExit(arguments);
    return status;
}

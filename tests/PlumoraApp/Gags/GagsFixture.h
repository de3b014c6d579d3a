#pragma once

// The gags on the real model: the generated meme-family pack, the Sim platform, the virtual
// clock, scripted random draws and the local journal read back.

#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/DiagnosticsJournalReader.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>

namespace plumora::testing {

inline CompanionPack doruTestPack()
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Doru"),
                                               CompanionPackSource::bundled);
}

// The seeded source, with draws a test queues ahead of it.
class GagRandom final : public RandomSource
{
public:
    double nextUnit() override
    {
        if (scripted.empty())
            return seeded.nextUnit();
        const double unit = scripted.front();
        scripted.pop_front();
        return unit;
    }
    std::deque<double> scripted;
    SeededRandomSource seeded{7};
};

class GagsOnModel : public CompanionWiring
{
protected:
    // The model reports to the diagnostics store below until it is gone, so it goes first (after
    // what a derived fixture holds of it).
    ~GagsOnModel() override { model.reset(); }
    void SetUp() override
    {
        diagnostics = std::make_unique<PlumoraDiagnosticsStore>(paths, &reports);
        diagnostics->startSession();
        model = std::make_unique<AppModel>(AppModelEnvironment{.clock = clock,
                                                               .random = random,
                                                               .paths = paths,
                                                               .defaults = *defaults,
                                                               .platform = platform,
                                                               .configuration = configuration,
                                                               .overlay = overlayRelay,
                                                               .processEnvironment = QProcessEnvironment(),
                                                               .arguments = {QStringLiteral("fablewisp")},
                                                               .diagnostics = diagnostics.get()});
        signIn();
        selectAndLoad(doruTestPack());
        QObject::connect(model->companionParts().companionScene.get(),
                         &CompanionSceneModel::companionPlaybackChanged, model.get(), [this] {
                             if (const auto clip = baseClip())
                                 played.push_back(*clip);
                         });
    }

    DesktopStageModel& stage() { return *model->desktopSubsystemParts().stage->desktopStage; }
    DoruCallSession& call() { return *model->gagsParts().doruCall; }
    DoruGlitchSession& glitch() { return *model->gagsParts().doruGlitch; }
    DoruJobChaseSession& chase() { return *model->gagsParts().doruJobChase; }
    DoruPeekSession& peek() { return *model->gagsParts().doruPeek; }
    double progress() { return stage().currentDesktopProgress(clock.now()); }
    // What a drag, a placement move or a companion swap calls first.
    void cancelAll() { model->desktopSubsystemParts().locomotion->desktopGags->cancelActiveDesktopGags(); }

    void run(double seconds)
    {
        for (double spent = 0; spent < seconds; spent += 0.05)
            clock.advance(std::chrono::milliseconds(50));
    }
    bool runUntil(const std::function<bool()>& done, double limit)
    {
        for (double spent = 0; spent < limit; spent += 0.05) {
            if (done())
                return true;
            clock.advance(std::chrono::milliseconds(50));
        }
        return done();
    }

    // As runUntil, also handing the main thread what workers finished (the giant's scene).
    bool pumpUntil(const std::function<bool()>& done, double limit)
    {
        for (double spent = 0; spent < limit; spent += 0.05) {
            QCoreApplication::processEvents();
            if (done())
                return true;
            clock.advance(std::chrono::milliseconds(50));
        }
        QCoreApplication::processEvents();
        return done();
    }
    // Waits in real time for a worker while the virtual clock stands still.
    bool settleWorkers(const std::function<bool()>& done)
    {
        return waitUntil(done, std::chrono::seconds(20));
    }

    // What roaming does before its first step: the figure, beyond an edge, walks in.
    void walkTheFigureOntoTheStage()
    {
        bool checked = false;
        m_presenceCheck = startTask(clock, nullptr, QStringLiteral("presence check"),
                                    [&](TaskContext context) -> QCoro::Task<> {
                                        co_await model->desktopSubsystemParts()
                                            .locomotion->desktopLocomotion->stagePresence()
                                            .enforceDesktopStagePresence(context);
                                        checked = true;
                                    });
        ASSERT_TRUE(runUntil([&] { return checked; }, 10));
    }

    // A copy of the meme-family pack in `folder`, selected and loaded, for tests that break a
    // file of it.
    CompanionPack selectDoruCopy(const QTemporaryDir& folder)
    {
        copyFolder(testPackCatalogFolder() + QStringLiteral("/Doru"),
                   folder.path() + QStringLiteral("/Doru"));
        CompanionPack pack = CompanionPackFolderReader::readPack(folder.path() + QStringLiteral("/Doru"),
                                                                 CompanionPackSource::bundled);
        selectAndLoad(pack);
        return pack;
    }
    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir())
                copyFolder(entry.filePath(), target);
            else
                QFile::copy(entry.filePath(), target);
        }
    }
    static void overwrite(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The gag events journalled so far ("doru_..."), as message and metadata.
    std::vector<JournalEntry> gagEvents()
    {
        std::vector<JournalEntry> events;
        // The arrival fanfare greets every selection of the pack and moves nothing: left out.
        for (JournalEntry& entry : readJournal(*diagnostics))
            if (entry.message.startsWith(QStringLiteral("doru_")) &&
                !entry.message.startsWith(QStringLiteral("doru_arrival_")))
                events.push_back(std::move(entry));
        return events;
    }
    std::vector<QString> gagMessages()
    {
        std::vector<QString> messages;
        for (const JournalEntry& entry : gagEvents())
            messages.push_back(entry.message + QLatin1Char(':') +
                               entry.metadata.value(QStringLiteral("reason"))
                                   .toString(entry.metadata.value(QStringLiteral("is_dev")).toString()));
        return messages;
    }
    bool playedClip(const QString& needle) const
    {
        return std::any_of(played.begin(), played.end(),
                           [&](const QString& clip) { return clip.contains(needle); });
    }

    TaskHandle m_presenceCheck;
    GagRandom random;
    RecordingReportSink reports;
    std::unique_ptr<PlumoraDiagnosticsStore> diagnostics;
    std::vector<QString> played;
};

} // namespace plumora::testing

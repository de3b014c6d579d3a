#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraApp/Voice/WakeWordThresholds.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class RecordedGate final : public MenuSignInPort
{
public:
    void presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                 bool dismissDesktopControls) override
    {
        messages.push_back(message.value_or(QString()));
        revealed = revealMenu;
        dismissed = dismissDesktopControls;
    }
    bool outsideSignInPending() const override { return false; }

    std::vector<QString> messages;
    bool revealed = false;
    bool dismissed = true;
};

class ScriptedSurroundings final : public WakeWordSurroundings
{
public:
    std::optional<Companion> activeCompanion() const override { return companion; }
    bool companionFeaturesUnlocked() const override { return unlocked; }
    bool microphoneGranted() const override { return microphone; }
    bool listeningWindowOpen() const override { return windowOpen; }

    std::optional<Companion> companion;
    bool unlocked = true;
    bool microphone = true;
    bool windowOpen = true;
};

class SkippedSetups final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        if (category == QLatin1String("wake_word") &&
            message == QLatin1String(WakeWordListening::skippedNoClassifier))
            companions.push_back(metadata.value_or(DiagnosticsMetadata{})[QStringLiteral("companion_id")]);
    }
    std::vector<QString> companions;
};

// What the held service was told: what to listen for and whether to hear.
struct WakeWordServiceLog
{
    std::vector<WakeWordTarget> targets;
    std::vector<bool> hearing;
};

class LoggedWakeWordService final : public WakeWordService
{
public:
    explicit LoggedWakeWordService(std::shared_ptr<WakeWordServiceLog> log) : m_log(std::move(log)) {}
    void follow(const WakeWordTarget& target) override { m_log->targets.push_back(target); }
    void setHearing(bool hearing) override
    {
        if (m_log->hearing.empty() || m_log->hearing.back() != hearing)
            m_log->hearing.push_back(hearing);
    }

private:
    std::shared_ptr<WakeWordServiceLog> m_log;
};

// Makes services that all write to one log.
class LoggedWakeWordServices final : public WakeWordServiceFactory
{
public:
    explicit LoggedWakeWordServices(std::shared_ptr<WakeWordServiceLog> log) : m_log(std::move(log)) {}
    std::unique_ptr<WakeWordService> makeWakeWordService() override
    {
        return std::make_unique<LoggedWakeWordService>(m_log);
    }

private:
    std::shared_ptr<WakeWordServiceLog> m_log;
};

PlumoraFeatureFlags wakeWordFlags(PlumoraFeatureAvailability availability)
{
    PlumoraFeatureFlags flags;
    flags.wakeWord = availability;
    return flags;
}

class WakeWord : public ::testing::Test
{
protected:
    void SetUp() override { rebuild(); }

    void rebuild(QProcessEnvironment environment = {})
    {
        listening.reset();
        settings = std::make_unique<AppSettingsModel>(
            AppSettingsModel::Parts{.defaults = *defaults, .featureFlags = flags});
        listening =
            std::make_unique<WakeWordListening>(WakeWordListening::Needs{.settings = *settings,
                                                                         .defaults = *defaults,
                                                                         .status = status,
                                                                         .signIn = gate,
                                                                         .surroundings = surroundings,
                                                                         .services = services,
                                                                         .diagnostics = &diagnostics,
                                                                         .environment = environment,
                                                                         .home = QStringLiteral("/home/ada"),
                                                                         .resources = nullptr});
    }

    void select(const QString& packID, const QString& name)
    {
        surroundings.companion = WakeWordSurroundings::Companion{.packID = packID, .name = name};
    }

    // A classifier for every companion that has a wake word.
    void withClassifier()
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_WAKE_WORD_CLASSIFIER_PATH"),
                           QStringLiteral("/opt/wake.dict"));
        rebuild(environment);
    }

    void enable()
    {
        listening->setWakeWordEnabled(true);
        QCoreApplication::processEvents();
    }

    std::map<QString, double> storedOverrides() const
    {
        return AppSettingsModel::loadWakeWordThresholdOverrides(*defaults);
    }

    QTemporaryDir folder;
    AppPaths paths = AppPaths::underRoot(folder.path());
    SkippedSetups skipped;
    PlumoraDiagnosticsStore diagnostics{paths, &skipped};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlumoraFeatureFlags flags = wakeWordFlags(PlumoraFeatureAvailability::enabled);
    AppStatusModel status{nullptr};
    RecordedGate gate;
    ScriptedSurroundings surroundings;
    std::unique_ptr<AppSettingsModel> settings;
    std::shared_ptr<WakeWordServiceLog> serviceLog = std::make_shared<WakeWordServiceLog>();
    LoggedWakeWordServices services{serviceLog};
    std::unique_ptr<WakeWordListening> listening;
};

// Thresholds and the subtitle

TEST_F(WakeWord, EachCompanionHasItsOwnThresholdAndSubtitle)
{
    struct Case
    {
        std::optional<QString> packID;
        std::map<QString, double> overrides;
        double threshold;
        QString subtitle;
    };
    const std::vector<Case> cases{
        {std::nullopt, {}, 0.3, QStringLiteral("No wake word is available for the current companion")},
        {QStringLiteral("dizo"), {}, double(0.92F), QStringLiteral("Pal wake-word sensitivity")},
        {QStringLiteral("zuva"), {}, double(0.8F), QStringLiteral("Pal wake-word sensitivity")},
        {QStringLiteral("mochi"),
         {},
         double(0.68F),
         QStringLiteral("No wake word is available for the current companion")},
        {QStringLiteral("mochi"),
         {{QStringLiteral("mochi"), 0.5}},
         0.5,
         QStringLiteral("No wake word is available for the current companion")},
        {QStringLiteral("dizo"),
         {{QStringLiteral("dizo"), 0.5}},
         0.5,
         QStringLiteral("Pal override; default 0.92")},
    };
    for (const Case& row : cases) {
        surroundings.companion.reset();
        if (row.packID)
            select(*row.packID, QStringLiteral("Pal"));
        settings->setWakeWordThresholdOverridesByCompanionID(row.overrides);
        EXPECT_EQ(listening->activeWakeWordThreshold(), row.threshold)
            << row.packID.value_or("-").toStdString();
        EXPECT_EQ(listening->activeWakeWordThresholdSubtitle(), row.subtitle)
            << row.packID.value_or("-").toStdString();
    }
}

TEST_F(WakeWord, ChoosingAThresholdStoresItClampedAndSaysSo)
{
    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    listening->setActiveWakeWordThreshold(0.5);
    EXPECT_EQ(storedOverrides(), (std::map<QString, double>{{QStringLiteral("dizo"), 0.5}}));
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Dizo wake threshold set to 0.50"));
    EXPECT_EQ(listening->activeWakeWordThresholdSubtitle(), QStringLiteral("Dizo override; default 0.92"));

    listening->setActiveWakeWordThreshold(1.2);
    EXPECT_EQ(storedOverrides().at(QStringLiteral("dizo")), 0.98);
    listening->setActiveWakeWordThreshold(0.1);
    EXPECT_EQ(storedOverrides().at(QStringLiteral("dizo")), 0.3);
}

TEST_F(WakeWord, AChangeWithinTheToleranceDoesNothingButTheDefaultItselfIsStored)
{
    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    listening->setActiveWakeWordThreshold(0.92);
    EXPECT_TRUE(listening->activeWakeWordThresholdIsCustomized()) << "no override counts as -1";
    EXPECT_EQ(storedOverrides().at(QStringLiteral("dizo")), 0.92);

    status.setStatusMessage(QString());
    const std::uint64_t generation = listening->lifecycleGeneration();
    listening->setActiveWakeWordThreshold(0.9204);
    EXPECT_EQ(storedOverrides().at(QStringLiteral("dizo")), 0.92);
    EXPECT_EQ(status.statusMessage(), QString());
    EXPECT_EQ(listening->lifecycleGeneration(), generation) << "no sync was scheduled";
}

TEST_F(WakeWord, ACompanionWithoutAWakeWordKeepsItsOverrideUntilReset)
{
    settings->setWakeWordThresholdOverridesByCompanionID({{QStringLiteral("mochi"), 0.5}});
    select(QStringLiteral("mochi"), QStringLiteral("Mochi"));
    listening->setActiveWakeWordThreshold(0.7);
    EXPECT_EQ(listening->activeWakeWordThreshold(), 0.5);

    listening->resetActiveWakeWordThreshold();
    EXPECT_TRUE(storedOverrides().empty());
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Mochi wake threshold reset"));
    EXPECT_EQ(listening->activeWakeWordThreshold(), double(0.68F));
}

TEST_F(WakeWord, WithoutACompanionThresholdsCannotChange)
{
    const QString before = status.statusMessage();
    listening->setActiveWakeWordThreshold(0.5);
    listening->resetActiveWakeWordThreshold();
    EXPECT_TRUE(storedOverrides().empty());
    EXPECT_EQ(status.statusMessage(), before);
}

TEST_F(WakeWord, StoredOverridesLoadClampedAndUnreadableOnesAreDropped)
{
    defaults->setJson(QString::fromUtf8(AppSettingsKeys::wakeWordThresholdOverridesByCompanionID),
                      Json{{"dizo", 1.5}, {"zuva", 0.1}, {"mochi", "loud"}});
    EXPECT_EQ(storedOverrides(),
              (std::map<QString, double>{{QStringLiteral("dizo"), 0.98}, {QStringLiteral("zuva"), 0.3}}));
    defaults->setString(QString::fromUtf8(AppSettingsKeys::wakeWordThresholdOverridesByCompanionID),
                        QStringLiteral("{not json"));
    EXPECT_TRUE(storedOverrides().empty());
}

// The switch

TEST_F(WakeWord, TheSwitchIsStoredAndAnnounced)
{
    listening->setWakeWordEnabled(true);
    EXPECT_TRUE(settings->wakeWordEnabled());
    EXPECT_EQ(defaults->boolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled)), true);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Wake word enabled"));
    listening->setWakeWordEnabled(false);
    EXPECT_EQ(defaults->boolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled)), false);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Wake word disabled"));
}

TEST_F(WakeWord, ABuildWithoutTheFeatureTurnsTheSwitchOff)
{
    flags = wakeWordFlags(PlumoraFeatureAvailability::visibleDisabled);
    rebuild();
    listening->setWakeWordEnabled(true);
    EXPECT_FALSE(settings->wakeWordEnabled());
    EXPECT_EQ(defaults->boolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled)), false);
    EXPECT_EQ(status.statusMessage(), QString::fromUtf8(WakeWordListening::unavailable));
}

TEST_F(WakeWord, AGuestIsAskedToRegisterToTurnItOnButMayTurnItOff)
{
    surroundings.unlocked = false;
    listening->setWakeWordEnabled(true);
    EXPECT_EQ(gate.messages, std::vector<QString>{QString::fromUtf8(WakeWordListening::registrationMessage)});
    EXPECT_TRUE(gate.revealed);
    EXPECT_FALSE(gate.dismissed);
    EXPECT_FALSE(settings->wakeWordEnabled());
    EXPECT_EQ(defaults->boolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled)), std::nullopt);

    listening->setWakeWordEnabled(false);
    EXPECT_EQ(status.statusMessage(), QStringLiteral("Wake word disabled"));
}

// Classifiers

TEST(WakeWordClassifierPaths, TheEnvironmentListIsSplitTrimmedAndExpanded)
{
    const auto paths = [](std::initializer_list<std::pair<const char*, const char*>> variables) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : variables)
            environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        return WakeWordThresholds::classifierPathOverride(environment, QStringLiteral("/home/ada"));
    };
    EXPECT_EQ(paths({{"PLUMORA_WAKE_WORD_CLASSIFIER_PATHS", " ~/a.onnx , /b.onnx:: "}}),
              (QStringList{QStringLiteral("/home/ada/a.onnx"), QStringLiteral("/b.onnx")}));
    EXPECT_EQ(paths({{"PLUMORA_WAKE_WORD_CLASSIFIER_PATHS", "  "},
                     {"PLUMORA_WAKE_WORD_CLASSIFIER_PATH", "/c.onnx"}}),
              std::nullopt)
        << "a blank list is not replaced by the single path";
    EXPECT_EQ(paths({{"PLUMORA_WAKE_WORD_CLASSIFIER_PATH", "/c.onnx"}}),
              QStringList{QStringLiteral("/c.onnx")});
    EXPECT_EQ(paths({{"PLUMORA_WAKE_WORD_CLASSIFIER_PATHS", ",:,"}}), QStringList{});
    EXPECT_EQ(paths({}), std::nullopt);
}

TEST(WakeWordClassifierPaths, TheBundleIsSearchedWhenTheEnvironmentNamesNothing)
{
    QTemporaryDir bundleFolder;
    ASSERT_TRUE(QDir(bundleFolder.path()).mkpath(QStringLiteral("CompanionWakeWord/dizo")));
    QFile inFolder(bundleFolder.path() + QStringLiteral("/CompanionWakeWord/dizo/hey_dizo.dict"));
    ASSERT_TRUE(inFolder.open(QIODevice::WriteOnly));
    QFile atTop(bundleFolder.path() + QStringLiteral("/hey_zuva.dict"));
    ASSERT_TRUE(atTop.open(QIODevice::WriteOnly));
    const ResourceBundle bundle(bundleFolder.path());

    QProcessEnvironment onlySeparators;
    onlySeparators.insert(QStringLiteral("PLUMORA_WAKE_WORD_CLASSIFIER_PATHS"), QStringLiteral(",:"));
    EXPECT_EQ(WakeWordThresholds::classifierPaths(QStringLiteral("dizo"), onlySeparators, {}, &bundle),
              QStringList{inFolder.fileName()});
    EXPECT_EQ(WakeWordThresholds::classifierPaths(QStringLiteral("zuva"), {}, {}, &bundle),
              QStringList{atTop.fileName()});
    EXPECT_EQ(WakeWordThresholds::classifierPaths(QStringLiteral("mochi"), onlySeparators, {}, &bundle),
              QStringList{});
}

// Listening

TEST_F(WakeWord, ListeningNeedsAClassifierAndSaysWhyNot)
{
    select(QStringLiteral("zuva"), QStringLiteral("Zuva"));
    enable();
    EXPECT_FALSE(listening->isListening());
    EXPECT_EQ(skipped.companions, std::vector<QString>{QStringLiteral("zuva")});

    surroundings.companion.reset();
    listening->resyncWakeWordListening();
    EXPECT_EQ(skipped.companions.back(), QStringLiteral("-"));
}

TEST_F(WakeWord, TheServiceIsHeldWhileAllowedAndKeptWhileOnlyTheWindowCloses)
{
    withClassifier();
    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    enable();
    ASSERT_TRUE(listening->isListening());

    surroundings.windowOpen = false;
    listening->scheduleWakeWordSync();
    QCoreApplication::processEvents();
    EXPECT_TRUE(listening->isListening()) << "a voice session or the notch only pauses it";
    listening->stopWakeWordListening(false);
    EXPECT_TRUE(listening->isListening());

    surroundings.microphone = false;
    listening->scheduleWakeWordSync();
    QCoreApplication::processEvents();
    EXPECT_FALSE(listening->isListening()) << "no microphone access, no service";
}

// The microphone is open for the wake word only while the window is; the held service follows
// the companion's phrase and the threshold in force.
TEST_F(WakeWord, TheHeldServiceHearsOnlyWhileTheWindowIsOpenForTheActivePhrase)
{
    withClassifier();
    select(QStringLiteral("zuva"), QStringLiteral("Zuva"));
    enable();
    ASSERT_TRUE(listening->isListening());
    ASSERT_FALSE(serviceLog->targets.empty());
    EXPECT_EQ(serviceLog->targets.back().phrases, QStringList{QStringLiteral("hey zuva")});
    EXPECT_EQ(serviceLog->targets.back().classifierPaths, QStringList{QStringLiteral("/opt/wake.dict")});
    EXPECT_FLOAT_EQ(float(serviceLog->targets.back().threshold), 0.8F);

    surroundings.windowOpen = false;
    listening->scheduleWakeWordSync();
    QCoreApplication::processEvents();
    listening->stopWakeWordListening(false);
    surroundings.windowOpen = true;
    listening->setActiveWakeWordThreshold(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(serviceLog->hearing, (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(float(serviceLog->targets.back().threshold), 0.5F);

    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    listening->scheduleWakeWordSync();
    QCoreApplication::processEvents();
    EXPECT_EQ(serviceLog->targets.back().phrases, QStringList{QStringLiteral("hey dizo")});
}

TEST_F(WakeWord, TurningItOffOrStoppingWithAResetLetsTheServiceGo)
{
    withClassifier();
    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    enable();
    ASSERT_TRUE(listening->isListening());
    listening->stopWakeWordListening(true);
    EXPECT_FALSE(listening->isListening());

    listening->resyncWakeWordListening();
    ASSERT_TRUE(listening->isListening());
    listening->setWakeWordEnabled(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(listening->isListening());
}

TEST_F(WakeWord, ASupersededSyncCreatesNothing)
{
    withClassifier();
    select(QStringLiteral("dizo"), QStringLiteral("Dizo"));
    enable();
    listening->stopWakeWordListening(true);
    listening->scheduleWakeWordSync();
    listening->stopWakeWordListening(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(listening->isListening()) << "the sync ran after a newer stop";

    const std::uint64_t stale = listening->lifecycleGeneration();
    listening->scheduleWakeWordSync();
    listening->syncWakeWordListening(stale);
    EXPECT_FALSE(listening->isListening());
    QCoreApplication::processEvents();
    EXPECT_TRUE(listening->isListening()) << "the current sync does";
}

} // namespace
} // namespace plumora::testing

#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace plumora::testing {

std::optional<QVariant> Journey::localBackendValue(const QString& statement) const
{
    const QString connection = QStringLiteral("journey-backend-value");
    std::optional<QVariant> value;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(localBackendDatabase());
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(statement) && query.next())
                value = query.value(0);
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
}

std::string Journey::accountUserKey() const
{
    const std::optional<QVariant> id = localBackendValue(QStringLiteral("SELECT id FROM auth_users"));
    return id ? id->toString().toUpper().toStdString() : std::string();
}

QString Journey::defaultsFile() const
{
    return homeFolder() + QStringLiteral("/.config/Fablewisp/defaults.json");
}

Json Journey::readDefaults() const
{
    QFile file(defaultsFile());
    if (!file.open(QIODevice::ReadOnly))
        return Json::object();
    try {
        return parseJson(file.readAll());
    } catch (const std::exception&) {
        return Json::object();
    }
}

void Journey::writeDefaults(const Json& defaults) const
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(defaultsFile()).path()));
    QSaveFile file(defaultsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(defaults.dump()));
    ASSERT_TRUE(file.commit());
}

void Journey::signUpOnAnEarlierLaunch(const QString& companionID)
{
    ASSERT_EQ(m_app.state(), QProcess::NotRunning) << "the earlier launch has to have ended";
    QProcess signUp;
    signUp.setProcessEnvironment(m_desktop->environment());
    signUp.start(QStringLiteral(PLUMORA_JOURNEY_EARLIER_SIGN_UP),
                 {m_account.email, m_account.password, m_account.displayName});
    ASSERT_TRUE(signUp.waitForStarted()) << signUp.errorString().toStdString();
    ASSERT_TRUE(waitUntil([&] { return signUp.state() == QProcess::NotRunning; }, stepTimeout))
        << "the earlier sign-up did not finish";
    const QByteArray complaint = signUp.readAllStandardError();
    ASSERT_EQ(signUp.exitStatus(), QProcess::NormalExit) << complaint.toStdString();
    ASSERT_EQ(signUp.exitCode(), 0) << complaint.toStdString();
    // The profile files the person's state under the account's id in upper case.
    const std::string user =
        QString::fromUtf8(signUp.readAllStandardOutput()).trimmed().toUpper().toStdString();
    ASSERT_FALSE(user.empty());

    Json defaults = readDefaults();
    defaults["plumora.selectedPackID"] = companionID.toStdString();
    defaults["plumora.onboarding.completedByUserKey"][user] = true;
    defaults["plumora.onboarding.lastCompanionIDByUserKey"][user] = companionID.toStdString();
    writeDefaults(defaults);
}

void Journey::returnAsASignedUpPerson(const QString& companionID)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnAnEarlierLaunch(companionID));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "the companion chosen earlier did not come";
}

void Journey::makeTodayADoneChestDay(const std::string& user, int tutorialDay) const
{
    // The defaults hold dates as seconds since 2001-01-01 UTC.
    constexpr qint64 referenceEpochOffset = 978307200;
    const auto referenceSeconds = [](const QDateTime& time) {
        return double(time.toSecsSinceEpoch() - referenceEpochOffset);
    };
    Json defaults = readDefaults();
    Json& ledger = defaults["plumora.missionLedgerStateByUserKey"][user];
    const QDate today = QDate::currentDate();
    ledger["tutorialAnchorDate"] = referenceSeconds(today.addDays(1 - tutorialDay).startOfDay());
    ledger.erase("lastResolvedAt");
    Json& day = ledger["dailyMissionSet"];
    day["startOfDay"] = referenceSeconds(today.startOfDay());
    day["tutorialDay"] = tutorialDay;
    day["allCompleteBonusClaimed"] = true;
    day.erase("mysteryChestClaimed");
    day["missions"] = Json::array({{{"id", "d3-journey"},
                                    {"title", "Say hello"},
                                    {"objective", "Say hello to your companion"},
                                    {"specNote", ""},
                                    {"feature", "companionTextChat"},
                                    {"completed", true},
                                    {"claimed", true},
                                    {"progressValue", 1},
                                    {"goalValue", 1},
                                    {"rewardXP", 0}}});
    writeDefaults(defaults);
}

} // namespace plumora::testing

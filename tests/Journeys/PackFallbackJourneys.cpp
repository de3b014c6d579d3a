// An install whose resources lost their folder of packs: the program still starts, says which
// folder it searched, and a companion from the person's own pack folder comes after sign-up.

#include "Journeys/Journey.h"

#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace plumora::testing {
namespace {
namespace pack_fallback {

// Copies `from` into `to`, leaving out the sub-folder named `left` at the top.
bool copyFolder(const QString& from, const QString& to, const QString& left = {})
{
    QDirIterator each(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString source = each.next();
        const QString relative = QDir(from).relativeFilePath(source);
        if (!left.isEmpty() && (relative == left || relative.startsWith(left + QLatin1Char('/'))))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        if (each.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

class PackFallbackJourney : public Journey
{
protected:
    QString trimmedResources() const { return m_resources.path() + QStringLiteral("/resources"); }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_RESOURCES_DIR"), trimmedResources());
        return environment;
    }

    QTemporaryDir m_resources;
};

TEST_F(PackFallbackJourney, WithoutBundledPacksTheStartGoesOnAndAPackOfThePersonsOwnComes)
{
    const QString built = buildPath(QStringLiteral("resources"));
    ASSERT_TRUE(copyFolder(built, trimmedResources(), QStringLiteral("CompanionPacks")));
    ASSERT_FALSE(QFileInfo::exists(trimmedResources() + QStringLiteral("/CompanionPacks")));
    ASSERT_TRUE(copyFolder(built + QStringLiteral("/CompanionPacks/Tansy"),
                           applicationSupport() + QStringLiteral("/CompanionPacks/Tansy")));

    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(waitForEventWith(QStringLiteral("Skipped a companion pack"), "folder",
                                 trimmedResources().toStdString()))
        << "the journal does not name the folder searched:\n"
        << m_journal->describe().toStdString();
    EXPECT_TRUE(waitForEvent(QStringLiteral("status"), QStringLiteral("Loaded 1 companion pack(s)")));

    ASSERT_NO_FATAL_FAILURE(signUp(m_account));
    ASSERT_TRUE(waitForEvent(QStringLiteral("auth"), QStringLiteral("signed_in")));
    closePanel();
    EXPECT_TRUE(waitForCompanion()) << "the drop-in companion did not come after signing up";
    const std::vector<JournalEvent> events = m_journal->events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const JournalEvent& event) {
        return event.message == QStringLiteral("Loading the companion") &&
               event.metadata.value("pack", std::string()) == "tansy";
    })) << "the companion loaded is not the drop-in one";
}

} // namespace pack_fallback
} // namespace
} // namespace plumora::testing

// The collection cards on the inventory page: a person whose companion has part accessories and
// who has started one sees its card, with the bar of the parts they have, above the accessories.

#include "Journeys/Journey.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace plumora::testing {
namespace {

// Where the panel shows them, from its top-left corner.
constexpr QPoint collectionInventoryTab(169, 66);
// The band of the first card's bar of parts (three segments, the first two lit), with room for
// the status line above the page, which may or may not show.
constexpr QRect firstCardBar(90, 262, 320, 64);

// Zuva (of a family with part accessories) beside the bundled companions, as a person adds a
// companion by dropping its pack into the program's folder, with accessory parts on.
class CollectionJourney : public Journey
{
protected:
    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PLUMORA_FEATURE_ACCESSORY_PARTS"), QStringLiteral("enabled"));
        return environment;
    }

    void dropInZuva() const
    {
        const QString from =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../test-resources/CompanionPacks/Zuva");
        const QString to = applicationSupport() + QStringLiteral("/CompanionPacks/Zuva");
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        int copied = 0;
        while (files.hasNext()) {
            const QString file = files.next();
            const QString target = to + file.mid(from.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
            ++copied;
        }
        ASSERT_GT(copied, 0) << "build the zuva_companion_pack target: " << from.toStdString();
    }

    QString defaultsFile() const
    {
        return m_desktop->environment().value(QStringLiteral("HOME")) +
               QStringLiteral("/.config/Fablewisp/defaults.json");
    }

    // The person's account ID as the program keys their state; read while it is not running.
    std::string userKey() const
    {
        const QString connection = QStringLiteral("journey-collection");
        std::string key;
        {
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            database.setDatabaseName(localBackendDatabase());
            if (database.open()) {
                QSqlQuery query(database);
                if (query.exec(QStringLiteral("SELECT id FROM auth_users")) && query.next())
                    key = query.value(0).toString().toUpper().toStdString();
                database.close();
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return key;
    }

    // Stores parts of Zuva's top hat for the person, as earning them would have.
    void startTheTopHat(const std::string& user) const
    {
        QFile file(defaultsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json defaults = parseJson(file.readAll());
        file.close();
        defaults["plumora.collectionStateByUserKey"] = {
            {user, {{"partsByAccessoryID", {{"top_hat", 2}}}, {"completedAccessoryIDs", Json::array()}}}};
        QSaveFile out(defaultsFile());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(defaults.dump()));
        ASSERT_TRUE(out.commit());
    }

    int brandBluePixelsIn(QRect area)
    {
        const auto open = panel();
        if (!open)
            return 0;
        const QImage picture = m_screen->grab(area.translated(open->geometry.topLeft()));
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.blue() > 200 && c.red() < 80 && c.green() > 90 && c.green() < 170 ? 1 : 0;
            }
        return count;
    }
};

TEST_F(CollectionJourney, AStartedPartAccessoryShowsItsCardAboveTheAccessories)
{
    ASSERT_NO_FATAL_FAILURE(dropInZuva());
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    // The companions sorted by name: Mochi, Tansy, Zuva. The program may have started with the
    // dropped-in pack already, so the choice is checked by the scene it loads, not by a swap.
    ASSERT_NO_FATAL_FAILURE(chooseCompanionFromTray(2));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("The companion scene loaded"), "pack", "zuva"));
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string user = userKey();
    ASSERT_FALSE(user.empty()) << "the local backend keeps no account";
    ASSERT_NO_FATAL_FAILURE(startTheTopHat(user));

    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come back";
    ASSERT_TRUE(openPanel());
    ASSERT_TRUE(waitForPanelToSettle());
    ASSERT_NO_FATAL_FAILURE(clickInPanel(collectionInventoryTab));
    // Two of the three segments lit: about two thirds of the bar's width, 6 points high.
    EXPECT_TRUE(waitUntil([&] { return brandBluePixelsIn(firstCardBar) > 600; }, stepTimeout))
        << "the top hat's card with its two parts did not show";
    screenshot(QStringLiteral("collection-cards"));
}

} // namespace
} // namespace plumora::testing

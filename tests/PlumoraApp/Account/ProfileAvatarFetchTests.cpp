#include "PlumoraApp/Account/PlumoraProfileAvatarFetch.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/HostileReplyBodies.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <QBuffer>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <optional>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::DripBody;
using testing::EndlessBody;
using testing::LoopbackServer;
using testing::ScriptedReply;
using testing::waitUntil;

class ProfileAvatarFetch : public testing::VirtualClockTest
{
protected:
    void start(const QString& path)
    {
        fetch = std::make_unique<PlumoraProfileAvatarFetch>(
            PlumoraProfileAvatarFetch::Parts{.network = network, .clock = clock, .url = server.url(path)});
        QObject::connect(fetch.get(), &PlumoraProfileAvatarFetch::finished,
                         [this](const QImage& image) { picture = image; });
    }
    bool waitForEnd()
    {
        return waitUntil([this] { return picture.has_value(); }, 60s);
    }

    LoopbackServer server;
    QNetworkAccessManager network;
    std::unique_ptr<PlumoraProfileAvatarFetch> fetch;
    std::optional<QImage> picture;
};

TEST_F(ProfileAvatarFetch, APictureArrives)
{
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    server.on("GET", "/a.png", ScriptedReply::text(png, 200, "image/png"));
    start("/a.png");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(picture->size(), QSize(8, 4));
}

// Each byte comes well within any idle limit: only the overall deadline ends the fetch.
TEST_F(ProfileAvatarFetch, ADripEndsAtTheDeadlineWithoutAPicture)
{
    DripBody body;
    server.on("GET", "/drip.png", body.reply(200, "image/png"));
    start("/drip.png");
    const auto whole = std::chrono::ceil<std::chrono::seconds>(PlumoraProfileAvatarFetch::deadline);
    for (std::chrono::seconds passed{0}; passed < whole && !picture; passed += 1s) {
        ASSERT_TRUE(body.waitForAnotherByte());
        EXPECT_FALSE(picture) << "ended " << passed.count() << " s in, before its deadline";
        advance(1s);
    }
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(picture->isNull());
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
}

TEST_F(ProfileAvatarFetch, AnEndlessBodyEndsAtTheSizeBoundWithoutAPicture)
{
    EndlessBody body;
    server.on("GET", "/endless.png", body.reply(200, "image/png"));
    start("/endless.png");
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(picture->isNull());
    ASSERT_TRUE(body.waitForEnd());
    EXPECT_TRUE(body.clientLeft()) << "the connection stays open";
    EXPECT_LT(body.peakMemoryGrowth(),
              PlumoraProfileAvatarFetch::maximumPictureBytes + testing::readerMemorySlack);
}

// Going away (the avatar's address changed, the view closed) ends the exchange at once.
TEST_F(ProfileAvatarFetch, DestroyingAFetchClosesItsConnection)
{
    DripBody body;
    server.on("GET", "/drip.png", body.reply(200, "image/png"));
    start("/drip.png");
    ASSERT_TRUE(body.waitForAnotherByte());
    fetch.reset();
    EXPECT_TRUE(waitUntil([&] { return body.clientLeft(); }));
    advance(PlumoraProfileAvatarFetch::deadline); // the deadline finds nothing left to abort
    EXPECT_FALSE(picture);
}

} // namespace
} // namespace plumora

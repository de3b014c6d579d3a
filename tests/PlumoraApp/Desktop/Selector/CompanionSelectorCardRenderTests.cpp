// The background render of a card whose pack ships no picture: asked for 420 by 420 at time 0,
// normalised onto the card, and never written once the island closed.

#include "../../Companion/Lifecycle/LifecycleModelFixture.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/Pages/Home/MenuHomeParts.h"
#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QPainter>

#include <future>
#include <mutex>

namespace plumora::testing {
namespace {

class SelectorCardRender : public LifecycleModel
{
protected:
    void SetUp() override
    {
        // Pebble without its still picture: only a render can give its card one.
        ASSERT_NO_FATAL_FAILURE(
            dropInCopy(testPackCatalogFolder() + QStringLiteral("/Pebble"), QStringLiteral("Pebble")));
        ASSERT_TRUE(QFile::remove(dropInFolder(QStringLiteral("Pebble")) + QStringLiteral("/preview.png")));
        startSignedIn();
        ASSERT_TRUE(std::any_of(model->companionParts().companionScene->companionRoster().begin(),
                                model->companionParts().companionScene->companionRoster().end(),
                                [](const CompanionPack& p) { return p.id() == QLatin1String("pebble"); }));
        selector = std::make_unique<CompanionSelectorOverlayModel>(CompanionSelectorOverlayModel::Parts{
            .clock = clock,
            .menu = *model->menuParts().menu,
            .scene = *model->companionParts().companionScene,
            .activation = *model->companionLifecycleParts().companionActivation,
            .previews = *model->menuPagesSubsystemParts().home->normalizedPreviews,
            .renderer = [this](const CompanionPack& pack, const CompanionPreviewStyle& style) {
                {
                    std::lock_guard lock(asked);
                    requests.emplace_back(pack.id(), style);
                }
                answer.wait();
                return CompanionPreviewSnapshot{picture(), CompanionPreviewSnapshotSource::normalizedScene};
            }});
    }
    void TearDown() override
    {
        release();
        selector.reset();
    }

    // A 420 square with a 100 by 60 figure off centre.
    static QImage picture()
    {
        QImage image(420, 420, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter(&image).fillRect(QRect(20, 30, 100, 60), Qt::red);
        return image;
    }
    void release()
    {
        if (!released) {
            released = true;
            answerGiven.set_value();
        }
    }
    QUrl pebblePicture() const
    {
        for (const CompanionSelectorCard& card : selector->cards())
            if (card.packID == QLatin1String("pebble"))
                return card.picture;
        return {};
    }

    std::mutex asked;
    std::vector<std::pair<QString, CompanionPreviewStyle>> requests;
    std::promise<void> answerGiven;
    std::shared_future<void> answer = answerGiven.get_future().share();
    bool released = false;
    std::unique_ptr<CompanionSelectorOverlayModel> selector;
};

TEST_F(SelectorCardRender, AsksTheStoreOnceAndShowsTheNormalisedRender)
{
    model->companionLifecycleParts().companionActivation->presentCompanionSelector();
    EXPECT_EQ(selector->runningRenders(), 1u) << "only the pack without a picture renders";
    EXPECT_TRUE(pebblePicture().isEmpty()) << "the symbol shows meanwhile";
    release();
    ASSERT_TRUE(waitUntil([&] { return !pebblePicture().isEmpty(); }, std::chrono::seconds(20)));
    {
        std::lock_guard lock(asked);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].second, CompanionPreviewStyle(420, 420, 0));
    }
    const QString data = pebblePicture().toString();
    const QImage shown = QImage::fromData(QByteArray::fromBase64(data.mid(data.indexOf(',') + 1).toLatin1()));
    EXPECT_EQ(shown.size(), QSize(124, 124)) << "cropped to the figure and given its margin";
}

TEST_F(SelectorCardRender, ACardThatDisappearedDuringItsRenderStaysUnchanged)
{
    model->companionLifecycleParts().companionActivation->presentCompanionSelector();
    ASSERT_EQ(selector->runningRenders(), 1u);
    model->companionLifecycleParts().companionActivation->dismissCompanionSelectorImmediately();
    release();
    // The cancelled render ends once the store has answered.
    ASSERT_TRUE(waitUntil([&] { return selector->runningRenders() == 0; }, std::chrono::seconds(20)));
    EXPECT_TRUE(pebblePicture().isEmpty());

    // Opened again, the card asks again (the store answers from its cache) and shows it.
    model->companionLifecycleParts().companionActivation->presentCompanionSelector();
    EXPECT_TRUE(waitUntil([&] { return !pebblePicture().isEmpty(); }, std::chrono::seconds(20)));
}

} // namespace
} // namespace plumora::testing

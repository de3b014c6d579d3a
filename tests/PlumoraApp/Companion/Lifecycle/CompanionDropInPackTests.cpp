#include "LifecycleModelFixture.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <cmath>
#include <set>
#include <vector>

namespace plumora::testing {
namespace {

constexpr double kHugeWeight = 1e308;

// Every "weight" member below `json` set to `weight`.
void setEveryWeight(Json& json, double weight)
{
    if (json.is_object()) {
        for (auto& [key, value] : json.items()) {
            if (key == "weight")
                value = weight;
            else
                setEveryWeight(value, weight);
        }
    } else if (json.is_array()) {
        for (Json& element : json)
            setEveryWeight(element, weight);
    }
}

// Packs come from people, and so do their weights: a drop-in pack whose every weight is 1e308
// (its four idles sum past the largest double) must load and idle like any other.
class HugeWeightsDropIn : public LifecycleModel
{
protected:
    // The model goes before the record its playback connection writes to.
    void TearDown() override { model.reset(); }

    // The generated test pack copied into the drop-in folder with its weights rewritten, and
    // the idle clips its manifest names.
    void dropInHugeWeightsPack()
    {
        ASSERT_NO_FATAL_FAILURE(
            dropInCopy(testPackCatalogFolder() + QStringLiteral("/Pebble"), QStringLiteral("Pebble")));
        QFile file(dropInFolder(QStringLiteral("Pebble")) + QStringLiteral("/manifest.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Json manifest = parseJson(file.readAll());
        file.close();
        setEveryWeight(manifest, kHugeWeight);
        for (const Json& idle : manifest.at("animations").at("idle"))
            packIdles.append(QString::fromStdString(idle.at("animation").get<std::string>()));
        ASSERT_EQ(packIdles.size(), 4);
        ASSERT_TRUE(std::isinf(kHugeWeight * packIdles.size()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(manifest.dump(2)));
    }

    // The base clip each time it turns into one of the pack's idles.
    void recordIdlePicks()
    {
        QObject::connect(model->companionParts().companionScene.get(),
                         &CompanionSceneModel::companionPlaybackChanged, model.get(), [this] {
                             const auto& playback =
                                 model->companionParts().companionScene->companionPlayback();
                             if (!playback)
                                 return;
                             for (const NativeSpineTrackPlayback& track : playback->tracks) {
                                 if (track.trackIndex != 0)
                                     continue;
                                 const QString base = track.animationName.value_or(QString());
                                 if (base != lastBase && packIdles.contains(base))
                                     idlePicks.push_back(base);
                                 lastBase = base;
                             }
                         });
    }

    QStringList packIdles;
    QString lastBase;
    std::vector<QString> idlePicks;
};

TEST_F(HugeWeightsDropIn, LoadsThroughTheCatalogAndIdlesOnTheClock)
{
    ASSERT_NO_FATAL_FAILURE(dropInHugeWeightsPack());
    defaults->setString(QStringLiteral("plumora.selectedPackID"), QStringLiteral("pebble"));
    makeModel();
    recordIdlePicks();
    signIn();
    model->lifecycle().bootstrap();
    ASSERT_TRUE(waitForScene());

    const CompanionPack* pack = model->companionParts().companionScene->selectedPack();
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->id(), QStringLiteral("pebble"));
    EXPECT_EQ(pack->source(), CompanionPackSource::applicationSupport);
    ASSERT_TRUE(pack->animations().has_value());
    for (const CompanionIdleVariantManifest& idle : pack->animations()->idle)
        EXPECT_EQ(idle.weight, kHugeWeight) << idle.animation.toStdString();
    ASSERT_FALSE(idlePicks.empty()) << "start-up idles the chosen companion";

    // Two minutes of the loops start-up began; the figure keeps coming back to a picked idle.
    for (double elapsed = 0; elapsed < 120; elapsed += 0.05)
        advance(0.05);

    EXPECT_GE(idlePicks.size(), 3u);
    const std::set<QString> distinct(idlePicks.begin(), idlePicks.end());
    EXPECT_GE(distinct.size(), 2u) << "no one idle takes every pick";
    EXPECT_EQ(selectedID(), QStringLiteral("pebble"));
}

} // namespace
} // namespace plumora::testing

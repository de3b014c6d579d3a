// One frame of a 1440 x 900 overlay holding the voice trumpet, risen and connected, with the
// listening waveform drifting above it as the microphone level changes: the cost a partner
// companion's conversation adds to each overlay frame (the software renderer, as the view
// tests draw).

#include "BenchVoiceTrumpet.h"

#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace plumora::bench {
namespace {

class TrumpetFixture
{
public:
    TrumpetFixture()
    {
        voice.setFlags({.surfaceActive = true,
                        .surfaceConnected = true,
                        .realtimeActive = true,
                        .realtimeConnected = true,
                        .listening = true});
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Plumora.Voice.Views\n"
                          "Item { width: 1440; height: 900; property alias voice: trumpet.voice\n"
                          "  VoiceTrumpetView { id: trumpet; objectName: \"trumpet\"; x: 1304; y: 612;"
                          " isActive: true; reduceMotion: false } }\n",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("voice"), QVariant::fromValue(&voice)}})));
        if (!root) {
            error = component.errorString().toStdString();
            return;
        }
        window.resize(1440, 900);
        root->setParentItem(window.contentItem());
        window.show();
    }

    std::string error;
    VirtualClock clock;
    VoiceOverlayModel voice{
        clock, PlumoraAppResourceBundle::bundle()
                   .url(QStringLiteral("VoiceTrumpet"), QStringLiteral("png"), QStringLiteral("VoiceTrumpet"))
                   .value_or(QUrl())};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
};

std::unique_ptr<TrumpetFixture> fixture;

void trumpetFrame(benchmark::State& state)
{
    if (!fixture)
        fixture = std::make_unique<TrumpetFixture>();
    if (!fixture->error.empty()) {
        state.SkipWithError(fixture->error.c_str());
        return;
    }
    double level = 0;
    for (auto _ : state) {
        // A new level and 1/30 s more of drift each frame.
        level = level > 0.9 ? 0.05 : level + 0.1;
        fixture->voice.setInputLevel(level);
        fixture->clock.advance(std::chrono::milliseconds(33));
        benchmark::DoNotOptimize(fixture->window.grabWindow());
    }
}

} // namespace

void registerVoiceTrumpetBenchmarks()
{
    benchmark::RegisterBenchmark("OverlayFrame/VoiceTrumpetWithWaveform", trumpetFrame)
        ->Unit(benchmark::kMillisecond);
}

void releaseVoiceTrumpet()
{
    fixture.reset();
}

} // namespace plumora::bench

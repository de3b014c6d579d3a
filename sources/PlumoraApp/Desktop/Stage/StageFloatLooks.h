#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class RandomSource;

// The floating effects' looks for their views, each {"yOffset", "opacity", "scale"} at the
// seconds since the effect started, and the labels they show.
class StageFloatLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StageFloatLooks(QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap petFloat(double elapsed) const;
    Q_INVOKABLE QVariantMap xpGain(double elapsed) const;
    Q_INVOKABLE QVariantMap levelUp(double elapsed) const;
    // One Z of a burst (a map as SleepZBurstSource gives it) `elapsed` seconds after the burst;
    // `notch` Zs fade faster.
    Q_INVOKABLE QVariantMap sleepZ(const QVariantMap& particle, double elapsed, bool notch) const;
    // How long after its start a burst of such maps still moves.
    Q_INVOKABLE double sleepZBurstSeconds(const QVariantList& particles) const;
    // Whether a trigger counter's change starts an effect: a change, never to 0.
    Q_INVOKABLE bool triggerStartsEffect(double previous, double current) const;
    // The events (maps with "companionID") of `companionID`, in list order.
    Q_INVOKABLE QVariantList eventsOf(const QVariantList& events, const QString& companionID) const;
    // The XP awards of `companionID` as eventsOf gives them, each with "stackOffset": how far
    // below its place its label starts, clear of the label before it.
    Q_INVOKABLE QVariantList xpGainEventsOf(const QVariantList& events, const QString& companionID) const;
    // "+5 XP" and "Level 4".
    Q_INVOKABLE QString xpGainText(int amount) const;
    Q_INVOKABLE QString levelUpText(int newLevel) const;
    // Where a burst's stack stands: beside the desktop anchor, or under the notch band.
    Q_INVOKABLE QPointF desktopSleepZCenter(const QPointF& anchor) const;
    Q_INVOKABLE QPointF notchSleepZCenter(double stageWidth, double chromeHeight) const;
};

// Draws sleep Z bursts from the application's random source, so every burst in a test is
// reproducible. The views keep the burst they were given; a new trigger replaces it.
class SleepZBurstSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit SleepZBurstSource(RandomSource& random, QObject* parent = nullptr);

    // Two or three particles, each {"id", "size", "xOffset", "delay", "duration", "rise"}.
    Q_INVOKABLE QVariantList spawn(bool notch) const;

private:
    RandomSource& m_random;
};

} // namespace plumora

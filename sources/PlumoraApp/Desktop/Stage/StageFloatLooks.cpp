#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"

#include "PlumoraApp/Desktop/Stage/StageFloatMotion.h"
#include "PlumoraCore/Stage/SleepZBurst.h"

#include <algorithm>
#include <cstdint>

namespace plumora {

namespace {

QVariantMap floatLookMap(const StageFloatMotion::Look& look)
{
    return {{QStringLiteral("yOffset"), look.yOffset},
            {QStringLiteral("opacity"), look.opacity},
            {QStringLiteral("scale"), look.scale}};
}

SleepZParticle particleFromMap(const QVariantMap& map)
{
    SleepZParticle particle;
    particle.id = map.value(QStringLiteral("id")).toUuid();
    particle.size = map.value(QStringLiteral("size")).toDouble();
    particle.xOffset = map.value(QStringLiteral("xOffset")).toDouble();
    particle.delay = map.value(QStringLiteral("delay")).toDouble();
    particle.duration = map.value(QStringLiteral("duration")).toDouble();
    particle.rise = map.value(QStringLiteral("rise")).toDouble();
    return particle;
}

} // namespace

StageFloatLooks::StageFloatLooks(QObject* parent) : QObject(parent) {}

QVariantMap StageFloatLooks::petFloat(double elapsed) const
{
    return floatLookMap(StageFloatMotion::petFloat(elapsed));
}

QVariantMap StageFloatLooks::xpGain(double elapsed) const
{
    return floatLookMap(StageFloatMotion::xpGain(elapsed));
}

QVariantMap StageFloatLooks::levelUp(double elapsed) const
{
    return floatLookMap(StageFloatMotion::levelUp(elapsed));
}

QVariantMap StageFloatLooks::sleepZ(const QVariantMap& particle, double elapsed, bool notch) const
{
    const double fade =
        notch ? SleepZBurstStyle::notch().fadeSeconds : SleepZBurstStyle::desktop().fadeSeconds;
    return floatLookMap(StageFloatMotion::sleepZ(particleFromMap(particle), elapsed, fade));
}

double StageFloatLooks::sleepZBurstSeconds(const QVariantList& particles) const
{
    std::vector<SleepZParticle> burst;
    burst.reserve(particles.size());
    for (const QVariant& particle : particles)
        burst.push_back(particleFromMap(particle.toMap()));
    return StageFloatMotion::sleepZBurstSeconds(burst);
}

bool StageFloatLooks::triggerStartsEffect(double previous, double current) const
{
    // Counters reach QML as numbers; compare them as the counters they are.
    return SleepZBurst::triggerStartsEffect(std::uint64_t(std::max(previous, 0.0)),
                                            std::uint64_t(std::max(current, 0.0)));
}

QVariantList StageFloatLooks::eventsOf(const QVariantList& events, const QString& companionID) const
{
    QVariantList result;
    for (const QVariant& event : events) {
        if (event.toMap().value(QStringLiteral("companionID")).toString() == companionID)
            result.append(event);
    }
    return result;
}

QVariantList StageFloatLooks::xpGainEventsOf(const QVariantList& events, const QString& companionID) const
{
    QVariantList awards = eventsOf(events, companionID);
    std::vector<double> spawned;
    for (const QVariant& award : awards)
        spawned.push_back(award.toMap().value(QStringLiteral("spawnedAt")).toDouble());
    const std::vector<double> offsets = StageFloatMotion::xpGainStackOffsets(spawned);
    for (qsizetype i = 0; i < awards.size(); ++i) {
        QVariantMap award = awards[i].toMap();
        award.insert(QStringLiteral("stackOffset"), offsets[std::size_t(i)]);
        awards[i] = award;
    }
    return awards;
}

QString StageFloatLooks::xpGainText(int amount) const
{
    return tr("+%1 XP").arg(amount);
}

QString StageFloatLooks::levelUpText(int newLevel) const
{
    return tr("Level %1").arg(newLevel);
}

QPointF StageFloatLooks::desktopSleepZCenter(const QPointF& anchor) const
{
    return anchor + SleepZBurstStyle::desktop().stackOffset;
}

QPointF StageFloatLooks::notchSleepZCenter(double stageWidth, double chromeHeight) const
{
    return SleepZBurst::notchStackCenter(stageWidth, chromeHeight);
}

SleepZBurstSource::SleepZBurstSource(RandomSource& random, QObject* parent)
    : QObject(parent), m_random(random)
{
}

QVariantList SleepZBurstSource::spawn(bool notch) const
{
    QVariantList result;
    for (const SleepZParticle& particle :
         SleepZBurst::spawn(notch ? SleepZBurstStyle::notch() : SleepZBurstStyle::desktop(), m_random)) {
        result.append(QVariantMap{{QStringLiteral("id"), particle.id},
                                  {QStringLiteral("size"), particle.size},
                                  {QStringLiteral("xOffset"), particle.xOffset},
                                  {QStringLiteral("delay"), particle.delay},
                                  {QStringLiteral("duration"), particle.duration},
                                  {QStringLiteral("rise"), particle.rise}});
    }
    return result;
}

} // namespace plumora

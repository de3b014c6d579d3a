#include "PlumoraApp/Desktop/Locomotion/DesktopJumpLab.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QStringList>

namespace plumora {

namespace {

constexpr double kJumpLabDefaultMix = 0.45;

const CompanionJumpVariantManifest* jumpLabFirstVariant(const CompanionPack* pack)
{
    if (!pack || !pack->manifest().animations || pack->manifest().animations->jump.empty())
        return nullptr;
    return &pack->manifest().animations->jump.front();
}

// The manifest's mix time for the pair: the first entry naming exactly these clips, else the
// default mix.
double jumpLabMix(const std::optional<CompanionMixingManifest>& mixing, const QString& from,
                  const QString& to)
{
    if (!mixing)
        return kJumpLabDefaultMix;
    for (const CompanionMixEntryManifest& entry : mixing->entries) {
        if (entry.fromAnimation == from && entry.toAnimation == to)
            return entry.mixDuration;
    }
    return mixing->defaultMix;
}

QString jumpLabNumber(double value)
{
    return QString::number(value, 'f', 2);
}

// Clip names come from pack authors: the JSON encoder quotes and escapes them.
QString jumpLabJsonText(const QString& text)
{
    return QString::fromStdString(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString jumpLabMixEntry(const QString& from, const QString& to, double seconds, bool last)
{
    return QStringLiteral("{ \"fromAnimation\": %1, \"toAnimation\": %2, \"mixDuration\": %3 }%4")
        .arg(jumpLabJsonText(from), jumpLabJsonText(to), jumpLabNumber(seconds),
             last ? QString() : QStringLiteral(","));
}

} // namespace

DesktopJumpLab::DesktopJumpLab(QObject* parent) : QObject(parent) {}

void DesktopJumpLab::setValues(const Values& values)
{
    if (published::assignValue(m_values, values))
        Q_EMIT valuesChanged();
}

void DesktopJumpLab::setAuthored(const Values& values)
{
    if (published::assignValue(m_authored, values))
        Q_EMIT authoredChanged();
}

void DesktopJumpLab::setLooping(bool looping)
{
    if (published::assignValue(m_isLooping, looping))
        Q_EMIT isLoopingChanged();
}

DesktopJumpLab::Values DesktopJumpLab::authoredValues(const CompanionPack* pack)
{
    const CompanionJumpVariantManifest* variant = jumpLabFirstVariant(pack);
    if (!variant)
        return Values{};

    const std::optional<CompanionMixingManifest>& mixing = pack->manifest().mixing;
    Values values;
    values.crossfadeUp = jumpLabMix(mixing, variant->phase1, variant->phase2);
    values.crossfadeDown = jumpLabMix(mixing, variant->phase2, variant->phase3);
    if (const std::optional<CompanionDockHopTuningManifest>& hop = variant->dockHop) {
        const Values fallback;
        values.speed = hop->speed.value_or(fallback.speed);
        values.takeoffHold = hop->takeoffHold.value_or(fallback.takeoffHold);
        values.airborneHold = hop->airborneHold.value_or(fallback.airborneHold);
        values.landingHold = hop->landingHold.value_or(fallback.landingHold);
        values.apexBoost = hop->apexBoost.value_or(fallback.apexBoost);
        values.descentDuration = hop->descentDuration.value_or(fallback.descentDuration);
    }
    return values;
}

void DesktopJumpLab::syncToPack(const CompanionPack* pack)
{
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    if (packID == m_seededPackID)
        return;
    if (m_seededPackID)
        m_editedByPackID[*m_seededPackID] = m_values;

    if (published::assignValue(m_seededPackID, packID))
        Q_EMIT seededPackIDChanged();
    setAuthored(authoredValues(pack));

    const auto edited = packID ? m_editedByPackID.find(*packID) : m_editedByPackID.end();
    setValues(edited != m_editedByPackID.end() ? edited->second : m_authored);
}

QString DesktopJumpLab::manifestSnippet(const CompanionPack* pack) const
{
    const CompanionJumpVariantManifest* variant = jumpLabFirstVariant(pack);
    if (!variant)
        return QString::fromLatin1(noJumpVariantSnippet);

    const QString member = QStringLiteral("    \"%1\": %2");
    const QStringList lines{
        QStringLiteral("\"dockHop\": {"),
        member.arg(QStringLiteral("speed"), jumpLabNumber(m_values.speed)) + u',',
        member.arg(QStringLiteral("takeoffHold"), jumpLabNumber(m_values.takeoffHold)) + u',',
        member.arg(QStringLiteral("airborneHold"), jumpLabNumber(m_values.airborneHold)) + u',',
        member.arg(QStringLiteral("landingHold"), jumpLabNumber(m_values.landingHold)) + u',',
        member.arg(QStringLiteral("apexBoost"), jumpLabNumber(m_values.apexBoost)) + u',',
        member.arg(QStringLiteral("descentDuration"), jumpLabNumber(m_values.descentDuration)),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("\"mixing\" entries:"),
        jumpLabMixEntry(variant->phase1, variant->phase2, m_values.crossfadeUp, false),
        jumpLabMixEntry(variant->phase2, variant->phase3, m_values.crossfadeDown, true),
    };
    return lines.join(u'\n');
}

} // namespace plumora

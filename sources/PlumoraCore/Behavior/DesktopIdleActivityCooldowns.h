#pragma once

#include "PlumoraCore/Behavior/BehaviorCandidate.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>

namespace plumora {

// Keeps the companion from repeating a kind of behaviour too soon: a finished routine marks its
// key, which then rests for a length fixed per key. In memory only.
namespace DesktopIdleActivityCooldowns {

// "reviewed:<family>", "ambient:<name>" or "routine:<name>" by the candidate's dispatch.
QString desktopIdleActivityKey(const BehaviorCandidate& candidate);
// Seconds a key rests once marked.
double desktopIdleActivityCooldownDuration(const QString& key);

} // namespace DesktopIdleActivityCooldowns

// Per key, the time until which it rests.
class DesktopIdleActivityCooldownTable
{
public:
    // The key rests until `referenceDate` plus its length (replacing an earlier entry); every
    // entry that ends at or before `referenceDate` is removed.
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate);
    // Keeps only the entries that end after `referenceDate`.
    void clearExpiredDesktopIdleActivityCooldowns(const QDateTime& referenceDate);
    // The key's end lies after `now`. A key never marked never rests.
    bool isCoolingDown(const QString& key, const QDateTime& now) const;
    bool isCoolingDown(const BehaviorCandidate& candidate, const QDateTime& now) const;
    std::optional<QDateTime> cooldownEnd(const QString& key) const;
    const std::map<QString, QDateTime>& entries() const { return m_entries; }

private:
    std::map<QString, QDateTime> m_entries;
};

} // namespace plumora

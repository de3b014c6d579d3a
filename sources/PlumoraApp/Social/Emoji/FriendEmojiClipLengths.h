#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace plumora {

class Clock;
class CompanionPack;
class CompanionSceneLoading;

// The clip lengths of the companions that carry emoji, measured once per pack from its skeleton.
// The skeleton is parsed on the scene loader's worker, never on the main thread: a pack not
// measured yet answers none (its fallback times serve) and is measured for the next time. A pack
// whose skeleton does not load answers none for good, and is not tried again. Main thread.
class FriendEmojiClipLengths : public QObject
{
    Q_OBJECT

public:
    // Without a loader nothing is ever measured.
    struct Parts
    {
        Clock& clock;
        CompanionSceneLoading* loading = nullptr;
    };

    explicit FriendEmojiClipLengths(Parts parts, QObject* parent = nullptr);
    ~FriendEmojiClipLengths() override;

    // The length in seconds of `clip` in the skeleton of pack `packID`; none until the pack is
    // measured, and for a clip its skeleton does not have.
    std::optional<double> clipLength(const QString& packID, const QString& clip) const;
    bool isMeasured(const QString& packID) const { return m_lengths.contains(packID); }
    // Starts measuring `pack` unless it is measured, being measured or failed to load.
    void prepare(const CompanionPack& pack);

Q_SIGNALS:
    void packMeasured(const QString& packID);

private:
    QCoro::Task<> measure(TaskContext context, CompanionPack pack);

    Clock& m_clock;
    CompanionSceneLoading* m_loading;
    QHash<QString, QHash<QString, double>> m_lengths;
    // Packs being measured, and those whose skeleton would not load.
    QSet<QString> m_measuring;
    QSet<QString> m_failed;
    std::shared_ptr<std::atomic_bool> m_cancellation = std::make_shared<std::atomic_bool>(false);
};

} // namespace plumora

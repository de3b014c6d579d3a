#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"

#include "PlumoraApp/Rendering/Sound/PackSoundLogging.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"

#include <QFileInfo>

namespace plumora {

PackSoundBank::PackSoundBank(AudioOutput& output, QObject* parent) : QObject(parent), m_output(output) {}

void PackSoundBank::withClip(const QString& path, QObject* context,
                             std::function<void(std::shared_ptr<const AudioClip>)> ready,
                             std::function<void()> failed)
{
    Entry& entry = load(path);
    if (entry.clip) {
        ready(entry.clip);
    } else if (entry.problem) {
        if (failed)
            failed();
    } else {
        entry.waiters.push_back({context, std::move(ready), std::move(failed)});
    }
}

void PackSoundBank::preload(const QString& path)
{
    load(path);
}

bool PackSoundBank::isDecoded(const QString& path) const
{
    const auto it = m_entries.find(path);
    return it != m_entries.end() && it->second.clip;
}

std::optional<IoError> PackSoundBank::problem(const QString& path) const
{
    const auto it = m_entries.find(path);
    return it == m_entries.end() ? std::nullopt : it->second.problem;
}

PackSoundBank::Entry& PackSoundBank::load(const QString& path)
{
    Entry& entry = m_entries[path];
    if (entry.clip || entry.problem || entry.loading)
        return entry;
    entry.loading = true;
    m_output.loadClip(path, this,
                      [this, path](std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem) {
                          loaded(path, std::move(clip), std::move(problem));
                      });
    return entry;
}

void PackSoundBank::loaded(const QString& path, std::shared_ptr<const AudioClip> clip,
                           std::optional<IoError> problem)
{
    Entry& entry = m_entries[path];
    entry.loading = false;
    if (clip) {
        entry.clip = std::move(clip);
    } else {
        entry.problem = problem ? std::move(problem)
                                : IoError(path, QStringLiteral("the sound file could not be decoded"));
        // The file's own name only: the folder may carry the user's name.
        qCWarning(lcPackSound).noquote()
            << "Pack sound" << QFileInfo(path).fileName() << "cannot be played:" << entry.problem->what();
    }
    // Waiters may ask for more sounds while they run.
    const std::vector<Waiter> waiters = std::exchange(entry.waiters, {});
    const std::shared_ptr<const AudioClip> ready = entry.clip;
    for (const Waiter& waiter : waiters) {
        if (!waiter.context)
            continue;
        if (ready)
            waiter.ready(ready);
        else if (waiter.failed)
            waiter.failed();
    }
}

} // namespace plumora

#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraPlatformKit/Audio/AudioClip.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AudioOutput;

// Pack sounds decoded once: the first request for a file decodes it through the audio output,
// later ones reuse the clip. A file that cannot be decoded is reported once in the log (naming
// the file and why) and stays unplayable, so a broken pack does not retry on every event.
// Main thread.
class PackSoundBank : public QObject
{
    Q_OBJECT
public:
    explicit PackSoundBank(AudioOutput& output, QObject* parent = nullptr);

    // Calls `ready` with the clip, at once when it is decoded already, else when decoding ends,
    // unless `context` is gone by then. A file that cannot be decoded never calls `ready`;
    // `failed` (when given) hears of it instead.
    void withClip(const QString& path, QObject* context,
                  std::function<void(std::shared_ptr<const AudioClip>)> ready,
                  std::function<void()> failed = {});
    // Starts decoding ahead of the first play.
    void preload(const QString& path);

    bool isDecoded(const QString& path) const;
    // Why the file cannot be played, once decoding has failed.
    std::optional<IoError> problem(const QString& path) const;

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(std::shared_ptr<const AudioClip>)> ready;
        std::function<void()> failed;
    };
    struct Entry
    {
        std::shared_ptr<const AudioClip> clip;
        std::optional<IoError> problem;
        std::vector<Waiter> waiters;
        bool loading = false;
    };

    Entry& load(const QString& path);
    void loaded(const QString& path, std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem);

    AudioOutput& m_output;
    std::map<QString, Entry> m_entries;
};

} // namespace plumora

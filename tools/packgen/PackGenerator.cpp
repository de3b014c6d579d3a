#include "packgen/PackGenerator.h"

#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "backdropgen/BackdropVideoWriter.h"
#include "packgen/AnimationLibrary.h"
#include "packgen/CharacterArt.h"
#include "packgen/CharacterRig.h"
#include "packgen/FamilyActivityClips.h"
#include "packgen/GagArt.h"
#include "packgen/ManifestWriter.h"
#include "packgen/OggVorbisWriter.h"
#include "packgen/OnboardingClips.h"
#include "packgen/PopcornBucket.h"
#include "packgen/PoseRenderer.h"
#include "packgen/SkeletonJsonWriter.h"
#include "packgen/SoundSynth.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plumora::packgen {

namespace {

// The inventory shows thumbnails at 60 points; twice that stays sharp on a dense screen.
constexpr int accessoryIconSize = 128;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw GenerationError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw GenerationError("cannot encode a PNG image");
    return bytes;
}

QByteArray jsonBytes(const nlohmann::ordered_json& json)
{
    return QByteArray::fromStdString(json.dump(1, '\t') + "\n");
}

// The lines as espeak-ng speaks them on this machine, the way the local backend voices a guest's
// lines, each from its second (silence between), encoded as MP3.
QByteArray spokenRecording(const RecordingDescription& recording)
{
    try {
        const LocalEspeakSynthesizer synthesizer;
        std::vector<double> samples;
        int sampleRate = 0;
        for (const RecordingDescription::Line& line : recording.lines) {
            const LocalSynthesizedSpeech speech =
                synthesizer.synthesize(QString::fromStdString(line.text), {QStringLiteral("en-us")});
            sampleRate = speech.sampleRate;
            const auto from = std::size_t(line.at * speech.sampleRate);
            if (samples.size() < from)
                samples.resize(from, 0.0);
            for (const std::int16_t sample : speech.samples)
                samples.push_back(double(sample) / 32768.0);
        }
        return mp3(samples, sampleRate);
    } catch (const LocalSpeechUnavailable& error) {
        throw GenerationError(std::string("cannot speak a recording: ") + error.what());
    } catch (const OggWriteError& error) {
        throw GenerationError(error.what());
    }
}

} // namespace

GeneratedPack generatePack(const PackDescription& description)
{
    std::vector<ArtPart> parts = drawCharacterParts(description);
    parts.push_back(drawPopcornBucket(description));
    GeneratedPack pack{description, buildCharacterRig(description, parts), {}};
    addPopcornBucket(pack.skeleton, parts);
    try {
        pack.atlas = packAtlas(parts, description.pageSize, description.id);
    } catch (const std::runtime_error& error) {
        throw GenerationError(error.what());
    }
    pack.skeleton.clips = buildAnimations(description);
    for (Clip& clip : buildFamilyActivityClips(description))
        pack.skeleton.clips.push_back(std::move(clip));
    for (Clip& clip : buildOnboardingClips(description))
        pack.skeleton.clips.push_back(std::move(clip));
    for (Clip& clip : familyNamedCopies(description, pack.skeleton.clips))
        pack.skeleton.clips.push_back(std::move(clip));
    pack.skeleton.events = animationEvents();
    pack.skeleton.audioFolder = "./resources/";
    QRectF bounds = PoseRenderer(pack.skeleton, pack.atlas).setupBounds();
    pack.skeleton.originX = bounds.x();
    pack.skeleton.originY = bounds.y();
    pack.skeleton.width = bounds.width();
    pack.skeleton.height = bounds.height();
    return pack;
}

void writePack(const GeneratedPack& pack, const QString& folder)
{
    const PackDescription& d = pack.description;
    QDir target(folder);
    if (target.exists() && !target.isEmpty() && !target.exists("manifest.json"))
        throw GenerationError(folder.toStdString() +
                              " exists and is not a companion pack; refusing to replace it");

    // Build the new pack beside the old one and swap it in, so a failed run leaves the previous
    // pack whole and stale files from older layouts never linger. The staging folder's name
    // starts with a dot: pack discovery skips hidden entries, so a half-written copy is never
    // loaded as a second pack.
    const QFileInfo targetInfo(QDir::cleanPath(folder));
    QString staging = targetInfo.absolutePath() + "/." + targetInfo.fileName() + ".packgen-staging";
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        throw GenerationError("cannot create " + staging.toStdString());

    PackFiles files;
    files.skeletonFile = d.id + ".json";
    files.atlasFile = d.id + ".atlas";
    for (const auto& page : pack.atlas.pages)
        files.textureFiles.push_back(page.fileName);
    files.previewImageFile = "preview.png";
    for (const auto& event : pack.skeleton.events)
        files.sounds.push_back({event.name, "resources/" + event.audio});
    // Played by a feature rather than by a clip: the swarm's entrance.
    files.sounds.push_back({"scubbaaa", "resources/scubbaaa.wav"});
    // The meme family's giant lands with a boom that the gag plays itself.
    const bool gagFamily = d.activityFamily == "doru";
    if (gagFamily) {
        files.sounds.push_back({"boom_sound_effect", "resources/boom_sound_effect.wav"});
        // The party music's song, looked up by this identifier, and the arrival's chant.
        files.sounds.push_back({"brainrot_music", "resources/brainrot_music.ogg"});
        files.sounds.push_back({"doru_doru_doru", "resources/doru_doru_doru.wav"});
    }
    if (d.profile == AnimationProfile::full)
        files.musicFile = "resources/party.wav";

    auto path = [&](const std::string& relative) { return staging + "/" + QString::fromStdString(relative); };
    writeFile(path(files.skeletonFile), jsonBytes(skeletonToJson(pack.skeleton)));
    writeFile(path(files.atlasFile), QByteArray::fromStdString(pack.atlas.text()));
    for (const auto& page : pack.atlas.pages)
        writeFile(path(page.fileName), png(page.image));
    PoseRenderer renderer(pack.skeleton, pack.atlas);
    const QRectF figure(pack.skeleton.originX, pack.skeleton.originY, pack.skeleton.width,
                        pack.skeleton.height);
    const double margin = std::max(figure.width(), figure.height()) * 0.05;
    writeFile(
        path(files.previewImageFile),
        png(renderer.render(d.previewSize, {}, 0, {}, figure.adjusted(-margin, -margin, margin, margin))));
    for (const auto& event : pack.skeleton.events)
        writeFile(path("resources/" + event.audio), synthesiseSound(event.name));
    writeFile(path("resources/scubbaaa.wav"), synthesiseSound("scubbaaa"));
    if (gagFamily) {
        writeFile(path("resources/boom_sound_effect.wav"), synthesiseSound("boom_sound_effect"));
        writeFile(path("art/job_chase_form.png"), png(drawJobChaseForm()));
        writeFile(path("resources/brainrot_music.ogg"),
                  oggVorbis(synthesiseTune("brainrot_music"), soundSampleRate()));
        writeFile(path("resources/doru_doru_doru.wav"), synthesiseSound("doru_doru_doru"));
        // The arrival's fire: Qt plays MP4 where it would not play the original's container.
        const backdropgen::BackdropLook fire{
            .width = 480, .height = 320, .framesPerSecond = 24, .frameCount = 82};
        try {
            backdropgen::writeVideo(
                fire,
                [&fire](int index) {
                    return drawFireExplosionFrame(index, fire.frameCount, {fire.width, fire.height});
                },
                path("art/fire_explosion.mp4"));
        } catch (const backdropgen::BackdropWriteError& error) {
            throw GenerationError(std::string("cannot write the fire video: ") + error.what());
        }
    }
    if (!files.musicFile.empty())
        writeFile(path(files.musicFile), synthesiseSound("music"));
    for (const RecordingDescription& recording : d.recordings)
        writeFile(path("resources/" + recording.file), spokenRecording(recording));
    if (d.accessories) {
        const auto catalog = buildAccessoryCatalog(d);
        writeFile(path("accessories.json"), jsonBytes(catalog));
        // One thumbnail per colour: the figure wearing that variation, as the inventory shows it.
        for (const auto& accessory : catalog["accessories"])
            for (const auto& variation : accessory["colorVariations"])
                writeFile(path("accessory-icons/" + accessory["id"].get<std::string>() + "--" +
                               variation["id"].get<std::string>() + ".png"),
                          png(renderer.render(accessoryIconSize, {}, 0,
                                              variation["skinReference"].get<std::string>(),
                                              figure.adjusted(-margin, -margin, margin, margin))));
    }
    writeFile(path("manifest.json"), jsonBytes(buildManifest(d, pack.skeleton, files)));

    if (target.exists() && !target.removeRecursively())
        throw GenerationError("cannot replace " + folder.toStdString());
    if (!QDir().rename(staging, targetInfo.absoluteFilePath()))
        throw GenerationError("cannot move the new pack into " + folder.toStdString());
}

} // namespace plumora::packgen

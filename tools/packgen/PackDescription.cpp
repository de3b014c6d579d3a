#include "packgen/PackDescription.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "packgen/FamilyActivityClips.h"

#include <QFile>

#include <algorithm>
#include <cctype>

namespace plumora::packgen {

namespace {

// The description as written; members with a default are optional here and filled in below.
struct PaletteMembers
{
    QString body, belly, outline, cheek, eye, inner, accent;
    static constexpr auto jsonFields()
    {
        using R = PaletteMembers;
        return std::tuple{record::field("body", &R::body),       record::field("belly", &R::belly),
                          record::field("outline", &R::outline), record::field("cheek", &R::cheek),
                          record::field("eye", &R::eye),         record::field("inner", &R::inner),
                          record::field("accent", &R::accent)};
    }
};

struct TextureMembers
{
    std::optional<double> scale;
    std::optional<int> pageSize;
    static constexpr auto jsonFields()
    {
        using R = TextureMembers;
        return std::tuple{record::field("scale", &R::scale), record::field("pageSize", &R::pageSize)};
    }
};

enum class SpeechStyle { actionDescribed, rapidBurst, precise, teenFragment };
PLUMORA_JSON_TEXT_ENUM(SpeechStyle, {SpeechStyle::actionDescribed, "action-described"},
                       {SpeechStyle::rapidBurst, "rapid-burst"}, {SpeechStyle::precise, "precise"},
                       {SpeechStyle::teenFragment, "teen-fragment"})

struct PersonalityMembers
{
    QString tone;
    std::vector<std::string> greetings;
    std::vector<std::string> jokes;
    std::vector<std::string> bannedPhrases;
    SpeechStyle style = SpeechStyle::precise;
    int minWords = 0;
    int maxWords = 0;
    bool repeatsWordsWhenExcited = false;
    static constexpr auto jsonFields()
    {
        using R = PersonalityMembers;
        return std::tuple{record::field("tone", &R::tone),
                          record::field("greetings", &R::greetings),
                          record::field("jokes", &R::jokes),
                          record::fieldOrEmpty("bannedPhrases", &R::bannedPhrases),
                          record::field("style", &R::style),
                          record::field("minWords", &R::minWords),
                          record::field("maxWords", &R::maxWords),
                          record::fieldOrEmpty("repeatsWordsWhenExcited", &R::repeatsWordsWhenExcited)};
    }
};

struct BehaviorMembers
{
    std::vector<std::string> idle;
    std::vector<std::string> petting;
    std::vector<std::string> proactive;
    static constexpr auto jsonFields()
    {
        using R = BehaviorMembers;
        return std::tuple{record::field("idle", &R::idle), record::field("petting", &R::petting),
                          record::field("proactive", &R::proactive)};
    }
};

struct VoiceMembers
{
    bool replyEnabled = false;
    std::string provider;
    std::string voiceID;
    static constexpr auto jsonFields()
    {
        using R = VoiceMembers;
        return std::tuple{record::fieldOrEmpty("replyEnabled", &R::replyEnabled),
                          record::fieldOrEmpty("provider", &R::provider),
                          record::fieldOrEmpty("voiceID", &R::voiceID)};
    }
};

struct RecordingLineMembers
{
    double at = 0;
    QString text;
    static constexpr auto jsonFields()
    {
        using R = RecordingLineMembers;
        return std::tuple{record::field("at", &R::at), record::field("text", &R::text)};
    }
};

struct RecordingMembers
{
    std::string file;
    std::optional<QString> text;
    std::vector<RecordingLineMembers> lines;
    static constexpr auto jsonFields()
    {
        using R = RecordingMembers;
        return std::tuple{record::field("file", &R::file), record::field("text", &R::text),
                          record::fieldOrEmpty("lines", &R::lines)};
    }
};

struct DescriptionMembers
{
    QString id;
    QString displayName;
    QString version;
    std::optional<std::string> previewSymbolName;
    std::vector<std::string> placements;
    AnimationProfile profile = AnimationProfile::full;
    EarStyle ears = EarStyle::round;
    PaletteMembers palette;
    std::optional<TextureMembers> texture;
    std::optional<int> previewSize;
    bool accessories = false;
    bool socialClips = false;
    bool swarmScuba = false;
    std::optional<AccessorySet> accessorySet;
    std::optional<std::string> activityFamily;
    PersonalityMembers personality;
    BehaviorMembers behaviors;
    std::optional<VoiceMembers> voice;
    std::vector<RecordingMembers> recordings;
    static constexpr auto jsonFields()
    {
        using R = DescriptionMembers;
        return std::tuple{record::field("id", &R::id),
                          record::field("displayName", &R::displayName),
                          record::field("version", &R::version),
                          record::field("previewSymbolName", &R::previewSymbolName),
                          record::field("placements", &R::placements),
                          record::field("profile", &R::profile),
                          record::field("ears", &R::ears),
                          record::field("palette", &R::palette),
                          record::field("texture", &R::texture),
                          record::field("previewSize", &R::previewSize),
                          record::fieldOrEmpty("accessories", &R::accessories),
                          record::fieldOrEmpty("socialClips", &R::socialClips),
                          record::fieldOrEmpty("swarmScuba", &R::swarmScuba),
                          record::field("accessorySet", &R::accessorySet),
                          record::field("activityFamily", &R::activityFamily),
                          record::field("personality", &R::personality),
                          record::field("behaviors", &R::behaviors),
                          record::field("voice", &R::voice),
                          record::fieldOrEmpty("recordings", &R::recordings)};
    }
};

// Rules beyond the JSON types; each failure names the member at fault.
class Checker
{
public:
    explicit Checker(std::string source) : m_source(std::move(source)) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const
    {
        throw DescriptionError(m_source + ": " + path + ": " + what);
    }

    std::string text(const QString& value, const std::string& path) const
    {
        if (value.isEmpty())
            fail(path, "must not be empty");
        return value.toStdString();
    }

    double within(double value, double minimum, double maximum, const std::string& path) const
    {
        if (!(value >= minimum && value <= maximum))
            fail(path, "must lie between " + format(minimum) + " and " + format(maximum));
        return value;
    }

    QColor colour(const QString& value, const std::string& path) const
    {
        const std::string written = text(value, path);
        const bool wellFormed =
            written.size() == 7 && written[0] == '#' &&
            std::all_of(written.begin() + 1, written.end(), [](unsigned char c) { return std::isxdigit(c); });
        if (!wellFormed)
            fail(path, "expected a colour written as \"#rrggbb\", got \"" + written + "\"");
        return QColor(value);
    }

private:
    static std::string format(double value)
    {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }

    std::string m_source;
};

bool isIdentifier(const std::string& id)
{
    return !id.empty() && std::isalpha(static_cast<unsigned char>(id.front())) &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::islower(c) || std::isdigit(c) || c == '_' || c == '-';
           });
}

std::string speechStyle(SpeechStyle style)
{
    return rawValue(style).toStdString();
}

} // namespace

std::string PackDescription::clipPrefix() const
{
    std::string prefix = id;
    std::replace(prefix.begin(), prefix.end(), '-', '_');
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return prefix + "_";
}

PackDescription parseDescription(const std::string& text, const std::string& sourceName)
{
    Json root;
    try {
        root = parseJson(text);
    } catch (const JsonDecodeError& error) {
        throw DescriptionError(sourceName + ": not well-formed JSON (" + error.reason() + ")");
    }
    if (!root.is_object())
        throw DescriptionError(sourceName + ": the top level must be a JSON object");
    DescriptionMembers m;
    try {
        m = record::decode<DescriptionMembers>(root);
    } catch (const JsonDecodeError& error) {
        throw DescriptionError(sourceName + ": " + error.what());
    }

    const Checker c(sourceName);
    PackDescription d;
    d.id = c.text(m.id, "id");
    if (!isIdentifier(d.id))
        c.fail("id", "must start with a letter and hold only lower-case letters, digits, '-' and '_'");
    d.displayName = c.text(m.displayName, "displayName");
    d.version = c.text(m.version, "version");
    d.previewSymbolName = m.previewSymbolName.value_or("face.smiling");

    d.placements = m.placements;
    for (size_t i = 0; i < d.placements.size(); ++i) {
        if (d.placements[i] != "desktop" && d.placements[i] != "notch")
            c.fail("placements[" + std::to_string(i) + "]", "expected \"desktop\" or \"notch\"");
    }
    d.profile = m.profile;
    d.ears = m.ears;

    d.palette.body = c.colour(m.palette.body, "palette.body");
    d.palette.belly = c.colour(m.palette.belly, "palette.belly");
    d.palette.outline = c.colour(m.palette.outline, "palette.outline");
    d.palette.cheek = c.colour(m.palette.cheek, "palette.cheek");
    d.palette.eye = c.colour(m.palette.eye, "palette.eye");
    d.palette.inner = c.colour(m.palette.inner, "palette.inner");
    d.palette.accent = c.colour(m.palette.accent, "palette.accent");

    if (m.texture) {
        d.textureScale = c.within(m.texture->scale.value_or(d.textureScale), 0.5, 4.0, "texture.scale");
        d.pageSize = int(c.within(m.texture->pageSize.value_or(d.pageSize), 256, 4096, "texture.pageSize"));
        if ((d.pageSize & (d.pageSize - 1)) != 0)
            c.fail("texture.pageSize", "must be a power of two");
    }
    d.previewSize = int(c.within(m.previewSize.value_or(d.previewSize), 64, 2048, "previewSize"));
    d.accessories = m.accessories;
    d.socialClips = m.socialClips;
    d.swarmScuba = m.swarmScuba;
    if (m.accessorySet) {
        if (!m.accessories)
            c.fail("accessorySet", "needs \"accessories\": true");
        d.accessorySet = *m.accessorySet;
    }
    if (m.activityFamily) {
        if (!isKnownActivityFamily(*m.activityFamily))
            c.fail("activityFamily", "unknown family \"" + *m.activityFamily + "\"");
        d.activityFamily = *m.activityFamily;
    }
    if (m.swarmScuba && d.activityFamily != "doru")
        c.fail("swarmScuba", "needs \"activityFamily\": \"doru\"");

    d.speech.tone = QString::fromStdString(c.text(m.personality.tone, "personality.tone"));
    d.speech.greetings = m.personality.greetings;
    d.speech.jokes = m.personality.jokes;
    d.speech.bannedPhrases = m.personality.bannedPhrases;
    d.speech.style = speechStyle(m.personality.style);
    d.speech.minWords = int(c.within(m.personality.minWords, 1, 500, "personality.minWords"));
    d.speech.maxWords = int(c.within(m.personality.maxWords, 1, 500, "personality.maxWords"));
    if (d.speech.maxWords <= d.speech.minWords)
        c.fail("personality.maxWords", "must be greater than minWords");
    d.speech.repeatsWordsWhenExcited = m.personality.repeatsWordsWhenExcited;

    d.idleHints = m.behaviors.idle;
    d.pettingHints = m.behaviors.petting;
    d.proactiveHints = m.behaviors.proactive;

    if (m.voice) {
        d.voice.replyEnabled = m.voice->replyEnabled;
        d.voice.provider = m.voice->provider;
        d.voice.voiceID = m.voice->voiceID;
    }
    for (std::size_t i = 0; i < m.recordings.size(); ++i) {
        const std::string at = "recordings[" + std::to_string(i) + "]";
        const RecordingMembers& recording = m.recordings[i];
        // A plain name inside the pack's resources folder: no folders, no way out of it.
        const bool plain = !recording.file.empty() && recording.file.ends_with(".mp3") &&
                           std::all_of(recording.file.begin(), recording.file.end(),
                                       [](char ch) {
                                           return (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                                                  ch == '-' || ch == '.';
                                       }) &&
                           recording.file.find("..") == std::string::npos;
        if (!plain)
            c.fail(at + ".file", "expected a file name such as \"greeting.mp3\"");
        // One line spoken from the start, or lines each from its own second.
        RecordingDescription made{.file = recording.file, .lines = {}};
        if (recording.text && !recording.lines.empty())
            c.fail(at, "has both \"text\" and \"lines\"");
        if (recording.text)
            made.lines.push_back({0, c.text(*recording.text, at + ".text")});
        double previous = -1;
        for (std::size_t j = 0; j < recording.lines.size(); ++j) {
            const std::string line = at + ".lines[" + std::to_string(j) + "]";
            const double second = c.within(recording.lines[j].at, 0, 600, line + ".at");
            if (second <= previous)
                c.fail(line + ".at", "must come after the line before");
            previous = second;
            made.lines.push_back({second, c.text(recording.lines[j].text, line + ".text")});
        }
        if (made.lines.empty())
            c.fail(at + ".text", "missing member");
        d.recordings.push_back(std::move(made));
    }
    return d;
}

PackDescription loadDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionError(path.toStdString() + ": cannot be read (" + file.errorString().toStdString() +
                               ")");
    QByteArray bytes = file.readAll();
    return parseDescription(bytes.toStdString(), path.toStdString());
}

} // namespace plumora::packgen

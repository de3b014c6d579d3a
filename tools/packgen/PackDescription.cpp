#include "packgen/PackDescription.h"

#include <QFile>

#include <algorithm>
#include <cctype>

namespace plumora::packgen {

namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(std::string source) : m_source(std::move(source)) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const
    {
        throw DescriptionError(m_source + ": " + path + ": " + what);
    }

    const json* member(const json& object, const std::string& key) const
    {
        auto it = object.find(key);
        if (it == object.end() || it->is_null())
            return nullptr;
        return &*it;
    }

    const json& required(const json& object, const std::string& path, const std::string& key) const
    {
        const json* value = member(object, key);
        if (!value)
            fail(join(path, key), "missing required member");
        return *value;
    }

    std::string text(const json& object, const std::string& path, const std::string& key) const
    {
        const json& value = required(object, path, key);
        if (!value.is_string())
            fail(join(path, key), "expected text");
        std::string result = value.get<std::string>();
        if (result.empty())
            fail(join(path, key), "must not be empty");
        return result;
    }

    std::string optionalText(const json& object, const std::string& path, const std::string& key,
                             const std::string& fallback) const
    {
        const json* value = member(object, key);
        if (!value)
            return fallback;
        if (!value->is_string())
            fail(join(path, key), "expected text");
        return value->get<std::string>();
    }

    std::vector<std::string> textList(const json& object, const std::string& path, const std::string& key,
                                      bool isRequired) const
    {
        const json* value = member(object, key);
        if (!value) {
            if (isRequired)
                fail(join(path, key), "missing required member");
            return {};
        }
        if (!value->is_array())
            fail(join(path, key), "expected a list of texts");
        std::vector<std::string> result;
        for (size_t i = 0; i < value->size(); ++i) {
            if (!(*value)[i].is_string())
                fail(join(path, key) + "[" + std::to_string(i) + "]", "expected text");
            result.push_back((*value)[i].get<std::string>());
        }
        return result;
    }

    double number(const json& object, const std::string& path, const std::string& key, double fallback,
                  double minimum, double maximum) const
    {
        const json* value = member(object, key);
        if (!value)
            return fallback;
        if (!value->is_number())
            fail(join(path, key), "expected a number");
        double result = value->get<double>();
        if (!(result >= minimum && result <= maximum))
            fail(join(path, key), "must lie between " + format(minimum) + " and " + format(maximum));
        return result;
    }

    int integer(const json& object, const std::string& path, const std::string& key, int minimum, int maximum) const
    {
        const json& value = required(object, path, key);
        if (!value.is_number_integer())
            fail(join(path, key), "expected a whole number");
        auto result = value.get<long long>();
        if (result < minimum || result > maximum)
            fail(join(path, key), "must lie between " + std::to_string(minimum) + " and " + std::to_string(maximum));
        return int(result);
    }

    bool flag(const json& object, const std::string& path, const std::string& key, bool fallback) const
    {
        const json* value = member(object, key);
        if (!value)
            return fallback;
        if (!value->is_boolean())
            fail(join(path, key), "expected true or false");
        return value->get<bool>();
    }

    const json& object(const json& parent, const std::string& path, const std::string& key) const
    {
        const json& value = required(parent, path, key);
        if (!value.is_object())
            fail(join(path, key), "expected an object");
        return value;
    }

    QColor colour(const json& parent, const std::string& path, const std::string& key) const
    {
        std::string value = text(parent, path, key);
        bool wellFormed = value.size() == 7 && value[0] == '#'
            && std::all_of(value.begin() + 1, value.end(), [](unsigned char c) { return std::isxdigit(c); });
        if (!wellFormed)
            fail(join(path, key), "expected a colour written as \"#rrggbb\", got \"" + value + "\"");
        return QColor(QString::fromStdString(value));
    }

    template <typename Enum>
    Enum choice(const json& parent, const std::string& path, const std::string& key,
                const std::vector<std::pair<std::string, Enum>>& options) const
    {
        std::string value = text(parent, path, key);
        std::string names;
        for (const auto& [name, option] : options) {
            if (name == value)
                return option;
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        }
        fail(join(path, key), "unknown value \"" + value + "\" (expected one of " + names + ")");
    }

    static std::string join(const std::string& path, const std::string& key)
    {
        return path.empty() ? key : path + "." + key;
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
    return !id.empty() && std::isalpha(static_cast<unsigned char>(id.front()))
        && std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::islower(c) || std::isdigit(c) || c == '_' || c == '-';
           });
}

} // namespace

std::string PackDescription::clipPrefix() const
{
    std::string prefix = id;
    std::replace(prefix.begin(), prefix.end(), '-', '_');
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return prefix + "_";
}

PackDescription parseDescription(const std::string& text, const std::string& sourceName)
{
    json root = json::parse(text, nullptr, false, /*ignore_comments*/ false);
    if (root.is_discarded())
        throw DescriptionError(sourceName + ": not well-formed JSON");
    if (!root.is_object())
        throw DescriptionError(sourceName + ": the top level must be a JSON object");

    Reader r(sourceName);
    PackDescription d;
    d.id = r.text(root, "", "id");
    if (!isIdentifier(d.id))
        r.fail("id", "must start with a letter and hold only lower-case letters, digits, '-' and '_'");
    d.displayName = r.text(root, "", "displayName");
    d.version = r.text(root, "", "version");
    d.previewSymbolName = r.optionalText(root, "", "previewSymbolName", "face-smile");

    d.placements = r.textList(root, "", "placements", true);
    for (size_t i = 0; i < d.placements.size(); ++i) {
        if (d.placements[i] != "desktop" && d.placements[i] != "notch")
            r.fail("placements[" + std::to_string(i) + "]", "expected \"desktop\" or \"notch\"");
    }

    d.profile = r.choice<AnimationProfile>(root, "", "profile",
                                           {{"full", AnimationProfile::full}, {"compact", AnimationProfile::compact}});
    d.ears = r.choice<EarStyle>(root, "", "ears",
                                {{"round", EarStyle::round}, {"pointy", EarStyle::pointy}, {"bunny", EarStyle::bunny}});

    const json& palette = r.object(root, "", "palette");
    d.palette.body = r.colour(palette, "palette", "body");
    d.palette.belly = r.colour(palette, "palette", "belly");
    d.palette.outline = r.colour(palette, "palette", "outline");
    d.palette.cheek = r.colour(palette, "palette", "cheek");
    d.palette.eye = r.colour(palette, "palette", "eye");
    d.palette.inner = r.colour(palette, "palette", "inner");
    d.palette.accent = r.colour(palette, "palette", "accent");

    if (const json* texture = r.member(root, "texture")) {
        if (!texture->is_object())
            r.fail("texture", "expected an object");
        d.textureScale = r.number(*texture, "texture", "scale", d.textureScale, 0.5, 4.0);
        d.pageSize = int(r.number(*texture, "texture", "pageSize", d.pageSize, 256, 4096));
        if ((d.pageSize & (d.pageSize - 1)) != 0)
            r.fail("texture.pageSize", "must be a power of two");
    }
    d.previewSize = int(r.number(root, "", "previewSize", d.previewSize, 64, 2048));
    d.accessories = r.flag(root, "", "accessories", false);

    const json& personality = r.object(root, "", "personality");
    d.speech.tone = QString::fromStdString(r.text(personality, "personality", "tone"));
    d.speech.greetings = r.textList(personality, "personality", "greetings", true);
    d.speech.jokes = r.textList(personality, "personality", "jokes", true);
    d.speech.bannedPhrases = r.textList(personality, "personality", "bannedPhrases", false);
    d.speech.style = r.choice<std::string>(personality, "personality", "style",
                                           {{"action-described", "action-described"},
                                            {"rapid-burst", "rapid-burst"},
                                            {"precise", "precise"},
                                            {"teen-fragment", "teen-fragment"}});
    d.speech.minWords = r.integer(personality, "personality", "minWords", 1, 500);
    d.speech.maxWords = r.integer(personality, "personality", "maxWords", 1, 500);
    if (d.speech.maxWords <= d.speech.minWords)
        r.fail("personality.maxWords", "must be greater than minWords");
    d.speech.repeatsWordsWhenExcited = r.flag(personality, "personality", "repeatsWordsWhenExcited", false);

    const json& behaviors = r.object(root, "", "behaviors");
    d.idleHints = r.textList(behaviors, "behaviors", "idle", true);
    d.pettingHints = r.textList(behaviors, "behaviors", "petting", true);
    d.proactiveHints = r.textList(behaviors, "behaviors", "proactive", true);

    if (const json* voice = r.member(root, "voice")) {
        if (!voice->is_object())
            r.fail("voice", "expected an object");
        d.voice.replyEnabled = r.flag(*voice, "voice", "replyEnabled", false);
        d.voice.provider = r.optionalText(*voice, "voice", "provider", "");
        d.voice.voiceID = r.optionalText(*voice, "voice", "voiceID", "");
    }
    return d;
}

PackDescription loadDescription(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionError(path.toStdString() + ": cannot be read (" + file.errorString().toStdString() + ")");
    QByteArray bytes = file.readAll();
    return parseDescription(bytes.toStdString(), path.toStdString());
}

} // namespace plumora::packgen

// The name-token rules: a clip name lower-cased, "-" read as "_", cut into tokens at "_" and
// "/", and tested by an ordered list of rules that only ever add roles. The quirks of prefix
// matching ("start" satisfies "star", "arms" satisfies "arm") are part of what packs rely on.

#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticAnalyzer.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

namespace plumora::CompanionAnimationSemanticAnalyzer {

namespace {

using Role = CompanionAnimationSemanticRole;

// The normalized name is kept as UTF-8: every word the rules test is ASCII, and an ASCII byte
// never occurs inside the encoding of another character, so byte tests give the same answers as
// tests on characters, at a fraction of the cost.
class AnimationNameTokens
{
public:
    explicit AnimationNameTokens(const QString& name)
        : m_normalized(name.toLower().replace(u'-', u'_').toStdString())
    {
        const std::string_view view(m_normalized);
        std::size_t start = 0;
        for (std::size_t i = 0; i <= view.size(); ++i) {
            if (i == view.size() || view[i] == '_' || view[i] == '/') {
                if (i > start) {
                    const std::string_view piece = view.substr(start, i - start);
                    if (std::find(m_tokens.begin(), m_tokens.end(), piece) == m_tokens.end())
                        m_tokens.push_back(piece);
                }
                start = i + 1;
            }
        }
        start = 0;
        for (std::size_t i = 0; i <= view.size(); ++i) {
            if (i == view.size() || view[i] == '/') {
                if (i > start)
                    m_segments.push_back(view.substr(start, i - start));
                start = i + 1;
            }
        }
    }

    // Some token equals the word or begins with it.
    bool token(std::string_view word) const
    {
        return std::any_of(m_tokens.begin(), m_tokens.end(),
                           [word](std::string_view t) { return t.starts_with(word); });
    }
    // Every word equals one of the tokens exactly.
    bool tokens(std::initializer_list<std::string_view> words) const
    {
        return std::all_of(words.begin(), words.end(), [this](std::string_view word) {
            return std::find(m_tokens.begin(), m_tokens.end(), word) != m_tokens.end();
        });
    }
    bool contains(std::string_view text) const { return m_normalized.find(text) != std::string::npos; }
    bool startsWith(std::string_view text) const { return std::string_view(m_normalized).starts_with(text); }
    const std::vector<std::string_view>& segments() const { return m_segments; }

    // The entering role for "phase1", the leaving one only for "phase3" without "phase2" or
    // "loop", and the loop role otherwise (no phase word at all included).
    Role phase(Role enter, Role loop, Role exit) const
    {
        if (token("phase1"))
            return enter;
        if (token("phase2") || token("loop") || !token("phase3"))
            return loop;
        return exit;
    }

private:
    std::string m_normalized;
    std::vector<std::string_view> m_tokens;
    std::vector<std::string_view> m_segments;
};

bool isLegacyPackIdSegment(std::string_view segment)
{
    for (std::string_view legacy : {"waddlo_0", "waddlo_1", "waddlo_2", "waddlo_3"}) {
        if (segment == legacy ||
            (segment.starts_with(legacy) && segment.size() > legacy.size() && segment[legacy.size()] == '_'))
            return true;
    }
    return false;
}

// The segment is already lower-cased.
bool isLowerLegacyNamespaceSegment(std::string_view segment)
{
    if (segment == "backup" || segment == "video")
        return true;
    for (std::string_view prefix : {"0_backup", "0.backup", "0_video", "0.video"})
        if (segment.starts_with(prefix))
            return true;
    return false;
}

} // namespace

bool isLegacyNamespaceSegment(QStringView segment)
{
    const QString lowered = segment.toString().toLower();
    if (lowered == u"backup" || lowered == u"video")
        return true;
    for (const char* prefix : {"0_backup", "0.backup", "0_video", "0.video"})
        if (lowered.startsWith(QLatin1StringView(prefix)))
            return true;
    return false;
}

bool isOnboardingAnimationName(QStringView animationName)
{
    return AnimationNameTokens(animationName.toString()).tokens({"onboarding"});
}

std::vector<CompanionAnimationSemanticRole> classifyRuntimeAnimation(const QString& animationName)
{
    const AnimationNameTokens n(animationName);
    CompanionAnimationSemanticRoleSet roles;
    auto add = [&roles](std::initializer_list<Role> added) {
        for (Role role : added)
            roles.insert(role);
    };

    if (n.contains("walking_search") || n.contains("search_loop"))
        add({Role::searchWalk, Role::walk, Role::curious});
    if (n.tokens({"emoji", "grab"}))
        add({Role::pickupLift});
    if (n.tokens({"emoji", "walking"}))
        add({Role::walk});
    if (n.tokens({"gift", "walking"})) {
        add({Role::walk});
        if (n.token("drop"))
            add({Role::pickupImpact});
    }
    if (n.tokens({"notch", "emoji"}))
        add({Role::attentionUser, Role::lookDown});
    if (std::any_of(n.segments().begin(), n.segments().end(), isLowerLegacyNamespaceSegment))
        add({Role::legacy});
    if (std::any_of(n.segments().begin(), n.segments().end(), isLegacyPackIdSegment))
        add({Role::legacy});
    if (n.startsWith("ai/"))
        add({Role::pose});
    if (n.contains("demo"))
        add({Role::demo});
    if (n.token("mouth"))
        add({Role::mouthShape});
    if (n.token("walking"))
        add({Role::walk});
    if (n.token("trotting"))
        add({Role::trot});
    if (n.token("running"))
        add({Role::run});
    if (n.token("idle"))
        add({Role::idle});
    if (n.token("turning"))
        add({Role::turn});
    if (n.token("sitting"))
        add({Role::sit});
    if (n.token("relaxing"))
        add({Role::sit, Role::comfortable, n.phase(Role::relaxEnter, Role::relaxLoop, Role::relaxExit)});
    if (n.token("sleeping")) {
        if (n.token("phase1") || n.token("start"))
            add({Role::drowsy, Role::tired});
        else if (n.token("phase3") || n.token("end") || n.token("exit"))
            add({Role::relaxExit});
        else
            add({Role::sleep});
    }
    if (n.contains("fall_asleep") || n.contains("sleep_a_start"))
        add({Role::sleep, Role::drowsy, Role::tired});
    if (n.token("wake") || n.token("waking") || n.tokens({"getting", "up"}) || n.tokens({"get", "up"}))
        add({Role::wake, Role::attentionUser});
    if (n.token("playing"))
        add({Role::play});
    if (n.token("bubblegum"))
        add({Role::play, Role::happy, Role::smile});
    if (n.token("graffiti"))
        add({Role::play, Role::happy, Role::attentionUser});
    if (n.token("napping")) {
        add({Role::comfortable});
        if (n.token("phase1"))
            add({Role::drowsy, Role::tired});
        else if (n.token("phase2") || n.token("loop") || !n.token("phase3"))
            add({Role::sleep});
        else
            add({Role::wake, Role::attentionUser});
    }
    if (n.token("popcorn"))
        add({Role::curious, Role::play, n.phase(Role::watchEnter, Role::watchLoop, Role::watchExit)});
    if (n.token("snacking") || n.token("sugarcube")) {
        add({Role::hungry, n.phase(Role::eatEnter, Role::eatLoop, Role::eatExit)});
        if (n.token("sugarcube")) {
            add({Role::happy, Role::play});
            if (n.token("stare"))
                add({Role::shy, Role::comfortable});
        }
    }
    if (n.token("videogame"))
        add({Role::play, Role::curious, n.phase(Role::watchEnter, Role::watchLoop, Role::watchExit)});
    if (n.token("dancing"))
        add({Role::dance, Role::happy, Role::play});
    if (n.tokens({"level", "up"}))
        add({Role::levelUp});
    if (n.token("spin") || n.contains("360_") || n.tokens({"90", "view"}))
        add({Role::spin});
    if (n.token("effect") || n.token("glitter") || n.token("spark"))
        add({Role::effect});
    if (n.contains("hearteffect"))
        add({Role::effect, Role::happy, Role::smile});
    if (n.token("tear"))
        add({Role::tear, Role::effect, Role::sad});
    if (n.token("sweat"))
        add({Role::sweat, Role::effect});
    if (n.tokens({"angry", "sign"}) || n.tokens({"angry", "mark"}))
        add({Role::angryMark, Role::effect, Role::angry});
    if (n.token("star") || n.token("sparkle"))
        add({Role::star, Role::effect});
    if (n.token("pose") || n.tokens({"90", "view"}))
        add({Role::pose});
    if (n.token("expression") || n.token("blush"))
        add({Role::expression});
    if (n.token("accessories") || n.token("accessory") || n.token("shoes") || n.token("hat"))
        add({Role::accessory});
    if ((n.token("body") && (n.token("control") || n.token("down") || n.token("up"))) || n.token("arm") ||
        n.token("hand") || n.token("feet") || n.token("leg") || n.tokens({"body", "looking", "user"}))
        add({Role::pose});
    if (n.token("jumping") || n.token("leaping")) {
        if (n.token("phase1"))
            add({Role::jumpTakeoff});
        else if (n.token("phase2"))
            add({Role::jumpAirborne});
        else if (n.token("phase3") || n.token("landing"))
            add({Role::jumpLanding});
        else
            add({Role::jumpAirborne});
    }
    if (n.token("landing"))
        add({Role::jumpLanding});
    if (n.tokens({"picking", "up"})) {
        add({Role::pickupLift});
        if (n.token("idle") && n.token("loop"))
            add({Role::pickupHold});
        if (n.token("fall") && (n.token("loop") || n.token("phase")))
            add({Role::pickupFall});
        if (n.tokens({"fall", "down", "high"}) || n.tokens({"fall", "loop", "high"}))
            add({Role::pickupImpactHigh, Role::pickupImpact});
        else if (n.tokens({"fall", "down"}))
            add({Role::pickupImpact});
    }
    if (n.token("eating"))
        add({n.phase(Role::eatEnter, Role::eatLoop, Role::eatExit)});
    if (n.token("drinking"))
        add({n.phase(Role::drinkEnter, Role::drinkLoop, Role::drinkExit)});
    if (n.token("watching"))
        add({Role::curious, n.phase(Role::watchEnter, Role::watchLoop, Role::watchExit)});
    if (n.contains("video_watch"))
        add({Role::curious, Role::watchLoop});
    if (n.token("sliding"))
        add({Role::play, n.phase(Role::slideEnter, Role::slideLoop, Role::slideExit)});
    if (n.token("patting"))
        add({Role::pet});
    if (n.token("nuzzle") || n.token("snuggle") || n.token("cuddle"))
        add({Role::pet, Role::comfortable, Role::smile});
    if (n.token("pointing"))
        add({Role::point, Role::attentionUser});
    if (n.token("click"))
        add({Role::click});
    if (n.token("visiting"))
        add({Role::visit, Role::curious});
    if (n.token("working"))
        add({Role::work});
    if (n.tokens({"look", "time"}))
        add({Role::lookTime});
    if (n.tokens({"check", "phone"}))
        add({Role::checkPhone});
    if (n.token("cleaning"))
        add({Role::clean, Role::work});
    if (n.tokens({"belly", "hold"}))
        add({Role::comfortable, Role::pose});
    if (n.token("burp"))
        add({Role::full});
    if (n.contains("/set_"))
        add({Role::accessory});
    if (n.token("happy"))
        add({Role::happy});
    if (n.token("laugh"))
        add({Role::laugh});
    if (n.token("sad") || n.token("cry") || n.token("sniff"))
        add({Role::sad});
    if (n.token("angry") || n.token("frustrat"))
        add({Role::angry});
    if (n.token("bored"))
        add({Role::bored});
    if (n.token("tired"))
        add({Role::tired, Role::sad});
    if (n.token("drowsy"))
        add({Role::drowsy, Role::tired});
    if (n.token("hungry"))
        add({Role::hungry});
    if (n.token("full"))
        add({Role::full});
    if (n.token("heartbroken"))
        add({Role::heartbroken, Role::sad});
    if (n.token("frightened") || n.token("scared"))
        add({Role::frightened});
    if (n.token("worried"))
        add({Role::frightened, Role::sad});
    if (n.token("startled"))
        add({Role::startled, Role::frightened});
    if (n.token("surprise"))
        add({Role::startled, Role::attentionUser});
    if (n.token("disgusted"))
        add({Role::disgusted});
    if (n.token("shy"))
        add({Role::shy});
    if (n.token("comfortable"))
        add({Role::comfortable});
    if (n.token("neutral"))
        add({Role::neutral});
    if (n.token("response")) {
        add({Role::attentionUser, Role::aiTexting});
        // The only rule that reads what the rules before it found.
        if (!roles.intersects({Role::angry, Role::happy, Role::laugh, Role::sad, Role::startled}))
            add({Role::neutral});
    }
    if (n.token("joyful"))
        add({Role::happy, Role::smile});
    if (n.token("panting"))
        add({Role::tired});
    if (n.token("sigh"))
        add({Role::tired, Role::sad});
    if (n.token("stretch") || n.token("stetch"))
        add({Role::comfortable, Role::relaxEnter});
    if (n.token("yawn"))
        add({Role::drowsy, Role::tired});
    if (n.token("peek"))
        add({Role::curious, Role::attentionUser});
    if (n.tokens({"notch", "peeking"}))
        add({Role::lookDown});
    if (n.token("reminder") || n.token("calendar"))
        add({Role::lookTime, Role::curious});
    if (n.tokens({"reminder", "stretch"}))
        add({Role::reminderStretch});
    if (n.tokens({"look", "user"}) || n.tokens({"looking", "user"}))
        add({Role::attentionUser});
    if (n.tokens({"look", "up"}))
        add({Role::lookUp});
    if (n.tokens({"look", "down"}) || n.tokens({"stare", "down"}))
        add({Role::lookDown});
    if (n.tokens({"look", "left"}))
        add({Role::lookLeft});
    if (n.tokens({"look", "right"}))
        add({Role::lookRight});
    if (n.token("blink"))
        add({Role::blink});
    if (n.tokens({"head", "tilt"}))
        add({Role::headTilt});
    if (n.tokens({"head", "scratch"}))
        add({Role::headScratch});
    if (n.tokens({"belly", "scratch"}) || n.tokens({"belly", "stroke"}))
        add({Role::bellyScratch});
    if (n.tokens({"excited", "arms"}))
        add({Role::excitedArms});
    if (n.tokens({"arms", "crossed"}))
        add({Role::armsCrossed});
    if (n.token("smiling"))
        add({Role::smile, Role::attentionUser});
    if (n.token("waving") || n.token("wave"))
        add({Role::wave});
    if (n.token("listening"))
        add({Role::aiListening, Role::attentionUser});
    if (n.token("thinking"))
        add({Role::aiThinking});
    if (n.token("texting"))
        add({Role::aiTexting});
    if (n.tokens({"nod", "yes"}))
        add({Role::agree, Role::attentionUser});
    if (n.tokens({"nod", "no"}))
        add({Role::disagree, Role::attentionUser});
    if (n.token("sneeze"))
        add({Role::sneeze});
    if (n.tokens({"music", "head", "bob"}))
        add({Role::dance, Role::happy, Role::play});
    if (n.token("music") && !n.token("loud"))
        add({Role::dance, Role::happy, Role::play});
    if (n.tokens({"music", "loud"}))
        add({Role::startled, Role::frightened});

    return roles.sortedByName();
}

} // namespace plumora::CompanionAnimationSemanticAnalyzer

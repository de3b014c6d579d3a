#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

#include <QStringList>

namespace plumora {

namespace {

// The bodies of one script, in field order; titles and instructions are the same for all.
struct ScriptBodies
{
    QString initialBubble;
    QString arrivalOne;
    QString arrivalTwo;
    QString openOrbit;
    QString orbitFound;
    QString chat;
    QString camera;
    QString nook;
    QString mute;
    QString chatHandoff;
};

OnboardingSpokenLine line(const QString& title, const QString& body,
                          std::optional<QString> instruction = std::nullopt)
{
    return {.title = title, .body = body, .instruction = std::move(instruction)};
}

CompanionOnboardingScript assemble(const QString& name, const ScriptBodies& bodies)
{
    const QString arrives = name + QStringLiteral(" arrives");
    return {
        .companionName = name,
        .initialBubble = line(arrives, bodies.initialBubble),
        .arrivalOne = line(arrives, bodies.arrivalOne),
        .arrivalTwo = line(arrives, bodies.arrivalTwo),
        .openOrbit = line(QStringLiteral("Open The Orbit"), bodies.openOrbit,
                          QStringLiteral("Click ") + name + QStringLiteral(" once")),
        .orbitFound = line(QStringLiteral("Orbit Found"), bodies.orbitFound),
        .chat = line(QStringLiteral("Chat"), bodies.chat),
        .camera = line(QStringLiteral("Camera"), bodies.camera),
        .nook = line(QStringLiteral("Nook"), bodies.nook),
        .mute = line(QStringLiteral("Mute"), bodies.mute),
        .chatHandoff =
            line(QStringLiteral("Your Turn"), bodies.chatHandoff, QStringLiteral("Talk to ") + name),
        .preloadedChatMessage = QStringLiteral("where are you from?"),
    };
}

// The radial tour's lines shared by the generic, zuva, dizo and doru scripts.
ScriptBodies withStandardTour(QString initialBubble, QString arrivalOne, QString arrivalTwo,
                              QString openOrbit)
{
    return {
        .initialBubble = std::move(initialBubble),
        .arrivalOne = std::move(arrivalOne),
        .arrivalTwo = std::move(arrivalTwo),
        .openOrbit = std::move(openOrbit),
        .orbitFound = QStringLiteral("there it is. quick tour first."),
        .chat = QStringLiteral("chat is where you talk to me by text or voice. i'll answer from right here."),
        .camera = QStringLiteral("camera grabs a quick screen moment."),
        .nook = QStringLiteral("nook sends me up to the top of your screen when you need focus."),
        .mute = QStringLiteral("mute turns my voice off, so i'll use speech bubbles."),
        .chatHandoff = QStringLiteral("okay, tour done. where are you from?"),
    };
}

CompanionOnboardingScript generic(const QString& name)
{
    return assemble(name, withStandardTour(
                              QStringLiteral("hi, i'm ") + name,
                              QStringLiteral("i'm ") + name + QStringLiteral(", and i'm on your screen now."),
                              QStringLiteral("i'll show you the basics, then we can talk properly."),
                              QStringLiteral("tap me once and i'll open my radial menu.")));
}

CompanionOnboardingScript zuva(const QString& name)
{
    return assemble(
        name,
        withStandardTour(QStringLiteral("yo. i'm zuva.\nnice spot, i'm just gonna vibe here."),
                         QStringLiteral("i'll show you the basics first.\nwon't take long."),
                         QStringLiteral("you can press control and alt once\nwhenever you wanna talk to me."),
                         QStringLiteral("anyway, tap me once and my\nradial menu pops open.")));
}

CompanionOnboardingScript dizo(const QString& name)
{
    return assemble(
        name, withStandardTour(
                  QStringLiteral("hi, i'm dizo.\ncomfy spot. i think i'll like it here."),
                  QStringLiteral("i'll show you the basics first.\nnice and easy, no rush."),
                  QStringLiteral("you can press control and alt once\nany time you want to talk to me."),
                  QStringLiteral("now tap me once and my radial\nmenu opens.")));
}

CompanionOnboardingScript doru(const QString& name)
{
    const QString first = QStringLiteral(
        "not sure what that was... anyway, this spot is not that bad... so, this is your place...");
    const QString second = QStringLiteral("what's your name, btw?");
    return assemble(name, withStandardTour(first, second, first + QLatin1Char(' ') + second,
                                           QStringLiteral("tap me once and my radial menu pops open.")));
}

CompanionOnboardingScript doge(const QString& name)
{
    return assemble(
        name,
        {
            .initialBubble = QStringLiteral("hello, friend."),
            .arrivalOne = QStringLiteral(
                "hi there, i'm kabo. you likely know me as doge.\nreally nice to be here with you."),
            .arrivalTwo =
                QStringLiteral("i'll show you around gently, then we can settle in and talk for real."),
            .openOrbit = QStringLiteral(
                "tap me once and my radial menu will open.\nit keeps the useful little things close by."),
            .orbitFound = QStringLiteral("there it is.\ni'll walk you through it quickly, nice and easy."),
            .chat = QStringLiteral("first, chat\nthat's where you can talk to me by text or voice. i'll "
                                   "answer from right here. you can also say hey ") +
                    name + QStringLiteral(", or double click alt."),
            .camera = QStringLiteral("camera keeps a screen moment\nuse it when you want to remember "
                                     "something, share an outfit, or save a little desktop memory."),
            .nook = QStringLiteral("nook sends me to the top of your screen.\nit's a quiet lookout spot for "
                                   "when you need focus or you're taking a meeting."),
            .mute =
                QStringLiteral("mute turns my voice off.\ni'll still stay with you through speech bubbles."),
            .chatHandoff =
                QStringLiteral("all done, dear.\ntell me where you're from, and we'll begin properly."),
        });
}

CompanionOnboardingScript waddlo(const QString& name)
{
    return assemble(
        name,
        {
            .initialBubble = QStringLiteral("alright. i'm ") + name,
            .arrivalOne =
                QStringLiteral("i'm ") + name +
                QStringLiteral(
                    ". apparently i live on your screen now.\nlegal? emotionally confusing? let's continue."),
            .arrivalTwo = QStringLiteral("i'll show you the controls before i start charging rent.\nquick "
                                         "tour. minimal waddling. probably."),
            .openOrbit =
                QStringLiteral("tap me once and my radial menu opens.\nit's the tiny command igloo."),
            .orbitFound = QStringLiteral("there it is.\nbeautiful little circle of responsibility."),
            .chat = QStringLiteral("first, chat\nthat's where you talk to me by text or voice. i'll answer "
                                   "here, because this is my job now. you can also say hey ") +
                    name + QStringLiteral(", or double click alt."),
            .camera = QStringLiteral("camera grabs a screen moment\nuseful for outfits, evidence, or proving "
                                     "your desktop had a strange penguin on it."),
            .nook = QStringLiteral(
                "nook sends me up to the top of your screen.\nquiet perch. premium penguin real estate."),
            .mute = QStringLiteral(
                "mute turns my voice off.\ni'll use speech bubbles and silently judge the room."),
            .chatHandoff = QStringLiteral("training complete.\ntalk to me. where are you from?"),
        });
}

// The Pebble Pals, in the family's order: fennick, wuzzle, drimble.
CompanionOnboardingScript fennick(const QString& name)
{
    return assemble(
        name, {
                  .initialBubble = QStringLiteral("hey."),
                  .arrivalOne = QStringLiteral("i'm fennick."),
                  .arrivalTwo = QStringLiteral("i live here now.\ni'll keep you company. quietly."),
                  .openOrbit = QStringLiteral("tap me once.\nthe radial menu opens."),
                  .orbitFound = QStringLiteral("there.\nsmall menu. useful."),
                  .chat = QStringLiteral("chat is for talking.\ntext or voice. i answer here. usually."),
                  .camera = QStringLiteral("camera saves a screen moment.\nfor outfits. or evidence."),
                  .nook = QStringLiteral("nook sends me up top.\nquiet place. good for work."),
                  .mute = QStringLiteral("mute turns my voice off.\nbubbles only."),
                  .chatHandoff = QStringLiteral("ok. training done.\nwhere are you from?"),
              });
}

CompanionOnboardingScript wuzzle(const QString& name)
{
    return assemble(
        name,
        {
            .initialBubble = QStringLiteral("hiiii"),
            .arrivalOne = QStringLiteral("i'm wuzzle and i am SO happy you found me"),
            .arrivalTwo = QStringLiteral("this is already fun. we are definitely doing things together. "
                                         "talking, exploring, outfits, maybe snacks if this app has taste"),
            .openOrbit = QStringLiteral(
                "tap me once and my radial menu pops open\nit's like a tiny emergency bag but cuter"),
            .orbitFound = QStringLiteral("YES there it is\nokay quick tour. quick quick. i promise"),
            .chat = QStringLiteral("first, chat\nthat's where you talk to me by text or voice, and i'll "
                                   "answer right here. you can also say hey ") +
                    name + QStringLiteral(", or double click alt"),
            .camera = QStringLiteral("camera grabs a screen moment\nfor outfits, drama, or evidence when "
                                     "fennick says he didn't do it"),
            .nook = QStringLiteral("nook sends me up to the top of your screen\ntiny balcony. very official. "
                                   "good when you need focus or a meeting face"),
            .mute = QStringLiteral("mute turns my voice off\nrude but fair. i'll use speech bubbles instead"),
            .chatHandoff = QStringLiteral("okay training wheels off\ntalk to me. where are you from?"),
        });
}

CompanionOnboardingScript drimble(const QString& name)
{
    return assemble(
        name,
        {
            .initialBubble = QStringLiteral("hi"),
            .arrivalOne = QStringLiteral("i'm drimble."),
            .arrivalTwo = QStringLiteral("small screen. enough room.\nwe'll make it work."),
            .openOrbit = QStringLiteral("tap me once.\nmy radial menu opens."),
            .orbitFound = QStringLiteral("good.\nquick tour."),
            .chat =
                QStringLiteral(
                    "chat is where you talk to me.\ntext or voice. i answer here. you can also say hey ") +
                name + QStringLiteral(", or double click alt."),
            .camera =
                QStringLiteral("camera captures a screen moment.\nuseful when something needs remembering."),
            .nook = QStringLiteral("nook sends me to the notch.\nquiet spot. fewer interruptions."),
            .mute = QStringLiteral("mute turns my voice off.\nspeech bubbles stay."),
            .chatHandoff = QStringLiteral("done.\nwhere are you from?"),
        });
}

bool isBlankSeparator(QChar character)
{
    return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r';
}

QString capitalisedWords(const QString& text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar& character : result) {
        if (isBlankSeparator(character)) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            character = character.toUpper();
        wordStart = false;
    }
    return result;
}

} // namespace

QString CompanionOnboardingScript::nameForPack(const QString& packID, const QString& displayName)
{
    return displayName.isEmpty() ? capitalisedWords(packID) : displayName;
}

CompanionOnboardingScript CompanionOnboardingScript::script(const CompanionPack& pack)
{
    const QString name = nameForPack(pack.id(), pack.displayName());
    const QString& id = pack.id();
    using Builder = CompanionOnboardingScript (*)(const QString&);
    const QStringList pebblePals = CompanionFamilies::packIDs(CompanionFamilies::pebblePalsFamilyID);
    const Builder pebblePalsBuilders[] = {fennick, wuzzle, drimble};
    for (qsizetype index = 0; index < pebblePals.size() && index < qsizetype(std::size(pebblePalsBuilders));
         ++index)
        if (id == pebblePals[index])
            return pebblePalsBuilders[index](name);
    const std::pair<QStringView, Builder> named[] = {
        {u"doge", doge}, {u"zuva", zuva}, {u"dizo", dizo}, {u"doru", doru}};
    for (const auto& [packID, builder] : named)
        if (id == packID)
            return builder(name);
    if (id.startsWith(QStringLiteral("waddlo_")))
        return waddlo(name);
    return generic(name);
}

} // namespace plumora

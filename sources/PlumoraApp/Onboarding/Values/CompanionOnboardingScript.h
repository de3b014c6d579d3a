#pragma once

#include <QString>

#include <optional>

namespace plumora {

class CompanionPack;

// One scripted line: the heading, the words spoken and shown (a line break splits the display
// lines) and the call to action while the step waits for the user, if it asks for anything.
struct OnboardingSpokenLine
{
    QString title;
    QString body;
    std::optional<QString> instruction;

    friend bool operator==(const OnboardingSpokenLine&, const OnboardingSpokenLine&) = default;
};

// Everything a companion says during its onboarding, built on demand for a pack and never
// stored.
struct CompanionOnboardingScript
{
    QString companionName;
    OnboardingSpokenLine initialBubble;
    OnboardingSpokenLine arrivalOne;
    OnboardingSpokenLine arrivalTwo;
    OnboardingSpokenLine openOrbit;
    OnboardingSpokenLine orbitFound;
    OnboardingSpokenLine chat;
    OnboardingSpokenLine camera;
    OnboardingSpokenLine nook;
    OnboardingSpokenLine mute;
    OnboardingSpokenLine chatHandoff;
    QString preloadedChatMessage;

    // The script the pack's ID picks, with the pack's name in it. Never fails: an ID no script
    // is written for gets the generic one.
    static CompanionOnboardingScript script(const CompanionPack& pack);
    // The name the lines use: the display name when it is not empty, else the capitalised ID.
    static QString nameForPack(const QString& packID, const QString& displayName);

    friend bool operator==(const CompanionOnboardingScript&, const CompanionOnboardingScript&) = default;
};

} // namespace plumora

#pragma once

#include "PlumoraApp/Tools/ToolConsent.h"

namespace plumora {

// The person's permission for the music tool to control a player: one for Spotify, one for
// every other music player. The answer is kept under the permission's name, which a refusal
// also names to the model.
namespace MusicConsentQuestions {

struct Permission
{
    ToolConsent::Question question;
    // What the tool answers while the permission is refused.
    QString refusal;
};

Permission spotify();
Permission musicPlayer();

} // namespace MusicConsentQuestions

} // namespace plumora

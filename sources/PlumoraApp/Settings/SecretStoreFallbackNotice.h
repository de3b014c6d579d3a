#pragma once

namespace plumora {

class AppStatusModel;
class SecretStoreFallback;

// The status line tells the person, once per install, that the program's secrets (the sign-in,
// the chat history's key, the local account service's keys) are in a file protected by file
// permissions only: now when they already are, else as soon as they go there. Both outlive the
// connection. A Secret Service that did not answer in time is told at every run it happens in.
// Once the keyring answers again and takes the secrets, a notice still on the line is cleared.
void showSecretStoreFallbackNotice(SecretStoreFallback& fallback, AppStatusModel& status);

} // namespace plumora

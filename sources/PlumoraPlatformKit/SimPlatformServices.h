#pragma once

#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

class Clock;
class SimAccessibilitySettings;
class SimApplicationLauncher;
class SimApplicationMonitor;
class SimAudioOutput;
class SimInputIdleSource;
class SimModifierKeyMonitor;
class SimPointerSource;
class SimScreenProvider;
class SimSecretStore;
class SimSleepMonitor;
class SimWindowManagerHints;
class SimWindowListSource;
class SimAccessibilityTree;
class SimBrowserAwarenessObserver;
class SimPrivacyPermissionBackend;
class SimScreenCaptureSource;
class SimScreenInactivityMonitor;
class SimWebAuthSession;
class SimSpeechAudioPlayer;
class SimAudioCapture;
class SimAudioDeviceInfo;
class SimSpeechRecognitionEngine;
class SimFileManagerReveal;
class SimUserNotifications;
class SimTrayHost;
class SimAudioProcessActivitySource;
class SimProcessTerminationWatcher;
class SimCalendarStore;
class SimTaskStore;
class SimPasteboard;
class SimShareServices;
class SimMediaPlayers;
class SimSyntheticKeys;
class SimWindowSnapshotter;

// The scripting side of a Sim bundle: the same objects the bundle owns, typed so tests and the
// automation harness can drive them. Valid while the bundle lives.
struct SimPlatform
{
    SimScreenProvider* screens = nullptr;
    SimApplicationMonitor* applications = nullptr;
    SimInputIdleSource* inputIdle = nullptr;
    SimModifierKeyMonitor* modifierKeys = nullptr;
    SimPointerSource* pointer = nullptr;
    SimAccessibilitySettings* accessibility = nullptr;
    SimWindowManagerHints* windowManager = nullptr;
    SimSleepMonitor* sleep = nullptr;
    SimSecretStore* secrets = nullptr;
    SimAudioOutput* audio = nullptr;
    SimWindowListSource* windowList = nullptr;
    SimAccessibilityTree* accessibilityTree = nullptr;
    SimBrowserAwarenessObserver* browserObserver = nullptr;
    SimPrivacyPermissionBackend* permissions = nullptr;
    SimScreenCaptureSource* screenCapture = nullptr;
    SimWindowSnapshotter* windowSnapshots = nullptr;
    SimScreenInactivityMonitor* screenInactivity = nullptr;
    SimWebAuthSession* webAuth = nullptr;
    SimSpeechAudioPlayer* speechPlayer = nullptr;
    SimAudioCapture* audioCapture = nullptr;
    SimAudioDeviceInfo* audioDevices = nullptr;
    SimSpeechRecognitionEngine* speechRecognition = nullptr;
    SimFileManagerReveal* fileManager = nullptr;
    SimApplicationLauncher* applicationLauncher = nullptr;
    SimUserNotifications* notifications = nullptr;
    SimTrayHost* trayHost = nullptr;
    SimAudioProcessActivitySource* audioProcesses = nullptr;
    SimProcessTerminationWatcher* processTermination = nullptr;
    SimCalendarStore* calendar = nullptr;
    SimTaskStore* tasks = nullptr;
    SimPasteboard* pasteboard = nullptr;
    SimShareServices* shareServices = nullptr;
    SimMediaPlayers* mediaPlayers = nullptr;
    SimSyntheticKeys* syntheticKeys = nullptr;
};

// An in-memory desktop. Idle time runs on `clock`, which must outlive the bundle. When
// `scripting` is given, it receives the Sim objects.
PlatformServices makeSimPlatformServices(Clock& clock, SimPlatform* scripting = nullptr);

} // namespace plumora

#include "PlumoraPlatformKit/Audio/AudioInputTransport.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

struct TransportCase
{
    const char* name;
    AudioSourceAttachment source;
    std::optional<QString> label;
};

class AudioInputTransportTable : public ::testing::TestWithParam<TransportCase>
{
};

TEST_P(AudioInputTransportTable, LabelsHowTheSourceIsAttached)
{
    EXPECT_EQ(audioInputTransportLabel(GetParam().source), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioInputTransportTable,
    ::testing::Values(
        TransportCase{"usbMicrophone", {false, "usb", "webcam", "sound"}, QStringLiteral("usb")},
        TransportCase{
            "bluetoothHeadset", {false, "bluetooth", "headset", "sound"}, QStringLiteral("bluetooth")},
        TransportCase{"laptopMicrophone", {false, "pci", "internal", "sound"}, QStringLiteral("built_in")},
        TransportCase{"onBoardWithoutFormFactor", {false, "pci", "", "sound"}, QStringLiteral("built_in")},
        TransportCase{"monitorOfASink", {true, "pci", "internal", "monitor"}, QStringLiteral("virtual")},
        TransportCase{"nullSource", {false, "", "", "abstract"}, QStringLiteral("virtual")},
        TransportCase{
            "firewireInterface", {false, "firewire", "", "sound"}, QStringLiteral("other_firewire")},
        TransportCase{"nothingSaid", {false, "", "", ""}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora

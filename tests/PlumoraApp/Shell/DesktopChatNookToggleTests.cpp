#include "PlumoraApp/Shell/DesktopChatNookToggle.h"
#include "PlumoraApp/ShellHosts/DesktopChatNookControls.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora {
namespace {

// The model's desktop chat and the overlay, writing what is asked of them into one log.
class LoggingDesktopChat final : public DesktopChatNookControls
{
public:
    explicit LoggingDesktopChat(QStringList& log) : m_log(log) {}

    bool desktopChatExpanded() const override { return expanded; }
    void dismissDesktopActionMenu(bool preservingChatComposer) override
    {
        m_log << QStringLiteral("dismiss preserving=%1").arg(preservingChatComposer);
        if (!preservingChatComposer)
            expanded = false;
    }
    void openDesktopChatComposer() override
    {
        m_log << QStringLiteral("open composer");
        expanded = true;
    }
    quint64 desktopChatFocusToken() const override { return token; }
    void setDesktopChatFocusToken(quint64 value) override
    {
        m_log << QStringLiteral("focus token %1").arg(value);
        token = value;
    }

    bool expanded = false;
    quint64 token = 0;

private:
    QStringList& m_log;
};

class LoggingChatOverlay final : public OverlayHost
{
public:
    explicit LoggingChatOverlay(QStringList& log) : m_log(log) {}

    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override { m_log << QStringLiteral("sync visibility"); }
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override { m_log << QStringLiteral("focus overlay"); }
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}

private:
    QStringList& m_log;
};

class DesktopChatNookToggleTest : public ::testing::Test
{
protected:
    QStringList log;
    LoggingDesktopChat chat{log};
    LoggingChatOverlay overlay{log};
};

TEST_F(DesktopChatNookToggleTest, OpensTheClosedChatWithTheKeyboardFocus)
{
    chat.token = 41;
    toggleDesktopChatNook(chat, overlay);
    EXPECT_EQ(log, QStringList({"open composer", "focus overlay", "focus token 42", "sync visibility"}));
    EXPECT_TRUE(chat.expanded);
}

TEST_F(DesktopChatNookToggleTest, ClosesTheOpenChatAndKeepsTheOverlayInStep)
{
    chat.expanded = true;
    toggleDesktopChatNook(chat, overlay);
    EXPECT_EQ(log, QStringList({"dismiss preserving=0", "sync visibility"}));
    EXPECT_FALSE(chat.expanded);
    EXPECT_EQ(chat.token, 0u) << "closing takes no focus";
}

TEST_F(DesktopChatNookToggleTest, EveryOpeningMovesTheFocusTokenOn)
{
    for (int toggle = 0; toggle < 4; ++toggle)
        toggleDesktopChatNook(chat, overlay);
    EXPECT_EQ(chat.token, 2u);
    EXPECT_FALSE(chat.expanded);
}

} // namespace
} // namespace plumora

/*
 * Tests window listing and activation against a private Xvfb server, which is started once for the
 * whole suite. Each test opens its own Xlib connection, makes windows with make_window, and then
 * reads stacking order and focus through XQueryTree and XGetInputFocus. DISPLAY points at the
 * server only while a test runs. Every fixture test skips when Xvfb cannot start.
 */
#include "lapscope/platform/top_level_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "lapscope/platform/system_helpers.h"
#include "support/xvfb_server.h"

// Xlib's macros (None, Bool, Status) clash with other headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace lapscope {
namespace {

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    // Keeps the old value, if there was one, so the destructor can restore it or unset the
    // variable when there was none.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A copy would restore the variable a second time in its own destructor.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class TopLevelWindowsTest : public testing::Test {
protected:
    // The suite shares one server, made before the first test and deleted after the last.
    static void SetUpTestSuite() { server_ = new XvfbServer("640x480x24"); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        // display() is empty when the server could not be started.
        if (!server_->display())
            GTEST_SKIP() << "Xvfb is not available";
        display_variable_.emplace("DISPLAY", server_->display());
        x_ = XOpenDisplay(server_->display()->c_str());
        ASSERT_NE(x_, nullptr);
    }
    void TearDown() override
    {
        if (x_)
            XCloseDisplay(x_);  // takes this test's windows with it
    }

    Window root() const { return DefaultRootWindow(x_); }
    Atom atom(const char* name) const { return XInternAtom(x_, name, False); }

    // A mapped window; the title goes into _NET_WM_NAME (UTF-8) or WM_NAME.
    Window make_window(const std::string& title, bool net_wm_name = false, Window parent = 0, bool map = true)
    {
        // A 100x80 window at 10,10 with no border, made a child of the root unless a parent is
        // given.
        const Window window = XCreateSimpleWindow(x_, parent ? parent : root(), 10, 10, 100, 80, 0, 0, 0);
        if (net_wm_name)
            XChangeProperty(x_, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
        else if (!title.empty())
            XStoreName(x_, window, title.c_str());
        if (map)
            XMapWindow(x_, window);
        // Syncing makes sure the server holds the window and its properties before the code under
        // test queries them over its own connection.
        XSync(x_, False);
        return window;
    }

    Window topmost() const
    {
        Window root_return = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(x_, root(), &root_return, &parent, &children, &count);
        // XQueryTree lists children bottom first, so the last child is the topmost; with no
        // children the result is 0.
        const Window top = count ? children[count - 1] : 0;
        XFree(children);
        return top;
    }

    Window focus() const
    {
        Window window = 0;
        int revert = 0;
        XGetInputFocus(x_, &window, &revert);
        return window;
    }

    Display* x_ = nullptr;

private:
    static XvfbServer* server_;
    std::optional<ScopedEnvironment> display_variable_;
};

XvfbServer* TopLevelWindowsTest::server_ = nullptr;

TEST_F(TopLevelWindowsTest, ListsViewableWindowsBottomFirstWithTheirTitles)
{
    const Window first = make_window("Caf\xC3\xA9 racer", true);
    // An unmapped window is not viewable, so the list must leave it out.
    make_window("hidden helper", false, 0, false);
    const Window second = make_window("plain name");

    const auto windows = top_level_windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].id, first);
    EXPECT_EQ(windows[0].title, "Caf\xE9 racer");  // Windows-1252
    EXPECT_EQ(windows[1].id, second);
    EXPECT_EQ(windows[1].title, "plain name");
}

TEST_F(TopLevelWindowsTest, ActivatesTheLowestOfTheMatchingSimulatorWindows)
{
    const Window lowest = make_window("quillet 2002 v1.14", true);
    make_window("QUILLET 2002 V1.14 - Monaco");
    const Window other = make_window("Editor");
    // The window created last starts on top.
    ASSERT_EQ(topmost(), other);

    activate_simulator_window();

    // Both titles match; the lowest of the matches is raised and focused.
    EXPECT_EQ(topmost(), lowest);
    EXPECT_EQ(focus(), lowest);
}

TEST_F(TopLevelWindowsTest, NothingChangesWithoutASimulatorWindow)
{
    // Without the trailing V this title does not match, so nothing may move.
    make_window("QUILLET 2002");
    const Window other = make_window("Editor");
    const Window focus_before = focus();

    activate_simulator_window();

    EXPECT_EQ(topmost(), other);
    EXPECT_EQ(focus(), focus_before);
}

TEST_F(TopLevelWindowsTest, FramedWindowIsFoundByItsClientsTitle)
{
    // What a window manager makes: an untitled frame holding the program's window, which
    // carries WM_STATE.
    const Window frame = make_window("");
    const Window client = make_window("QUILLET 2002 V1.14", false, frame);
    // Format 32 properties are passed to Xlib as longs: the state, then an icon window of 0.
    const long state[2] = {1 /* NormalState */, 0};
    XChangeProperty(x_, client, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state), 2);
    make_window("Editor");
    XSync(x_, False);

    const auto windows = top_level_windows();
    ASSERT_EQ(windows.size(), 2u);
    // The frame is listed as the top-level window but carries its client's title. Activation
    // raises the frame and gives focus to the client.
    EXPECT_EQ(windows[0].id, frame);
    EXPECT_EQ(windows[0].title, "QUILLET 2002 V1.14");

    activate_simulator_window();
    EXPECT_EQ(topmost(), frame);
    EXPECT_EQ(focus(), client);
}

TEST_F(TopLevelWindowsTest, GoneWindowIsNotActivated)
{
    const Window window = make_window("QUILLET 2002 V1");
    XDestroyWindow(x_, window);
    XSync(x_, False);
    // A destroyed window cannot be activated, so the call returns false.
    EXPECT_FALSE(activate_window(window));
}

TEST(TopLevelWindows, WithoutAnXDisplayThereAreNone)
{
    // With DISPLAY unset, the list is empty, activation returns false, and
    // activate_simulator_window must simply return.
    const ScopedEnvironment no_display("DISPLAY", std::nullopt);
    EXPECT_TRUE(top_level_windows().empty());
    EXPECT_FALSE(activate_window(1));
    activate_simulator_window();
}

}  // namespace
}  // namespace lapscope

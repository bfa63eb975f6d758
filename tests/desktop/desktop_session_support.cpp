// Every test here runs on a real X server with a window manager, at the screen size CTest
// names in LAPSCOPE_TEST_SCREEN, and the program's windows talk to it as on a driver's desktop.

#include <cstdlib>
#include <memory>

#include "support/qt_test_application.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"

namespace lapscope {
namespace {

class DesktopSession : public QtTestApplication {
public:
    DesktopSession() : QtTestApplication("tests_desktop") {}

    void SetUp() override
    {
        const char* screen = std::getenv("LAPSCOPE_TEST_SCREEN");
        x_server_ = std::make_unique<XvfbServer>(std::string(screen && *screen ? screen : "1366x768") + "x24");
        ASSERT_TRUE(x_server_->display()) << "Xvfb did not start";
        window_manager_ = std::make_unique<WindowManager>(*x_server_->display());
        ASSERT_TRUE(window_manager_->running()) << "openbox did not start";
        setenv("DISPLAY", x_server_->display()->c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        QtTestApplication::SetUp();
    }
    void TearDown() override
    {
        QtTestApplication::TearDown();
        window_manager_.reset();
        x_server_.reset();
    }

private:
    std::unique_ptr<XvfbServer> x_server_;
    std::unique_ptr<WindowManager> window_manager_;
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new DesktopSession);

}  // namespace
}  // namespace lapscope

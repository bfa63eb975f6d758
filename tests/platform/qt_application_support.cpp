// One QApplication for the whole test program, with private config and runtime folders so no
// test reads or writes the user's own settings.

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "support/temp_folder.h"

namespace {

class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.path().c_str(), 1);  // mkdtemp made it 0700
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    lapscope::TempFolder home_;
    int argc_ = 1;
    char name_[16] = "tests_platform";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

#pragma once

// One QApplication for a whole test program, with private config and runtime folders so no
// test reads or writes the user's own settings. A test folder registers it once:
//   [[maybe_unused]] testing::Environment* const environment =
//       testing::AddGlobalTestEnvironment(new lapscope::QtTestApplication("tests_analysis"));

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace lapscope {

class QtTestApplication : public testing::Environment {
public:
    explicit QtTestApplication(std::string program_name) : name_(std::move(program_name)) {}

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (home_.path() / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.path().c_str(), 1);  // mkdtemp made it 0700
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        argv_[0] = name_.data();
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

private:
    TempFolder home_;
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application_;
};

}  // namespace lapscope

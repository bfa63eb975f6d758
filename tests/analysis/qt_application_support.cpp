/*
 * Registers a QtTestApplication named "tests_analysis" as this test program's global environment.
 */
#include "support/qt_test_application.h"

namespace {

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new lapscope::QtTestApplication("tests_analysis"));

}  // namespace

// The upcall table as the unit tests start from it: every entry the programs
// fill at start-up, but the function and system-variable dispatch and the
// callback dispatcher at their fallbacks, which the fixtures that need them
// install themselves.
#include <gtest/gtest.h>

#include "core/upcalls.h"
#include "interpreter/activation_loop.h"

namespace {

class UpcallsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    InstallInterpreterUpcalls();
    Upcalls.CallFunction = DefaultCallFunction;
    Upcalls.GetSystemVar = DefaultGetSystemVar;
    Upcalls.CallbackDispatch = nullptr;
  }
};

const auto* const Registered = ::testing::AddGlobalTestEnvironment(new UpcallsEnvironment);

}  // namespace

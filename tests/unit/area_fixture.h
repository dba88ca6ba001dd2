// Test fixture for memory areas, structures and objects: the executor
// fixture with empty structure tables and WITH state, the hooks of member
// access and area assignment installed, and readers of area records and
// their bytes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "core/area_record.h"
#include "core/function_dispatch.h"
#include "core/structures.h"
#include "core/with_state.h"
#include "exec/upcall_setup.h"
#include "exec_fixture.h"

class AreaTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    ResetObjectState();
    InstallUpcalls();
  }
  void TearDown() override {
    ResetObjectState();
    ExecTest::TearDown();
  }
  static void ResetObjectState() {
    ClearStructures();
    WithPrefix.clear();
    MethodObject.clear();
    WithDepth = 0;
  }

  // The area record of a "#" variable.
  static Bereich& Area(const std::string& upperName) {
    TVar* var = Variable(upperName);
    EXPECT_NE(var, nullptr) << upperName;
    static Bereich none;
    return var && var->Cell ? var->Cell->Area : none;
  }
  // The bytes at an address as a string.
  static std::string Bytes(uint64_t address, size_t count) {
    return std::string(reinterpret_cast<const char*>(uintptr_t(address)), count);
  }
  static int32_t LongAt(uint64_t address) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(uintptr_t(address)), 4);
    return v;
  }
  static int32_t StructIndexOf(const std::string& name) { return FindStructNewest(name); }
};

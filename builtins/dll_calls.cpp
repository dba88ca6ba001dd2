// The DLL-call dispatcher: argument words from evaluated values, the checks of
// convention and count, and the call through the assembly thunk, which places
// every word in its integer register and its vector register (first four) or
// on the stack (the rest), so integers and single floats arrive alike.
#include "builtins/dll_calls.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "core/error_reporting.h"
#include "core/message_box.h"
#include "core/message_table.h"
#include "gui/common_controls.h"
#include "gui/main_window.h"

extern "C" int64_t DllCallThunk(const void* function, const uint64_t* words, uint64_t count);

uint64_t DllArgWord(const TRPar& value, const std::string& text) {
  uint32_t bits;
  switch (value.ValueType) {
    case VT_FLOAT: {
      const float single = DoubleToSingle(value.FloatValue);
      std::memcpy(&bits, &single, sizeof bits);
      return bits;
    }
    case VT_SINGLE:
      std::memcpy(&bits, &value.SingleValue, sizeof bits);
      return bits;
    case VT_STRING:
      return reinterpret_cast<uintptr_t>(text.c_str());
    default:
      return static_cast<uint64_t>(value.Int64Value);
  }
}

void TDllArgs::Add(TRPar&& value) {
  if (Count < DllArgSlots) {
    Texts[Count] = value.ValueType == VT_STRING ? std::move(value.Text) : std::string();
    Words[Count] = DllArgWord(value, Texts[Count]);
  }
  ++Count;
}

void TDllArgs::Add(const TRPar& value) {
  TRPar copy = value;
  Add(std::move(copy));
}

void TDllArgs::AddWord(uint64_t word) {
  if (Count < DllArgSlots) Words[Count] = word;
  ++Count;
}

int64_t CallDllFunction(const std::string& convention, int64_t address, int count,
                        const uint64_t* words) {
  const bool stdcall = convention == "STDCALL";
  if (!stdcall && convention != "CDECL") {
    RaiseError(Err::UnknownCallConv, convention);
    return 0;
  }
  if (count < 0 || count > MaxDllArgs) {
    if (stdcall) {
      HWND owner = MainWindow && IsWindow(MainWindow) ? MainWindow : nullptr;
      ShowMessageBox(owner, "Mehr als 15 Parameter!", "Fehler", MB_OK | MB_ICONINFORMATION);
    } else {
      RaiseError(Err::ParamCountRange, "");
    }
    return 0;
  }
  // Address 0 is no function (an import that failed, a handle not set):
  // the call gives 0 instead of jumping there.
  if (address == 0) return 0;
  // The thunk reads at least four words; unused ones are 0.
  uint64_t slots[DllArgSlots] = {};
  if (count > 0) std::memcpy(slots, words, sizeof(uint64_t) * count);
  // The called code may make windows or controls by class name.
  PrepareWindowClasses();
  return DllCallThunk(reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), slots,
                      static_cast<uint64_t>(count));
}

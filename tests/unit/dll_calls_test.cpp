// Unit tests of native DLL calls through the project's test DLL and system
// DLLs: argument placement (integers and single floats, register and stack
// positions), 64-bit pointers above 4 GiB, the refusals, the export reader,
// IMPORTDLL/IMPORTFUNC/USEDLL/FREEDLL on evaluated arguments, the module
// registry, the 30 callback entry points with their hand-over from other
// threads, and PROCADDR's binding table.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "builtins/dll_calls.h"
#include "builtins/dll_exports.h"
#include "builtins/dll_import.h"
#include "builtins/dll_library.h"
#include "builtins/dll_modules.h"
#include "core/head_lines.h"
#include "core/settings.h"
#include "core/callback_entries.h"
#include "core/callback_handover.h"
#include "core/callback_slots.h"
#include "core/error_reporting.h"
#include "core/imported_functions.h"
#include "core/program_lines.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "core/values.h"
#include "gui/string_list.h"
#include "tests/unit/box_answerer.h"
#include "tests/unit/coded_executor.h"

namespace {

// Calls functions of real modules and checks both directions of the border to native code. Going
// out, TDllArgs turns values into 64-bit words, CallDllFunction passes them, and the import
// functions enter addresses in DllFunctionTable under upper-case names. Coming in, native code
// calls an entry address, and the call reaches Upcalls.CallbackDispatch on the GUI thread with its
// set and argument count. The fixtures replace the settings, the function table, the debug sink
// and the callback slots, which are global. A refused call leaves its number in ErrorNumber, which
// TakeError reads and clears between checks.
constexpr char TestDllName[] = "tolmic_testdll.dll";
constexpr int64_t FourGiB = int64_t{1} << 32;

// The module is loaded on first use and this reference is kept to the end of the process, so
// function addresses stay valid when a test frees its own handle.
HMODULE TestDll() {
  static HMODULE module = LoadLibraryA(TestDllName);
  return module;
}

// A name the DLL does not export gives 0, which is what GetProcAddress returns as null.
int64_t TestFn(const char* name) {
  return reinterpret_cast<intptr_t>(GetProcAddress(TestDll(), name));
}

int64_t Kernel32Fn(const char* name) {
  return reinterpret_cast<intptr_t>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name));
}

// The same number goes into several fields, as an evaluated expression would have it; IntValue
// keeps the low 32 bits of i, Int64Value the whole.
TRPar Value(uint8_t type, int64_t i, double f, const std::string& text) {
  TRPar v;
  v.ValueType = type;
  v.IntValue = static_cast<int32_t>(i);
  v.Int64Value = i;
  v.FloatValue = f;
  v.SingleValue = static_cast<float>(f);
  v.Text = text;
  return NormalizeResult(v);
}
TRPar Int64(int64_t i) { return Value(VT_INT64, i, 0, ""); }
TRPar Float(double f) { return Value(VT_FLOAT, 0, f, ""); }
TRPar Single(float f) { return Value(VT_SINGLE, 0, f, ""); }
TRPar Text(const std::string& s) { return Value(VT_STRING, 0, 0, s); }

std::vector<std::string> DebugLines;
void CaptureDebugLine(const char* line) { DebugLines.push_back(line); }

// Errors are recorded, not reported, so refusals can be checked in-process.
class DllCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(TestDll(), nullptr) << TestDllName << " must lie beside the test program";
    saved_ = Settings;
    Settings.ErrorLevel = -3;
    ErrorNumber = 0;
    ErrorText.clear();
    DebugLines.clear();
    savedSink_ = DebugLineOutput;
    DebugLineOutput = CaptureDebugLine;
    savedTable_ = DllFunctionTable;
    // Each test starts with an empty table, so the counts checked below are those of its own
    // imports.
    DllFunctionTable = new TNumTable();
  }
  void TearDown() override {
    delete DllFunctionTable;
    DllFunctionTable = savedTable_;
    DebugLineOutput = savedSink_;
    Settings = saved_;
    ErrorNumber = 0;
    ErrorText.clear();
  }
  // The pending error number, cleared for the next check.
  int TakeError() {
    const int n = ErrorNumber;
    ErrorNumber = 0;
    return n;
  }

  TSettings saved_;
  DebugLineSink savedSink_ = nullptr;
  TNumTable* savedTable_ = nullptr;
};


}  // namespace

// ---- argument words and the call itself ----

TEST_F(DllCalls, ArgumentWordsByValueType) {
  TDllArgs args;
  args.Add(Float(1.5));
  args.Add(Single(-2.0f));
  // Wider than 32 bits, so a cut to an int would show.
  args.Add(Int64(0x123456789AB));
  args.Add(Value(VT_INT, -1, 0, ""));
  args.Add(Text(""));
  args.Add(Text("abc"));
  ASSERT_EQ(args.Count, 6);
  EXPECT_EQ(args.Words[0], 0x3FC00000u);  // the single 1.5, upper half 0
  // -2.0 as a single: the sign bit and the exponent for 2, with no fraction bits.
  EXPECT_EQ(args.Words[1], 0xC0000000u);
  EXPECT_EQ(args.Words[2], 0x123456789ABu);
  EXPECT_EQ(args.Words[3], 0xFFFFFFFFFFFFFFFFu);  // sign-extended
  const char* empty = reinterpret_cast<const char*>(args.Words[4]);
  // An empty text still goes as the address of a terminating zero, not as a null pointer.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(*empty, '\0');
  EXPECT_STREQ(reinterpret_cast<const char*>(args.Words[5]), "abc");
}

TEST_F(DllCalls, IntegersArriveInEveryRegisterAndStackPosition) {
  uint64_t words[15];
  uint64_t hash = 0;
  for (int i = 0; i < 15; ++i) {
    // Both halves differ from one position to the next: word 0 is 0x0101010100000007 and word 1 is
    // 0x0202020200000017. Swapped or shortened words therefore change the hash.
    words[i] = 0x0101010100000000ull * (i + 1) + 0x10u * i + 7;  // upper halves set
    // Multiplying before adding makes the order count. The sum wraps at 64 bits, which is defined
    // for unsigned values.
    hash = hash * 31 + words[i];
  }
  // Both convention names are accepted and must give the same result, since 64-bit Windows has one
  // common way to pass these arguments.
  for (const char* conv : {"STDCALL", "CDECL"}) {
    EXPECT_EQ(CallDllFunction(conv, TestFn("TmHash15"), 15, words), static_cast<int64_t>(hash))
        << conv;
  }
  TDllArgs eight;
  for (int i = 1; i <= 8; ++i) eight.Add(Value(VT_INT, i, 0, ""));
  // The argument at position i weighs 10 to the power i - 1, so 1 to 8 in order read as 87654321
  // and a misplaced one shows as a wrong digit.
  EXPECT_EQ(CallDllFunction("STDCALL", TestFn("TmAdd8"), eight), 87654321);
  EXPECT_EQ(TakeError(), 0);
}

TEST_F(DllCalls, SingleFloatsArriveInRegisterAndStackPositions) {
  // Six values cover the four register positions and two on the stack. They are exact as singles,
  // so nothing is lost on the way.
  const double f[] = {1.5, 2.25, -3.0, 4.5, 0.125, 6.0};
  TDllArgs singles;
  for (double x : f) singles.Add(Float(x));  // doubles go as singles
  // Each value is weighted by its position: 1.5 + 4.5 - 9 + 18 + 0.625 + 36 is 51.625, which comes
  // back as the integer 51625.
  const double sum = f[0] + 2 * f[1] + 3 * f[2] + 4 * f[3] + 5 * f[4] + 6 * f[5];
  EXPECT_EQ(CallDllFunction("STDCALL", TestFn("TmSingles6"), singles), std::llround(sum * 1000));

  // Integers and singles mixed: 1, 2.5, 3, 4.25, 5, 6.5, 7.75 by position.
  TDllArgs mixed;
  mixed.Add(Value(VT_INT, 1, 0, ""));
  mixed.Add(Single(2.5f));
  mixed.Add(Int64(3));
  mixed.Add(Float(4.25));
  mixed.Add(Value(VT_LONG, 5, 0, ""));
  mixed.Add(Single(6.5f));
  mixed.Add(Float(7.75));
  // The sum is 8454576, and the function is expected to return it times 1000.
  const double expected =
      1 + 10 * 2.5 + 100 * 3 + 1000 * 4.25 + 10000 * 5 + 100000 * 6.5 + 1000000 * 7.75;
  EXPECT_EQ(CallDllFunction("CDECL", TestFn("TmMixed7"), mixed), std::llround(expected * 1000));
}

TEST_F(DllCalls, PointersAboveFourGiBSurviveBothWays) {
  const int64_t high = CallDllFunction("STDCALL", TestFn("TmHighPointer"), 0, nullptr);
  ASSERT_GE(high, FourGiB) << "memory reserved from the top must lie above 4 GiB";
  std::strcpy(reinterpret_cast<char*>(high), "Tolmic");

  TDllArgs pointer;
  pointer.Add(Int64(high));
  // The callee reports the upper half it received, which a pointer cut to 32 bits would have lost.
  EXPECT_EQ(CallDllFunction("STDCALL", TestFn("TmUpperHalf"), pointer), high >> 32);
  // lstrlenA has to follow the pointer to count the six characters written above.
  EXPECT_EQ(CallDllFunction("STDCALL", Kernel32Fn("lstrlenA"), pointer), 6);

  // The test DLL's own entry points lie where the loader put its high base.
  EXPECT_EQ(TestFn("TmAdd8"), reinterpret_cast<intptr_t>(GetProcAddress(TestDll(), "TmAdd8")));
}

TEST_F(DllCalls, StringsGoAsTheAddressOfTheirCharacters) {
  const int64_t lstrlen = Kernel32Fn("lstrlenA");
  for (const char* s : {"", "hallo", "ä ö ü"}) {
    TDllArgs args;
    args.Add(Text(s));
    // The length is counted in bytes up to the terminating zero, the same way on both sides, so
    // accented letters fit in as well.
    EXPECT_EQ(CallDllFunction("STDCALL", lstrlen, args), static_cast<int64_t>(std::strlen(s)));
  }
  // A function that writes into a string argument writes into the store.
  TDllArgs upper;
  upper.Add(Text("abc"));
  CallDllFunction("STDCALL", reinterpret_cast<intptr_t>(GetProcAddress(
                                 GetModuleHandleA("user32.dll"), "CharUpperA")),
                  upper);
  // CharUpperA changes the characters in place, and Texts is the store whose address was passed,
  // so the caller can read the change there.
  EXPECT_EQ(upper.Texts[0], "ABC");
}

TEST_F(DllCalls, ResultIsRaxWithTheThirtyTwoBitFormInItsLowHalf) {
  const int64_t minusOne = CallDllFunction("STDCALL", TestFn("TmMinusOne"), 0, nullptr);
  // A function that returns 32 bits need not set the upper half of the register, so just the low
  // half is compared.
  EXPECT_EQ(static_cast<int32_t>(minusOne), -1);
  const DWORD before = GetTickCount();
  const int64_t ticks = CallDllFunction("CDECL", Kernel32Fn("GetTickCount"), 0, nullptr);
  // The unsigned difference stays right even if the tick counter wraps to 0 between the two calls.
  EXPECT_LT(static_cast<DWORD>(ticks) - before, 10000u);
}

TEST_F(DllCalls, RefusedCallsCallNothing) {
  const int64_t bump = TestFn("TmBump");
  // The counter is read here and again at the end; equal values show that none of the refused
  // calls reached the function.
  const int32_t calls = static_cast<int32_t>(CallDllFunction("STDCALL", TestFn("TmCounter"), 0, nullptr));
  uint64_t words[16] = {};

  EXPECT_EQ(CallDllFunction("CDECL", bump, 16, words), 0);
  EXPECT_EQ(TakeError(), 211);

  // Convention names are matched in their exact spelling, so lower case and an empty name are
  // refused like an unknown one, and the error carries the name as given.
  struct Case {
    const char* conv;
  } cases[] = {{"FASTCALL"}, {"stdcall"}, {""}};
  for (const Case& c : cases) {
    EXPECT_EQ(CallDllFunction(c.conv, bump, 0, words), 0);
    EXPECT_EQ(TakeError(), 297) << c.conv;
    EXPECT_EQ(ErrorText, c.conv);
  }

  TDllArgs seventeen;
  for (int i = 0; i < 17; ++i) seventeen.AddWord(i);
  // Words beyond the limit are still counted, which lets the call be refused instead of running
  // with the first few.
  EXPECT_EQ(seventeen.Count, 17);
  EXPECT_EQ(CallDllFunction("CDECL", bump, seventeen), 0);
  EXPECT_EQ(TakeError(), 211);

  {
    // With STDCALL the same excess is reported in a message box and leaves no error number, unlike
    // the 211 of CDECL above.
    BoxAnswerer box;
    EXPECT_EQ(CallDllFunction("STDCALL", bump, 16, words), 0);
    EXPECT_EQ(box.Caption(), "Fehler");
    EXPECT_EQ(box.Text(), "Mehr als 15 Parameter!");
  }
  EXPECT_EQ(TakeError(), 0);
  EXPECT_EQ(CallDllFunction("STDCALL", TestFn("TmCounter"), 0, nullptr), calls);
}

// ---- export directory ----

TEST_F(DllCalls, ExportReaderListsNamesWithTheSystemsAddresses) {
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  std::vector<TDllExport> exports;
  // The second argument asks for addresses; with false, as used for the test DLL below, Address
  // stays 0.
  ASSERT_TRUE(ReadDllExports(kernel32, true, exports));
  std::set<std::string> names;
  int forwarded = 0;
  for (const TDllExport& e : exports) {
    names.insert(e.Name);
    forwarded += e.Forwarded;
    // Forwarded exports resolve to their target, as the system's lookup does.
    EXPECT_EQ(e.Address, reinterpret_cast<intptr_t>(GetProcAddress(kernel32, e.Name.c_str())))
        << e.Name;
  }
  EXPECT_GT(exports.size(), 500u);
  // The set has as many names as the list has entries, so no export is listed twice.
  EXPECT_EQ(names.size(), exports.size());
  EXPECT_TRUE(names.count("GetTickCount"));
  EXPECT_TRUE(names.count("lstrlenA"));
  EXPECT_GT(forwarded, 0);

  // The vector is used again with the old entries in it, and the reader must replace them rather
  // than append.
  ASSERT_TRUE(ReadDllExports(TestDll(), false, exports));
  std::vector<std::string> test;
  for (const TDllExport& e : exports) {
    test.push_back(e.Name);
    EXPECT_EQ(e.Address, 0);
    EXPECT_FALSE(e.Forwarded);
  }
  EXPECT_EQ(test, (std::vector<std::string>{"TmAdd8", "TmBump", "TmCallCallback",
                                            "TmCallCallbackOnThread", "TmCounter", "TmHash15",
                                            "TmHighPointer", "TmMinusOne", "TmMixed7",
                                            "TmSingles6", "TmUpperHalf"}));
  EXPECT_FALSE(ReadDllExports(nullptr, true, exports));
  EXPECT_FALSE(ReadDllExports(GetModuleHandleA(nullptr), true, exports));  // an exe without exports
  // A failed read leaves the list empty too, so old entries cannot be taken for the result.
  EXPECT_TRUE(exports.empty());
}

TEST_F(DllCalls, ImportDllListsOrEntersEveryExport) {
  ClearListItems();
  // "*" puts the names into the string list, returns how many there are and enters nothing in the
  // function table. ListTop is the last index, so 11 names give 10.
  EXPECT_EQ(ImportDll(TestDllName, "*"), 11);
  ASSERT_EQ(ListTop, 10);
  EXPECT_EQ(GetListItem(0), "TmAdd8");
  EXPECT_EQ(GetListItem(10), "TmUpperHalf");
  EXPECT_EQ(DllFunctionTable->Count(), 0);
  ClearListItems();

  // Other text is a prefix for the table names, and the result is now the module handle instead of
  // a count.
  const int64_t module = ImportDll(TestDllName, "td_");
  EXPECT_EQ(module, reinterpret_cast<intptr_t>(TestDll()));
  EXPECT_EQ(DllFunctionTable->Count(), 11);
  EXPECT_EQ(DllFunctionTable->Find("TD_TMADD8"), TestFn("TmAdd8"));
  EXPECT_EQ(DllFunctionTable->Find("TD_TMUPPERHALF"), TestFn("TmUpperHalf"));
  // Table names are stored in upper case and compared exactly, so a lookup has to bring an
  // upper-case name.
  EXPECT_EQ(DllFunctionTable->Find("td_TmAdd8"), 0);
  EXPECT_EQ(DllFunctionTable->Entry(0).Name, "TD_TMADD8");  // sorted
  EXPECT_EQ(TakeError(), 0);
  // Gives back the reference that the import took; the one held by TestDll keeps the module
  // loaded.
  FreeDll(module);

  EXPECT_EQ(ImportDll("tolmic_no_such.dll", "X"), 0);
  EXPECT_EQ(TakeError(), 247);
  EXPECT_EQ(ErrorText, "tolmic_no_such.dll");
}

TEST_F(DllCalls, ImportFunctionEntersTheAliasOrTheName) {
  const int64_t kernel32 = UseDll("kernel32.dll");
  ASSERT_NE(kernel32, 0);
  const int64_t tick = Kernel32Fn("GetTickCount");
  EXPECT_EQ(ImportFunction(kernel32, "GetTickCount", ""), tick);
  // The alias is entered beside the plain name and does not replace it, so both lead to the same
  // address.
  EXPECT_EQ(ImportFunction(kernel32, "GetTickCount", "Ticks"), tick);
  EXPECT_EQ(DllFunctionTable->Find("GETTICKCOUNT"), tick);
  EXPECT_EQ(DllFunctionTable->Find("TICKS"), tick);
  EXPECT_EQ(TakeError(), 0);

  EXPECT_EQ(ImportFunction(kernel32, "NoSuchFunction", "none"), 0);
  EXPECT_EQ(TakeError(), 248);
  EXPECT_EQ(ErrorText, "NoSuchFunction");
  EXPECT_EQ(DllFunctionTable->Find("NONE"), 0);  // entered with address 0: not found
  // GETTICKCOUNT, TICKS and the failed NONE, which takes up a place although a lookup does not
  // find it.
  EXPECT_EQ(DllFunctionTable->Count(), 3);
  FreeDll(kernel32);
}

// ---- module registry, USEDLL, FREEDLL ----

TEST_F(DllCalls, DllAboveFourGiBIsFoundByTheLowHalfOfItsHandle) {
  const int64_t module = UseDll(TestDllName);
  ASSERT_GE(module, FourGiB) << "the test DLL's image base lies above 4 GiB";
  EXPECT_EQ(module, reinterpret_cast<intptr_t>(TestDll()));
  // The cast throws away the upper half of the handle, as a 32-bit variable would, so the import
  // works only if the registry finds the full handle again.
  const int64_t add8 = ImportFunction(static_cast<int32_t>(module), "TmAdd8", "");
  EXPECT_EQ(add8, TestFn("TmAdd8"));
  EXPECT_GE(add8, FourGiB);
  EXPECT_EQ(TakeError(), 0);
  FreeDll(static_cast<int32_t>(module));
}

TEST_F(DllCalls, RegistryResolvesHandlesKeptInThirtyTwoBits) {
  // Invented handles, used for comparing and not for loading. The low half of b has its top bit
  // set, so it turns negative when read as a 32-bit integer.
  const int64_t a = 0x00007FF612340000, b = 0x00007FF592340000;
  RememberModule(reinterpret_cast<HMODULE>(a));
  RememberModule(reinterpret_cast<HMODULE>(b));
  // A value stands for a registered module if it is the full handle, its low half with zeros
  // above, or that half with its sign spread above. In the last row the low half fits but the
  // upper half is a different one, so it is left as it is.
  struct Case {
    int64_t value, full;
  } cases[] = {
      {a, a},
      {0x12340000, a},                    // "&" variable holding the low half
      {int64_t{int32_t(0x92340000)}, b},  // the low half read back sign-extended
      {0x00000000'92340000, b},
      {0x55550000, 0x55550000},           // unknown: the value itself
      {0x00001234'12340000, 0x00001234'12340000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reinterpret_cast<intptr_t>(ResolveModule(c.value)), c.full) << std::hex << c.value;
  ForgetModule(reinterpret_cast<HMODULE>(a));
  ForgetModule(reinterpret_cast<HMODULE>(b));
  // Once the module is forgotten, its low half is an ordinary number again and comes back
  // unchanged.
  EXPECT_EQ(reinterpret_cast<intptr_t>(ResolveModule(0x12340000)), 0x12340000);
}

TEST_F(DllCalls, UseDllAndFreeDllByTheLowHalfOfTheHandle) {
  // If something else had loaded this DLL already, it would stay loaded after FreeDll, and the
  // check below would say nothing about it.
  ASSERT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);
  const int64_t module = UseDll("msimg32.dll");
  ASSERT_NE(module, 0);
  EXPECT_EQ(reinterpret_cast<intptr_t>(GetModuleHandleA("msimg32.dll")), module);
  FreeDll(static_cast<int32_t>(module));  // as kept in a 32-bit variable
  EXPECT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);

  // An empty name gives 0 quietly; only a name that cannot be loaded raises error 247.
  EXPECT_EQ(UseDll(""), 0);
  EXPECT_EQ(TakeError(), 0);
  EXPECT_EQ(UseDll("tolmic_no_such.dll"), 0);
  EXPECT_EQ(TakeError(), 247);
  // 0 is what a failed UseDll returns, and programs may hand it straight on.
  FreeDll(0);
}

TEST_F(DllCalls, LibraryCallLoadsLooksUpCallsAndFrees) {
  TDllArgs args;
  args.Add(Text("Tolmic"));
  EXPECT_EQ(CallLibraryWords("STDCALL", "kernel32.dll", "lstrlenA", args), 6);
  EXPECT_EQ(TakeError(), 0);
  // The DLL loads but the function is missing, hence error 248 with the function's name; a DLL
  // that does not load gives 247.
  EXPECT_EQ(CallLibraryWords("STDCALL", "kernel32.dll", "lstrlenX", args), 0);
  EXPECT_EQ(TakeError(), 248);
  EXPECT_EQ(ErrorText, "lstrlenX");
  EXPECT_EQ(CallLibraryWords("STDCALL", "tolmic_no_such.dll", "f", args), 0);
  EXPECT_EQ(TakeError(), 247);

  // The holder used by EXTERNAL and DEF: frees the DLL when it goes.
  ASSERT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);
  {
    TDllLibrary library;
    ASSERT_TRUE(library.Load("msimg32.dll"));
    EXPECT_NE(library.Find("AlphaBlend"), 0);
    EXPECT_EQ(library.Find("NoSuch"), 0);
    EXPECT_EQ(TakeError(), 248);
  }
  // Leaving the inner block destroyed the holder, and with it went the last reference to the DLL,
  // even after a failed lookup.
  EXPECT_EQ(GetModuleHandleA("msimg32.dll"), nullptr);
}

// ---- callback entry points ----

namespace {

struct DispatchRecord {
  int calls = 0;
  int set = 0, argc = 0;
  int64_t args[5] = {};
  DWORD thread = 0;
};
DispatchRecord Dispatched;

// Stands in for the executor's dispatcher: it keeps what arrived and answers with a number that
// depends on it, so the way back is tested too.
int64_t RecordDispatch(int set, int argc, const int64_t* args) {
  ++Dispatched.calls;
  Dispatched.set = set;
  Dispatched.argc = argc;
  for (int i = 0; i < argc; ++i) Dispatched.args[i] = args[i];
  Dispatched.thread = GetCurrentThreadId();
  int64_t sum = 0;
  for (int i = 0; i < argc; ++i) sum += args[i];
  // The set sits from bit 56, the count from bit 48 and the sum of the arguments below: set 1 with
  // the arguments 5 and 6 gives 0x010200000000000B.
  return (int64_t{set} << 56) + (int64_t{argc} << 48) + sum;
}

// The address is cast to a function with exactly argc parameters, as native code would declare it.
// Counts above 4 take the last branch, which reads five values from a.
int64_t CallEntry(int64_t address, int argc, const int64_t* a) {
  switch (argc) {
    case 0: return reinterpret_cast<int64_t (*)()>(address)();
    case 1: return reinterpret_cast<int64_t (*)(int64_t)>(address)(a[0]);
    case 2: return reinterpret_cast<int64_t (*)(int64_t, int64_t)>(address)(a[0], a[1]);
    case 3:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t)>(address)(a[0], a[1], a[2]);
    case 4:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t)>(address)(
          a[0], a[1], a[2], a[3]);
    default:
      return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t, int64_t)>(
          address)(a[0], a[1], a[2], a[3], a[4]);
  }
}

class Callbacks : public DllCalls {
 protected:
  void SetUp() override {
    DllCalls::SetUp();
    Dispatched = DispatchRecord{};
    Upcalls.CallbackDispatch = RecordDispatch;
    // Runs on the test's own thread, which the tests below then expect to be the one that calls
    // from other threads are handed to.
    ASSERT_TRUE(InitCallbackHandover());
  }
  void TearDown() override {
    Upcalls.CallbackDispatch = nullptr;
    DllCalls::TearDown();
  }
};

}  // namespace

TEST_F(Callbacks, ThirtyEntryPointsReachTheDispatcher) {
  std::set<int64_t> addresses;
  const int64_t viaDll = TestFn("TmCallCallback");
  // Five sets with 0 to 5 arguments each make the 30 entry points.
  for (int set = 1; set <= CallbackSets; ++set) {
    for (int argc = 0; argc <= MaxCallbackArgs; ++argc) {
      const int64_t entry = CallbackEntryAddress(set, argc);
      ASSERT_NE(entry, 0);
      // Below 4 GiB the address also fits into a 32-bit variable of a program without losing bits.
      EXPECT_LT(entry, FourGiB);
      addresses.insert(entry);
      int64_t a[5];
      // Values wider than 32 bits that change with position, set and count: for set 1 and two
      // arguments, a[0] is 0x200000002 - 2 = 0x200000000.
      for (int i = 0; i < 5; ++i) a[i] = (int64_t{0x0100000001} << i) * (set + 1) - argc;
      int64_t sum = 0;
      for (int i = 0; i < argc; ++i) sum += a[i];
      const int64_t expected = (int64_t{set} << 56) + (int64_t{argc} << 48) + sum;

      // Cleared before the direct call, so that a count of 1 belongs to this call alone.
      Dispatched = DispatchRecord{};
      EXPECT_EQ(CallEntry(entry, argc, a), expected) << set << "/" << argc;
      EXPECT_EQ(Dispatched.calls, 1);
      EXPECT_EQ(Dispatched.set, set);
      EXPECT_EQ(Dispatched.argc, argc);
      for (int i = 0; i < argc; ++i) EXPECT_EQ(Dispatched.args[i], a[i]);

      // The same through native code that was handed the address.
      const uint64_t words[7] = {static_cast<uint64_t>(entry), static_cast<uint64_t>(argc),
                                 uint64_t(a[0]), uint64_t(a[1]), uint64_t(a[2]), uint64_t(a[3]),
                                 uint64_t(a[4])};
      // The helper takes the entry address and the count first and then five values; it is always
      // given seven words, whatever the count.
      EXPECT_EQ(CallDllFunction("STDCALL", viaDll, 7, words), expected) << set << "/" << argc;
      EXPECT_EQ(Dispatched.set, set);
      EXPECT_EQ(Dispatched.argc, argc);
    }
  }
  // The set drops duplicates, so 30 members mean that no two entry points share an address.
  EXPECT_EQ(addresses.size(), 30u);
  // Set and count are checked on both sides of their range, and what lies outside gives 0 instead
  // of a neighbour's address.
  for (auto [set, argc] : {std::pair{0, 0}, {6, 0}, {1, 6}, {1, -1}})
    EXPECT_EQ(CallbackEntryAddress(set, argc), 0);

  Upcalls.CallbackDispatch = nullptr;  // no executor yet: the result is 0
  const int64_t one[1] = {5};
  EXPECT_EQ(CallEntry(CallbackEntryAddress(2, 1), 1, one), 0);
}

TEST_F(Callbacks, CallFromAnotherThreadRunsOnTheGuiThread) {
  const int64_t entry = CallbackEntryAddress(3, 2);
  const uint64_t words[3] = {static_cast<uint64_t>(entry), 0x700000000, 0x11};
  // This thread is still inside the DLL call when the other one calls back, so the hand-over has
  // to run the callback here during that wait for its result to come back.
  const int64_t result = CallDllFunction("STDCALL", TestFn("TmCallCallbackOnThread"), 3, words);
  EXPECT_EQ(result, (int64_t{3} << 56) + (int64_t{2} << 48) + 0x700000011);
  EXPECT_EQ(Dispatched.calls, 1);
  EXPECT_EQ(Dispatched.thread, GetCurrentThreadId());
  EXPECT_EQ(Dispatched.args[0], 0x700000000);
  EXPECT_TRUE(DebugLines.empty());
}

TEST_F(Callbacks, CallFromAnotherThreadWithoutHandOverIsRefused) {
  // With the hand-over closed, a call from another thread has no way to reach this one and must be
  // turned away with 0 instead of running over there.
  CloseCallbackHandover();
  const uint64_t words[3] = {static_cast<uint64_t>(CallbackEntryAddress(4, 2)), 1, 2};
  EXPECT_EQ(CallDllFunction("STDCALL", TestFn("TmCallCallbackOnThread"), 3, words), 0);
  EXPECT_EQ(Dispatched.calls, 0);
  ASSERT_EQ(DebugLines.size(), 1u);
  // The message names the set and the argument count of the refused entry, here 4/2.
  EXPECT_EQ(DebugLines[0], "ERROR:\tCALLBACK 4/2 aus fremdem Thread abgewiesen");
  // The GUI thread itself still calls straight through.
  const int64_t a[2] = {1, 2};
  EXPECT_EQ(CallEntry(CallbackEntryAddress(4, 2), 2, a), (int64_t{4} << 56) + (int64_t{2} << 48) + 3);
  // Puts back what this test closed.
  ASSERT_TRUE(InitCallbackHandover());
}

// ---- PROCADDR binding table ----

namespace {

class ProcAddrBinding : public DllCalls {
 protected:
  void SetUp() override {
    DllCalls::SetUp();
    savedLines_ = ProgramLines;
    savedCount_ = LineCount;
    ProgramLines = {"", "PROC A", "PROC B", "proc  c ", "PROC D", "PROC E", "PROC F", "ENDPROC"};
    LineCount = 7;
    // Comes after both the lines and the count are replaced, so that head lines are looked up in
    // the new program and not in the old one.
    NoteProgramLinesChanged();
    // The slots are global and would otherwise still hold names bound by an earlier test.
    ClearCallbackSlots();
  }
  void TearDown() override {
    ClearCallbackSlots();
    UseCodedExecutor(false);
    ProgramLines = savedLines_;
    LineCount = savedCount_;
    NoteProgramLinesChanged();
    DllCalls::TearDown();
  }
  Prog savedLines_;
  int32_t savedCount_ = 0;
};

int64_t Entry(int set, int argc) { return CallbackEntryAddress(set, argc); }

}  // namespace

TEST_F(ProcAddrBinding, BindsEachNameOnceAndFreesOnlyItsOwnSlot) {
  // A name takes the first free set in the row of its argument count and gets that entry point's
  // address.
  EXPECT_EQ(ProcAddr("A", 2), Entry(1, 2));
  EXPECT_EQ(ProcAddr("\"b\"", 2), Entry(2, 2));  // quoted, any case
  EXPECT_EQ(ProcAddr(" B ", 2), Entry(2, 2));    // bound already: the same address
  EXPECT_EQ(CallbackSlots[1][2].Name, "A");
  EXPECT_EQ(CallbackSlots[1][2].HeadLine, 1);
  EXPECT_EQ(CallbackSlots[2][2].HeadLine, 2);
  EXPECT_EQ(ProcAddr("B", 0), Entry(1, 0));  // another count, another row

  // A freed slot before the name's own slot is neither reused for the name
  // nor cleared in its place.
  EXPECT_EQ(ProcAddr("A", -2), -2);
  // A negative count frees the slot by clearing its name, and the count is handed back as the
  // result.
  EXPECT_EQ(CallbackSlots[1][2].Name, "");
  EXPECT_EQ(CallbackSlots[1][2].HeadLine, 1);  // the old address keeps its procedure
  // Set 1 is free now, but the name is looked for in the whole row before a free set is taken;
  // otherwise B would be bound twice.
  EXPECT_EQ(ProcAddr("B", 2), Entry(2, 2));
  EXPECT_EQ(ProcAddr("B", -2), -2);
  EXPECT_EQ(CallbackSlots[2][2].Name, "");
  EXPECT_EQ(ProcAddr("C", 2), Entry(1, 2));  // the first free set again
  // The head line of the freed slot is replaced here, when C takes the slot over, and no earlier.
  EXPECT_EQ(CallbackSlots[1][2].HeadLine, 3);
  EXPECT_EQ(TakeError(), 0);
  EXPECT_TRUE(OnCallbackGuiThread());
}

TEST_F(ProcAddrBinding, SixthProcedureOfOneCountFindsNoSlot) {
  // Five names fill the five sets of this row, so the row for five arguments has no room left.
  for (const char* name : {"A", "B", "C", "D", "E"}) ProcAddr(name, 5);
  EXPECT_EQ(ProcAddr("E", 5), Entry(5, 5));
  EXPECT_EQ(TakeError(), 0);
  // Without a free slot the count itself comes back in place of an address, and error 269 is set.
  EXPECT_EQ(ProcAddr("F", 5), 5);
  EXPECT_EQ(TakeError(), 269);
  EXPECT_EQ(ProcAddr("C", -5), -5);
  // Freeing C opened set 3 in the middle of the row, and that is where F goes.
  EXPECT_EQ(ProcAddr("F", 5), Entry(3, 5));
}

TEST_F(ProcAddrBinding, Refusals) {
  // Error 268 stands for a name that is no procedure, 200 for a count outside -5 to 5, and 212 for
  // an empty name, with or without quotes.
  struct Case {
    const char* name;
    int32_t count;
    int error;
  } cases[] = {
      {"NOPE", 1, 268}, {"A", 6, 200}, {"A", -6, 200}, {"", 1, 212}, {"\"\"", 1, 212},
      {"ENDPROC", 1, 268},
  };
  for (const Case& c : cases) {
    // A refused request gives the count back unchanged, so the result alone does not tell a
    // failure; the error number does.
    EXPECT_EQ(ProcAddr(c.name, c.count), c.count) << c.name;
    EXPECT_EQ(TakeError(), c.error) << c.name << " " << c.count;
  }
  // None of the refusals may use up a slot.
  for (const auto& row : CallbackSlots)
    for (const TCallbackSlot& slot : row) EXPECT_EQ(slot.Name, "");
}

TEST_F(ProcAddrBinding, CompiledCodeNamesTheHeadLineByNumber) {
  UseCodedExecutor(true);
  // In compiled code the text is the number of the head line, so "4" means PROC D. The slot keeps
  // the text as its name, by which a later call finds it.
  EXPECT_EQ(ProcAddr("4", 0), Entry(1, 0));
  EXPECT_EQ(CallbackSlots[1][0].Name, "4");
  EXPECT_EQ(CallbackSlots[1][0].HeadLine, 4);
}

// The evaluator's ways out to code that lives elsewhere: running a function
// by name, reading a system variable, reading a structure member, and
// creating the object of a NEW request in VAR. Each is a function pointer
// with a default that the owning part of the system replaces at start-up.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// Runs the function `name` (upper-cased, trimmed) with StatementArgs holding
// its argument text and leaves the value in EvalResult. Default: error 101.
using CallFunctionFn = void (*)(const TParStack& params, const std::string& name);
extern CallFunctionFn CallFunctionHook;

// Reads the system variable whose upper-cased operand is in EvalResult.Text
// (ValueType preset by its first character) and leaves the value in
// EvalResult. Default: a number written with a base prefix ("$" 16, "&" 8,
// "%" 2), else error 100.
using GetSystemVarFn = void (*)(const TParStack& params);
extern GetSystemVarFn GetSystemVarHook;

// Reads the structure member named by the upper-cased operand in
// EvalResult.Text for the expected-type mode. Default: error 215 with the
// operand.
using GetMemberValueFn = void (*)(const TParStack& params, int mode);
extern GetMemberValueFn GetMemberValueHook;

// Gives the new "#" variable at VarTable[varIndex] the object of the NEW
// request in EvalResult and runs its constructor. Default: none (null).
using CreateObjectFn = void (*)(const TParStack& params, int32_t varIndex);
extern CreateObjectFn CreateObjectHook;

// Compiled code: the code forms of the evaluator services that handlers call.
// While CompiledCodeMode is set and a hook is installed, EvalParam,
// SkipPastDelimiter, ParseIndex and CallSubProc run it in place of their
// own work (the runtime installs them). Null by default.
struct TArrInfo;
using CodeEvalParamFn = bool (*)(const TParStack& params, char terminator, int mode);
extern CodeEvalParamFn CodeEvalParamHook;
using CodeSkipPastDelimiterFn = void (*)(char separator);
extern CodeSkipPastDelimiterFn CodeSkipPastDelimiterHook;
using CodeParseIndexFn = void (*)(const TParStack& params, std::string& name, TArrInfo& info);
extern CodeParseIndexFn CodeParseIndexHook;
using CodeSubProcFn = bool (*)(const TParStack& callerParams, const std::string& name);
extern CodeSubProcFn CodeSubProcHook;

// The defaults, for restoring them.
void DefaultCallFunction(const TParStack& params, const std::string& name);
void DefaultGetSystemVar(const TParStack& params);
void DefaultGetMemberValue(const TParStack& params, int mode);

// The report of a statement, function or system variable whose handler is
// not written yet.
#pragma once

// The name space a handler belongs to; it decides the error number.
enum class CodeSpace { Statement, Function, SystemVar };

// While DeferUnbuiltFunctions is set, a function stand-in raises nothing and
// sets UnbuiltFunctionCalled instead: the function dispatcher then goes on
// with its fall-backs (and a family dispatcher with its SUBPROC fall-back) as
// if the name were not in the list, and raises 101 (or the family's error)
// itself when nothing else takes the call.
extern bool DeferUnbuiltFunctions;
extern bool UnbuiltFunctionCalled;

// Raises error 102 "Befehl unbekannt: ", 101 "Funktion unbekannt: " or 100
// "Systemvariable unbekannt: " with the name, as if the name were unknown.
void NotYetBuilt(CodeSpace space, const char* name);

// The report of a statement, function or system variable whose handler is
// not written yet.
#pragma once

// The name space a handler belongs to; it decides the error number.
enum class CodeSpace { Statement, Function, SystemVar };

// Raises error 102 "Befehl unbekannt: ", 101 "Funktion unbekannt: " or 100
// "Systemvariable unbekannt: " with the name, as if the name were unknown.
void NotYetBuilt(CodeSpace space, const char* name);

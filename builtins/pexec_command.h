// The command line with which PEXEC and PEXECWAIT start the running
// executable again on a program file. Every part is quoted by the rules with
// which Windows programs split their command line, so that no argument,
// whatever quotes, blanks or backslashes it holds, can split into two or
// run into the program part that names the child's start procedure.
#pragma once
#include <string>
#include <vector>

// The text in double quotes, read back by the command-line splitting rules
// as exactly that text: a quote is written as backslash and quote, and the
// backslashes before a quote or before the closing quote are doubled.
std::string QuoteCommandArgument(const std::string& text);

// The executable in quotes, a blank, the program text (a file, or a file,
// "|" and a procedure) quoted, a blank, then each argument quoted and
// followed by a blank.
std::string BuildPexecCommandLine(const std::string& executable, const std::string& program,
                                  const std::vector<std::string>& arguments);

// The program file of a PEXEC program text: the part before its first "|"
// (all of it when there is none).
std::string PexecProgramFile(const std::string& program);

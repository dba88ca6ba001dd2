// The program password of PASSWORD and PWD$. This is obfuscation with a key
// built into the program, not encryption: anybody with the program (or the
// scrambled text and the password) can read the texts back. It only keeps a
// text from being read at a glance.
#pragma once
#include <string>

// The password as PASSWORD set it, kept scrambled under the variable-name
// key; empty when no password is set.
extern std::string ProgramPassword;

// Mode 0: "A" and a key of 32767 characters derived from the text (each
// character's low two bits moved into its top two bits, repeated); an empty
// text gives the marker alone. Mode 1: "B" and the text itself. Returns the
// plain password (not yet scrambled).
std::string BuildProgramPassword(int mode, const std::string& text);

// PWD$: the text scrambled or unscrambled (the same call does both) with the
// program password; unchanged without a password or with an unusable one.
std::string ApplyProgramPassword(const std::string& text);

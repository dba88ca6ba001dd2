// The test switch that turns the engine's shortcuts off. With
// TOLMIC_SHORTCUTS=0 in the environment at start-up every expression runs by
// the general path: operands read one by one as whole values and combined
// by the full operator step, elements and members found by the executors'
// own steps, calls handed their argument text, and no text shared in place of
// a copy. tests/run_programs.py --differential compares such a run (with
// TOLMIC_PREPARED=0 too) with the usual one, so that every shortcut is
// checked against the path it stands for.
//
// The switch is asked where a form is read, which marks what its run may
// take (core/expr/shortcut_marks.cpp, and the executors' line forms), and
// where a text is shared (TVarText::Share); the runs read the marks.
#pragma once

// Read from the environment at start-up; the unit tests set it to read forms
// both ways.
extern bool TakeShortcuts;
inline bool ShortcutsEnabled() { return TakeShortcuts; }

// The test switch that turns the engine's shortcuts off. With
// TOLMIC_SHORTCUTS=0 in the environment at start-up every expression runs by
// the general path: operands read one by one as whole values and combined
// by the full operator step, elements and members found by the executors'
// own steps, calls handed their argument text, and no text shared in place of
// a copy. tests/run_programs.py --differential compares such a run (with
// TOLMIC_PREPARED=0 too) with the usual one, so that every shortcut is
// checked against the path it stands for. Read once, at start-up.
#pragma once

extern const bool TakeShortcuts;
inline bool ShortcutsEnabled() { return TakeShortcuts; }

// Connecting memory areas, structures and objects to the evaluator, LET,
// VAR and INPUT through their hooks.
#pragma once

// Installs member reads, the memory-area and member branches of LET, the
// object creation of VAR and INPUT into members, each where the hook is
// still at its default (null, or the default member read).
void InstallAreaHooks();

// The window classes a program's windows and controls are made of: the
// common-control classes and the class "DIALOG", made ready on first need.
#pragma once

// Calls InitCommonControls, then InitCommonControlsEx with all class groups.
void InitCommonControlClasses();

// Makes the window classes ready once: the common-control classes, then the
// class "DIALOG". Called before anything makes a window or a dialog, and
// before a DLL is called (which may make one by class name). A program that
// never does so never loads the control library nor connects to the
// display, which is most of a short program's start-up.
void PrepareWindowClasses();

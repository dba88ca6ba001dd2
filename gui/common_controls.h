// Registration of the common-control window classes.
#pragma once

// Calls InitCommonControls, then InitCommonControlsEx with all class groups.
void InitCommonControlClasses();

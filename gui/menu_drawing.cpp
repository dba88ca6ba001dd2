// Owner-drawn menu items. No menu statement makes owner-drawn items yet, so
// there is nothing to measure or draw.
#include "gui/menu_drawing.h"

void OnMeasureMenuItem(MEASUREITEMSTRUCT*) {}
void OnDrawMenuItem(const DRAWITEMSTRUCT*) {}

// Start values of the drawing state that programs read.
#include "gui/drawing_state.h"

int32_t DrawTextHeight = 0;
uint32_t PaintTarget = 0;
uint32_t CurrentFont = 0;
uint32_t MemoryBitmap = 0;
uint32_t MemoryBitmapDC = 0;
int32_t WindowStyleValue = 0;

int32_t PictureWidth = 0, PictureHeight = 0, PictureBits = 0, PictureColors = 0;
double PictureScale = 0;
int32_t MetafileWidth = 0, MetafileHeight = 0;

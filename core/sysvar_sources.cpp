// Start values of the state that system variables read for code still to be
// written.
#include "core/sysvar_sources.h"

// Defines the storage behind the header's extern declarations and holds no logic. Everything
// starts at zero, false, empty or null except LastComHandle, and each variable may have only one
// definition in the program.
int32_t LastDialogButton = 0;
std::string LastDialogText;
int32_t ListChoiceIndex = 0;
std::string InputDialogText;
int32_t ChosenFontColor = 0;

int32_t DrawTextHeight = 0;
uint32_t PaintTarget = 0;
uint32_t CurrentFont = 0;
uint32_t MemoryBitmap = 0;
uint32_t MemoryBitmapDC = 0;
int32_t WindowStyleValue = 0;

int32_t LastWaitMessage = 0;
int32_t LastWaitFocus = 0;

int32_t PictureWidth = 0, PictureHeight = 0, PictureBits = 0, PictureColors = 0;
double PictureScale = 0;
int32_t MetafileWidth = 0, MetafileHeight = 0;

uint32_t SubclassMsgWindow = 0;
int32_t SubclassMsgCode = 0;
int64_t SubclassMsgWParam = 0, SubclassMsgLParam = 0;
int64_t SubclassWndProcAddress = 0;

// 64-bit integers hold an address at either pointer width.
int64_t OpenRtfAddress = 0, OpenTextAddress = 0, SaveRtfAddress = 0, SaveTextAddress = 0;

std::string MatchText;
int32_t MatchPos = 0, MatchLen = 0;

std::string LastInputText;
int32_t LastInputInt = 0, LastInputLong = 0;
double LastInputFloat = 0;

int32_t MciErrorCode = 0;

int32_t FtpStatusCode = 0;
std::string FtpStatusText;
bool FtpConnected = false;

std::string SqlErrorText;
int32_t SqlRowCount = 0;

int64_t LastComHandle = -1;

// Null until a reader is installed, so callers must test it before calling through it.
void (*ReadDbaseStatus)(TDbaseStatus& status) = nullptr;

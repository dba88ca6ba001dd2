// State that system variables read but whose writers (dialogs, pictures,
// drawing, INPUT, the regular expressions, FTP, SQL, dBase, serial ports,
// subclassed windows, rich edit streams) live in code still to be written. Each
// value keeps its start value until its writer exists; the writer then takes
// the variable over (moves its definition) and the system variable reads it
// unchanged.
#pragma once
#include <cstdint>
#include <string>

// Standard dialogs: the closing button (%BUTTON), the text chosen in a list
// or file dialog ($GETTEXT), the index chosen in a list dialog (%GETCURSEL),
// the text entered in INPUT$ ($GETINPUT), the colour of CHOOSEFONT
// (%FONTCOLOR).
extern int32_t LastDialogButton;
extern std::string LastDialogText;
extern int32_t ListChoiceIndex;
extern std::string InputDialogText;
extern int32_t ChosenFontColor;

// Drawing: the height measured by the last DRAWTEXT in rectangle form
// (%TEXTHEIGHT), the drawing target inside STARTPAINT (&HPAINTWIN), the
// current font (%FONT), the memory picture and its context (&MEMBMP, &MEMDC),
// the last WINDOWSTYLE value (%WINDOWSTYLE).
extern int32_t DrawTextHeight;
extern uint32_t PaintTarget;
extern uint32_t CurrentFont;
extern uint32_t MemoryBitmap;
extern uint32_t MemoryBitmapDC;
extern int32_t WindowStyleValue;

// The waits of the window statements: the last message and the focus window
// they recorded (%LASTMESSAGE, &LASTFOCUS).
extern int32_t LastWaitMessage;
extern int32_t LastWaitFocus;

// The last picture and metafile (%BMPX, %BMPY, %BMPB, &BMPCOL, !BMPF, %MFX,
// %MFY).
extern int32_t PictureWidth, PictureHeight, PictureBits, PictureColors;
extern double PictureScale;
extern int32_t MetafileWidth, MetafileHeight;

// The message a SUBCLASSPROC is handling (&SWND, %SMESSAGE, &SWPARAM,
// &SLPARAM) and the address of the subclass window procedure (&SCPROC).
extern uint32_t SubclassMsgWindow;
extern int32_t SubclassMsgCode;
extern int64_t SubclassMsgWParam, SubclassMsgLParam;
extern int64_t SubclassWndProcAddress;

// The entry points of the rich edit streams (&OPENRTF, &OPENTEXT, &SAVERTF,
// &SAVETEXT); 0 until they exist.
extern int64_t OpenRtfAddress, OpenTextAddress, SaveRtfAddress, SaveTextAddress;

// The last regular-expression match ($MATCH, %MATCHPOS, %MATCHLEN).
extern std::string MatchText;
extern int32_t MatchPos, MatchLen;

// What the last INPUT read ($INPUT, %INPUT, &INPUT, !INPUT).
extern std::string LastInputText;
extern int32_t LastInputInt, LastInputLong;
extern double LastInputFloat;

// The last MCISEND$ (%MCIERROR).
extern int32_t MciErrorCode;

// FTP (%FTPSTATUS, $FTPSTATUS, %FTPCONNECTED).
extern int32_t FtpStatusCode;
extern std::string FtpStatusText;
extern bool FtpConnected;

// SQL ($SQLERROR, &SQLCOUNT).
extern std::string SqlErrorText;
extern int32_t SqlRowCount;

// The handle of the last opened serial port; -1 when none.
extern int64_t LastComHandle;

// The table in the current dBase work area, as the dBase system variables
// read it. The dBase engine installs ReadDbaseStatus; while it is missing,
// every field reads as 0 or empty.
struct TDbaseStatus {
  int32_t RecordCount = 0;   // &DBRECCOUNT
  int32_t RecordNumber = 0;  // &DBRECNO
  int32_t HeaderLength = 0;  // %DBHEADER
  int32_t RecordLength = 0;  // %DBRECSIZE
  int32_t FieldCount = 0;    // %DBFCOUNT
  bool HasMemo = false;      // %DBMEMO
  int32_t Version = 0;       // %DBVERSION (the version byte AND 3)
  std::string LastUpdate;    // $DBLUPDATE
  std::string LastUpdate4;   // $DBLUPDATE4
  bool Deleted = false;      // %DBDELETED
  bool AtEnd = false;        // %DBEOF
  std::string FieldName;     // $DBFNAME: the last accessed field
  int32_t FieldNumber = 0;   // %DBFNUMBER
  std::string FieldType;     // $DBFTYPE
  int32_t FieldLength = 0;   // %DBFLEN
  int32_t FieldDecimals = 0; // %DBFDECS
};
extern void (*ReadDbaseStatus)(TDbaseStatus& status);

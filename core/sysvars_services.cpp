// System variables of drawing, pictures, dialogs, the background threads,
// the subclassed windows and the services (regular expressions, MCI, FTP,
// SQL, dBase).
#include "builtins/settings.h"
#include "core/background_state.h"
#include "core/codes/handlers.h"
#include "core/sysvar_sources.h"
#include "core/system_vars.h"
#include "gui/string_list.h"

// The ODBC environment handle of the SQL layer; null while none exists.
extern void* OdbcEnvironment;

namespace {

// Answers reads of system variables: each handler copies one piece of program state into the
// SetSysVar function that fits its kind (whole number, long, float, handle or text). The handlers
// take no arguments and keep nothing, so a read shows the state at that moment. Most sources are
// plain globals or fields of Settings. The dBase handlers go through CurrentDbase instead, which
// asks the ReadDbaseStatus hook for a full status record and hands back the freshly declared
// record when no hook is set.
TDbaseStatus CurrentDbase() {
  TDbaseStatus status;
  if (ReadDbaseStatus) ReadDbaseStatus(status);
  return status;
}

}  // namespace

void SvHPaintWin() { SetSysVarHandle(PaintTarget); }
void SvPlaying() { SetSysVarInt(MusicPlaying ? 1 : 0); }
// The thread id and the download counters are read with load() because background threads may
// change them while the program runs.
void SvHMusic() { SetSysVarHandle(MusicThreadId.load()); }
void SvFontColor() { SetSysVarInt(ChosenFontColor); }
void SvTextHeight() { SetSysVarInt(DrawTextHeight); }
void SvScProc() { SetSysVarHandle(SubclassWndProcAddress); }

void SvBmpX() { SetSysVarInt(PictureWidth); }
void SvBmpY() { SetSysVarInt(PictureHeight); }
void SvBmpB() { SetSysVarInt(PictureBits); }
void SvBmpCol() { SetSysVarLong(PictureColors); }
void SvBmpF() { SetSysVarFloat(PictureScale); }
void SvMfX() { SetSysVarInt(MetafileWidth); }
void SvMfY() { SetSysVarInt(MetafileHeight); }

void SvDownload() { SetSysVarText(DownloadText.Get()); }
// This and SvBytesRead are two separate loads, so a program that reads both may see values from
// different moments of the download.
void SvLoading() { SetSysVarInt(DownloadLoading.load()); }
void SvBytesRead() { SetSysVarLong(DownloadBytesRead.load()); }

void SvSMessage() { SetSysVarInt(SubclassMsgCode); }
void SvSLParam() { SetSysVarHandle(SubclassMsgLParam); }
void SvSWParam() { SetSysVarHandle(SubclassMsgWParam); }
// The cast keeps the low 32 bits as a signed number: 0xFFFFFFFF is passed on as -1.
void SvSWnd() { SetSysVarHandle(static_cast<int32_t>(SubclassMsgWindow)); }

void SvMemBmp() { SetSysVarHandle(MemoryBitmap); }
void SvMemDc() { SetSysVarHandle(MemoryBitmapDC); }
void SvWindowStyle() { SetSysVarInt(WindowStyleValue); }
void SvLastFocus() { SetSysVarHandle(LastWaitFocus); }
void SvFont() { SetSysVarHandle(CurrentFont); }

void SvMatch() { SetSysVarText(MatchText); }
void SvMatchPos() { SetSysVarInt(MatchPos); }
void SvMatchLen() { SetSysVarInt(MatchLen); }
void SvMciError() { SetSysVarInt(MciErrorCode); }

void SvFtpStatusInt() { SetSysVarInt(FtpStatusCode); }
void SvFtpStatusText() { SetSysVarText(FtpStatusText); }
void SvFtpConnected() { SetSysVarInt(FtpConnected ? 1 : 0); }

void SvSqlError() { SetSysVarText(SqlErrorText); }
void SvSqlDbc() { SetSysVarHandle(Settings.SqlDbc); }
// The pointer is passed on as a number, so 0 tells the program that no environment exists.
void SvSqlEnv() { SetSysVarHandle(reinterpret_cast<intptr_t>(OdbcEnvironment)); }
void SvSqlCount() { SetSysVarLong(SqlRowCount); }

void SvPrinting() { SetSysVarInt(PrintJobActive ? 1 : 0); }
void SvPdc() { SetSysVarHandle(Settings.Pdc); }

void SvOpenRtf() { SetSysVarHandle(OpenRtfAddress); }
void SvOpenText() { SetSysVarHandle(OpenTextAddress); }
void SvSaveRtf() { SetSysVarHandle(SaveRtfAddress); }
void SvSaveText() { SetSysVarHandle(SaveTextAddress); }

void SvButton() { SetSysVarInt(LastDialogButton); }
void SvGetCount() { SetSysVarInt(ListTop); }
void SvGetInput() { SetSysVarText(InputDialogText); }
void SvGetText() { SetSysVarText(LastDialogText); }
void SvGetCurSel() { SetSysVarInt(ListChoiceIndex); }

// Each handler from here on fetches its own status record. The temporary lives until the setter
// returns, so its text fields can be passed directly, but two successive reads may describe
// different records if the table moved in between.
void SvDblUpdate4() { SetSysVarText(CurrentDbase().LastUpdate4); }
void SvDbMemo() { SetSysVarInt(CurrentDbase().HasMemo ? 1 : 0); }
void SvDbVersion() { SetSysVarInt(CurrentDbase().Version); }
void SvDbRecCount() { SetSysVarLong(CurrentDbase().RecordCount); }
void SvDbHeader() { SetSysVarInt(CurrentDbase().HeaderLength); }
void SvDbRecSize() { SetSysVarInt(CurrentDbase().RecordLength); }
void SvDbRecNo() { SetSysVarLong(CurrentDbase().RecordNumber); }
void SvDbFCount() { SetSysVarInt(CurrentDbase().FieldCount); }
void SvDblUpdate() { SetSysVarText(CurrentDbase().LastUpdate); }
void SvDbFType() { SetSysVarText(CurrentDbase().FieldType); }
void SvDbFDecs() { SetSysVarInt(CurrentDbase().FieldDecimals); }
void SvDbFLen() { SetSysVarInt(CurrentDbase().FieldLength); }
void SvDbFNumber() { SetSysVarInt(CurrentDbase().FieldNumber); }
void SvDbFName() { SetSysVarText(CurrentDbase().FieldName); }
void SvDbDeleted() { SetSysVarInt(CurrentDbase().Deleted ? 1 : 0); }
void SvDbEof() { SetSysVarInt(CurrentDbase().AtEnd ? 1 : 0); }

// System variables of the music thread (%PLAYING, &HMUSIC).
#include "builtins/background_state.h"
#include "core/codes/handlers.h"
#include "core/system_vars.h"

void SvPlaying() { SetSysVarInt(MusicPlaying ? 1 : 0); }
void SvHMusic() { SetSysVarHandle(static_cast<int64_t>(MusicThreadHandle.load())); }

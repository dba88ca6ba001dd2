// The voices of a whole string array.
#include "services/music/music_arrays.h"

#include <windows.h>

#include "core/arrays.h"
#include "core/values.h"
#include "services/music/music_player.h"

// Copies the strings of a program array, upper-cased, into a voice list, once the array has proved
// to exist, to hold strings and to fit the voice limit. A refused array leaves the caller's list
// as it was.
std::string LocaleUpperCase(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), DWORD(text.size()));
  return text;
}

bool TakeMusicArray(int32_t arrayIndex, std::vector<std::string>& voices) {
  if (arrayIndex < 1 || arrayIndex > ArrayCount) return false;
  TVarArr& array = ArrayTable[size_t(arrayIndex)];
  if (array.TypeChar != TypeChar::String || !array.Storage) return false;
  const int32_t length = GetArrayLength(array);
  if (array.IsDynamic) {
    if (length > MaxMusicVoices) return false;
  } else if (array.Bound2 != 0 || array.Bound3 != 0 || array.Bound1 >= MaxMusicVoices) {
    return false;
  }
  voices.clear();
  for (int32_t i = 0; i < length; ++i)
    voices.push_back(LocaleUpperCase(array.Storage->StrArr[size_t(i)].Get()));
  // Arrays named "*", such as FnMidiRead makes, are emptied here, so this must follow the copying.
  if (array.Name == "*") ResizeArrayStorage(array, 0);
  return true;
}

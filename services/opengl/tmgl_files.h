// Reading and writing TMGL objects: the model text file a person writes and
// the binary TMGL data file. The readers check every count and offset
// against the file and give an error instead of reading past its end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/opengl/tmgl_objects.h"

// The outcome of a reader: 0 on success, else the error number, with the
// 1-based line of a model text error (0 for none).
struct TTmglReadResult {
  int32_t Error = 0;
  int32_t Line = 0;
};

// The lines of a model text file: split at LF, CR dropped.
std::vector<std::string> TmglModelLines(const std::vector<unsigned char>& data);

// Fills row from the lines of a model text file.
TTmglReadResult ParseTmglModel(const std::vector<std::string>& lines, TTmglObject& row);

// Fills row from the bytes of a TMGL data file.
TTmglReadResult ParseTmglData(const std::vector<unsigned char>& file, TTmglObject& row);

// The bytes of a TMGL data file for the object.
std::vector<unsigned char> BuildTmglData(const TTmglObject& row);

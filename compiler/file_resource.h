// Putting a whole file into an executable as one resource: the linker stores
// the compiled-code file this way.
#pragma once
#include <string>

#include "builtins/resource_update.h"

// Puts the file's bytes into exe as the resource of that type and name,
// language 0, keeping exe's other resources. A file that cannot be opened or
// read sets failure to error 300 or 302 with the file name; a failed update
// leaves failure.Number 0 and is discarded, so exe stays unchanged. Reports
// nothing itself.
bool PutFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name, TResImportFailure& failure);

// PutFileAsResource, with errors 300 and 302 reported through RaiseError.
bool AddFileAsResource(const std::string& exe, const std::string& file, const std::string& type,
                       const std::string& name);

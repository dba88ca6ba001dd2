# Stand-ins for the statement, function, family-member and system-variable
# handlers that no library defines yet. The code lists in core/codes name
# every handler; for each one this writes a small source that defines it as a
# report of NotYetBuilt, and builds them into tolm_stubs, one object per handler.
# Programs link tolm_stubs after all their other libraries: the linker then
# takes a stand-in only for a handler still undefined once the others have
# been searched, so a real handler, in whatever library, always wins, and
# writing one needs no change to the lists or to this file. (Weak definitions
# cannot do this with mingw-w64's linker: a weak definition in another object
# leaves the reference unresolved.)

# Writes the file only when its content changes, so unchanged stand-ins are
# not rebuilt at every configure.
function(tolmic_write_if_changed path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

function(tolmic_handler_stubs)
  set(out ${CMAKE_BINARY_DIR}/handler_stubs)
  set(srcs "")
  set(seen "")
  foreach(list statements functions sysvars members)
    set(def ${CMAKE_SOURCE_DIR}/core/codes/${list}.def)
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    file(STRINGS ${def} lines REGEX "^[A-Z_]+\\(")
    foreach(line IN LISTS lines)
      # The name is the first quoted text, the handler the word before ")".
      if(NOT line MATCHES "^([A-Z_]+)\\([^\"]*\"([^\"]*)\"[^)]*[ ,]([A-Za-z_][A-Za-z0-9_]*)\\)")
        continue()  # a line without a handler
      endif()
      set(macro ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      set(handler ${CMAKE_MATCH_3})
      if(macro MATCHES "STATEMENT$")
        set(stub STATEMENT_STUB)
      elseif(macro MATCHES "FUNCTION$")
        set(stub FUNCTION_STUB)
      elseif(macro STREQUAL "SYSVAR")
        set(stub SYSVAR_STUB)
      else()
        message(FATAL_ERROR "${def}: unknown line kind ${macro}")
      endif()
      # A shared handler gets one stand-in, named after its first keyword.
      if(handler IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${handler})
      set(src ${out}/${handler}.cpp)
      tolmic_write_if_changed(${src}
        "// Generated from core/codes/${list}.def: stand-in until ${handler} is written.\n#include \"core/codes/handler_stub.h\"\n${stub}(${handler}, \"${name}\")\n")
      list(APPEND srcs ${src})
    endforeach()
  endforeach()
  add_library(tolm_stubs STATIC ${srcs})
  target_include_directories(tolm_stubs PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(tolm_stubs PUBLIC tolm_core)
endfunction()

tolmic_handler_stubs()

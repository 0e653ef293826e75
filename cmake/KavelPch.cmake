# Precompiled headers: one set of wx and standard headers per kind of target, each
# compiled once by a target of its own (kavel_pch_<kind>) and reused by every target
# of that kind. The sets hold system headers only, so a change to one of the
# project's headers never rebuilds them, and their generated header reads the
# same in every checkout (the compiler cache serves it to each clone).
#
#   core       core libraries (wxBase, wxUSE_GUI=0)
#   gui        GUI libraries
#   tests      headless test programs (wxUSE_GUI=0, GoogleTest)
#   gui_tests  GUI test programs and their helpers (GoogleTest)
#
# A reusing target must compile with the donor's flags; -Werror=invalid-pch turns a
# header the compiler would silently parse again into a build error.

set(KAVEL_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <functional> <map> <memory> <mutex> <optional> <set> <string>
  <string_view> <unordered_map> <utility> <vector>)
set(KAVEL_PCH_WX_BASE
  <wx/string.h> <wx/arrstr.h> <wx/intl.h> <wx/log.h> <wx/filename.h>)
set(KAVEL_PCH_WX_GUI
  <wx/sizer.h> <wx/button.h> <wx/stattext.h> <wx/textctrl.h> <wx/statbox.h>
  <wx/dialog.h> <wx/panel.h> <wx/frame.h> <wx/menu.h> <wx/checkbox.h>
  <wx/choice.h> <wx/spinctrl.h> <wx/listctrl.h>)
set(KAVEL_PCH_TEST
  <gtest/gtest.h> <filesystem> <random> <sstream> <thread>)

set(KAVEL_PCH_HEADERS_core ${KAVEL_PCH_STD} ${KAVEL_PCH_WX_BASE})
set(KAVEL_PCH_HEADERS_gui ${KAVEL_PCH_STD} ${KAVEL_PCH_WX_BASE} ${KAVEL_PCH_WX_GUI})
set(KAVEL_PCH_HEADERS_tests ${KAVEL_PCH_STD} ${KAVEL_PCH_WX_BASE} ${KAVEL_PCH_TEST})
set(KAVEL_PCH_HEADERS_gui_tests ${KAVEL_PCH_STD} ${KAVEL_PCH_WX_BASE} ${KAVEL_PCH_WX_GUI}
    ${KAVEL_PCH_TEST} <wx/uiaction.h>)

# The compiler cache serves objects built on a precompiled header only when it is
# sloppy about time macros and defines (it cannot see into the header), and hashes
# the large header once per change rather than once per object (inode cache). The
# settings go to the targets that use the headers alone; settings of the user's own
# ccache configuration are kept.
set(KAVEL_PCH_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
if(CCACHE_PROGRAM)
  execute_process(COMMAND ${CCACHE_PROGRAM} --get-config sloppiness
                  OUTPUT_VARIABLE user_sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(sloppiness pch_defines,time_macros)
  if(user_sloppiness)
    set(sloppiness ${user_sloppiness},${sloppiness})
  endif()
  set(KAVEL_PCH_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=${sloppiness}
      CCACHE_INODECACHE=true ${CCACHE_PROGRAM})
endif()

# kavel_pch_donor(<kind> [LIBS <imported targets>] [DEFINITIONS <defs>] [OPTIONS <flags>] [GUI])
# makes kavel_pch_<kind>, which compiles the set <kind> with the flags of its users;
# OPTIONS go to the donor and to every target that reuses its headers.
function(kavel_pch_donor kind)
  cmake_parse_arguments(P "GUI" "" "LIBS;DEFINITIONS;OPTIONS" ${ARGN})
  set(stub ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "")
  endif()
  add_library(kavel_pch_${kind} OBJECT ${stub})
  target_include_directories(kavel_pch_${kind} PRIVATE ${CMAKE_SOURCE_DIR})
  target_include_directories(kavel_pch_${kind} SYSTEM PRIVATE ${KAVEL_WX_BASE_INCS})
  target_compile_definitions(kavel_pch_${kind} PRIVATE ${KAVEL_WX_BASE_DEFS} ${P_DEFINITIONS})
  target_compile_options(kavel_pch_${kind} PRIVATE ${KAVEL_WX_BASE_FLAGS} ${P_OPTIONS})
  set_property(GLOBAL PROPERTY KAVEL_PCH_OPTIONS_${kind} "${P_OPTIONS}")
  if(P_LIBS)
    target_link_libraries(kavel_pch_${kind} PRIVATE ${P_LIBS})
  endif()
  target_precompile_headers(kavel_pch_${kind} PRIVATE ${KAVEL_PCH_HEADERS_${kind}})
  set_target_properties(kavel_pch_${kind} PROPERTIES CXX_COMPILER_LAUNCHER "${KAVEL_PCH_LAUNCHER}")
endfunction()

# kavel_use_pch(<target> <kind>): <target> compiles on the precompiled set <kind>.
function(kavel_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM kavel_pch_${kind})
  get_property(options GLOBAL PROPERTY KAVEL_PCH_OPTIONS_${kind})
  target_compile_options(${target} PRIVATE ${options} $<$<COMPILE_LANGUAGE:CXX>:-Werror=invalid-pch>)
  set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${KAVEL_PCH_LAUNCHER}")
endfunction()

kavel_pch_donor(core DEFINITIONS wxUSE_GUI=0)
kavel_pch_donor(gui)

# One folder gives up to two libraries:
#   kavel_<name>      core: every .cpp below the folder outside gui/ folders; links wxBase only
#   kavel_<name>_gui  GUI: every .cpp below a gui/ folder; links the wx GUI libraries
# Files are found by glob, so adding a source file needs no edit here.
# Both compile on the precompiled headers of their kind (cmake/KavelPch.cmake);
# CORE_NO_PCH or GUI_NO_PCH keeps a library off them.
function(kavel_module name)
  cmake_parse_arguments(M "CORE_NO_PCH;GUI_NO_PCH" "" "DEPENDS;GUI_DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE all_src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(core_src)
  set(gui_src)
  foreach(f ${all_src})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(rel MATCHES "(^|/)gui/")
      list(APPEND gui_src ${f})
    elseif(NOT rel MATCHES "(^|/)main/")
      list(APPEND core_src ${f})
    endif()
  endforeach()

  if(core_src)
    add_library(kavel_${name} STATIC ${core_src})
    target_include_directories(kavel_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_include_directories(kavel_${name} SYSTEM PUBLIC ${KAVEL_WX_BASE_INCS})
    target_compile_definitions(kavel_${name} PUBLIC ${KAVEL_WX_BASE_DEFS} PRIVATE wxUSE_GUI=0)
    target_compile_options(kavel_${name} PUBLIC ${KAVEL_WX_BASE_FLAGS})
    target_link_libraries(kavel_${name} PUBLIC ${M_DEPENDS} ${M_LIBS} ${KAVEL_WX_BASE_LIBS})
    if(NOT M_CORE_NO_PCH)
      kavel_use_pch(kavel_${name} core)
    endif()
  else()
    add_library(kavel_${name} INTERFACE)
    target_include_directories(kavel_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_include_directories(kavel_${name} SYSTEM INTERFACE ${KAVEL_WX_BASE_INCS})
    target_compile_definitions(kavel_${name} INTERFACE ${KAVEL_WX_BASE_DEFS})
    target_link_libraries(kavel_${name} INTERFACE ${M_DEPENDS} ${M_LIBS} ${KAVEL_WX_BASE_LIBS})
  endif()

  if(gui_src)
    add_library(kavel_${name}_gui STATIC ${gui_src})
    kavel_use_wx_gui(kavel_${name}_gui PUBLIC)
    target_link_libraries(kavel_${name}_gui PUBLIC kavel_${name} ${M_GUI_DEPENDS})
    if(NOT M_GUI_NO_PCH)
      kavel_use_pch(kavel_${name}_gui gui)
    endif()
  else()
    add_library(kavel_${name}_gui INTERFACE)
    target_link_libraries(kavel_${name}_gui INTERFACE kavel_${name} ${M_GUI_DEPENDS})
  endif()
endfunction()

# GUI targets: the full wx include set and libraries (wxUSE_GUI stays at wx's default).
function(kavel_use_wx_gui target scope)
  target_include_directories(${target} SYSTEM ${scope} ${KAVEL_WX_BASE_INCS})
  target_compile_definitions(${target} ${scope} ${KAVEL_WX_BASE_DEFS})
  target_link_libraries(${target} ${scope} ${KAVEL_WX_GUI_LIBS})
endfunction()

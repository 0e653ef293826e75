# One folder gives up to two libraries:
#   kavel_<name>      core: every .cpp below the folder outside gui/ folders; links wxBase only
#   kavel_<name>_gui  GUI: every .cpp below a gui/ folder; links the wx GUI libraries
# Files are found by glob, so adding a source file needs no edit here.
# Both compile on the precompiled headers of their kind (cmake/KavelPch.cmake);
# CORE_NO_PCH or GUI_NO_PCH keeps a library off them.
# Both compile their sources in batches (unity builds, kavel_library_unity below).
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
    kavel_library_unity(kavel_${name})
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
    kavel_library_unity(kavel_${name}_gui)
  else()
    add_library(kavel_${name}_gui INTERFACE)
    target_link_libraries(kavel_${name}_gui INTERFACE kavel_${name} ${M_GUI_DEPENDS})
  endif()
endfunction()

# The libraries compile their sources in batches (unity builds): the sanitizers' code
# generation and the parsing of the project's headers are shared by the files of a
# batch. Any two files of a library may share a batch, so file-local names (static
# functions, names in the unnamed namespace, macros) are not used by two files of
# one library, and a using-directive stays inside a function or a named namespace.
# A file whose own compile definitions differ (set_source_files_properties) compiles
# alone; so does a file marked SKIP_UNITY_BUILD_INCLUSION.
set(KAVEL_LIB_UNITY_BATCH_SIZE 16 CACHE STRING
    "Library sources compiled per batch (0: one batch per library; 1: no batches)")
function(kavel_library_unity target)
  if(KAVEL_LIB_UNITY_BATCH_SIZE EQUAL 1)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${KAVEL_LIB_UNITY_BATCH_SIZE})
  # A batch includes its files as headers, and gcc warns of every class there that
  # holds a type of a file's unnamed namespace.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()

# GUI targets: the full wx include set and libraries (wxUSE_GUI stays at wx's default).
function(kavel_use_wx_gui target scope)
  target_include_directories(${target} SYSTEM ${scope} ${KAVEL_WX_BASE_INCS})
  target_compile_definitions(${target} ${scope} ${KAVEL_WX_BASE_DEFS})
  target_link_libraries(${target} ${scope} ${KAVEL_WX_GUI_LIBS})
endfunction()

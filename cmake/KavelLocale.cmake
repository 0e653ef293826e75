# The program's one "lang" catalogue: every folder's <folder>/locale/<language>.po
# joined with msgcat and compiled with msgfmt into
# share/kavelstudio/locale/<language>/LC_MESSAGES/lang.mo.
# wx names its generic Chinese zh_TW and falls back to zh: the Chinese catalogue
# is installed under those two names as well.
find_program(KAVEL_MSGFMT msgfmt REQUIRED)
find_program(KAVEL_MSGCAT msgcat REQUIRED)
set(kavel_locale_aliases_zh_CN zh_TW zh)
file(GLOB kavel_po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/locale/*.po)
set(kavel_languages)
foreach(po ${kavel_po_files})
  get_filename_component(lang ${po} NAME_WE)
  list(APPEND kavel_languages ${lang})
  list(APPEND kavel_po_${lang} ${po})
endforeach()
list(REMOVE_DUPLICATES kavel_languages)
set(kavel_mo_files)
foreach(lang ${kavel_languages})
  set(mo ${KAVEL_BUILD_SHARE}/locale/${lang}/LC_MESSAGES/lang.mo)
  set(joined ${CMAKE_BINARY_DIR}/locale/${lang}.po)
  set(copies)
  set(copy_commands)
  foreach(alias ${kavel_locale_aliases_${lang}})
    set(copy ${KAVEL_BUILD_SHARE}/locale/${alias}/LC_MESSAGES/lang.mo)
    list(APPEND copies ${copy})
    list(APPEND copy_commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVEL_BUILD_SHARE}/locale/${alias}/LC_MESSAGES
      COMMAND ${CMAKE_COMMAND} -E copy ${mo} ${copy})
  endforeach()
  add_custom_command(OUTPUT ${mo} ${copies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale ${KAVEL_BUILD_SHARE}/locale/${lang}/LC_MESSAGES
    COMMAND ${KAVEL_MSGCAT} --use-first -o ${joined} ${kavel_po_${lang}}
    COMMAND ${KAVEL_MSGFMT} --check -o ${mo} ${joined}
    ${copy_commands}
    DEPENDS ${kavel_po_${lang}}
    COMMENT "Catalogue lang for ${lang}")
  list(APPEND kavel_mo_files ${mo} ${copies})
endforeach()
# The library's catalogue for its generic Chinese (zh_TW) is Traditional Chinese:
# the Simplified one of the system's wxWidgets catalogues (wx3.2-i18n) is installed
# there as "wxstd", which is added after the library's own and wins. Only under
# zh_TW: a zh_CN program falls back to "zh" and finds the system's Simplified one.
find_file(KAVEL_WXSTD_ZH_CN wxstd-3.2.mo PATHS /usr/share/locale/zh_CN/LC_MESSAGES NO_DEFAULT_PATH)
if(KAVEL_WXSTD_ZH_CN)
  set(copy ${KAVEL_BUILD_SHARE}/locale/zh_TW/LC_MESSAGES/wxstd.mo)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVEL_BUILD_SHARE}/locale/zh_TW/LC_MESSAGES
    COMMAND ${CMAKE_COMMAND} -E copy ${KAVEL_WXSTD_ZH_CN} ${copy}
    DEPENDS ${KAVEL_WXSTD_ZH_CN}
    COMMENT "Catalogue wxstd for zh_TW")
  list(APPEND kavel_mo_files ${copy})
else()
  message(STATUS "wxstd-3.2.mo for zh_CN not found (package wx3.2-i18n): the library's texts stay Traditional Chinese")
endif()
add_custom_target(kavel_locale ALL DEPENDS ${kavel_mo_files})

# The program's one "lang" catalogue: every folder's <folder>/locale/<language>.po
# joined with msgcat and compiled with msgfmt into
# share/kavelstudio/locale/<language>/LC_MESSAGES/lang.mo.
find_program(KAVEL_MSGFMT msgfmt REQUIRED)
find_program(KAVEL_MSGCAT msgcat REQUIRED)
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
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale ${KAVEL_BUILD_SHARE}/locale/${lang}/LC_MESSAGES
    COMMAND ${KAVEL_MSGCAT} --use-first -o ${joined} ${kavel_po_${lang}}
    COMMAND ${KAVEL_MSGFMT} --check -o ${mo} ${joined}
    DEPENDS ${kavel_po_${lang}}
    COMMENT "Catalogue lang for ${lang}")
  list(APPEND kavel_mo_files ${mo})
endforeach()
add_custom_target(kavel_locale ALL DEPENDS ${kavel_mo_files})

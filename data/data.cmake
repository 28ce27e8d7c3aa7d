# The files that ship beside the programs, copied into the build's program folder.
# A file "<name>.sql" is not copied: it is SQL text from which the SQLite database "<name>" is
# generated (for example "RoruZiza/InnerData.sqlite.sql" gives "RoruZiza/InnerData.sqlite"). sqlite3
# runs in the folder of the ".sql" file, so its ".read <file>" lines name files beside it; such shared
# SQL text is named "<name>.sql.inc", is neither generated nor copied, and a change to any ".sql.inc"
# file of a folder generates that folder's databases again; so does a change to a file that a
# ".read" line names by a relative path (another edition's database read whole, say).
find_program(KV_SQLITE3 sqlite3 REQUIRED)
file(GLOB_RECURSE kv_data_files RELATIVE ${CMAKE_CURRENT_LIST_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
set(kv_data_outputs)
foreach(f IN LISTS kv_data_files)
  if(f MATCHES "\\.(cmake|sql\\.inc)$")
    continue()
  endif()
  set(src ${CMAKE_CURRENT_LIST_DIR}/${f})
  if(f MATCHES "\\.sql$")
    string(REGEX REPLACE "\\.sql$" "" outname ${f})
    set(out ${KV_DATA_OUT}/${outname})
    get_filename_component(outdir ${out} DIRECTORY)
    get_filename_component(srcdir ${src} DIRECTORY)
    file(GLOB kv_data_includes CONFIGURE_DEPENDS ${srcdir}/*.sql.inc)
    file(STRINGS ${src} kv_data_reads REGEX "^\\.read ")
    foreach(line IN LISTS kv_data_reads)
      string(REGEX REPLACE "^\\.read +" "" read ${line})
      list(APPEND kv_data_includes ${srcdir}/${read})
    endforeach()
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
      COMMAND ${KV_SQLITE3} -bail ${out} ".read ${src}"
      WORKING_DIRECTORY ${srcdir}
      DEPENDS ${src} ${kv_data_includes}
      COMMENT "Generating ${outname}")
  else()
    set(out ${KV_DATA_OUT}/${f})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
      DEPENDS ${src})
  endif()
  list(APPEND kv_data_outputs ${out})
endforeach()
add_custom_target(kv_data ALL DEPENDS ${kv_data_outputs})

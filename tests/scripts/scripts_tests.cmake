# The shell scripts and the build's output, checked from outside as a user meets them.
set(d ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME run_folder_keeps_the_users_files
         COMMAND bash ${d}/run_folder_test.sh ${CMAKE_SOURCE_DIR}/scripts/run-folder ${CMAKE_BINARY_DIR}/tests/run-folder)
add_test(NAME programs_have_origin_run_paths
         COMMAND bash ${d}/run_path_test.sh $<TARGET_FILE:Kovalin> $<TARGET_FILE:Fenwright> $<TARGET_FILE:Plotmere>
                 $<TARGET_FILE:Wavrel> $<TARGET_FILE:drivesim>)
set_tests_properties(run_folder_keeps_the_users_files programs_have_origin_run_paths PROPERTIES LABELS scripts)

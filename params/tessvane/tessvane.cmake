# Tessvane's slave parameter model (headless).
add_library(tv_parammodel STATIC ${CMAKE_CURRENT_LIST_DIR}/GlobalVariable.cpp ${CMAKE_CURRENT_LIST_DIR}/GlobalModule.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/SysParam.cpp ${CMAKE_CURRENT_LIST_DIR}/ParamDatabase.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/ProjectModule.cpp ${CMAKE_CURRENT_LIST_DIR}/IniFunctions.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/SlaveCodes.cpp ${CMAKE_CURRENT_LIST_DIR}/SlaveInfo.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/FaultHistory.cpp ${CMAKE_CURRENT_LIST_DIR}/DIDOStatus.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/SlaveTransferJob.cpp ${CMAKE_CURRENT_LIST_DIR}/MachineRecipe.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/ParamCompare.cpp ${CMAKE_CURRENT_LIST_DIR}/ParaViewModel.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/SlaveRecipe.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/ParamTransfer.cpp)
target_include_directories(tv_parammodel PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tv_parammodel PUBLIC tv_link kv_ado kv_paramscaling kv_paramviewrules kv_templatelist platform Qt6::Core)
# The fault dictionary is the one both editions share; the INI helpers are Kovalin's.
target_link_libraries(tv_parammodel PUBLIC kv_faultdictionary kv_faulthistory_core kv_inihelpers)
# Each slave's definitions as Kovalin's parameter records (the by-code access both editions share).
target_link_libraries(tv_parammodel PUBLIC kv_parammodel kv_recipelines)

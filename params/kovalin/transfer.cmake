# The workers of the parameter transfer dialogs (headless).
add_library(kv_paramtransfer STATIC ${CMAKE_CURRENT_LIST_DIR}/ParamTransfer.cpp)
target_link_libraries(kv_paramtransfer PUBLIC kv_params Qt6::Core)

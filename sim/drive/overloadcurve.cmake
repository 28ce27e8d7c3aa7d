# The overload curve store of the simulated drive (the motor overload page's transfers).
target_sources(kv_drivesim PRIVATE ${CMAKE_CURRENT_LIST_DIR}/OverloadCurveResponder.cpp)

set(d ${CMAKE_CURRENT_LIST_DIR})
kv_add_gtest(wavrel_model_tests
  SOURCES ${d}/CurveTest.cpp ${d}/GraphModelTest.cpp
  LIBS wavrel_internal testsupport)
# Links the shared library only, as a program does.
kv_add_gtest(wavrel_api_tests SOURCES ${d}/TraceApiTest.cpp LIBS Wavrel)
kv_add_gtest(wavrel_window_tests
  SOURCES ${d}/GraphWndPaintTest.cpp
  LIBS wavrel_internal testsupport Qt6::Test)
kv_add_gtest(wavrel_interaction_tests
  SOURCES ${d}/GraphWndInteractionTest.cpp
  LIBS wavrel_internal testsupport Qt6::Test)

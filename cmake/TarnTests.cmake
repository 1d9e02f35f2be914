# Test helpers: every test program gets its own settings, runtime and temporary
# directories (made by the test support library at start) and runs offscreen.

set(TARN_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "TARNFOLDERS_DATA_DIR=${TARN_SOURCE_DATA_DIR}"
    "TARN_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# tarn_add_gtest(NAME SOURCES a.cpp b.cpp LIBS tf_core ...)
function(tarn_add_gtest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} tf_gtest_main GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TARN_TEST_ENVIRONMENT}" TIMEOUT 600)
endfunction()

# tarn_add_qttest(NAME SOURCES a.cpp LIBS tf_editors ...); the source ends with
# TARN_QTEST_MAIN(TestClass) from tests/support/qt_test_main.h.
function(tarn_add_qttest name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} tf_test_support Qt6::Test Qt6::Widgets)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TARN_TEST_ENVIRONMENT}" TIMEOUT 600)
endfunction()

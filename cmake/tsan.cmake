# ThreadSanitizer build of the one thing shared between threads: the key table, written by the
# host's keyboard thread and read by the script. Only the race test and the code it covers are
# built, so the run takes seconds.
add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
add_link_options(-fsanitize=thread)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

add_executable(rillstone_tsan_tests ${CMAKE_SOURCE_DIR}/tests/tsan/keyboard_race_test.cpp
                                    ${CMAKE_SOURCE_DIR}/tests/tsan/tsan_platform.cpp
                                    ${CMAKE_SOURCE_DIR}/src/core/keyboard_state.cpp)
target_include_directories(rillstone_tsan_tests PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(rillstone_tsan_tests PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
# A reported race fails the test, not only the log.
gtest_discover_tests(rillstone_tsan_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60 ENVIRONMENT
                     "TSAN_OPTIONS=halt_on_error=1 exitcode=66")

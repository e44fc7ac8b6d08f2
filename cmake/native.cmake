# Native build: the plug-in and the simulated game linked into tests, tools and benchmarks.
if(RILLSTONE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)

add_library(rillstone_plugin OBJECT ${RILLSTONE_SOURCES})
target_include_directories(rillstone_plugin PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(rillstone_sim OBJECT ${SIM_SOURCES})
target_include_directories(rillstone_sim PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(rillstone_sim PRIVATE RS_HOOK_IMPLEMENTATION)

# Plug-in plus simulated game, as one linkable unit.
add_library(rillstone_game STATIC $<TARGET_OBJECTS:rillstone_plugin> $<TARGET_OBJECTS:rillstone_sim>)
target_include_directories(rillstone_game PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(rillstone_game PUBLIC Threads::Threads)

set(RILLSTONE_PACKAGE_DIR ${CMAKE_SOURCE_DIR}/package/Rillstone)

# The keys the plug-in's sources read, listed again at every build for the data-folder checker.
file(GLOB_RECURSE RILLSTONE_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(READ_KEYS_SOURCE ${CMAKE_BINARY_DIR}/generated/read_keys.cpp)
add_custom_command(
  OUTPUT ${READ_KEYS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DOUTPUT=${READ_KEYS_SOURCE}
          -P ${CMAKE_SOURCE_DIR}/cmake/scan_read_keys.cmake
  DEPENDS ${RILLSTONE_ALL_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/scan_read_keys.cmake
  COMMENT "Listing the data-file keys the plug-in reads"
  VERBATIM)

# The rillstone command's code, shared with the tests and the benchmarks.
file(GLOB TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
list(FILTER TOOL_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(rillstone_tools STATIC ${TOOL_SOURCES} ${READ_KEYS_SOURCE})
target_include_directories(rillstone_tools PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(rillstone_tools PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")
target_link_libraries(rillstone_tools PUBLIC rillstone_game)

add_executable(rillstone ${CMAKE_SOURCE_DIR}/tools/main.cpp)
# Whole-archive: the simulated game's operations register themselves at load.
target_link_libraries(rillstone PRIVATE rillstone_tools -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive
                      Threads::Threads)
target_compile_definitions(rillstone PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER TEST_SOURCES EXCLUDE REGEX "/tests/tsan/") # the tsan preset's own
# The recorder's checks of a steady frame are tested here too (tests/call_checks_test.cpp).
add_executable(rillstone_tests ${TEST_SOURCES} ${CMAKE_SOURCE_DIR}/bench/record/call_checks.cpp)
target_include_directories(rillstone_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
target_link_libraries(rillstone_tests PRIVATE rillstone_tools -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive
                      GTest::gtest GTest::gtest_main Threads::Threads)
target_compile_definitions(rillstone_tests PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}"
                                                 RILLSTONE_SOURCE_DIR="${CMAKE_SOURCE_DIR}/src")
gtest_discover_tests(rillstone_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

add_test(NAME play_session COMMAND rillstone play --quiet WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
# Every example scenario in docs/ plays to its end with each expectation met.
file(GLOB DOC_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/scenarios/*.txt)
foreach(scenario ${DOC_SCENARIOS})
  get_filename_component(scenario_name ${scenario} NAME_WE)
  add_test(NAME scenario_${scenario_name} COMMAND rillstone play --quiet --scenario ${scenario}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endforeach()
# The README's scenario example is docs/scenarios/set_up_station.txt after its heading comment.
add_test(NAME docs_scenario_in_readme
         COMMAND bash -c "diff -u <(tail -n +4 \"$1\") <(sed -n '/^### Scenarios/,/^### The map/p' \"$2\" | awk '/^```$/ { n++; next } n == 1')"
                 check ${CMAKE_SOURCE_DIR}/docs/scenarios/set_up_station.txt ${CMAKE_SOURCE_DIR}/README.md)
# The map in the README is the one the tool draws now.
add_test(NAME docs_map_current
         COMMAND bash -c "\"$1\" map | diff -u \"$2\" -" map $<TARGET_FILE:rillstone> ${CMAKE_SOURCE_DIR}/docs/map.svg)

include(cmake/fuzz.cmake)
include(cmake/bench.cmake)
include(cmake/soak.cmake)

# Benchmarks of the per-frame path and of the data files (Google Benchmark). Built with the
# native build so they keep compiling; run by hand or with scripts/bench.sh (bench/README.md),
# and briefly by CTest.
find_package(benchmark REQUIRED)

set(BENCH_COMMON ${CMAKE_SOURCE_DIR}/bench/common/allocation_counting.cpp ${CMAKE_SOURCE_DIR}/bench/common/host_recording.cpp)
# The plug-in's calls into the simulated game's hook are counted (and recorded) by wrappers in
# hook_wraps.cpp; -rdynamic names the functions in the allocation call stacks it prints.
set(BENCH_WRAP_OPTIONS -Wl,--wrap=nativeInit,--wrap=nativePush64,--wrap=nativeCall,--wrap=scriptWait -rdynamic)

# Whole frames in the simulated game, the data files, the checker.
file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_executable(rillstone_bench ${BENCH_SOURCES} ${BENCH_COMMON} ${CMAKE_SOURCE_DIR}/bench/common/hook_wraps.cpp)
target_include_directories(rillstone_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/bench/common)
target_compile_definitions(rillstone_bench PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")
target_link_libraries(rillstone_bench PRIVATE rillstone_tools -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive
                      benchmark::benchmark benchmark::benchmark_main Threads::Threads)
target_link_options(rillstone_bench PRIVATE ${BENCH_WRAP_OPTIONS})

# The recorder: each steady state played in the simulated game, its hook calls written out.
file(GLOB RECORD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/record/*.cpp)
add_executable(rillstone_record ${RECORD_SOURCES} ${BENCH_COMMON} ${CMAKE_SOURCE_DIR}/bench/common/hook_wraps.cpp
                                ${CMAKE_SOURCE_DIR}/tools/scratch_folder.cpp)
target_include_directories(rillstone_record PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_compile_definitions(rillstone_record PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")
target_link_libraries(rillstone_record PRIVATE -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive Threads::Threads)
target_link_options(rillstone_record PRIVATE ${BENCH_WRAP_OPTIONS})

# The replay: the plug-in alone, its hook and clocks answered by the null host.
set(RILLSTONE_RECORDINGS_DIR ${CMAKE_BINARY_DIR}/bench-recordings)
file(GLOB REPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/replay/*.cpp)
add_executable(rillstone_replay_bench ${REPLAY_SOURCES} ${BENCH_COMMON} $<TARGET_OBJECTS:rillstone_plugin>
                                      ${CMAKE_SOURCE_DIR}/bench/common/file_op_counting.cpp
                                      ${CMAKE_SOURCE_DIR}/tools/scratch_folder.cpp)
target_include_directories(rillstone_replay_bench PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/bench
                                                          ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(rillstone_replay_bench PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}"
                                                          RILLSTONE_RECORDINGS_DIR="${RILLSTONE_RECORDINGS_DIR}")
target_link_libraries(rillstone_replay_bench PRIVATE benchmark::benchmark Threads::Threads)
# The plug-in's file operations are counted per frame (file_op_counting.cpp).
target_link_options(rillstone_replay_bench PRIVATE
                    -Wl,--wrap=fopen,--wrap=fwrite,--wrap=fflush,--wrap=fclose,--wrap=fsync,--wrap=rename)

add_test(NAME bench_smoke
         COMMAND rillstone_bench --benchmark_filter=^BM_SettingsGetInt$ --benchmark_min_time=0.01
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(bench_smoke PROPERTIES TIMEOUT 60)
# Every steady state recorded anew, then each frame replayed briefly: fails when a replay
# diverges or a steady frame allocates.
add_test(NAME bench_record COMMAND rillstone_record ${RILLSTONE_RECORDINGS_DIR}/smoke WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(bench_record PROPERTIES TIMEOUT 120 FIXTURES_SETUP bench_recordings)
add_test(NAME bench_replay_smoke
         COMMAND rillstone_replay_bench --benchmark_filter=Frame|Floor --benchmark_min_time=0.01
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(bench_replay_smoke PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED bench_recordings
                     ENVIRONMENT RILLSTONE_RECORDINGS=${RILLSTONE_RECORDINGS_DIR}/smoke)

# Benchmarks of the per-frame path and of the data files (Google Benchmark). Built with the
# native build so they keep compiling; run by hand (bench/README.md), and once briefly by CTest.
find_package(benchmark REQUIRED)

file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_executable(rillstone_bench ${BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/tools/scratch_folder.cpp)
target_include_directories(rillstone_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
target_compile_definitions(rillstone_bench PRIVATE RILLSTONE_PACKAGE_DIR="${RILLSTONE_PACKAGE_DIR}")
target_link_libraries(rillstone_bench PRIVATE -Wl,--whole-archive rillstone_game -Wl,--no-whole-archive
                      benchmark::benchmark benchmark::benchmark_main Threads::Threads)
# The plug-in's calls into the hook are counted by wrappers in bench_support.cpp; -rdynamic
# names the functions in the allocation call stacks it prints.
target_link_options(rillstone_bench PRIVATE -Wl,--wrap=nativeInit,--wrap=nativePush64,--wrap=nativeCall,--wrap=scriptWait
                    -rdynamic)

add_test(NAME bench_smoke
         COMMAND rillstone_bench --benchmark_filter=^BM_SettingsGetInt$ --benchmark_min_time=0.01
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(bench_smoke PROPERTIES TIMEOUT 60)

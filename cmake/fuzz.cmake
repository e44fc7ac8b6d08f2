# Fuzz targets for everything that reads outside input. Each target is one
# LLVMFuzzerTestOneInput in fuzz/<name>_fuzz.cpp, built two ways:
#  - always: rillstone_fuzz_<name>_replay, with the normal compiler and a plain driver that
#    replays fuzz/corpus/<name>/ plus a fixed series of mutations; a CTest test of a few seconds;
#  - with RILLSTONE_FUZZ=ON (clang++ only): rillstone_fuzz_<name>, a libFuzzer binary under
#    ASan and UBSan for long runs; `--target rillstone_fuzzers` builds them all (fuzz/README.md).
option(RILLSTONE_FUZZ "Build libFuzzer binaries of the fuzz targets (needs clang++)" OFF)

set(RILLSTONE_FUZZ_TARGETS dict_data_file settings split_key_value parse_number report_reader)
# Targets that run the whole plug-in in the simulated game (start-up from a data folder); they
# link the game instead of the data code alone, and each input costs milliseconds.
set(RILLSTONE_FUZZ_GAME_TARGETS data_folder)
set(RILLSTONE_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
# The code under test and what it needs, with a still clock in place of the simulated game's:
# the same list in both builds, so the replay tests keep the libFuzzer build linkable.
set(RILLSTONE_FUZZ_CODE
    ${CMAKE_SOURCE_DIR}/src/data/base_data_file.cpp
    ${CMAKE_SOURCE_DIR}/src/data/data_problem.cpp
    ${CMAKE_SOURCE_DIR}/src/data/dict_data_file.cpp
    ${CMAKE_SOURCE_DIR}/src/data/settings.cpp
    ${CMAKE_SOURCE_DIR}/src/core/log_file.cpp
    ${CMAKE_SOURCE_DIR}/src/core/text_file.cpp
    ${CMAKE_SOURCE_DIR}/src/core/platform_files_posix.cpp
    ${CMAKE_SOURCE_DIR}/src/host/seam.cpp
    ${CMAKE_SOURCE_DIR}/src/host/flight_recorder.cpp
    ${CMAKE_SOURCE_DIR}/src/host/flight_codec.cpp
    ${CMAKE_SOURCE_DIR}/tools/report_file.cpp
    ${RILLSTONE_FUZZ_DIR}/fuzz_platform.cpp
    ${RILLSTONE_FUZZ_DIR}/fuzz_support.cpp)

add_library(rillstone_fuzz_code STATIC ${RILLSTONE_FUZZ_CODE})
target_include_directories(rillstone_fuzz_code PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${RILLSTONE_FUZZ_DIR})

foreach(name IN LISTS RILLSTONE_FUZZ_TARGETS)
  set(exe rillstone_fuzz_${name}_replay)
  add_executable(${exe} ${RILLSTONE_FUZZ_DIR}/${name}_fuzz.cpp ${RILLSTONE_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(${exe} PRIVATE rillstone_fuzz_code Threads::Threads)
  add_test(NAME fuzz_${name}
           COMMAND ${exe} --mutations 3000 ${RILLSTONE_FUZZ_DIR}/corpus/${name}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endforeach()

# The game targets keep the plug-in's log in memory (fuzz/memory_log_file.cpp): the plug-in and
# the simulated game without the log's file, compiled once for both.
set(RILLSTONE_FUZZ_LOG_FILE ${CMAKE_SOURCE_DIR}/src/core/log_file.cpp)
set(RILLSTONE_FUZZ_GAME_EXTRA ${RILLSTONE_FUZZ_DIR}/fuzz_support.cpp ${RILLSTONE_FUZZ_DIR}/memory_log_file.cpp)
add_library(rillstone_game_memory_log STATIC
            $<FILTER:$<TARGET_OBJECTS:rillstone_plugin>,EXCLUDE,/log_file\.cpp\.o$>
            $<TARGET_OBJECTS:rillstone_sim>)
target_include_directories(rillstone_game_memory_log PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
foreach(name IN LISTS RILLSTONE_FUZZ_GAME_TARGETS)
  set(exe rillstone_fuzz_${name}_replay)
  add_executable(${exe} ${RILLSTONE_FUZZ_DIR}/${name}_fuzz.cpp ${RILLSTONE_FUZZ_DIR}/replay_main.cpp
                        ${RILLSTONE_FUZZ_GAME_EXTRA})
  target_include_directories(${exe} PRIVATE ${RILLSTONE_FUZZ_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${exe} PRIVATE -Wl,--whole-archive rillstone_game_memory_log -Wl,--no-whole-archive
                                       Threads::Threads)
  add_test(NAME fuzz_${name}
           COMMAND ${exe} --mutations 5000 ${RILLSTONE_FUZZ_DIR}/corpus/${name}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endforeach()

if(RILLSTONE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RILLSTONE_FUZZ needs clang++: configure a build folder of its own with "
                        "-DCMAKE_CXX_COMPILER=clang++ (see fuzz/README.md)")
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles(
    "#include <cstddef>
     #include <cstdint>
     extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
    RILLSTONE_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT RILLSTONE_HAVE_LIBFUZZER)
    message(FATAL_ERROR "RILLSTONE_FUZZ: clang++ cannot link -fsanitize=fuzzer (libFuzzer missing)")
  endif()

  set(fuzz_compile -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                   -fno-sanitize-recover=undefined)
  add_library(rillstone_fuzz_code_instrumented STATIC ${RILLSTONE_FUZZ_CODE})
  target_include_directories(rillstone_fuzz_code_instrumented PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${RILLSTONE_FUZZ_DIR})
  target_compile_options(rillstone_fuzz_code_instrumented PRIVATE ${fuzz_compile})
  set(fuzzers)
  foreach(name IN LISTS RILLSTONE_FUZZ_TARGETS)
    set(exe rillstone_fuzz_${name})
    add_executable(${exe} ${RILLSTONE_FUZZ_DIR}/${name}_fuzz.cpp)
    target_compile_options(${exe} PRIVATE ${fuzz_compile})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${exe} PRIVATE rillstone_fuzz_code_instrumented)
    list(APPEND fuzzers ${exe})
  endforeach()
  if(RILLSTONE_FUZZ_GAME_TARGETS)
    set(game_sources ${RILLSTONE_SOURCES})
    list(REMOVE_ITEM game_sources ${RILLSTONE_FUZZ_LOG_FILE})
    # The simulated game is not what is fuzzed: sanitized, but without coverage feedback, which
    # would cost most of an input's time and steer the fuzzer by the game's own branches.
    add_library(rillstone_game_instrumented STATIC ${game_sources})
    target_include_directories(rillstone_game_instrumented PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(rillstone_game_instrumented PRIVATE ${fuzz_compile})
    add_library(rillstone_sim_sanitized STATIC ${SIM_SOURCES})
    target_include_directories(rillstone_sim_sanitized PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(rillstone_sim_sanitized PRIVATE RS_HOOK_IMPLEMENTATION)
    target_compile_options(rillstone_sim_sanitized PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                           -fno-sanitize-recover=undefined)
  endif()
  foreach(name IN LISTS RILLSTONE_FUZZ_GAME_TARGETS)
    set(exe rillstone_fuzz_${name})
    add_executable(${exe} ${RILLSTONE_FUZZ_DIR}/${name}_fuzz.cpp ${RILLSTONE_FUZZ_GAME_EXTRA})
    target_include_directories(${exe} PRIVATE ${RILLSTONE_FUZZ_DIR} ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${exe} PRIVATE ${fuzz_compile})
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${exe} PRIVATE -Wl,--whole-archive rillstone_game_instrumented rillstone_sim_sanitized
                                         -Wl,--no-whole-archive Threads::Threads)
    list(APPEND fuzzers ${exe})
  endforeach()
  add_custom_target(rillstone_fuzzers DEPENDS ${fuzzers})
endif()

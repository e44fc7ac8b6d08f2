# Windows build: the plug-in Rillstone.asi, the stand-in script hook ScriptHookRDR2.dll made from
# the simulated game, and runner.exe, which plays the plug-in in it (under Wine on Linux).

# Everything carries its runtime: the game folder holds only our three binaries.
set(RILLSTONE_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
# Nothing here uses more of Windows than KERNEL32.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lkernel32")

if(NOT CMAKE_DLLTOOL)
  find_program(CMAKE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
endif()
if(NOT CMAKE_OBJDUMP)
  find_program(CMAKE_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump REQUIRED)
endif()

# Import library of the real hook: our C declarations bound to its MSVC-decorated exports.
set(HOOK_IMPORT_DEF ${CMAKE_SOURCE_DIR}/src/host/ScriptHookRDR2.def)
set(HOOK_IMPORT_LIB ${CMAKE_BINARY_DIR}/libScriptHookRDR2-import.a)
add_custom_command(
  OUTPUT ${HOOK_IMPORT_LIB}
  COMMAND ${CMAKE_DLLTOOL} --machine i386:x86-64 --input-def ${HOOK_IMPORT_DEF} --dllname ScriptHookRDR2.dll
          --output-lib ${HOOK_IMPORT_LIB}
  DEPENDS ${HOOK_IMPORT_DEF}
  COMMENT "Import library for ScriptHookRDR2.dll"
  VERBATIM)
add_custom_target(hook_import_lib DEPENDS ${HOOK_IMPORT_LIB})

# The plug-in. It exports nothing and imports only the C runtime, KERNEL32 and the hook.
list(FILTER RILLSTONE_SOURCES EXCLUDE REGEX "_posix\\.cpp$")
add_library(Rillstone SHARED ${RILLSTONE_SOURCES} ${CMAKE_SOURCE_DIR}/src/core/platform_win32.cpp
                             ${CMAKE_SOURCE_DIR}/src/plugin/dll_main.cpp)
set_target_properties(Rillstone PROPERTIES PREFIX "" SUFFIX ".asi")
target_include_directories(Rillstone PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(Rillstone PRIVATE -Os -ffunction-sections -fdata-sections)
target_link_options(Rillstone PRIVATE ${RILLSTONE_STATIC_RUNTIME} -s -Wl,--gc-sections -Wl,--exclude-all-symbols)
# Whole-program optimisation trims what -Os leaves of our own code.
include(CheckIPOSupported)
check_ipo_supported(RESULT RILLSTONE_IPO OUTPUT RILLSTONE_IPO_PROBLEM LANGUAGES CXX)
if(RILLSTONE_IPO)
  set_target_properties(Rillstone PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
  # One partition: with several, MinGW's GCC 12 can stop with an internal error or leave a clone
  # of a local function in one partition and its callers in another (an undefined ".lto_priv"
  # symbol at link time).
  target_link_options(Rillstone PRIVATE -flto-partition=one)
endif()
add_dependencies(Rillstone hook_import_lib)
target_link_libraries(Rillstone PRIVATE ${HOOK_IMPORT_LIB})

# The stand-in hook: the simulated game behind the hook's eight exports, plus the driver
# interface of sim/hook_driver.h. Its sources are linked directly, not through an archive, so
# every file-scope operation registration is kept.
set(HOOK_SOURCES ${SIM_SOURCES})
list(FILTER HOOK_SOURCES EXCLUDE REGEX "/script_fibre_thread\\.cpp$|/platform_sim\\.cpp$|${SCENARIO_PLAYER_REGEX}")
add_library(ScriptHookRDR2 SHARED ${HOOK_SOURCES} ${CMAKE_SOURCE_DIR}/sim/script_fibre_win32.cpp
                                  ${CMAKE_SOURCE_DIR}/sim/ScriptHookRDR2.def)
set_target_properties(ScriptHookRDR2 PROPERTIES PREFIX "")
# GCC 12 misreads the TEB access inlined from GetCurrentFiber as an out-of-bounds read.
set_source_files_properties(${CMAKE_SOURCE_DIR}/sim/script_fibre_win32.cpp PROPERTIES COMPILE_OPTIONS -Wno-array-bounds)
target_include_directories(ScriptHookRDR2 PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(ScriptHookRDR2 PRIVATE RS_HOOK_IMPLEMENTATION)
target_link_options(ScriptHookRDR2 PRIVATE ${RILLSTONE_STATIC_RUNTIME})

# The scenario player drives the game through the hook's driver exports, from runner.exe's side.
add_executable(runner ${CMAKE_SOURCE_DIR}/sim/runner.cpp ${CMAKE_SOURCE_DIR}/sim/scenario_file.cpp
                      ${CMAKE_SOURCE_DIR}/sim/scenario_runner.cpp)
target_include_directories(runner PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(runner PRIVATE ${RILLSTONE_STATIC_RUNTIME})
target_link_libraries(runner PRIVATE ScriptHookRDR2)

# Tests: the plug-in's import and export tables, and play sessions under Wine.
enable_testing()
find_program(RILLSTONE_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin)
add_test(NAME asi_image_tables
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/check_image.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:Rillstone>)
set_tests_properties(asi_image_tables PROPERTIES TIMEOUT 30)

# The prefix is made once per build directory, by its own test so that its cost shows apart.
add_test(NAME wine_prefix COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/wine_prefix.sh "${RILLSTONE_WINE}"
                                  ${CMAKE_BINARY_DIR})
set_tests_properties(wine_prefix PROPERTIES TIMEOUT 200 SKIP_RETURN_CODE 77 FIXTURES_SETUP wine)
# Each script answers 77 only when no Wine is installed.
foreach(scenario play_session station_scenario robbery_scenario read_only_flags linked_flags_tmp startup_failure
                 frame_error)
  add_test(NAME wine_${scenario}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/${scenario}.sh "${RILLSTONE_WINE}" ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/package/Rillstone $<TARGET_FILE:runner> $<TARGET_FILE:ScriptHookRDR2>
                   $<TARGET_FILE:Rillstone>)
  set_tests_properties(wine_${scenario} PROPERTIES TIMEOUT 150 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine)
endforeach()

# Each example scenario in docs/, played by runner.exe against the Windows plug-in.
file(GLOB DOC_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/scenarios/*.txt)
foreach(scenario ${DOC_SCENARIOS})
  get_filename_component(scenario_name ${scenario} NAME_WE)
  add_test(NAME wine_scenario_${scenario_name}
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/scenario_file.sh "${RILLSTONE_WINE}" ${CMAKE_BINARY_DIR}
                   ${CMAKE_SOURCE_DIR}/package/Rillstone $<TARGET_FILE:runner> $<TARGET_FILE:ScriptHookRDR2>
                   $<TARGET_FILE:Rillstone> ${scenario})
  set_tests_properties(wine_scenario_${scenario_name} PROPERTIES TIMEOUT 150 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine)
endforeach()

# The autopilot's session under Wine against the native build's, which scripts/test.sh builds first.
set(RILLSTONE_NATIVE_TOOL ${CMAKE_SOURCE_DIR}/build/native/rillstone
    CACHE FILEPATH "The native build's rillstone command, whose play session the Wine one must match")
add_test(NAME wine_autopilot_session
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/autopilot_session.sh "${RILLSTONE_WINE}" ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR}/package/Rillstone $<TARGET_FILE:runner> $<TARGET_FILE:ScriptHookRDR2>
                 $<TARGET_FILE:Rillstone> ${RILLSTONE_NATIVE_TOOL})
set_tests_properties(wine_autopilot_session PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine)
add_test(NAME wine_autopilot_robbery
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/autopilot_robbery.sh "${RILLSTONE_WINE}" ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR}/package/Rillstone $<TARGET_FILE:runner> $<TARGET_FILE:ScriptHookRDR2>
                 $<TARGET_FILE:Rillstone> ${RILLSTONE_NATIVE_TOOL})
set_tests_properties(wine_autopilot_robbery PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine)

# The release: rillstone-<version>.zip, with the version the plug-in's log banner gives.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/plugin/script_main.cpp)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/plugin/script_main.cpp RILLSTONE_BANNER REGEX "\"Rillstone - [0-9]+\\.[0-9]+\\.[0-9]+")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" RILLSTONE_VERSION "${RILLSTONE_BANNER}")
if(NOT RILLSTONE_VERSION)
  message(FATAL_ERROR "no \"Rillstone - <version>\" banner in src/plugin/script_main.cpp")
endif()
set(RILLSTONE_ZIP ${CMAKE_BINARY_DIR}/rillstone-${RILLSTONE_VERSION}.zip)
file(GLOB RILLSTONE_PACKAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/package/Rillstone/*)
add_custom_command(
  OUTPUT ${RILLSTONE_ZIP}
  COMMAND ${CMAKE_COMMAND} -DPLUGIN=$<TARGET_FILE:Rillstone> -DPACKAGE_DIR=${CMAKE_SOURCE_DIR}/package/Rillstone
          -DNOTE=${CMAKE_SOURCE_DIR}/package/Rillstone-README.txt -DSTAGE=${CMAKE_BINARY_DIR}/release
          -DZIP=${RILLSTONE_ZIP} -P ${CMAKE_SOURCE_DIR}/cmake/release_zip.cmake
  DEPENDS Rillstone ${RILLSTONE_PACKAGE_FILES} ${CMAKE_SOURCE_DIR}/package/Rillstone-README.txt
          ${CMAKE_SOURCE_DIR}/cmake/release_zip.cmake
  COMMENT "Release zip rillstone-${RILLSTONE_VERSION}.zip"
  VERBATIM)
add_custom_target(release_zip ALL DEPENDS ${RILLSTONE_ZIP})

# Installing from it: unzipped into an empty game folder beside the stand-in hook, it starts.
add_test(NAME wine_release_zip
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/release_zip.sh "${RILLSTONE_WINE}" ${CMAKE_BINARY_DIR}
                 ${RILLSTONE_ZIP} $<TARGET_FILE:runner> $<TARGET_FILE:ScriptHookRDR2> ${CMAKE_COMMAND})
set_tests_properties(wine_release_zip PROPERTIES TIMEOUT 150 SKIP_RETURN_CODE 77 FIXTURES_REQUIRED wine)

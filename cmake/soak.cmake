# Soak tests (tests/soak/README.md): a short soak of a few seeds in every suite, and in the native
# suite every seed kept in tests/soak/seeds.txt because a soak once failed on it, replayed for as
# many frames as it took (under the sanitizers a long replay would take minutes).
set(RILLSTONE_SOAK_SHORT_SEEDS 1 2 3 4)
set(RILLSTONE_SOAK_SHORT_FRAMES 15000)
foreach(seed IN LISTS RILLSTONE_SOAK_SHORT_SEEDS)
  add_test(NAME soak_short_${seed} COMMAND rillstone soak --seed ${seed} --frames ${RILLSTONE_SOAK_SHORT_FRAMES})
  set_tests_properties(soak_short_${seed} PROPERTIES TIMEOUT 120 LABELS soak)
endforeach()

set(RILLSTONE_SOAK_SEEDS ${CMAKE_SOURCE_DIR}/tests/soak/seeds.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RILLSTONE_SOAK_SEEDS})
if(NOT RILLSTONE_SANITIZE)
  # Every broken build of tests/soak/breaks still applies to the sources.
  add_test(NAME soak_breaks_apply COMMAND ${CMAKE_SOURCE_DIR}/tests/soak/breaks/check.sh)
  set_tests_properties(soak_breaks_apply PROPERTIES TIMEOUT 60 LABELS soak)
  file(STRINGS ${RILLSTONE_SOAK_SEEDS} soak_lines REGEX "^[0-9]")
  foreach(line IN LISTS soak_lines)
    # SEED FRAMES [--option...] what it found
    if(NOT line MATCHES "^([0-9]+) +([0-9]+)(( +--[a-z-]+)*)")
      message(FATAL_ERROR "tests/soak/seeds.txt: a line starts with a seed and a frame count: ${line}")
    endif()
    set(seed ${CMAKE_MATCH_1})
    set(frames ${CMAKE_MATCH_2})
    string(REGEX MATCHALL "--[a-z-]+" options "${CMAKE_MATCH_3}")
    string(REPLACE ";" "" suffix "${options}")
    string(REPLACE "--" "_" suffix "${suffix}")
    add_test(NAME soak_seed_${seed}${suffix} COMMAND rillstone soak --seed ${seed} --frames ${frames} ${options})
    set_tests_properties(soak_seed_${seed}${suffix} PROPERTIES TIMEOUT 120 LABELS soak)
  endforeach()
endif()

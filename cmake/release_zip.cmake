# Makes the release zip (cmake -P): Rillstone.asi, the shipped data folder without the files the
# plug-in writes itself (TutorialFlags.dat, so that a fresh install has seen no tutorial, and
# Log.log), and the install note with Windows line ends.
# -DPLUGIN=Rillstone.asi -DPACKAGE_DIR=package/Rillstone -DNOTE=package/Rillstone-README.txt
# -DSTAGE=<folder to lay it out in> -DZIP=<zip to write>
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/Rillstone)
file(COPY ${PLUGIN} DESTINATION ${STAGE})
file(GLOB data_files ${PACKAGE_DIR}/*)
foreach(path IN LISTS data_files)
  get_filename_component(name ${path} NAME)
  if(NOT name STREQUAL "TutorialFlags.dat" AND NOT name STREQUAL "Log.log")
    file(COPY ${path} DESTINATION ${STAGE}/Rillstone)
  endif()
endforeach()
get_filename_component(note_name ${NOTE} NAME)
file(READ ${NOTE} note)
string(REPLACE "\r\n" "\n" note "${note}")
string(REPLACE "\n" "\r\n" note "${note}")
file(WRITE ${STAGE}/${note_name} "${note}")

file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip Rillstone.asi Rillstone ${note_name}
                WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${ZIP}")
endif()

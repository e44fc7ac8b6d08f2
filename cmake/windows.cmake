# Windows build: Rillstone.asi; the stand-in hook DLL and runner are added by cmake/wine.cmake.
message(STATUS "Windows build: to be filled")

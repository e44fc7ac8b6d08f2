// The DLL's entry point; everything it does is in libraryEntry.
#include "plugin/script_main.h"

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return rs::libraryEntry(instance, static_cast<std::uint32_t>(reason)) ? TRUE : FALSE;
}

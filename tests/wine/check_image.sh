#!/usr/bin/env bash
# Checks the plug-in's PE tables: it imports only KERNEL32.dll, msvcrt.dll and the eight hook
# functions of ScriptHookRDR2.dll (by their MSVC-decorated names), and exports nothing.
# usage: check_image.sh <objdump> <Rillstone.asi>
set -euo pipefail

objdump=$1
image=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dump=$("$objdump" -p "$image")

dlls=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort)
expected_dlls=$(printf '%s\n' KERNEL32.dll ScriptHookRDR2.dll msvcrt.dll | sort)
if [[ "$dlls" != "$expected_dlls" ]]; then
    fail "imported DLLs are:"$'\n'"$dlls"$'\n'"expected exactly:"$'\n'"$expected_dlls"
fi

# Names imported from the hook: the entry lines after its "DLL Name" up to the blank line.
hook_imports=$(printf '%s\n' "$dump" | awk '
    /^[[:space:]]*DLL Name: / { inHook = ($3 == "ScriptHookRDR2.dll"); next }
    inHook && /^[[:space:]]*$/ { inHook = 0 }
    inHook && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+/ { print $3 }' | sort)
expected_imports=$(printf '%s\n' \
    '?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z' \
    '?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z' \
    '?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z' \
    '?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z' \
    '?scriptWait@@YAXK@Z' \
    '?nativeInit@@YAX_K@Z' \
    '?nativePush64@@YAX_K@Z' \
    '?nativeCall@@YAPEA_KXZ' | sort)
if [[ "$hook_imports" != "$expected_imports" ]]; then
    fail "imports from ScriptHookRDR2.dll are:"$'\n'"$hook_imports"$'\n'"expected:"$'\n'"$expected_imports"
fi

# The linker always writes an export directory for a DLL; it must list nothing.
if grep -q 'The Export Tables' <<<"$dump"; then
    counts=$(printf '%s\n' "$dump" | sed -n '/^Number in:/,/^Table Addresses/p' |
        awk '/Export Address Table|Name Pointer/ { print $NF }')
    for count in $counts; do
        [[ $((16#$count)) -eq 0 ]] || fail "export table is not empty (count $count)"
    done
    [[ -n "$counts" ]] || fail "export table counts not found in objdump output"
    exported=$(printf '%s\n' "$dump" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed '1d;/^$/d')
    [[ -z "$exported" ]] || fail "exported names:"$'\n'"$exported"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed for $image"
    exit 1
fi
echo "ok: $image imports only KERNEL32.dll, msvcrt.dll and the eight hook functions, exports nothing"

#!/usr/bin/env python3
"""Fails when the shipped program imports a function that Windows XP SP3 does
not export, naming the function and its DLL: XP's loader refuses to start a
program with such an import at all, before any of its code runs.

    check_xp_imports.py <objdump> <C compiler for Windows> <program.exe>

The import table is read with objdump -p. A function of a system DLL counts as
XP's when the MinGW-w64 headers declare it for _WIN32_WINNT 0x0501 (they hide
what later systems added); the C runtime's names, which those headers do not
gate by version, and any name they cannot vouch for must be listed in
xp_exports.txt beside this script. Reading a file needs no Windows, so this
runs on every host, also where 32-bit programs cannot run."""
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
LISTED = HERE / 'xp_exports.txt'
# The headers that declare what the program may import from the system DLLs.
HEADERS = ['windows.h', 'shellapi.h', 'shlobj.h', 'commctrl.h', 'oleacc.h', 'sddl.h', 'ole2.h']
# DLLs whose functions the headers cannot judge: only the list speaks for them.
LIST_ONLY_DLLS = {'msvcrt.dll'}


def imports_of(objdump, program):
    """(dll, function) pairs of the import table; function is '#n' for an import by ordinal."""
    out = subprocess.run([objdump, '-p', program], check=True, capture_output=True, text=True).stdout
    pairs, dll = [], None
    for line in out.splitlines():
        named = re.match(r'\s*DLL Name:\s*(\S+)', line)
        if named:
            dll = named.group(1)
            continue
        if dll is None:
            continue
        if not line.strip():
            continue
        # "	116a44	 1032  AdjustTokenPrivileges" (hint and name), or an ordinal entry.
        entry = re.match(r'\s*[0-9a-f]+\s+(\d+)\s+(\S+)\s*$', line)
        by_ordinal = re.match(r'\s*[0-9a-f]+\s+(\d+)\s*(<none>)?\s*$', line)
        if entry:
            pairs.append((dll, entry.group(2)))
        elif by_ordinal and not line.strip().startswith('vma'):
            pairs.append((dll, '#' + by_ordinal.group(1)))
        elif not re.match(r'\s*vma:', line):
            dll = None  # the end of this DLL's list
    return pairs


def listed_exports():
    names = set()
    for line in LISTED.read_text().splitlines():
        line = line.split('#', 1)[0].strip()
        if line:
            dll, name = line.split('!')
            names.add((dll.lower(), name))
    return names


def undeclared_for_xp(compiler, names):
    """The names the system headers do not declare for Windows XP."""
    if not names:
        return set()
    source = ''.join(f'#include <{h}>\n' for h in HEADERS)
    for i, name in enumerate(sorted(names)):
        source += f'void *vl_xp_{i}(void) {{ return (void *)&{name}; }}\n'
    with tempfile.TemporaryDirectory() as work:
        path = pathlib.Path(work) / 'xp_imports.c'
        path.write_text(source)
        run = subprocess.run([compiler, '-fsyntax-only', '-D_WIN32_WINNT=0x0501', '-DWINVER=0x0501',
                              '-DUNICODE', '-D_UNICODE', str(path)], capture_output=True, text=True)
    missing = set(re.findall(r"['‘`](\w+)['’] undeclared", run.stderr))
    if run.returncode != 0 and not missing:
        sys.exit(f'the header check itself failed:\n{run.stderr}')
    return missing


def main():
    objdump, compiler, program = sys.argv[1:4]
    if not pathlib.Path(program).is_file():
        sys.exit(f'{program}: no such program (the 32-bit build makes it)')
    pairs = imports_of(objdump, program)
    if not pairs:
        sys.exit(f'{program}: no imports read; is it a Windows program?')
    listed = listed_exports()
    unlisted = [(dll, name) for dll, name in pairs if (dll.lower(), name) not in listed]
    by_headers = {name for dll, name in unlisted if dll.lower() not in LIST_ONLY_DLLS and not name.startswith('#')}
    undeclared = undeclared_for_xp(compiler, by_headers)
    refused = []
    for dll, name in unlisted:
        if name.startswith('#'):
            refused.append(f'{dll}: import by ordinal {name[1:]} cannot be checked')
        elif dll.lower() in LIST_ONLY_DLLS:
            refused.append(f'{dll}!{name}: not in {LISTED.name} of what XP SP3\'s {dll} exports')
        elif name in undeclared:
            refused.append(f'{dll}!{name}: Windows XP SP3 has no such export (the headers declare it only '
                           'for later systems); look it up at run time instead')
    print(f'{program}: {len(pairs)} imports from {len({d.lower() for d, _ in pairs})} DLLs')
    if refused:
        print('Imports that stop the program from starting on Windows XP:')
        for line in refused:
            print('  ' + line)
        return 1
    print('every import exists on Windows XP SP3')
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a source file includes a header from a folder its layer may
not use, naming the file and the include. Run from anywhere:
    check_layers.py <source root>"""
import pathlib
import re
import sys

# Folder -> the folders its files may include from (besides its own).
MAY_USE = {
    'app': {'ui', 'ui/skin', 'wingui', 'settings', 'cleaning', 'win32', 'base', 'resources'},
    'ui': {'ui/skin', 'wingui', 'settings', 'cleaning', 'win32', 'base', 'resources'},
    'ui/skin': {'wingui', 'win32', 'base', 'resources'},
    'settings': {'cleaning', 'win32', 'base'},
    'cleaning': {'win32', 'base'},
    'wingui': {'win32', 'base'},
    'win32': {'base'},
    'base': set(),
}
# settings may use only the category rules and the keep list's entries of the
# cleaning layer.
ONLY_FILES = {('settings', 'cleaning'): {'cleaning/Categories.h', 'cleaning/KeepList.h'}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The layer folder of a path relative to the root (longest match)."""
    for folder in sorted(MAY_USE, key=len, reverse=True):
        if path == folder or path.startswith(folder + '/'):
            return folder
    return path.split('/', 1)[0]


def main(root):
    root = pathlib.Path(root)
    faults = []
    for folder in MAY_USE:
        for source in sorted((root / folder).glob('*')):
            if source.suffix not in ('.h', '.cpp'):
                continue
            own = source.relative_to(root).as_posix()
            for included in INCLUDE.findall(source.read_text(encoding='utf-8')):
                target = folder_of(included)
                if target == folder:
                    continue
                allowed = target in MAY_USE[folder]
                only = ONLY_FILES.get((folder, target))
                if allowed and only is not None and included not in only:
                    allowed = False
                if not allowed:
                    faults.append(f'{own}: includes "{included}", but {folder}/ may not use {target}/')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) break the layers')
        return 1
    print('every include keeps to the layers')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))

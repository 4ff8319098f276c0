#!/usr/bin/env python3
"""Fails when the sources break the program's shape, naming each fault:
  - a file includes a header from a folder its layer may not use;
  - a file of a room of cleaning/ includes from a room above its own, or a
    file of cleaning/ itself whose includes (followed through cleaning/'s own
    files) reach a room above its own;
  - two source units include each other, or a longer circle of them does
    (a header and its .cpp form one unit);
  - a file of base/ includes a system header of Windows.
Every folder is read with its sub-folders. Run from anywhere:
    check_layers.py <source root>"""
import pathlib
import re
import sys

# Layer folder -> the layer folders its files may include from (besides its own).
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

# The rooms of cleaning/, lowest first: a room may use the rooms before it.
# cleaning/ itself (the run and the types the rooms share) may use them all.
ROOMS = ['cleaning/locations', 'cleaning/files', 'cleaning/registry']

# Folders whose files build natively: no system header of Windows there.
PURE_FOLDERS = {'base'}
WINDOWS_HEADERS = {
    'windows.h', 'winbase.h', 'winuser.h', 'winreg.h', 'winnt.h', 'windef.h', 'wingdi.h', 'winerror.h',
    'shlobj.h', 'shellapi.h', 'shlwapi.h', 'objbase.h', 'ole2.h', 'oleacc.h', 'commctrl.h', 'sddl.h',
    'psapi.h', 'tchar.h', 'winternl.h', 'knownfolders.h',
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)


def layer_of(path):
    """The layer folder of a path relative to the root (longest match)."""
    for folder in sorted(MAY_USE, key=len, reverse=True):
        if path == folder or path.startswith(folder + '/'):
            return folder
    return path.split('/', 1)[0]


def room_of(path):
    """The rank of a cleaning/ file's room, 1 up; 0 for cleaning/ itself, None outside."""
    for rank, room in enumerate(ROOMS, 1):
        if path.startswith(room + '/'):
            return rank
    return 0 if path.startswith('cleaning/') else None


def unit_of(path):
    """A header and its .cpp are one unit: the path without its suffix."""
    return path.rsplit('.', 1)[0]


def read_sources(root):
    """Each source file (relative path) with its quoted and its system includes."""
    sources = {}
    for folder in MAY_USE:
        for source in sorted((root / folder).rglob('*')):
            if source.suffix not in ('.h', '.cpp'):
                continue
            own = source.relative_to(root).as_posix()
            if own in sources:
                continue
            text = source.read_text(encoding='utf-8')
            sources[own] = (INCLUDE.findall(text), SYSTEM_INCLUDE.findall(text))
    return sources


def layer_faults(sources):
    faults = []
    for own, (included_files, _) in sources.items():
        folder = layer_of(own)
        for included in included_files:
            target = layer_of(included)
            if target == folder:
                continue
            allowed = target in MAY_USE[folder]
            only = ONLY_FILES.get((folder, target))
            if allowed and only is not None and included not in only:
                allowed = False
            if not allowed:
                faults.append(f'{own}: includes "{included}", but {folder}/ may not use {target}/')
    return faults


def room_faults(sources):
    """A room's file includes only rooms up to its own, directly or through cleaning/'s own files."""
    reach = {}  # a cleaning/ file -> the highest room its includes reach through cleaning/'s own files

    def reached(path, seen):
        if path in reach:
            return reach[path]
        if path in seen or path not in sources:
            return 0
        seen.add(path)
        highest = 0
        for included in sources[path][0]:
            rank = room_of(included)
            if rank is None:
                continue
            highest = max(highest, rank if rank else reached(included, seen))
        seen.discard(path)
        reach[path] = highest
        return highest

    faults = []
    for own, (included_files, _) in sources.items():
        own_rank = room_of(own)
        if not own_rank:
            continue
        for included in included_files:
            rank = room_of(included)
            if rank is None or rank == own_rank:
                continue
            if rank > own_rank:
                faults.append(f'{own}: includes "{included}", a room above {ROOMS[own_rank - 1]}/')
            elif rank == 0:
                through = reached(included, set())
                if through > own_rank:
                    faults.append(f'{own}: includes "{included}", which reaches {ROOMS[through - 1]}/, '
                                  f'a room above {ROOMS[own_rank - 1]}/')
    return faults


def circle_faults(sources):
    """Units that include each other, each circle once (Tarjan's strongly connected components)."""
    edges = {}
    for own, (included_files, _) in sources.items():
        unit = unit_of(own)
        edges.setdefault(unit, set())
        for included in included_files:
            if included in sources and unit_of(included) != unit:
                edges[unit].add(unit_of(included))
    index, low, stack, on_stack, circles = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(edges.get(unit, ())):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                circles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for unit in sorted(edges):
        if unit not in index:
            visit(unit)
    faults = []
    for circle in sorted(circles):
        if len(circle) == 2:
            faults.append(f'{circle[0]} and {circle[1]} include each other')
        else:
            faults.append('these units include each other in a circle: ' + ', '.join(circle))
    return faults


def pure_faults(sources):
    faults = []
    for own, (_, system_files) in sources.items():
        if layer_of(own) not in PURE_FOLDERS:
            continue
        for header in system_files:
            if header.lower() in WINDOWS_HEADERS:
                faults.append(f'{own}: includes <{header}>, but {layer_of(own)}/ builds without Windows')
    return faults


def main(root):
    sources = read_sources(pathlib.Path(root))
    faults = layer_faults(sources) + room_faults(sources) + circle_faults(sources) + pure_faults(sources)
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} fault(s) in the shape of the code')
        return 1
    print(f'every include keeps to the layers and rooms, and no units include each other ({len(sources)} files)')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))

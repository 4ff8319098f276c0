#!/usr/bin/env python3
"""What each object file and library adds to the program, from the GNU ld
link map (-Wl,-Map=...) of Vesperlock.exe.

    size-map.py MAP [--top N] [--by object|library|window] [--sections]

Counts the input sections that land in the program's file: code, read-only
data, data, unwind tables and resources (.bss and the debug sections take no
room in the stripped file). An object of one of the program's own libraries
is named "libvl_ui.a(CleanerWindow.cpp.obj)"; the toolchain's libraries
(libstdc++, libmingwex, libgcc, ...) are summed per library, their members
being many and small. "--by library" sums the program's own libraries too;
"--by window" sums each window's own objects (see WINDOWS below).
"""
import argparse
import os
import re
import sys

# Output sections that take room in the stripped file.
COUNTED = (".text", ".data", ".rdata", ".eh_frame", ".rsrc", ".pdata", ".xdata", ".CRT", ".tls", ".idata")

# The objects that belong to one window alone: its own class, and the parts
# that only it uses. Shared parts (skin, controls, message loop) are listed
# apart, as what every window costs together.
WINDOWS = {
    "cleaner window": ["CleanerWindow", "CleanerViewModel"],
    "details (item list)": ["ItemListWindow", "ItemListSource", "TickList"],
    "category info": ["CategoryInfoWindow"],
    "setup wizard": ["SetupWizard", "WizardRules"],
    "about": ["AboutWindow"],
    "restore": ["RestoreWindow", "RestoreLines"],
    "keep list": ["KeepListWindow", "KeepListLines"],
    "message box": ["MessageWindow"],
    "tray icon and menu": ["TrayApp", "TrayIcon", "TrayIconRules", "PopupMenu"],
    "shared window parts": ["SkinnedWindow", "SkinOutline", "Window", "WindowlessHost", "Controls", "Graphics",
                            "PixelBuffer", "FocusOrder", "MessageLoop", "ReadOnlyTextBox", "CheckBox", "PagePanel",
                            "Timer", "Accessible", "ListBox", "ShellCalls", "PackedPicture"],
}

# Each window's own artwork (resources/make_art.py), by file name; the rest
# (buttons, dots, arrows, the close mark, the logo) is shared.
ART = {
    "cleaner window": ["skin_cleaner"],
    "details (item list)": ["skin_details"],
    "category info": ["skin_info"],
    "setup wizard": ["skin_wizard", "skin_page"],
    "about": ["skin_about"],
    "keep list": ["skin_keeplist"],
    "message box": ["skin_message"],
    "shared window parts": ["button_normal", "button_hot", "dot_off", "dot_on", "arrow_back", "arrow_next", "close",
                            "logo"],
}

OUTPUT_SECTION = re.compile(r"^(\.\S+)\s+0x[0-9a-f]+\s+0x[0-9a-f]+")
INPUT_WITH_PLACE = re.compile(r"^\s+(\S+)?\s*0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")


def contributor(path, by):
    """The name a piece is counted under: an object of the program's own, or a library."""
    member = re.match(r"^(.*)\((.*)\)$", path)
    archive, obj = (member.group(1), member.group(2)) if member else (path, None)
    library = os.path.basename(archive)
    own = library.startswith("libvl_") or "CMakeFiles" in archive
    if own and obj is not None and by != "library":
        return "%s(%s)" % (library, obj)
    return library


def window_of(name):
    stem = re.sub(r"\.(cpp|c)\.obj\)?$", "", name.split("(")[-1])
    for window, stems in WINDOWS.items():
        if stem in stems:
            return window
    return None


def read_map(path):
    """Yields (output section, input file, size) for every counted piece."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.startswith("Linker script and memory map"))
    except StopIteration:
        sys.exit("%s: no memory map in it" % path)
    section = None
    pending = None  # a long input-section name, whose place follows on the next line
    for line in lines[start:]:
        out = OUTPUT_SECTION.match(line)
        if out:
            section = out.group(1)
            pending = None
            continue
        if line and not line[0].isspace():
            section = line.split()[0] if line.startswith(".") else None
            pending = None
            continue
        if section not in COUNTED:
            continue
        stripped = line.strip()
        if stripped.startswith(".") and len(stripped.split()) == 1:
            pending = stripped
            continue
        place = INPUT_WITH_PLACE.match(line)
        if not place or (place.group(1) is None and pending is None):
            pending = None
            continue
        pending = None
        size = int(place.group(3), 16)
        where = place.group(4).strip()
        if size == 0 or where.startswith("*") or where.startswith("0x"):
            continue
        yield section, where, size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("map")
    parser.add_argument("--top", type=int, default=10)
    parser.add_argument("--by", choices=("object", "library", "window"), default="object")
    parser.add_argument("--sections", action="store_true", help="also print the totals per section")
    parser.add_argument("--art", help="with --by window: the folder of the built artwork (generated/art)")
    args = parser.parse_args()

    totals, per_section = {}, {}
    for section, where, size in read_map(args.map):
        name = contributor(where, "object" if args.by == "window" else args.by)
        if args.by == "window":
            name = window_of(name)
            if name is None:
                continue
        entry = totals.setdefault(name, {})
        entry[section] = entry.get(section, 0) + size
        per_section[section] = per_section.get(section, 0) + size

    if args.by == "window" and args.art:
        for window, names in ART.items():
            for name in names:
                path = os.path.join(args.art, name + ".art")
                if os.path.exists(path):
                    entry = totals.setdefault(window, {})
                    entry[".rsrc"] = entry.get(".rsrc", 0) + os.path.getsize(path)

    ranked = sorted(totals.items(), key=lambda item: -sum(item[1].values()))
    shown = ranked if args.top <= 0 else ranked[: args.top]
    for name, sections in shown:
        detail = ", ".join("%s %d" % (s, n) for s, n in sorted(sections.items(), key=lambda kv: -kv[1]) if n >= 512)
        print("%9d  %s  (%s)" % (sum(sections.values()), name, detail))
    if args.sections:
        print("  sections: " + ", ".join("%s %d" % kv for kv in sorted(per_section.items(), key=lambda kv: -kv[1])))


if __name__ == "__main__":
    main()

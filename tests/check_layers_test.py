#!/usr/bin/env python3
"""The include check on small made-up trees: each fault it must name, and a
tree that keeps every rule."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402


def run_check(files):
    """The check's exit code and output on a tree of these files (path -> text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            target = pathlib.Path(root, path)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text, encoding='utf-8')
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_layers.main(root)
        return code, out.getvalue()


def include(*paths):
    return ''.join(f'#include "{p}"\n' for p in paths)


class CheckLayers(unittest.TestCase):
    def test_each_fault_is_named(self):
        cases = [
            ('a layer using one above it',
             {'win32/A.cpp': include('wingui/B.h'), 'wingui/B.h': ''},
             'win32/A.cpp: includes "wingui/B.h", but win32/ may not use wingui/'),
            ('a file deep in a sub-folder',
             {'cleaning/files/deep/A.cpp': include('ui/B.h'), 'ui/B.h': ''},
             'cleaning/files/deep/A.cpp: includes "ui/B.h"'),
            ('a room using a room above it',
             {'cleaning/locations/A.cpp': include('cleaning/files/B.h'), 'cleaning/files/B.h': ''},
             'a room above cleaning/locations/'),
            ('a room reaching above through a file of cleaning/ itself',
             {'cleaning/files/A.cpp': include('cleaning/Table.h'),
              'cleaning/Table.h': include('cleaning/registry/R.h'), 'cleaning/registry/R.h': ''},
             'cleaning/files/A.cpp: includes "cleaning/Table.h", which reaches cleaning/registry/'),
            ('two units that include each other, one through its .cpp',
             {'wingui/Loop.h': '', 'wingui/Loop.cpp': include('wingui/Loop.h', 'wingui/Window.h'),
              'wingui/Window.h': '', 'wingui/Window.cpp': include('wingui/Window.h', 'wingui/Loop.h')},
             'wingui/Loop and wingui/Window include each other'),
            ('a longer circle',
             {'ui/A.h': include('ui/B.h'), 'ui/B.h': include('ui/C.h'), 'ui/C.h': include('ui/A.h')},
             'in a circle: ui/A, ui/B, ui/C'),
            ('a Windows header in base/',
             {'base/Text.cpp': '#include <algorithm>\n#include <windows.h>\n'},
             'base/Text.cpp: includes <windows.h>'),
        ]
        for what, files, fault in cases:
            with self.subTest(what):
                code, out = run_check(files)
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_a_tree_that_keeps_the_rules_passes(self):
        code, out = run_check({
            'base/Text.h': '#include <string>\n',
            'win32/Case.cpp': include('base/Text.h') + '#include <windows.h>\n',
            'cleaning/Table.h': include('cleaning/locations/Places.h'),
            'cleaning/locations/Places.h': include('base/Text.h'),
            'cleaning/files/Scan.cpp': include('cleaning/Table.h', 'cleaning/locations/Places.h'),
            'cleaning/registry/Walk.cpp': include('cleaning/files/Scan.h', 'cleaning/Table.h'),
            'cleaning/files/Scan.h': '',
            'cleaning/Run.cpp': include('cleaning/registry/Walk.h', 'cleaning/files/Scan.h'),
            'cleaning/registry/Walk.h': '',
        })
        self.assertEqual(code, 0, out)


if __name__ == '__main__':
    unittest.main()

"""tools/checks/include_layers.py on small planted trees: two game folders, low under high."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', '..', 'tools', 'checks'))
import include_layers  # noqa: E402

CONFIG = 'layers = low high\n'

# A tree that keeps the rules: high includes low and the engine, low the engine and itself (by
# the root and beside its file), and a commented-out include is no include.
CLEAN = {
    'engine/core/log.h': '#pragma once\n#include <string>\n',
    'engine/scene/scene.h': '#include "engine/core/log.h"\n#include "box2d/box2d.h"\n',
    'low/a/a.h': '#pragma once\n#include "engine/core/log.h"\n',
    'low/a/a.cpp': '#include "low/a/a.h"\n#include "a_detail.h"\n// #include "high/b/b.h"\n',
    'high/b/b.cpp': '#include "low/a/a.h"\n#  include "engine/scene/scene.h"\n',
    'app/main.cpp': '#include "high/b/b.h"\n',
}


def run(files, config=CONFIG):
    """Exit code and printed lines of the check over a tree of files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        config_path = os.path.join(root, 'layers.cfg')
        with open(config_path, 'w', encoding='utf-8') as f:
            f.write(config)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = include_layers.main(['--root', root, '--config', config_path])
        return code, out.getvalue().splitlines()


def planted(path, text):
    files = dict(CLEAN)
    files[path] = files.get(path, '') + text
    return files


class IncludeLayersTest(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, lines = run(CLEAN)
        self.assertEqual(code, 0, lines)
        self.assertEqual(lines, ['include layers hold: low < high < app, engine/ on its own'])

    def test_each_broken_rule_names_the_file_and_line(self):
        cases = [
            ('upward include', 'low/a/a.cpp', '#include "high/b/b.h"\n',
             'low/a/a.cpp:4: low/ includes "high/b/b.h" of high/, a layer above it'),
            ('engine includes the game', 'engine/scene/scene.h', '#include "low/a/a.h"\n',
             'engine/scene/scene.h:3: the engine includes "low/a/a.h"'),
            ('engine includes the app', 'engine/core/log.h', '#include "app/main.h"\n',
             'engine/core/log.h:3: the engine includes "app/main.h"'),
            ('game includes the app', 'high/b/b.cpp', '#include "app/main.h"\n',
             'high/b/b.cpp:3: high/ includes "app/main.h"; game folders include only'),
        ]
        for name, path, text, expected in cases:
            with self.subTest(name):
                code, lines = run(planted(path, text))
                self.assertEqual(code, 1, lines)
                self.assertTrue(any(line.startswith(expected) for line in lines), lines)

    def test_a_cycle_is_named_with_an_include_of_each_edge(self):
        code, lines = run(planted('low/a/a.h', '#include "high/b/b.h"\n'))
        self.assertEqual(code, 1)
        self.assertIn('the game folders include each other in a cycle: high -> low -> high '
                      '(high/b/b.cpp:1, low/a/a.h:3)', lines)

    def test_an_allowed_include_passes_until_it_is_gone(self):
        allow = CONFIG + 'allow = low/a/a.cpp -> high/b/b.h   # taken away later\n'
        code, lines = run(planted('low/a/a.cpp', '#include "high/b/b.h"\n'), allow)
        self.assertEqual(code, 0, lines)
        code, lines = run(CLEAN, allow)
        self.assertEqual(code, 1)
        self.assertEqual(lines, ['allow = low/a/a.cpp -> high/b/b.h: no such include any more; '
                                 'take the line out of the config'])

    def test_a_config_it_cannot_read_is_one_line(self):
        code, lines = run(CLEAN, 'layers low high\n')
        self.assertEqual(code, 2)
        self.assertEqual(len(lines), 1)
        self.assertIn('layers.cfg:1: expected "layers = ..."', lines[0])


if __name__ == '__main__':
    unittest.main()

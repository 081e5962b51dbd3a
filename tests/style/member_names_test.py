#!/usr/bin/env python3
"""The member-style check on small trees: each side's own style passes, the other side's fails."""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from check_tree import run_check  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "member_names.py")

CLEAN = {
    "gameplay/Ring.hpp": "class Ring {\n    float _age = 0;  // age_ in a comment is no field\n};\n",
    "gameplay/Ring.cpp": 'void Ring::Log() { Say("age_ in a string", \'_\'); }\n/* a block\n   comment: age_ */\n',
    "engine/core/Clock.hpp": "class Clock {\n    double time_ = 0;\n};\n",
    "server/Api.cpp": 'int limit_ = 0;  // "_limit" spelled in a comment\n',
    "tests/gameplay/RingTest.cpp": "struct Fixture { int rig_ = 0; };\n",
}


def run(files):
    return run_check(CHECK, files)


class MemberNames(unittest.TestCase):
    def test_each_side_in_its_own_style_passes(self):
        self.assertEqual(run(CLEAN), (0, ""))

    def test_the_other_sides_style_fails_with_file_and_line(self):
        cases = [
            ("ui/Hint.hpp", "class Hint {\n    float clock_ = 0;\n};\n", "ui/Hint.hpp:2: 'clock_'"),
            ("app/App.cpp", "App::App() : options_(Parse()) {}\n", "app/App.cpp:1: 'options_'"),
            ("engine/ui/Canvas.hpp", "class Canvas {\n\n    int _order;\n};\n", "engine/ui/Canvas.hpp:3: '_order'"),
            ("server/Store.cpp", "/* one */ int _rows = 0;\n", "server/Store.cpp:1: '_rows'"),
        ]
        for rel, text, message in cases:
            with self.subTest(rel=rel):
                code, err = run({**CLEAN, rel: text})
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)


if __name__ == "__main__":
    unittest.main()

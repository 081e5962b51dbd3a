#!/usr/bin/env python3
"""The layer check on small trees: a clean one passes, each kind of wrong-way include fails."""
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from check_tree import run_check  # noqa: E402

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# A tree whose every include points down.
CLEAN = {
    "engine/core/Log.hpp": '#include <SDL2/SDL.h>\n#include "engine/core/Math.hpp"\n',
    "engine/core/Math.hpp": "",
    "core/GameDocument.hpp": '#include "engine/core/Log.hpp"\n#include <string>\n',
    "gameplay/PointController.cpp": '#include "core/GameDocument.hpp"\n#include "BuildConfig.hpp"\n',
    "ui/Panel.cpp": '#include "gameplay/PointController.hpp"\n#include "services/RewardAds.hpp"\n',
    "app/main.cpp": '#include "content/GameScenes.hpp"\n#include "engine/core/Log.hpp"\n',
    "server/Verify.cpp": '#include "replay/ReplayGame.hpp"\n',
    "tests/engine/LogTest.cpp": '#include <box2d/box2d.h>\n#include "engine/core/Log.hpp"\n',
    "tests/gameplay/PointTest.cpp": '#include "content/GameScenes.hpp"\n',
    "bench/Bench.cpp": '#include "app/App.hpp"\n',
}


def run(files):
    return run_check(CHECK, files)


class LayerCheck(unittest.TestCase):
    def test_a_tree_that_includes_only_downwards_passes(self):
        code, err = run(CLEAN)
        self.assertEqual((code, err), (0, ""))

    def test_each_wrong_way_include_fails_naming_the_file_and_line(self):
        cases = [
            # (file added to the clean tree, its text, what the message must say)
            ("core/GameDocument.cpp", '#include "engine/core/Log.hpp"\n#include "gameplay/Spawn.hpp"\n',
             "core/GameDocument.cpp:2: core/ includes gameplay/Spawn.hpp"),
            ("gameplay/FlightPreview.cpp", '#include "autoplay/FlingModel.hpp"\n',
             "gameplay/FlightPreview.cpp:1: gameplay/ includes autoplay/FlingModel.hpp"),
            ("services/Ads.cpp", '  #  include "gameplay/PointController.hpp"\n',
             "services/Ads.cpp:1: services/ includes gameplay/PointController.hpp"),
            ("gameplay/Shake.cpp", '#include "services/RewardAds.hpp"\n', "gameplay/ includes services/RewardAds.hpp"),
            ("replay/Game.cpp", '#include "autoplay/HeadlessGame.hpp"\n', "replay/ includes autoplay/HeadlessGame.hpp"),
            ("engine/core/Runtime.cpp", '#include "core/Names.hpp"\n', "engine/ includes core/Names.hpp"),
            ("tests/engine/RuntimeTest.cpp", '#include "core/Names.hpp"\n', "tests/engine/ includes core/Names.hpp"),
            ("ui/Canvas.cpp", "#include <SDL2/SDL_ttf.h>\n", "ui/ includes <SDL2/SDL_ttf.h>"),
            ("gameplay/Ball.cpp", "#include <box2d/b2_body.h>\n", "gameplay/ includes <box2d/b2_body.h>"),
            ("online/Client.cpp", '#include "core/Names.hpp"\n', "online/: a folder of sources with no layer"),
        ]
        for rel, text, message in cases:
            with self.subTest(rel=rel):
                code, err = run({**CLEAN, rel: text})
                self.assertEqual(code, 1, err)
                self.assertIn(message, err)

    def test_every_fault_is_reported_not_only_the_first(self):
        code, err = run({**CLEAN, "core/A.cpp": '#include "ui/Panel.hpp"\n#include "app/App.hpp"\n'})
        self.assertEqual(code, 1)
        self.assertIn("core/A.cpp:1:", err)
        self.assertIn("core/A.cpp:2:", err)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""scripts/check-layers on small trees: what it lets pass, and the include it names when it fails."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(REPO, "scripts", "check-layers")

SMALL_MAP = """# map

| layer | folders | what goes there | uses |
|---|---|---|---|
| platform | `platform/rtl` | values | std only |
| | `platform/db` | data | rtl, SQLite |
| core | `core/` | start-up | platform |
| bank files | `layouts/` | shapes | core, platform |
| business | `returns/` | readers | core, layouts, platform |
| checks | `tests/<folder>/` | suites | everything above |

Include loops not yet broken (the check allows exactly these):
{loops}
"""


def run(root):
    p = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
    return p.returncode, p.stderr


class Tree:
    def __init__(self, files, text=SMALL_MAP, loops=""):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("ARCHITECTURE.md", text.replace("{loops}", loops))
        for path, includes in files.items():
            self.write(path, "".join(f'#include "{i}"\n' for i in includes))

    def write(self, path, body):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(body)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.dir.cleanup()


# A tree that keeps to the small map: each folder includes only what its row says.
CLEAN = {
    "platform/rtl/text.h": ["<string>"],
    "platform/rtl/text.cpp": ["platform/rtl/text.h"],
    "platform/db/query.h": ["platform/rtl/text.h"],
    "core/lines.h": ["platform/db/query.h"],
    "core/lines.cpp": ["core/lines.h", "platform/rtl/text.h"],
    "layouts/shape.h": ["core/lines.h"],
    "returns/reader.cpp": ["layouts/shape.h", "core/lines.h", "platform/db/query.h"],
    "tests/returns/reader_test.cpp": ["returns/reader.cpp", "helper.h"],
    "tests/returns/helper.h": ["platform/rtl/text.h"],
}


class SmallMap(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_map_passes(self):
        with Tree(CLEAN) as t:
            self.assertEqual(run(t.root), (0, ""))

    def test_an_include_outside_the_row_fails_naming_file_line_and_folder(self):
        cases = [
            # (file, its includes, what the message names)
            ("platform/rtl/up.h", ["platform/rtl/text.h", "platform/db/query.h"],
             'platform/rtl/up.h:2: #include "platform/db/query.h": platform/rtl/ (platform) may include only its own folder and std only, not platform/db/'),
            ("core/up.cpp", ["layouts/shape.h"], 'core/up.cpp:1: #include "layouts/shape.h"'),
            ("layouts/across.h", ["returns/reader.cpp"], "not returns/"),
            ("returns/tests.cpp", ["tests/returns/helper.h"], "not tests/"),
        ]
        for path, includes, says in cases:
            with self.subTest(path=path), Tree({**CLEAN, path: includes}) as t:
                code, err = run(t.root)
                self.assertEqual(code, 1, err)
                self.assertIn(says, err)

    def test_an_include_that_closes_a_loop_fails_naming_every_include_of_the_loop(self):
        # A unit is a header and its source: text.cpp's include counts for the unit text.
        files = {**CLEAN, "platform/rtl/text.cpp": ["platform/rtl/text.h", "platform/rtl/more.h"],
                 "platform/rtl/more.h": []}
        with Tree(files) as t:
            self.assertEqual(run(t.root), (0, ""))
        files["platform/rtl/more.h"] = ["platform/rtl/text.h"]
        with Tree(files) as t:
            code, err = run(t.root)
            self.assertEqual(code, 1)
            self.assertIn("include loop of 2 units: platform/rtl/more, platform/rtl/text", err)
            self.assertIn('platform/rtl/more.h:1: #include "platform/rtl/text.h"', err)
            self.assertIn('platform/rtl/text.cpp:2: #include "platform/rtl/more.h"', err)

    def test_a_listed_loop_passes_only_while_it_is_a_loop(self):
        loop = {**CLEAN, "core/a.h": ["core/b.h"], "core/b.cpp": ["core/a.h"], "core/b.h": []}
        listed = "- the old one: `core/a`, `core/b`\n"
        with Tree(loop, loops=listed) as t:
            self.assertEqual(run(t.root), (0, ""))
        with Tree(CLEAN, loops=listed) as t:
            code, err = run(t.root)
            self.assertEqual(code, 1)
            self.assertRegex(err, r"ARCHITECTURE.md:\d+: the loop of core/a, core/b is listed")
        with Tree({**loop, "core/c.h": ["core/a.h"], "core/a.h": ["core/b.h", "core/c.h"]},
                  loops=listed) as t:
            code, err = run(t.root)  # a third unit joins: no longer the loop listed
            self.assertEqual(code, 1)
            self.assertIn("include loop of 3 units: core/a, core/b, core/c", err)

    def test_a_map_whose_row_uses_a_row_above_it_is_refused(self):
        with Tree(CLEAN, text=SMALL_MAP.replace("| shapes | core, platform |",
                                                "| shapes | core, returns |")) as t:
            code, err = run(t.root)
            self.assertEqual(code, 2)
            self.assertIn("uses returns, which is not below it", err)
        with Tree(CLEAN, text="# no table here\n") as t:
            self.assertEqual(run(t.root)[0], 2)


class RepositoryMap(unittest.TestCase):
    """The repository's own table, on a tree of its folders."""

    def map_text(self):
        with open(os.path.join(REPO, "ARCHITECTURE.md"), encoding="utf-8") as f:
            text = f.read()
        # The loops the repository still lists are not in these small trees.
        return re.sub(r"(?m)^- .*`remittance/.*$", "", text)

    def test_the_repository_tree_keeps_to_its_map(self):
        self.assertEqual(run(REPO), (0, ""))

    def test_the_repository_map_refuses_an_include_up_a_layer(self):
        base = {
            "platform/rtl/currency.h": [],
            "core/rotinas.h": ["platform/rtl/currency.h"],
            "layouts/layout.h": ["core/rotinas.h", "platform/rtl/currency.h"],
            "remittance/file_check.h": ["layouts/layout.h", "include/zorvafin/processar_retorno.h"],
            "include/zorvafin/processar_retorno.h": ["platform/rtl/currency.h"],
            "host/job.cpp": ["remittance/file_check.h"],
        }
        with Tree(base, text=self.map_text()) as t:
            self.assertEqual(run(t.root), (0, ""))
        for path, include, says in [
            ("layouts/layout.h", "remittance/file_check.h", "not remittance/"),
            ("platform/rtl/currency.h", "core/rotinas.h", "not core/"),
            ("core/rotinas.h", "host/job.cpp", "not host/"),
            ("include/zorvafin/processar_retorno.h", "core/rotinas.h", "not core/"),
        ]:
            files = {**base, path: base[path] + [include]}
            with self.subTest(path=path), Tree(files, text=self.map_text()) as t:
                code, err = run(t.root)
                self.assertEqual(code, 1, err)
                self.assertIn(f'{path}:{len(files[path])}: #include "{include}"', err)
                self.assertIn(says, err)


if __name__ == "__main__":
    unittest.main(verbosity=1)

#!/usr/bin/env python3
"""The include check on small trees: it must catch an include that points up, directly or, for a
window and its parent, through another header, and let every downward include pass."""
import importlib.util
import os
import sys
import tempfile
import unittest

loader_spec = importlib.util.spec_from_file_location("check_includes", sys.argv.pop(1))
check_includes = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(check_includes)


def tree(root, files):
    for path, includes in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write("".join(f'#include "{h}"\n' for h in includes) + "#include <windows.h>\n")


class IncludeCheck(unittest.TestCase):
    CASES = [
        # (what, files, number of problems)
        ("down the layers", {"win/a.h": ["util/t.h"], "util/t.h": [], "app/m.cpp": ["win/a.h", "setup/s.h"],
                             "setup/s.h": ["exchange/e.h"], "exchange/e.h": []}, 0),
        ("win names setup", {"win/a.h": ["setup/s.h"], "setup/s.h": []}, 1),
        ("win names exchange", {"win/a.cpp": ["exchange/e.h"], "exchange/e.h": []}, 1),
        ("dialogs name app", {"dialogs/d.h": ["app/c.h"], "app/c.h": []}, 1),
        ("model names uikit", {"model/m.cpp": ["uikit/k.h"], "uikit/k.h": []}, 1),
        ("the web view names the kit", {"webview/w.cpp": ["uikit/k.h"], "uikit/k.h": []}, 1),
        ("the kit names the web view", {"uikit/k.cpp": ["webview/w.h", "exchange/e.h"], "webview/w.h": ["win/a.h"],
                                        "exchange/e.h": [], "win/a.h": []}, 0),
        ("a panel names a bar in dialogs", {"workspace/group_wnd.h": ["dialogs/filter_bar.h"],
                                            "dialogs/filter_bar.h": []}, 1),
        ("a header outside the tree", {"util/t.cpp": ["zlib.h", "gtest/gtest.h"]}, 0),
        ("panel includes its page", {"workspace/group_wnd.cpp": ["workspace/page_ctrl.h"],
                                     "workspace/page_ctrl.h": []}, 1),
        ("panel reaches its page through a header",
         {"workspace/group_wnd.h": ["workspace/x.h"], "workspace/x.h": ["workspace/page_array.h"],
          "workspace/page_array.h": []}, 1),
        ("page includes its panel", {"workspace/page_ctrl.h": ["workspace/group_wnd.h"],
                                     "workspace/group_wnd.h": []}, 0),
    ]

    def test_cases(self):
        for what, files, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                tree(root, files)
                self.assertEqual(len(check_includes.check(root)), expected, check_includes.check(root))


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""tools/check-odr: passes on this checkout, fails when two files define a type
of one qualified name and names both places, and leaves alone the types that
have no linkage or are one definition seen twice."""

import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "check-odr"

# The pair that once corrupted the heap: two structs of one name in one
# namespace, each with its own std::vector of them.
POSITIONS = """#pragma once
#include <QDate>
#include <vector>
namespace addressbook {
// One past quote { a comment with a brace
struct PastQuote {
    QString volgno;
    QDate datum;
};
struct PositionCount {
    static PositionCount of(const std::vector<PastQuote>& quotes);
};
} // namespace addressbook
"""
RESULTS = """#pragma once
namespace platform {
class Database;
}
namespace addressbook {
struct ResultContact {
    QString name;
};
struct PastQuote {
    QString subcontractorId;
    QString rank; // `volgno`
    QDate date;
};
} // namespace addressbook
"""


def run(root):
    return subprocess.run([str(CHECK), str(root)], capture_output=True, text=True)


class CheckOdrTest(unittest.TestCase):
    def tree(self, files):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        root = pathlib.Path(folder.name)
        for name, text in files.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return root

    def test_this_checkout_has_one_definition_per_name(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_two_definitions_of_one_name_fail_and_are_named(self):
        cases = [
            ("the two past quotes",
             {"src/addressbook/PositionCount.h": POSITIONS,
              "src/addressbook/search/ResultPage.h": RESULTS},
             "addressbook::PastQuote",
             ["src/addressbook/PositionCount.h:6", "src/addressbook/search/ResultPage.h:9"]),
            ("a type of a .cpp outside an anonymous namespace",
             {"src/core/A.h": "namespace core {\nstruct Row { int a; };\n}\n",
              "src/core/B.cpp": "#include <QString>\nnamespace core {\n\nclass Row {\n"
                                "    QString b;\n};\n}\n"},
             "core::Row", ["src/core/A.h:2", "src/core/B.cpp:4"]),
            ("nested and joined namespaces",
             {"src/project/A.h": "namespace project { namespace layout {\n"
                                 "enum class Kind { A, B };\n} }\n",
              "src/project/B.h": "namespace project::layout {\nenum class Kind : int { C };\n}\n"},
             "project::layout::Kind", ["src/project/A.h:2", "src/project/B.h:2"]),
            ("a member type, with a base and final",
             {"src/app/A.h": "namespace app {\nclass Window : public QWidget {\n"
                             "    Q_OBJECT\npublic:\n    struct State { int a; };\n};\n}\n",
              "src/app/A.cpp": "namespace app {\nstruct Window::State final : Base<int> {\n"
                               "    double b;\n};\n}\n"},
             "app::Window::State", ["src/app/A.h:5", "src/app/A.cpp:2"]),
            ("a template",
             {"src/platform/A.h": "namespace platform {\ntemplate <class T, int N = 2>\n"
                                  "struct Box { T v[N]; };\n}\n",
              "src/platform/B.h": "namespace platform {\ntemplate <typename T>\n"
                                  "class Box {\n T v; };\n}\n"},
             "platform::Box", ["src/platform/A.h:3", "src/platform/B.h:3"]),
            ("the tests' support beside the program",
             {"src/core/A.h": "struct Helper { int a; };\n",
              "tests/support/B.h": "struct Helper { long b; };\n"},
             "Helper", ["src/core/A.h:1", "tests/support/B.h:1"]),
        ]
        for title, files, name, places in cases:
            with self.subTest(title):
                result = run(self.tree(files))
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(name + " is defined in more than one file", result.stderr)
                for place in places:
                    self.assertIn(place, result.stderr)

    def test_types_without_linkage_or_seen_twice_pass(self):
        cases = [
            ("other namespaces",
             {"src/a/A.h": "namespace a {\nstruct Row {};\n}\n",
              "src/b/B.h": "namespace b {\nstruct Row {};\n}\n"}),
            ("anonymous namespaces",
             {"src/a/A.cpp": "namespace a {\nnamespace {\nstruct Row { int x; };\n}\n}\n",
              "src/a/B.cpp": "namespace a {\nnamespace {\nstruct Row { long y; };\n}\n}\n"}),
            ("types inside functions and lambdas",
             {"src/a/A.cpp": "namespace a {\nvoid f() {\n    struct Row { int x; };\n}\n}\n",
              "src/a/B.cpp": "namespace a {\nconst auto g = [] {\n    struct Row { long y; };\n"
                             "    return Row{};\n};\n}\n"}),
            ("a member type and a namespace type of one short name",
             {"src/a/A.h": "namespace a {\nclass Sheet {\n    struct Row {};\n};\n}\n",
              "src/a/B.h": "namespace a {\nstruct Row {};\n}\n"}),
            ("declarations, friends and specialisations",
             {"src/a/A.h": "namespace a {\nstruct Row { int x; };\n}\n"
                           "template <> struct std::hash<a::Row> { int h; };\n",
              "src/a/B.h": "namespace a {\nstruct Row;\nclass Sheet { friend struct Row; };\n}\n"
                           "template <> struct std::hash<a::Row> { int h; };\n"}),
            ("braces in comments, texts and preprocessor lines",
             {"src/a/A.h": "namespace a {\n// }\nconst char* t = \"}\";\nconst char c = '{';\n"
                           "#define OPEN {\nstruct Row {};\n}\n",
              "src/a/B.h": "namespace b {\n/* } */\nauto r = R\"x(})x\";\nstruct Row {};\n}\n"}),
            ("one header included everywhere, with two branches",
             {"src/a/A.h": "namespace a {\n#ifdef X\nstruct Row { int x; };\n#else\n"
                           "struct Row { long x; };\n#endif\n}\n"}),
        ]
        for title, files in cases:
            with self.subTest(title):
                result = run(self.tree(files))
                self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The faults the mutation sampler places: which fit a line, and how each is put in."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'scripts'))
import mutants  # noqa: E402


class Faults(unittest.TestCase):
    CASES = [
        # line, the faults that fit it, the line with the first of them put in
        ('    if (a == b)', ['== -> !=', 'if condition negated'], '    if (a != b)'),
        ('    for (int k = 0; k < n; ++k) {', ['< -> <=', '0 -> 1'], '    for (int k = 0; k <= n; ++k) {'),
        ('    m_bDone = TRUE;', ['TRUE -> FALSE', 'statement dropped'], '    m_bDone = FALSE;'),
        ('    pView->Invalidate();', ['statement dropped'], '    ;'),
        ('    while (Next(pos) && bMore) {', ['&& -> ||', 'while condition negated'],
         '    while (Next(pos) || bMore) {'),
        ('    x = y + 2;', ['+ -> -', '2 -> 3', 'statement dropped'], '    x = y - 2;'),
        ('    nMode = 0607;', ['0607 -> 0610', 'statement dropped'], '    nMode = 0610;'),
        # Not code, or not a fault that compiles to something else.
        ('    // if (a == b) x = 1;', [], None),
        ('#include "a.h"', [], None),
        ('    return nCount;', [], None),
        ('    std::vector<int> v;', [], None),
        ('    Log("a == b; x < y");', ['statement dropped'], '    ;'),
    ]

    def test_each_line_takes_the_faults_that_fit_it(self):
        for line, expected, changed in self.CASES:
            with self.subTest(line=line):
                found = mutants.faults(line)
                self.assertEqual([d for _, d in found], expected)
                if not found:
                    continue
                with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False) as f:
                    f.write('int a;\n' + line + '\nint b;\n')
                try:
                    self.assertEqual(mutants.apply(f.name, 2, found[0][0]), 0)
                    with open(f.name) as g:
                        self.assertEqual(g.read().split('\n'), ['int a;', changed, 'int b;', ''])
                finally:
                    os.unlink(f.name)

    def test_a_fault_that_no_longer_fits_its_line_is_refused(self):
        with tempfile.NamedTemporaryFile('w', suffix='.cpp', delete=False) as f:
            f.write('    if (a != b)\n')
        try:
            code = mutants.faults('    if (a == b)')[0][0]
            self.assertEqual(mutants.apply(f.name, 1, code), 1)
            self.assertEqual(mutants.apply(f.name, 7, code), 1)
        finally:
            os.unlink(f.name)

    def test_sites_are_the_added_lines_in_an_order_the_seed_repeats(self):
        diff = ('+++ b/a.cpp\n@@ -1,0 +10,3 @@\n+    if (x)\n+    // note\n+    y = 1;\n'
                '+++ b/b.cpp\n@@ -5 +5 @@\n-    z = 0;\n+    z = 2;\n')
        with tempfile.NamedTemporaryFile('w', delete=False) as f:
            f.write(diff)
        try:
            def run(seed):
                import io
                from contextlib import redirect_stdout
                out = io.StringIO()
                with redirect_stdout(out):
                    mutants.sites(f.name, seed)
                return [tuple(l.split('\t')[:2]) for l in out.getvalue().splitlines()]
            self.assertEqual(sorted(run(1)), [('a.cpp', '10'), ('a.cpp', '12'), ('b.cpp', '5')])
            self.assertEqual(run(5), run(5))
        finally:
            os.unlink(f.name)


class Equivalents(unittest.TestCase):
    def test_objects_are_listed_for_the_files_of_the_tree_they_are_built_from(self):
        with tempfile.TemporaryDirectory() as root:
            build = os.path.join(root, 'build', 'release')
            os.makedirs(build)
            deps = ['a/CMakeFiles/a.dir/Unity/unity_0_cxx.cxx.o: #deps 3, deps mtime 1 (VALID)\n',
                    '    ../../a/one.cpp\n', '    ../../a/one.h\n', '    /usr/include/stdio.h\n',
                    '    a/Unity/unity_0_cxx.cxx\n', '\n',
                    'b/CMakeFiles/b.dir/two.cpp.o: #deps 2, deps mtime 1 (STALE)\n',
                    '    ../../b/two.cpp\n', '    ../../a/one.h\n']
            import io
            from contextlib import redirect_stdout
            out = io.StringIO()
            with redirect_stdout(out):
                mutants.objects(root, build, deps)
            self.assertEqual(out.getvalue().splitlines(), [
                'a/one.cpp\ta/CMakeFiles/a.dir/Unity/unity_0_cxx.cxx.o',
                'a/one.h\ta/CMakeFiles/a.dir/Unity/unity_0_cxx.cxx.o',
                'b/two.cpp\tb/CMakeFiles/b.dir/two.cpp.o',
                'a/one.h\tb/CMakeFiles/b.dir/two.cpp.o'])

    def test_a_listed_fault_is_found_by_its_lines_wherever_they_move(self):
        root = tempfile.mkdtemp()
        with tempfile.NamedTemporaryFile('w', suffix='.cpp', dir=root, delete=False) as f:
            f.write('int a;\n{\n    if (!p)\n        return FALSE;\n}\n{\n    if (!q)\n        return FALSE;\n}\n')
        name = os.path.relpath(os.path.realpath(f.name), os.path.realpath(root))
        with tempfile.NamedTemporaryFile('w', suffix='.tsv', delete=False) as e:
            e.write('# a comment\n' + name + '\tword@15@FALSE@TRUE\t{ | if (!p) | return FALSE;\tno caller reads it\n')
        try:
            self.assertEqual(mutants.judged(e.name, f.name, 4, 'word@15@FALSE@TRUE', root), 'no caller reads it')
            # The same line under another condition, another fault, a line that is not there.
            self.assertIsNone(mutants.judged(e.name, f.name, 8, 'word@15@FALSE@TRUE', root))
            self.assertIsNone(mutants.judged(e.name, f.name, 4, 'drop', root))
            self.assertIsNone(mutants.judged(e.name, f.name, 40, 'word@15@FALSE@TRUE', root))
            with open(f.name, 'w') as g:
                g.write('int a;\nint b;\n{\n    if (!p)\n        return FALSE;\n}\n')
            self.assertEqual(mutants.judged(e.name, f.name, 5, 'word@15@FALSE@TRUE', root), 'no caller reads it')
        finally:
            os.unlink(f.name)
            os.unlink(e.name)
            os.rmdir(root)


if __name__ == '__main__':
    unittest.main()

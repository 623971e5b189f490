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


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""The faults of scripts/mutants.sh.

  mutants.py sites DIFF ROOT SEED   the changed lines a fault applies to, one fault each, shuffled:
                                    "file<TAB>line<TAB>code<TAB>description" per line
  mutants.py apply FILE LINE CODE   puts the fault CODE into line LINE of FILE (exit 1: no longer fits)
  mutants.py objects ROOT BUILD     reads `ninja -t deps` of BUILD: "file<TAB>object" for each source or
                                    header of ROOT that an object is compiled from
  mutants.py judged LIST FILE LINE CODE
                                    the reason LIST gives for the fault being equivalent (exit 1: none)
"""
import os
import random
import re
import sys

# Binary operators swapped for their neighbour (written with blanks around, as the code is).
SWAPS = [(' == ', ' != '), (' != ', ' == '), (' <= ', ' < '), (' < ', ' <= '), (' >= ', ' > '),
         (' > ', ' >= '), (' && ', ' || '), (' || ', ' && '), (' + ', ' - '), (' - ', ' + ')]
WORDS = [('true', 'false'), ('false', 'true'), ('TRUE', 'FALSE'), ('FALSE', 'TRUE')]
# A statement that does something on its own: a call, an assignment, an increment.
STATEMENT = re.compile(r'^\s*(?:[A-Za-z_][\w:]*(?:\[[^\]]*\])?(?:\.|->))*[A-Za-z_][\w:]*(?:\[[^\]]*\])?'
                       r'\s*(?:\(|=[^=]|\+=|-=|\|=|&=|\+\+|--)')
NOT_STATEMENT = re.compile(r'^\s*(return|case|default|break|continue|goto|delete|throw|using|typedef|'
                           r'static_assert|template|friend|public|private|protected|class|struct|enum)\b')
NUMBER = re.compile(r'(?<![\w.])(\d+)(?![\w.])')
CONDITION = re.compile(r'\b(if|while) \(')


def code_part(line):
    """The line without a trailing comment and string literals blanked (same length)."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            if c == '\\':
                out.append('  ')
                i += 2
                continue
            out.append(' ' if c != quote else c)
            if c == quote:
                quote = None
        elif c in '"\'':
            quote = c
            out.append(c)
        elif line.startswith('//', i):
            break
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def balanced(text):
    depth = 0
    for c in text:
        depth += c == '('
        depth -= c == ')'
        if depth < 0:
            return False
    return depth == 0


def faults(line):
    """Every fault that fits the line: (code, description)."""
    code = code_part(line)
    s = code.strip()
    if not s or s.startswith(('#', '*', '/*', '//')) or 'static_assert' in s:
        return []
    found = []
    for old, new in SWAPS:
        at = code.find(old)
        # " < " and " > " also stand in templates and casts; only where the line is an expression.
        if at >= 0 and not (old.strip() in '<>' and ('template' in code or '<' in code[:at] and '>' in code[at:])):
            found.append((f'swap@{at}@{old.strip()}@{new.strip()}', f'{old.strip()} -> {new.strip()}'))
    for old, new in WORDS:
        for m in re.finditer(r'\b' + old + r'\b', code):
            found.append((f'word@{m.start()}@{old}@{new}', f'{old} -> {new}'))
            break
    for m in CONDITION.finditer(code):
        open_at = m.end() - 1
        depth, end = 0, None
        for i in range(open_at, len(code)):
            depth += code[i] == '('
            depth -= code[i] == ')'
            if depth == 0:
                end = i
                break
        if end is not None:
            found.append((f'negate@{open_at}@{end}', f'{m.group(1)} condition negated'))
        break
    if 'case ' not in code and '[' not in code.split('=')[0]:
        for m in NUMBER.finditer(code):
            old = m.group(1)
            # A literal with a leading zero is octal: the next one keeps its base.
            new = '0' + format(int(old, 8) + 1, 'o') if len(old) > 1 and old[0] == '0' else str(int(old) + 1)
            found.append((f'number@{m.start()}@{old}@{new}', f'{old} -> {new}'))
            break
    if (s.endswith(';') and STATEMENT.match(code) and not NOT_STATEMENT.match(code)
            and balanced(s) and not s.startswith(('if', 'for', 'while', 'else', 'do'))):
        found.append(('drop', 'statement dropped'))
    return found


def sites(diff_path, seed):
    rng = random.Random(seed)
    lines, path, number = [], None, 0
    with open(diff_path, encoding='utf-8', errors='replace') as f:
        diff = f.read().split('\n')
    for raw in diff:
        if raw.startswith('+++ '):
            path = raw[6:] if raw.startswith('+++ b/') else None
        elif raw.startswith('@@'):
            m = re.search(r'\+(\d+)', raw)
            number = int(m.group(1)) if m else 0
        elif raw.startswith('+') and path:
            lines.append((path, number, raw[1:]))
            number += 1
    rng.shuffle(lines)
    for path, number, text in lines:
        options = faults(text)
        if options:
            code, description = rng.choice(options)
            print(f'{path}\t{number}\t{code}\t{description}')


def apply(path, number, code):
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        text = f.read().split('\n')
    i = number - 1
    if i < 0 or i >= len(text):
        return 1
    line = text[i]
    kind, *args = code.split('@')
    if kind in ('swap', 'word', 'number'):
        at, old, new = int(args[0]), args[1], args[2]
        if kind == 'swap':
            old, new = f' {old} ', f' {new} '
        if line[at:at + len(old)] != old:
            return 1
        line = line[:at] + new + line[at + len(old):]
    elif kind == 'negate':
        start, end = int(args[0]), int(args[1])
        if line[start] != '(' or line[end] != ')':
            return 1
        line = line[:start + 1] + '!(' + line[start + 1:end] + ')' + line[end:]
    elif kind == 'drop':
        indent = line[:len(line) - len(line.lstrip())]
        line = indent + ';'
    else:
        return 1
    text[i] = line
    with open(path, 'w', encoding='utf-8', errors='surrogateescape') as f:
        f.write('\n'.join(text))
    return 0


def objects(root, build, deps):
    """Each file of the tree and the objects built from it, from the lines of `ninja -t deps`."""
    root = os.path.realpath(root)
    obj, seen = None, set()
    for raw in deps:
        if not raw.strip():
            continue
        if not raw.startswith(' '):
            obj = raw.split(':')[0] if raw.rstrip().endswith(')') and '.o:' in raw else None
            continue
        if obj is None:
            continue
        dep = os.path.realpath(os.path.join(build, raw.strip()))
        if dep.startswith(root + os.sep) and not dep.startswith(os.path.realpath(build) + os.sep):
            pair = (os.path.relpath(dep, root), obj)
            if pair not in seen:
                seen.add(pair)
                print(f'{pair[0]}\t{pair[1]}')


def judged(list_path, path, number, code, root=os.path.join(os.path.dirname(__file__), '..')):
    """The reason a fault is listed as equivalent: an entry names the file, the fault and the text of
    the line with the two before it, so that it still holds when other lines move."""
    try:
        with open(path, encoding='utf-8', errors='surrogateescape') as f:
            text = f.read().split('\n')
        with open(list_path, encoding='utf-8') as f:
            entries = f.read().split('\n')
    except OSError:
        return None
    if not 0 < number <= len(text):
        return None
    line = context(text, number)
    for entry in entries:
        parts = entry.split('\t')
        key = [os.path.relpath(os.path.realpath(path), os.path.realpath(root)), code, line]
        if len(parts) == 4 and not entry.startswith('#') and parts[:3] == key:
            return parts[3]
    return None


def context(text, number):
    return ' | '.join(t.strip() for t in text[max(0, number - 3):number])


def main():
    if len(sys.argv) == 5 and sys.argv[1] == 'sites':
        sites(sys.argv[2], sys.argv[4])
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == 'apply':
        return apply(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    if len(sys.argv) == 4 and sys.argv[1] == 'objects':
        objects(sys.argv[2], sys.argv[3], sys.stdin)
        return 0
    if len(sys.argv) == 6 and sys.argv[1] == 'judged':
        reason = judged(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5])
        if reason is None:
            return 1
        print(reason)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main())

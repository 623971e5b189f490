#!/usr/bin/env python3
"""Lists the joints between the layers that nothing in the programs fills in.

A joint is
  - a virtual method with a default body of a hook class (a class or struct named ...Hooks),
    which needs an override outside the tests (a forwarding layer, ...HookLayer, does not count);
  - a function-pointer member (pfn...) of a hook struct, which needs an assignment outside the tests;
  - a slot accessor (...Hook() or ...RunnerHook() answering a reference), which needs an assignment;
  - an installer or setter (...Install..., Set...Hook(s), Set...Runner, Set...Interface, the data
    library's VDPSet..., ...), which needs a caller outside the tests and its own definition.
Joints whose default is the intended behaviour are listed with their reason in joint-allow.txt beside
this script. Any other joint found fails the check (exit 1).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_DIRS = {"tests", "build", "bench", "fuzz", ".git", "Testing", "examples", "scripts", "cmake"}


def sources():
    for dirpath, dirnames, filenames in os.walk(ROOT):
        rel = os.path.relpath(dirpath, ROOT)
        top = rel.split(os.sep)[0]
        if top in SKIP_DIRS:
            dirnames[:] = []
            continue
        for name in filenames:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(dirpath, name)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def class_bodies(text):
    """(name, base clause, body) of every class or struct definition."""
    for m in re.finditer(r"\b(class|struct)\s+(\w+)\s*(final\s*)?(:[^{;]*)?\{", text):
        start = m.end()
        depth, i = 1, start
        while i < len(text) and depth:
            if text[i] == "{":
                depth += 1
            elif text[i] == "}":
                depth -= 1
            i += 1
        yield m.group(2), m.group(4) or "", text[start:i - 1]


def top_level(body):
    """The body with nested braces blanked out (method bodies, nested classes)."""
    out, depth = [], 0
    for ch in body:
        if ch == "{":
            depth += 1
            out.append("{" if depth == 1 else " ")
        elif ch == "}":
            out.append("}" if depth == 1 else " ")
            depth -= 1
        else:
            out.append(ch if depth == 0 else " ")
    return "".join(out)


def main():
    files = {}
    for path in sources():
        with open(path, encoding="utf-8", errors="replace") as f:
            files[os.path.relpath(path, ROOT)] = strip_comments(f.read())
    everything = "\n".join(files.values())

    allow_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "joint-allow.txt")
    allowed = {}
    with open(allow_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            joint, _, reason = line.partition(" ")
            if not reason.strip():
                print(f"joint-allow.txt: {joint} has no reason")
                return 2
            allowed[joint] = reason.strip()

    joints = []  # (name, where)

    # Hook classes: default virtual methods and function-pointer members.
    overrides = {}  # method name -> classes (not layers) overriding it
    classes = []
    for rel, text in files.items():
        for name, bases, body in class_bodies(text):
            flat = top_level(body)
            if not name.endswith("HookLayer"):
                for m in re.finditer(r"(\w+)\s*\([^;{]*\)\s*(const\s*)?(noexcept\s*)?override", flat):
                    overrides.setdefault(m.group(1), set()).add(name)
            if rel.endswith(".h") and name.endswith("Hooks"):
                classes.append((rel, name, flat))
    assigned_members = set(re.findall(r"[.>](pfn\w+)\s*=(?!=)\s*(?!nullptr\b)", everything))
    assigned_slots = set(re.findall(r"\b(\w*Hook)\s*\(\s*\)\s*=(?!=)\s*(?!nullptr\b)", everything))
    for rel, name, flat in classes:
        # A class with pure methods is an interface its implementers fill in, not a hook set.
        if re.search(r"\)\s*(const\s*)?=\s*0\s*;", flat):
            continue
        for m in re.finditer(r"virtual\s+[\w:<>,*&\s]+?\b(\w+)\s*\(([^;{]*)\)\s*(const\s*)?([{;])", flat):
            method = m.group(1)
            if not overrides.get(method, set()) - {name}:
                joints.append((f"{name}::{method}", rel))
        for m in re.finditer(r"\(\s*\*\s*(pfn\w+)\s*\)[^;]*;|\b(pfn\w+)\s*(=\s*nullptr\s*)?;", flat):
            member = m.group(1) or m.group(2)
            # A member that starts with a function of its own is filled in.
            init = re.search(r"\)\s*=\s*(\w+)\s*;$", m.group(0))
            if init and init.group(1) != "nullptr":
                continue
            if member not in assigned_members:
                joints.append((f"{name}::{member}", rel))

    # Slot accessors: Type*& FooHook() / Fn& TheFooHook().
    for rel, text in files.items():
        if rel.endswith(".h"):
            for m in re.finditer(r"[\w:<>]+\s*\*?\s*&\s*(\w*Hook)\s*\(\s*\)", text):
                if m.group(1) not in assigned_slots:
                    joints.append((m.group(1), rel))

    # Installers and setters.
    setter = (r"((?:FO|PX|VDP|Afx)?Install[A-Z]\w*|\w*Set\w*(?:Hooks?|Runner|Handler|Factory|Sink|Opener|Interface|"
              r"Configure|Printer|Host|Provider|Services?)|VDPSet\w+|FORegister\w*Hooks)")
    declared = {}
    for rel, text in files.items():
        if rel.endswith(".h"):
            for m in re.finditer(r"(?:^|\n)[ \t]*(?:static\s+|inline\s+)?[\w:<>*&]+\s+\**" + setter + r"\s*\(", text):
                declared.setdefault(m.group(1), rel)
    # A use is a name followed by "(" whose line does not declare or define it.
    decl = re.compile(r"(^|[\s(])(void|BOOL|bool|int|static|inline|[A-Z]\w*\s*[*&]?)\s+\**(\w+::)?$")
    called = set()
    for text in files.values():
        for m in re.finditer(r"\b" + setter + r"\s*\(", text):
            line_start = text.rfind("\n", 0, m.start()) + 1
            before = text[line_start:m.start()]
            if decl.search(before) and not re.search(r"(return|=|\(|,)\s*$", before):
                continue
            called.add(m.group(1))
    for fn, rel in sorted(declared.items()):
        if fn not in called:
            joints.append((fn, rel))

    found = sorted(set(joints))
    failing = [(j, rel) for j, rel in found if j not in allowed]
    stale = sorted(set(allowed) - {j for j, _ in found})
    for joint in stale:
        print(f"note: allowed joint {joint} is reached now; its line can go")
    if failing:
        print("Joints that no program fills in:")
        for joint, rel in failing:
            print(f"  {joint}  ({rel})")
        return 1
    print(f"joint check: {len(found)} joints at their intended defaults, none open")
    return 0


if __name__ == "__main__":
    sys.exit(main())

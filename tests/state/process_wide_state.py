#!/usr/bin/env python3
"""Lists the engine's process-wide mutable variables and fails on any not allowed below.

What counts: a variable at namespace scope (file scope, an unnamed namespace, an inline variable
in a header), a function-local static and a class's static data member, whichever can change after
the program has started; constexpr ones and those const at the top (a const object, a pointer that
is itself const) cannot. Everything else that outlives a call belongs to a runtime (a system it
holds or a service it makes), so the next runtime starts clean; the few that stay are named here
with the reason they cannot be a runtime's. A source scan rather than the compiler's view, so the
browser's files, which the native build never compiles, are counted as well.

Usage: process_wide_state.py ROOT [FOLDER]   (FOLDER defaults to engine)
"""
import os
import re
import sys

# Each survivor, by file and name, and why it stays the process's. At most MAX_STAYING.
STAYING = {
    "engine/core/Runtime.hpp:current_":
        "the runtime that Runtime::Current() answers: the one way in to every runtime's state",
    "engine/automation/Trace.cpp:state":
        "the trace: the record of the process, written to the file or the standard output its command "
        "line names; it follows one runtime after another (a replay's last line comes after its "
        "runtime has gone), and its listeners (the tests', the benchmark's) watch runtimes made inside "
        "what they call",
    "engine/core/Task.cpp:storage":
        "the coroutine frames kept for reuse: memory, not state any caller sees; a task may end "
        "after its runtime has gone",
    "engine/settings/DataDirLock.cpp:held":
        "the data directories this process has locked: the operating system's record locks belong "
        "to the process, and closing any descriptor on the file drops them",
}
MAX_STAYING = 4

TOKEN = re.compile(r"[A-Za-z_]\w*|\d[\w.']*|::|->|\[\[|\]\]|\S")
KEYWORDS_NOT_VARIABLES = {"using", "typedef", "friend", "static_assert", "namespace", "class", "struct",
                          "union", "enum", "concept", "requires", "return", "operator"}


def strip(text):
    """The code without comments, literals and preprocessor lines; newlines are kept for line numbers."""
    out = []
    i, n = 0, len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start and c == "#":
            # A directive, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        if c == "/" and text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            end = n if end < 0 else end + len(delim) + 2
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        out.append(c)
        at_line_start = c == "\n" or (at_line_start and c in " \t")
        i += 1
    return "".join(out)


def tokens(code):
    line = 1
    pos = 0
    for m in TOKEN.finditer(code):
        line += code.count("\n", pos, m.start())
        pos = m.start()
        yield m.group(0), line


def without_templates(toks):
    """The tokens outside template argument lists (a `<` right after a name opens one)."""
    out, depth = [], 0
    prev = None
    for t in toks:
        if t == "<" and (depth > 0 or (prev and (re.match(r"\w", prev) or prev == ">"))):
            depth += 1
        elif t == ">" and depth > 0:
            depth -= 1
        elif depth == 0:
            out.append(t)
        prev = t
    return out


def declaration(stmt, in_class):
    """(name, is_const) when the statement declares a variable that counts here, else None."""
    toks = [t for t, _ in stmt]
    # Attributes go; a template's parameter list too.
    cleaned, skip = [], 0
    for t in toks:
        if t == "[[":
            skip += 1
        elif t == "]]" and skip:
            skip -= 1
        elif not skip:
            cleaned.append(t)
    toks = cleaned
    # alignas(...) says where, not what.
    while "alignas" in toks:
        k = toks.index("alignas")
        depth, j = 0, k + 1
        for j in range(k + 1, len(toks)):
            if toks[j] == "(":
                depth += 1
            elif toks[j] == ")":
                depth -= 1
                if depth == 0:
                    break
        toks = toks[:k] + toks[j + 1:]
    while toks and toks[0] == "template":
        depth, k = 0, 1
        for k in range(1, len(toks)):
            if toks[k] == "<":
                depth += 1
            elif toks[k] == ">":
                depth -= 1
                if depth == 0:
                    break
        toks = toks[k + 1:]
    if "@body" in toks:
        # struct X {...} name;
        after = toks[toks.index("@body") + 1:]
        if after and re.match(r"[A-Za-z_]\w*$", after[0]):
            before = toks[:toks.index("@body")]
            return after[0], "const" in before or "constexpr" in before
        return None
    if not toks or toks[0] in KEYWORDS_NOT_VARIABLES:
        return None
    if toks[0] == "extern" and "=" not in toks:
        return None  # a declaration; its definition counts where it is
    if in_class and "static" not in toks and "thread_local" not in toks:
        return None
    head = without_templates(toks)
    # The declarator ends at the initializer; a parenthesis before it makes a function.
    end = len(head)
    for k, t in enumerate(head):
        if t in ("=", "{", "@init"):
            end = k
            break
    decl = head[:end]
    while decl and decl[-1] == "]":
        # name[N]
        k = len(decl) - 1 - decl[::-1].index("[")
        decl = decl[:k]
    if "(" in decl:
        # A function, unless the parenthesis is a pointer-to-function declarator: `T (*name)(...)`.
        k = decl.index("(")
        if not (k + 2 < len(decl) and decl[k + 1] == "*" and re.match(r"[A-Za-z_]\w*$", decl[k + 2])):
            return None
        if decl[k + 2] == "const" and k + 3 < len(decl):
            return decl[k + 3], True
        return decl[k + 2], "constexpr" in decl[:k]
    names = [t for t in decl if re.match(r"[A-Za-z_]\w*$", t)]
    if len(names) < 2 or decl[-1] != names[-1]:
        return None  # no type and name (an expression, a macro call)
    if len(decl) >= 2 and decl[-2] == "::":
        return None  # Class::member: the definition of a class static, counted where declared
    name = decl[-1]
    spec = decl[:-1]
    if "constexpr" in spec:
        return name, True
    ptr = max((k for k, t in enumerate(spec) if t in ("*", "&", "&&")), default=-1)
    if ptr < 0:
        return name, "const" in spec
    if spec[ptr] in ("&", "&&"):
        return name, "const" in spec[:ptr]
    return name, "const" in spec[ptr + 1:]


def scan(path, rel):
    """[(line, name, kind)] of the mutable process-wide variables in one file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code = strip(f.read())
    found = []
    # Each open brace: 'namespace', 'class', 'function', 'enum' or 'init' (an initializer).
    stack = []
    stmt = []
    toks = list(tokens(code))

    def context():
        for kind, _ in reversed(stack):
            if kind != "init":
                return kind
        return "namespace"

    def kind_of_open(stmt):
        words = [t for t, _ in stmt]
        ctx = context()
        if ctx == "enum":
            return "enum"
        if ctx == "function":
            # A static's braced initializer, or a block (a lambda's body, a loop's).
            flat = without_templates(words)
            if ("static" in flat or "thread_local" in flat) and flat[-1] not in (")", "mutable", "noexcept"):
                return "init"
            return "function"
        if not words:
            return "function"  # a block of its own: nothing in it is the process's
        if "namespace" in words or (words[0] == "extern" and "(" not in words):
            return "namespace"
        if "enum" in words:
            return "enum"
        flat = without_templates(words)
        if "=" in flat:
            return "init"
        if any(w in ("class", "struct", "union") for w in flat) and "(" not in flat:
            return "class"
        if "(" in flat or ")" in flat or flat[-1] in ("const", "noexcept", "override", "final", "mutable"):
            return "function"
        return "init"  # Type name{...}

    i = 0
    while i < len(toks):
        t, line = toks[i]
        ctx = context()
        if t == "{":
            kind = kind_of_open(stmt)
            if kind == "init":
                # Skip the braces; the declaration goes on to its semicolon.
                depth = 0
                while i < len(toks):
                    if toks[i][0] == "{":
                        depth += 1
                    elif toks[i][0] == "}":
                        depth -= 1
                        if depth == 0:
                            break
                    i += 1
                stmt.append(("@init", line))
                i += 1
                continue
            stack.append((kind, stmt))
            stmt = []
            i += 1
            continue
        if t == "}":
            if stack:
                kind, outer = stack.pop()
                if kind == "class":
                    stmt = outer + [("@body", line)]
                else:
                    stmt = []
            i += 1
            continue
        if t == ";":
            if stmt:
                first_line = stmt[0][1]
                words = [w for w, _ in stmt]
                if ctx == "function":
                    if "static" in words or "thread_local" in words:
                        d = declaration(stmt, in_class=False)
                        if d and not d[1]:
                            found.append((first_line, d[0], "function-local static"))
                elif ctx in ("namespace", "class"):
                    d = declaration(stmt, in_class=ctx == "class")
                    if d and not d[1]:
                        found.append((first_line, d[0], "class static" if ctx == "class" else "file scope"))
            stmt = []
            i += 1
            continue
        if ctx == "function" and t == ":" and not stmt:
            i += 1
            continue
        if ctx == "class" and t in ("public", "private", "protected") and i + 1 < len(toks) and toks[i + 1][0] == ":":
            i += 2
            continue
        stmt.append((t, line))
        i += 1
    # The branches of an #if are both read: a variable defined in each counts once.
    seen, unique = set(), []
    for line, name, kind in found:
        if name not in seen:
            seen.add(name)
            unique.append((line, name, kind))
    return unique


def scan_tree(root, folder):
    found = []
    base = os.path.join(root, folder)
    for dirpath, dirnames, filenames in os.walk(base):
        dirnames.sort()
        for fn in sorted(filenames):
            if not fn.endswith((".cpp", ".hpp", ".h", ".cc")):
                continue
            path = os.path.join(dirpath, fn)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            for line, name, kind in scan(path, rel):
                found.append((rel, line, name, kind))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = argv[1]
    folder = argv[2] if len(argv) > 2 else "engine"
    found = scan_tree(root, folder)
    problems = []
    keys = set()
    print(f"{len(found)} process-wide mutable variables in {folder}/:")
    for rel, line, name, kind in found:
        key = f"{rel}:{name}"
        keys.add(key)
        if key in STAYING:
            note = "stays: " + STAYING[key]
        else:
            note = "NOT ALLOWED"
            problems.append(f"{rel}:{line}: {name} ({kind}) is process-wide state; make it a runtime's "
                            "(a system or engine::Services::Get) or const")
        print(f"  {rel}:{line}: {name} ({kind}) - {note}")
    if len(STAYING) > MAX_STAYING:
        problems.append(f"{len(STAYING)} variables are allowed to stay; at most {MAX_STAYING}")
    for key in sorted(STAYING):
        if key not in keys and folder == "engine":
            problems.append(f"{key} is allowed but no longer found: take it off the list")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

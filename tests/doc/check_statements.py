#!/usr/bin/env python3
"""What the manuals, the man pages and the README say about the programs, checked against
the programs: their sources (menu captions, access keys, shortcuts, table limits, the
settings file, the caption) and the runner itself (its options, its summary).

    check_statements.py SOURCE_DIR VORTEN_RUN

Prints every statement that does not hold and exits 1 when there is one.
"""

import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE, RUNNER = sys.argv[1], sys.argv[2]
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def read(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
        return f.read()


USERS = "doc/users-manual.md"
TECHNICAL = "doc/technical-manual.md"
MAN_RUN = "doc/man/vorten-run.1.md"
MAN_PROGRAM = "doc/man/VORTEN2021.1.md"
README = "README.md"


def literals(text):
    """The string literals of C++ source text (adjacent literals joined)."""
    out = []
    for m in re.finditer(r'"((?:[^"\\]|\\.)*)"(?:\s*"((?:[^"\\]|\\.)*)")*', text):
        out.append(re.sub(r'"\s*"', "", m.group(0))[1:-1])
    return out


def caption(text):
    """A caption as the manual writes it, in the program's form: `[L]{.underline}` is the
    access key &L; `\\*` is *; blanks are collapsed."""
    text = re.sub(r"\[([^\]]+)\]\{\.underline\}", r"&\1", text)
    text = text.replace("\\*", "*").replace("\\-", "-").replace("−", "-")
    return " ".join(text.split())


def program_caption(text):
    """A caption as the program writes it, without the shortcut shown after a tab."""
    text = text.split("\\t")[0]
    return " ".join(text.split())


def plain(text):
    return text.replace("&&", "\0").replace("&", "").replace("\0", "&")


# ---------------------------------------------------------------------------------------
# The menus of the program: each menu's captions and the shortcuts of its commands.

STANDARD_KEYS = {"New": "Ctrl+N", "Open": "Ctrl+O", "Save": "Ctrl+S", "Print": "Ctrl+P", "Copy": "Ctrl+C",
                 "Paste": "Ctrl+V", "Undo": "Ctrl+Z", "Redo": "Ctrl+Y"}


def key_text(expression):
    """The keys of a QKeySequence expression as a user reads them."""
    m = re.search(r"QKeySequence::(\w+)", expression)
    if m:
        return STANDARD_KEYS[m.group(1)]
    m = re.search(r'QStringLiteral\("([^"]+)"\)', expression)
    if m:
        return m.group(1)
    m = re.search(r"Qt::Key_(\w+)", expression)
    if m:
        mods = "".join(mod + "+" for mod, flag in (("Ctrl", "CTRL"), ("Shift", "SHIFT")) if "Qt::" + flag in expression)
        return mods + m.group(1)
    raise ValueError("a shortcut not understood: " + expression)


def keys_text(expression):
    """The keys of a setShortcut or setShortcuts argument: "Ctrl+F4 or Ctrl+W" for two."""
    parts = re.findall(r"QKeySequence(?:::\w+|\((?:[^()]|\([^()]*\))*\))", expression)
    return " or ".join(key_text(part) for part in parts) if parts else key_text(expression)


def main_menus():
    """{menu caption with &: {command captions with &: shortcut or ""}} of the main window."""
    text = read("app/shell/MainMenus.cpp")
    body = text[text.index("void TMainForm::CreateMenus()"):text.index("void TMainForm::CreateToolBar")]
    starts = [(m.start(), m.group(1)) for m in re.finditer(r'AddMenu\("\w+", Text\("([^"]+)"\)', body)]
    menus = {}
    for (start, name), end in zip(starts, [s for s, _ in starts[1:]] + [len(body)]):
        block = body[start:end]
        commands = {}
        patterns = [r'Text\("([^"]+)"\)', r'(?:table|plot|textFile|loadMethod)\(\s*"\w+",\s*"([^"]+)"',
                    r'curveSource\("([^"]+)"']
        for pattern in patterns:
            for m in re.finditer(pattern, block):
                commands.setdefault(m.group(1), "")
        commands.pop(name, None)
        # Shortcuts: `QAction* var = ...caption...;` then `var->setShortcut(...)`.
        for statement in block.split(";"):
            m = re.search(r"QAction\*\s+(\w+)\s*=(.*)", statement, re.S)
            if not m:
                continue
            found = re.search(r'(?:Text\(|"\w+",\s*)"([^"]+)"', m.group(2))
            if not found:
                continue
            setter = re.search(r"\b%s->setShortcuts?\((.*?)\);" % m.group(1), block, re.S)
            if setter:
                commands[found.group(1)] = keys_text(setter.group(1))
        menus[name] = commands
    return menus


def plot_menu():
    text = read("plots/view/PlotForm.cpp")
    body = text[text.index("void TPlotForm::BuildMenu()"):text.index("void TPlotForm::RefreshMenu()")]
    commands = {}
    for m in re.finditer(r'tr\("([^"]+)"\)(?:\s*\+\s*QStringLiteral\("\\t([^"]+)"\))?', body):
        commands[m.group(1)] = m.group(2) or ""
    for m in re.finditer(r'scoped\(add\(fPlotMenu, "\w+", tr\("([^"]+)"\).*?\),\s*(QKeySequence::\w+)\)', body):
        commands[m.group(1)] = key_text(m.group(2))
    name = re.search(r'addMenu\(tr\("([^"]+)"\)\)', body).group(1)
    commands.pop(name, None)
    return name, commands


MENUS = main_menus()
PLOT_NAME, PLOT_COMMANDS = plot_menu()
MENUS_ALL = dict(MENUS)
MENUS_ALL[PLOT_NAME] = PLOT_COMMANDS

UI_SOURCES = ["app/shell", "plots/view", "tables/view", "base/view"]
UI_CAPTIONS = set()
for folder in UI_SOURCES:
    for name in sorted(os.listdir(os.path.join(SOURCE, folder))):
        if name.endswith(".cpp"):
            UI_CAPTIONS.update(program_caption(s) for s in literals(read(os.path.join(folder, name))))
TABLE_SETTINGS = {m.group(1): (int(m.group(2)), int(m.group(3))) for m in re.finditer(
    r'Configure\(\*\w+, \{\d+, "([^"]+)", (\d+), (\d+),', read("tables/ProjectTables.cpp"))}
UI_CAPTIONS.update(TABLE_SETTINGS)


def in_menu(menu, written):
    """The written caption is a command of the menu: exactly when it shows its access key,
    else without the program's access keys."""
    for command in MENUS_ALL[menu]:
        if written == program_caption(command) or ("&" not in written and written == plain(program_caption(command))):
            return command
    return None


def find_menu(written):
    for menu in MENUS_ALL:
        if written == menu or ("&" not in written and written == plain(menu)):
            return menu
    return None


BOLD = re.compile(r"\*\*((?:[^*\\]|\\.)+?)\*\*")
PATH = re.compile(r"\*\*(?:[^*\\]|\\.)+?\*\*(?:\s*>\s*\*\*(?:[^*\\]|\\.)+?\*\*)+")


def paragraphs(doc):
    """(line number, text) of each paragraph or table row, its lines joined and its code
    spans and code blocks left out."""
    out, start, lines = [], 1, []
    for line_no, line in enumerate(read(doc).splitlines() + [""], 1):
        if line.strip() and not line.startswith("|") and not line.startswith("    "):
            if not lines:
                start = line_no
            lines.append(line.strip())
            continue
        if lines:
            out.append((start, " ".join(lines)))
            lines = []
        if line.startswith("|"):
            out.append((line_no, line))
    return [(n, re.sub(r"`[^`]*`", "", text)) for n, text in out]


def check_paths(doc):
    """Every menu path `**Menu** > **Command**` names a menu and commands in it (a path
    may start at a submenu, as the Options menu's table writes it)."""
    for line_no, text in paragraphs(doc):
        for m in PATH.finditer(text):
            parts = [caption(p) for p in BOLD.findall(m.group(0))]
            menu = find_menu(parts[0])
            if menu is None:
                menu = next((name for name in MENUS_ALL if in_menu(name, parts[0])), None)
            if menu is None:
                fail("%s:%d" % (doc, line_no), "no menu is called \"%s\"" % parts[0])
                continue
            for part in parts[1:]:
                if in_menu(menu, part) is None:
                    fail("%s:%d" % (doc, line_no), "the %s menu has no command \"%s\"" % (plain(menu), part))


def table_rows(text, heading_pattern):
    """The rows of the first table after the first line matching heading_pattern."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if re.search(heading_pattern, line))
    rows, in_table = [], False
    for line in lines[start + 1:]:
        if line.startswith("|"):
            in_table = True
            cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
            if not set("".join(cells)) <= set("-: "):
                rows.append(cells)
        elif in_table:
            break
    return rows[0], rows[1:]


def check_menu_tables():
    """Each menu table: its commands, their access keys and shortcuts are the program's,
    and it lists every command of the menu."""
    text = read(USERS)
    tables = [(plain(menu), r"^## The %s menu$" % re.escape(plain(menu))) for menu in MENUS]
    tables.append((plain(PLOT_NAME), r"^The \*\*%s\*\* menu of the window" % re.escape(plain(PLOT_NAME))))
    for menu_plain, heading in tables:
        menu = find_menu(menu_plain)
        header, rows = table_rows(text, heading)
        key_column = header.index("Shortcut") if "Shortcut" in header else None
        listed = set()
        for row in rows:
            parts = [caption(p) for p in BOLD.findall(row[0])]
            if not parts:
                continue
            for part in parts:
                command = in_menu(menu, part)
                if command is None:
                    fail(USERS, "the %s menu's table names \"%s\", which the menu does not hold as written "
                               "(caption and access key)" % (menu_plain, part))
                    break
                listed.add(command)
            else:
                if key_column is not None:
                    written = caption(row[key_column])
                    if written != MENUS_ALL[menu][command]:
                        fail(USERS, "the %s menu's table gives \"%s\" the shortcut \"%s\"; the program's is \"%s\""
                             % (menu_plain, plain(command), written, MENUS_ALL[menu][command]))
        listed_plain = {plain(program_caption(c)) for c in listed}
        for command in MENUS_ALL[menu]:
            if plain(program_caption(command)) not in listed_plain and menu in MENUS:
                fail(USERS, "the %s menu's table leaves out the command \"%s\"" % (menu_plain, plain(command)))


def check_bold_captions():
    """Every bold text of the users' manual is a caption of the program."""
    for line_no, text in paragraphs(USERS):
        for found in BOLD.findall(text):
            written = caption(found)
            known = written in UI_CAPTIONS or any(plain(c) == written for c in UI_CAPTIONS) or find_menu(written)
            if not known:
                fail("%s:%d" % (USERS, line_no), "\"%s\" is not a caption of the program" % written)


def check_table_limits():
    header, rows = table_rows(read(USERS), r"^## The project's tables and their limits")
    column = header.index("Rows")
    seen = set()
    for row in rows:
        name = row[0]
        m = re.match(r"(\d+) to (\d+)", row[column])
        if name not in TABLE_SETTINGS:
            fail(USERS, "the table \"%s\" does not exist" % name)
            continue
        seen.add(name)
        if not m or (int(m.group(1)), int(m.group(2))) != TABLE_SETTINGS[name]:
            fail(USERS, "the table \"%s\" takes %d to %d rows, not \"%s\"" % (name, *TABLE_SETTINGS[name], row[column]))
    for name in TABLE_SETTINGS:
        if name not in seen:
            fail(USERS, "the limits of the table \"%s\" are not given" % name)


def check_settings_file():
    text = read("app/shell/ShellSettings.cpp")
    org = re.search(r'kOrganisation = QStringLiteral\("([^"]+)"\)', text).group(1)
    app = re.search(r'kApplication = QStringLiteral\("([^"]+)"\)', text).group(1)
    assert "QSettings::IniFormat" in text
    expected = "~/.config/%s/%s.ini" % (org, app)
    for doc in (USERS, MAN_PROGRAM, README, "doc/decisions.md"):
        named = re.findall(r"~/\.config/[^\s`*,)]+", read(doc))
        if not named:
            fail(doc, "does not say where the settings file lies (%s)" % expected)
        for path in named:
            if path != expected:
                fail(doc, "names the settings file %s; it is %s" % (path, expected))


def check_caption():
    prefix = re.search(r'CaptionPrefix\(\) \{ return QStringLiteral\("([^"]+)"\)', read("app/shell/ShellNames.cpp"))
    expected = prefix.group(1).replace("%1", "{{version}}")
    for m in re.finditer(r'"(VORTEN \{\{version\}\}[^"]*)"', read(USERS)):
        if not m.group(1).startswith(expected):
            fail(USERS, "the caption \"%s\" does not begin as the program's, \"%s\"" % (m.group(1), expected))


# ---------------------------------------------------------------------------------------
# vorten-run


def usage_options():
    """The long options and the short ones of `vorten-run --help` (on standard output, status 0)."""
    result = subprocess.run([RUNNER, "--help"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
    if result.returncode != 0 or not result.stdout.startswith("Usage:"):
        fail(RUNNER, "--help printed no usage on standard output (status %d)" % result.returncode)
    return (set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", result.stdout)),
            set(re.findall(r"^\s+(-[a-zA-Z]), --", result.stdout, re.M)))


def short_options_named(text, shorts):
    """The short options of shorts that a text names as options (`-j`, `-j 2`, **-j**)."""
    text = text.replace("\\-", "-")
    return {s for s in shorts if re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(s), text)}


def options_in_code(text):
    """The runner's options a text names: in inline code, and after "vorten-run" on the
    lines of its code blocks."""
    found = set()
    for line in text.splitlines():
        if line.startswith("    ") or line.startswith("\t"):
            at = line.find("vorten-run")
            if at >= 0:
                found.update(re.findall(r"(?<![\w-])--[a-z][a-z-]*", line[at:]))
            continue
        for span in re.findall(r"`([^`]+)`", line):
            if "vorten-run" in span or span.startswith("--"):
                found.update(re.findall(r"(?<![\w-])--[a-z][a-z-]*", span))
    return found


def chapter(text, heading):
    start = text.index(heading)
    level = heading.split(" ")[0]
    rest = text[start + len(heading):]
    m = re.search(r"^%s [^#]" % re.escape(level), rest, re.M)
    return rest[: m.start()] if m else rest


def check_runner_options():
    usage, shorts = usage_options()
    documents = {
        MAN_RUN: read(MAN_RUN),
        USERS: chapter(read(USERS), "# Parameter studies"),
        README: chapter(read(README), "## Using vorten-run"),
    }
    for doc, text in documents.items():
        named = set(re.findall(r"--[a-z][a-z-]*", text.replace("\\-", "-"))) if doc == MAN_RUN else options_in_code(text)
        for option in sorted(named - usage):
            fail(doc, "names the option %s, which vorten-run does not have" % option)
        for option in sorted(usage - named):
            fail(doc, "does not describe the option %s of vorten-run" % option)
        for option in sorted(shorts - short_options_named(text, shorts)):
            fail(doc, "does not describe the short option %s of vorten-run" % option)


def check_exit_codes():
    codes = [int(c) for c in re.findall(r"=\s*(\d+);", read("app/run/ExitCodes.h"))]
    status = chapter(read(MAN_RUN), "# EXIT STATUS")
    users = chapter(read(USERS), "## Exit status")
    for code in codes:
        if not re.search(r"^%d\b" % code, status, re.M):
            fail(MAN_RUN, "EXIT STATUS does not give the runner's code %d" % code)
        if not re.search(r"\b%d\b" % code, users):
            fail(USERS, "the exit status does not give the runner's code %d" % code)


WORDS = {"three": 3, "four": 4, "five": 5, "six": 6, "seven": 7}


def significant(text):
    """The significant digits of a number as written (trailing zeros of a whole number do
    not count)."""
    mantissa = re.sub(r"[eE].*$", "", text).lstrip("+-")
    digits = mantissa.replace(".", "").lstrip("0")
    return len(digits if "." in mantissa else digits.rstrip("0"))


def check_summary_digits():
    """The summary's significant digits, as a run writes them and as the documents say."""
    work = tempfile.mkdtemp()
    try:
        deck = os.path.join(work, "01.vt4d")
        shutil.copy(os.path.join(SOURCE, "examples/01-driven-pile-clay-english.vt4d"), deck)
        summary = os.path.join(work, "study.csv")
        subprocess.run([RUNNER, deck, "--summary", summary], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120, check=True)
        with open(summary) as f:
            rows = list(csv.reader(f))[1:]
        written = max(significant(v) for row in rows for v in row[6:10])
    finally:
        shutil.rmtree(work)
    for doc in (MAN_RUN, USERS, "doc/decisions.md"):
        paragraphs = [p for p in re.split(r"\n\s*\n", read(doc)) if "summary" in p.lower() and "significant" in p]
        if not paragraphs:
            fail(doc, "does not say how many significant digits the summary holds")
        for p in paragraphs:
            for word in re.findall(r"(\w+) significant digits", p):
                said = WORDS.get(word.lower(), int(word) if word.isdigit() else None)
                if said != written:
                    fail(doc, "says the summary holds %s significant digits; a run writes %d" % (word, written))


def check_environment():
    """Every VORTEN_ variable the documents name is one the sources read."""
    sources = ""
    for folder, _, files in os.walk(os.path.join(SOURCE, "tests")):
        for name in files:
            if name.endswith((".cpp", ".h", ".sh", ".txt")):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    sources += f.read()
    for doc in (README, "CONTRIBUTING.md", USERS, TECHNICAL):
        for variable in set(re.findall(r"\b(VORTEN_[A-Z_]+)=", read(doc))):
            if 'getenv("%s")' % variable not in sources:
                fail(doc, "names the variable %s, which nothing reads" % variable)
    if "VORTEN_UPDATE_GOLDEN=1" not in read("CONTRIBUTING.md"):
        fail("CONTRIBUTING.md", "does not say how the reference outputs are refreshed (VORTEN_UPDATE_GOLDEN=1)")


for check in (check_paths, ):
    for doc in (USERS, TECHNICAL, README, MAN_RUN, MAN_PROGRAM):
        check(doc)
check_menu_tables()
check_bold_captions()
check_table_limits()
check_settings_file()
check_caption()
check_runner_options()
check_exit_codes()
check_summary_digits()
check_environment()

for line in failures:
    print(line)
print("%d statement(s) checked wrong" % len(failures) if failures else "every checked statement holds")
sys.exit(1 if failures else 0)

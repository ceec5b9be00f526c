#!/usr/bin/env python3
"""The built manuals are whole documents: each PDF has its title page with the program's
version, a contents page whose chapters carry page numbers, a bookmark (outline entry) for
every chapter of its source, numbered equations and figures where the source has them;
each HTML copy is one self-contained file with the same chapters; each man page is a
man page.

    check_manuals.py SOURCE_DIR BIN_DIR MAN_DIR VERSION
"""

import html
import os
import re
import subprocess
import sys

SOURCE, BIN, MAN, VERSION = sys.argv[1:5]
failures = []


def fail(where, what):
    failures.append("%s: %s" % (where, what))


def run(*command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120,
                          check=True).stdout


def chapters(markdown):
    """The chapters (level-1 headings) of a Markdown source, without their attributes."""
    heads = []
    in_code = False
    for line in markdown.splitlines():
        if line.startswith("```"):
            in_code = not in_code
        if not in_code and re.match(r"^# \S", line):
            heads.append(re.sub(r"\s*\{[^}]*\}\s*$", "", line[2:]).strip())
    return heads


for source, name in (("users-manual", "VORTEN2021UsersManual"), ("technical-manual", "VORTEN2021TechnicalManual")):
    with open(os.path.join(SOURCE, "doc", source + ".md"), encoding="utf-8") as f:
        markdown = f.read()
    heads = chapters(markdown)
    pdf = os.path.join(BIN, name + ".pdf")
    if not os.path.isfile(pdf):
        fail(pdf, "was not built")
        continue
    info = run("pdfinfo", pdf)
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    if pages < 10:
        fail(pdf, "has %d pages" % pages)
    title = re.search(r"^Title:\s+(.*)$", info, re.M)
    if not title or not title.group(1).startswith("VORTEN 2021"):
        fail(pdf, "has no title in its properties")

    # The title page names the version; the contents page lists every chapter with its
    # number and page.
    first = run("pdftotext", "-f", "1", "-l", "1", pdf, "-")
    if "Version " + VERSION not in first:
        fail(pdf, "its title page does not give the version %s" % VERSION)
    contents = run("pdftotext", "-layout", "-f", "2", "-l", "3", pdf, "-")
    if "Contents" not in contents:
        fail(pdf, "has no contents page after its title page")
    number = 0
    for head in heads:
        unnumbered = head == "About this manual"
        if not unnumbered:
            number += 1
        label = head if unnumbered else "%d %s" % (number, head)
        if not re.search(r"^\s*%s\s+(\.\s*)*\d+\s*$" % re.escape(label), contents, re.M):
            fail(pdf, "the contents do not list \"%s\" with its page" % label)

    # Bookmarks: one top-level outline entry per chapter, in order, with its page.
    xml = run("pdftohtml", "-xml", "-i", "-q", "-stdout", pdf)
    outline = xml[xml.find("<outline>"):]
    top, depth = [], 0
    for m in re.finditer(r"<outline>|</outline>|<item page=\"(\d+)\">([^<]*)</item>", outline):
        if m.group(0) == "<outline>":
            depth += 1
        elif m.group(0) == "</outline>":
            depth -= 1
        elif depth == 1:
            top.append(html.unescape(m.group(2)).replace("’", "'"))
    if [h.replace("’", "'") for h in heads] != top:
        fail(pdf, "its bookmarks %s are not its chapters %s" % (top, heads))

    # Numbered equations and figures, as many as the source names.
    text = run("pdftotext", pdf, "-")
    equations = len(re.findall(r"^\$\$ \{#eq:", markdown, re.M))
    numbered = set(re.findall(r"\((\d+\.\d+)\)\s*$", text, re.M))
    if len(numbered) < equations:
        fail(pdf, "shows %d equation numbers; its source has %d named equations" % (len(numbered), equations))
    figures = len(re.findall(r"^!\[", markdown, re.M))
    captions = set(re.findall(r"^Figure (\d+\.\d+):", text, re.M))
    if len(captions) < figures:
        fail(pdf, "shows %d numbered figures; its source has %d" % (len(captions), figures))
    if "{{version}}" in text or re.search(r"(?<![.\w])\?\?(?![.\w])", text):
        fail(pdf, "holds an unresolved reference or version")

    # The HTML copy: self-contained (no file or address it needs beside it), its chapters
    # and its equations as MathML.
    page = os.path.join(BIN, name + ".html")
    if not os.path.isfile(page):
        fail(page, "was not built")
        continue
    with open(page, encoding="utf-8") as f:
        document = " ".join(f.read().split())
    external = re.findall(r'(?:src|href)="(?!data:|#)([^"]+)"', document)
    if external:
        fail(page, "refers to files or addresses beside it: %s" % external[:3])
    for head in heads:
        if html.escape(head, quote=False) not in document and head not in document:
            fail(page, "lacks the chapter \"%s\"" % head)
    if equations and "<math" not in document:
        fail(page, "has no MathML equations")

for page in ("vorten-run", "VORTEN2021"):
    path = os.path.join(MAN, "man1", page + ".1")
    if not os.path.isfile(path):
        fail(path, "was not built")
        continue
    with open(path, encoding="utf-8") as f:
        roff = f.read()
    if not re.search(r'^\.TH "%s" "1"' % re.escape(page.upper()), roff, re.M):
        fail(path, "has no .TH line for %s(1)" % page)
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION"):
        if not re.search(r"^\.SH %s" % section, roff, re.M):
            fail(path, "has no %s section" % section)
    if VERSION not in roff:
        fail(path, "does not give the version %s" % VERSION)

for line in failures:
    print(line)
print("%d fault(s) in the manuals" % len(failures) if failures else "the manuals and man pages are whole")
sys.exit(1 if failures else 0)

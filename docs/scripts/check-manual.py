#!/usr/bin/env python3
"""Checks the HTML manual in docs/manual: every page is UTF-8 with lang="ja", its tags are
balanced, it uses no script, every link and picture is relative and exists (anchors included),
every picture has a text and its stated size fits the file, and every picture is used.

usage: check-manual.py [MANUAL_DIR]     exits 1 and lists the problems when there are any
"""
import html.parser
import pathlib
import struct
import sys
import urllib.parse

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
# Elements whose end tag HTML lets us leave out; the pages still close them, but be lenient.
OPTIONAL_END = {"li", "p", "td", "th", "tr", "option"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids = set()
        self.links = []      # (attribute, value, line)
        self.images = []     # (attrs, line)
        self.stack = []
        self.problems = []
        self.lang = None
        self.charset = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        line = self.getpos()[0]
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "html":
            self.lang = a.get("lang")
        if tag == "meta" and "charset" in a:
            self.charset = a["charset"].lower()
        if tag == "script":
            self.problems.append(f"line {line}: <script> (the manual must read without it)")
        for attribute in ("href", "src"):
            if attribute in a:
                self.links.append((attribute, a[attribute], line))
        if tag == "img":
            self.images.append((a, line))
        if tag not in VOID:
            self.stack.append((tag, line))

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.stack.pop()

    def handle_endtag(self, tag):
        line = self.getpos()[0]
        while self.stack and self.stack[-1][0] != tag and self.stack[-1][0] in OPTIONAL_END:
            self.stack.pop()
        if not self.stack or self.stack[-1][0] != tag:
            self.problems.append(f"line {line}: </{tag}> does not close an open <{tag}>")
            return
        self.stack.pop()

    def close(self):
        super().close()
        for tag, line in self.stack:
            if tag not in OPTIONAL_END:
                self.problems.append(f"line {line}: <{tag}> is never closed")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def check(manual):
    problems = []
    pages = {}
    for path in sorted(manual.rglob("*.html")):
        raw = path.read_bytes()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as e:
            problems.append(f"{path}: not UTF-8 ({e})")
            continue
        page = Page()
        page.feed(text)
        page.close()
        pages[path.resolve()] = page
        if page.lang != "ja":
            problems.append(f"{path}: <html lang=\"ja\"> missing")
        if page.charset != "utf-8":
            problems.append(f"{path}: <meta charset=\"utf-8\"> missing")
        problems += [f"{path}: {p}" for p in page.problems]
    if not pages:
        problems.append(f"{manual}: no pages")

    used_images = set()
    for path, page in pages.items():
        for attribute, value, line in page.links:
            where = f"{path.relative_to(manual.resolve())}:{line}"
            url = urllib.parse.urlsplit(value)
            if url.scheme or url.netloc or value.startswith("/"):
                problems.append(f"{where}: {attribute}=\"{value}\" is not a relative link")
                continue
            target = (path.parent / urllib.parse.unquote(url.path)).resolve() if url.path else path
            if not target.exists():
                problems.append(f"{where}: {value} does not exist")
                continue
            if manual.resolve() not in target.parents:
                problems.append(f"{where}: {value} leads outside the manual")
            if attribute == "src":
                used_images.add(target)
            if url.fragment:
                other = pages.get(target)
                if other is None or url.fragment not in other.ids:
                    problems.append(f"{where}: anchor #{url.fragment} not found in {url.path}")
        for attrs, line in page.images:
            where = f"{path.relative_to(manual.resolve())}:{line}"
            if not attrs.get("alt"):
                problems.append(f"{where}: picture {attrs.get('src')} has no alt text")
            source = (path.parent / attrs.get("src", "")).resolve()
            if not source.is_file() or source.suffix != ".png":
                continue
            size = png_size(source)
            if size is None:
                problems.append(f"{where}: {attrs.get('src')} is not a PNG file")
                continue
            scale = 2 if "zoom" in attrs.get("class", "").split() else 1
            stated = (int(attrs.get("width", 0)), int(attrs.get("height", 0)))
            if stated != (size[0] * scale, size[1] * scale):
                problems.append(f"{where}: {attrs.get('src')} is {size[0]}x{size[1]}, the page "
                                f"says {stated[0]}x{stated[1]} (scale {scale})")

    for image in sorted(manual.rglob("*.png")):
        if image.resolve() not in used_images:
            problems.append(f"{image}: picture used by no page")
    return problems


def main():
    manual = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "manual")
    problems = check(manual)
    for p in problems:
        print(p)
    print(f"{len(problems)} problem(s) in {manual}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

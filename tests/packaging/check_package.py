#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what Vantrel installs, as a desktop and apt see it.

    check_package.py install <build dir>   cmake --install into a DESTDIR
    check_package.py deb <build dir>       cpack -G DEB into a temporary folder

Both check the file list (program, menu entry, every icon size, the SVGs, the
AppStream component, the licence and the release history), the pixel size of
each PNG, the program's hardening, the one-colour icon on a light and a dark
panel, that the manual page and --help list the same options, the menu entry's
and the component's texts in every language of the catalogues, that no file
names a web or mail address but the ones the build was given, and run
desktop-file-validate on the menu entry and appstreamcli on the component.
The deb mode also checks the package's name, its fields and its dependencies,
that it is built the same at another time and that the program names neither
the source nor the build folder, that cpack refuses a package without a
maintainer, and runs lintian on it where lintian is installed.
"""
import configparser
import email.utils
import gzip
import io
import os
import re
import shlex
import shutil
import stat
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import xml.etree.ElementTree as ElementTree

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUES = os.path.join(SOURCE, "src", "i18n")
# The words people type into a launcher's search to find the program, in each language.
SEARCH_WORDS = {
    None: ("folders", "favorites", "favourites", "bookmarks", "places"),
    "de": ("Ordner", "Favoriten", "Lesezeichen", "Orte"),
    "fr": ("dossiers", "favoris", "signets", "emplacements"),
}
# What the test's own packages are signed with (the project names no maintainer of its own).
TEST_MAINTAINER = "Vantrel package test <package-test@vantrel.invalid>"
METAINFO = "usr/share/metainfo/org.vantrel.vantrel.metainfo.xml"
SYMBOLIC = "usr/share/icons/hicolor/symbolic/apps/vantrel-symbolic.svg"
DOC = "usr/share/doc/vantrel/"
EXPECTED = (
    [
        "usr/bin/vantrel",
        "usr/share/applications/vantrel.desktop",
        "usr/share/icons/hicolor/scalable/apps/vantrel.svg",
        SYMBOLIC,
        "usr/share/man/man1/vantrel.1.gz",
        METAINFO,
        DOC + "copyright",
        DOC + "changelog.gz",
        DOC + "README.md.gz",
    ]
    + [f"usr/share/icons/hicolor/{s}x{s}/apps/vantrel.png" for s in ICON_SIZES]
    + [f"usr/share/vantrel/translations/vantrel_{language}.qm" for language in ("de", "fr")]
)
# The desktops' searches: GNOME Shell's provider, KRunner's plugin, and the bus's
# service files that start the program for them.
SEARCH_PROVIDER = "usr/share/gnome-shell/search-providers/vantrel-search-provider.ini"
KRUNNER_PLUGIN = "usr/share/krunner/dbusplugins/vantrel-krunner.desktop"
BUS_SERVICES = "usr/share/dbus-1/services/"
SEARCH_NAMES = ("org.vantrel.vantrel.SearchProvider", "org.vantrel.vantrel.Runner")
EXPECTED += [SEARCH_PROVIDER, KRUNNER_PLUGIN] + [f"{BUS_SERVICES}{name}.service" for name in SEARCH_NAMES]

failures = []
GIVEN = []  # the addresses the build was given


def check(condition, message):
    if not condition:
        failures.append(message)


def run_bytes(args):
    result = subprocess.run(args, capture_output=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stderr.decode(errors='replace')}")
    return result.stdout


def run(args, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_tree(root):
    for rel in EXPECTED:
        check(os.path.isfile(os.path.join(root, rel)), f"missing {rel}")
    # Nothing else is installed but the documentation (no test or build tool).
    for folder, _dirs, files in os.walk(root):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), root)
            check(rel in EXPECTED, f"unexpected file {rel}")
    if failures:
        return
    binary = os.path.join(root, "usr/bin/vantrel")
    check(os.stat(binary).st_mode & stat.S_IXOTH, "usr/bin/vantrel is not executable")
    with open(binary, "rb") as f:
        check(f.read(4) == b"\x7fELF", "usr/bin/vantrel is not an ELF program")
    for s in ICON_SIZES:
        rel = f"usr/share/icons/hicolor/{s}x{s}/apps/vantrel.png"
        check(png_size(os.path.join(root, rel)) == (s, s), f"{rel} is not a {s}x{s} PNG")
    with open(os.path.join(root, "usr/share/icons/hicolor/scalable/apps/vantrel.svg")) as f:
        check("<svg" in f.read(), "the scalable icon is not an SVG")

    desktop = os.path.join(root, "usr/share/applications/vantrel.desktop")
    result = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
    check(
        result.returncode == 0 and not result.stdout.strip(), f"desktop-file-validate: {result.stdout}{result.stderr}"
    )
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop)
    values = dict(entry["Desktop Entry"]) if entry.has_section("Desktop Entry") else {}
    wanted = {
        "Type": "Application",
        "Name": "Vantrel",
        "GenericName": "Folder Launcher",
        "Exec": "vantrel",
        "Icon": "vantrel",
        "Categories": "Utility;",
        "StartupNotify": "true",
        "Terminal": "false",
    }
    for key, value in wanted.items():
        check(values.get(key) == value, f"vantrel.desktop {key}={values.get(key)!r}, wanted {value!r}")
    check(bool(values.get("Comment")), "vantrel.desktop has no Comment")
    words = values.get("Keywords", "").split(";")
    check(all(w in words for w in SEARCH_WORDS[None]), f"vantrel.desktop Keywords={values.get('Keywords')!r}")
    # A launcher's right-click menu offers these.
    actions = {
        "show-window": ("Show Window", "vantrel --show"),
        "quick-open": ("Quick Open", "vantrel --find"),
        "tray-menu": ("Tray Menu", "vantrel --menu"),
    }
    check(
        values.get("Actions") == "show-window;quick-open;tray-menu;",
        f"vantrel.desktop Actions={values.get('Actions')!r}",
    )
    for action, (name, command) in actions.items():
        section = f"Desktop Action {action}"
        got = dict(entry[section]) if entry.has_section(section) else {}
        check(got.get("Name") == name and got.get("Exec") == command, f"[{section}] is {got!r}")
    check_entry_translations(entry)

    # The manual page is there and man lays it out without a warning.
    page = os.path.join(root, "usr/share/man/man1/vantrel.1.gz")
    with gzip.open(page, "rt") as f:
        source = f.read()
    if shutil.which("man"):
        shown = subprocess.run(
            ["man", "--warnings", "-l", page],
            capture_output=True,
            text=True,
            env=dict(os.environ, MANWIDTH="80", LC_ALL="C"),
        )
        check(
            shown.returncode == 0 and "import-bookmarks" in shown.stdout and not shown.stderr.strip(),
            f"man -l vantrel.1.gz: {shown.returncode} {shown.stderr.strip()}",
        )
    check_manual_against_help(source, binary)
    version = run([binary, "--version"]).strip().split()[-1]
    check_metainfo(root, version)
    check_documents(root, version)
    check_hardening(binary)
    check_symbolic_icon(root)
    check_search_files(root)
    check_addresses(root, GIVEN)


def check_search_files(root):
    """Each search names a bus name and path of the program's, and the bus can start the program hidden for it."""

    def read(rel, section):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(os.path.join(root, rel), encoding="utf-8")
        return dict(parser[section]) if parser.has_section(section) else {}

    provider = read(SEARCH_PROVIDER, "Shell Search Provider")
    check(provider.get("Version") == "2", f"the search provider's Version is {provider.get('Version')!r}")
    check(
        os.path.isfile(os.path.join(root, "usr/share/applications", provider.get("DesktopId", "?"))),
        f"the search provider names the desktop file {provider.get('DesktopId')!r}, which is not installed",
    )
    plugin = read(KRUNNER_PLUGIN, "Desktop Entry")
    check(plugin.get("X-Plasma-API") == "DBus", f"the KRunner plugin's X-Plasma-API is {plugin.get('X-Plasma-API')!r}")
    check(plugin.get("Icon") == "vantrel", f"the KRunner plugin's Icon is {plugin.get('Icon')!r}")
    for language in ("de", "fr"):
        name = plugin.get(f"Name[{language}]", "")
        check(name and name != plugin.get("Name"), f"the KRunner plugin's Name[{language}] is {name!r}")
    named = [
        (provider.get("BusName"), provider.get("ObjectPath")),
        (plugin.get("X-Plasma-DBusRunner-Service"), plugin.get("X-Plasma-DBusRunner-Path")),
    ]
    check(
        named == [(name, "/" + name.replace(".", "/")) for name in SEARCH_NAMES],
        f"the searches name {named}",
    )
    for name in SEARCH_NAMES:
        service = read(f"{BUS_SERVICES}{name}.service", "D-BUS Service")
        wanted = {"Name": name, "Exec": "/usr/bin/vantrel --tray"}
        check(service == wanted, f"{name}.service is {service}, wanted {wanted}")


def roff_words(line):
    """The words of a roff macro line as man shows them: fonts and escapes undone."""
    line = re.sub(r"\\f[BIRP]", "", line).replace("\\-", "-")
    return shlex.split(line)[1:]


def manual_options(source):
    """Each option of the manual's OPTIONS section: its names and the argument it takes ("" for none)."""
    options = set()
    section = None
    lines = source.splitlines()
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            section = " ".join(roff_words(line))
        elif section == "OPTIONS" and line == ".TP" and i + 1 < len(lines):
            words = [w.strip(", ") for w in roff_words(lines[i + 1])]
            names = tuple(sorted(w for w in words if w.startswith("-")))
            argument = " ".join(w for w in words if w and not w.startswith("-"))
            options.add((names, argument))
    return options


def help_options(text):
    """Each option --help lists: "  -h, --help   Print..." or "  --open <preset>   Open..."."""
    options = set()
    for line in text.splitlines():
        match = re.match(r"^\s+(-[^ ].*?)(?:\s{2,}|$)", line)
        if not match:
            continue
        words = [w.strip(",") for w in match.group(1).split()]
        names = tuple(sorted(w for w in words if w.startswith("-")))
        argument = " ".join(w.strip("<>") for w in words if not w.startswith("-"))
        options.add((names, argument))
    return options


def check_manual_against_help(source, binary):
    listed = help_options(run([binary, "--help"]))
    described = manual_options(source)
    check(listed, "vantrel --help lists no options")
    check(
        listed == described,
        f"--help lists {sorted(listed - described)} that the manual page does not, and the "
        f"manual page {sorted(described - listed)} that --help does not",
    )
    synopsis = source[source.index(".SH SYNOPSIS") : source.index(".SH DESCRIPTION")].replace("\\-", "-")
    for names, _argument in listed:
        check(max(names, key=len) in synopsis, f"the manual's synopsis lacks {max(names, key=len)}")
    header = roff_words(source.splitlines()[0])  # VANTREL 1 year "Vantrel <version>" "User Commands"
    version = run([binary, "--version"]).strip()
    check(header[3:4] == [version], f"the manual page says {header[3:4]}, the program {version!r}")
    # Dated as a release is: SOURCE_DATE_EPOCH's day when the build had one, else the newest release's.
    check(
        bool(re.fullmatch(r"\d{4}-\d{2}-\d{2}", header[2] if len(header) > 2 else "")),
        f"the page's date is {header[2:3]}",
    )
    check(
        re.search(r"^\.SH SEE ALSO\n\.BR xdg-open \(1\)", source.replace("\\-", "-"), re.M),
        "the manual page's SEE ALSO does not name xdg-open(1)",
    )
    for section in ("ENVIRONMENT", "FILES"):
        check(f"\n.SH {section}\n" in source, f"the manual page has no {section} section")


def check_metainfo(root, version):
    path = os.path.join(root, METAINFO)
    if shutil.which("appstreamcli"):
        # No network here: the homepage and the screenshot's address are not fetched.
        result = subprocess.run(
            ["appstreamcli", "validate", "--no-net", "--pedantic", path], capture_output=True, text=True
        )
        check(
            result.returncode == 0 and "Validation was successful." in result.stdout,
            f"appstreamcli validate: {result.stdout}{result.stderr}",
        )
    component = ElementTree.parse(path).getroot()
    launchable = component.findtext("launchable[@type='desktop-id']")
    check(
        launchable and os.path.isfile(os.path.join(root, "usr/share/applications", launchable)),
        f"the component launches {launchable!r}, which the package does not carry",
    )
    binaries = [b.text for b in component.findall("provides/binary")]
    check(binaries == ["vantrel"], f"the component provides {binaries}")
    releases = [r.get("version") for r in component.findall("releases/release")]
    check(releases[:1] == [version], f"the component's newest release is {releases[:1]}, the program's {version}")
    check(component.find("content_rating") is not None, "the component has no content rating")
    check_component_translations(component)
    check_releases(component, os.path.join(root, DOC, "changelog.gz"))


def catalogues():
    """{language: {source: translation}} of the context DesktopEntry of each catalogue, finished ones only."""
    found = {}
    for name in sorted(os.listdir(CATALOGUES)):
        match = re.fullmatch(r"vantrel_(\w+)\.ts", name)
        if not match:
            continue
        texts = found.setdefault(match.group(1), {})
        for context in ElementTree.parse(os.path.join(CATALOGUES, name)).getroot().iter("context"):
            if context.findtext("name") != "DesktopEntry":
                continue
            for message in context.iter("message"):
                translation = message.find("translation")
                if translation is not None and translation.get("type") is None and translation.text:
                    texts[message.findtext("source")] = translation.text
    return found


def check_entry_translations(entry):
    """Every text of the menu entry but the program's name, in each language of the
    catalogues, as the catalogue translates it; the keywords with the words people type."""
    languages = catalogues()
    check(set(languages) >= {"de", "fr"}, f"catalogues found: {sorted(languages)}")
    for section in entry.sections():
        for key in ("GenericName", "Comment", "Keywords", "Name"):
            english = entry[section].get(key)
            if english is None or (key == "Name" and section == "Desktop Entry"):
                continue
            for language, texts in languages.items():
                got = entry[section].get(f"{key}[{language}]")
                check(
                    got is not None and got == texts.get(english),
                    f"vantrel.desktop [{section}] {key}[{language}]={got!r}, the catalogue says {texts.get(english)!r}",
                )
    for language, words in SEARCH_WORDS.items():
        if language:
            got = entry["Desktop Entry"].get(f"Keywords[{language}]", "").split(";")
            check(all(w in got for w in words), f"vantrel.desktop Keywords[{language}] lacks some of {words}: {got}")


def check_component_translations(component):
    """The summary, each paragraph and point of the description and the picture's caption in
    each language of the catalogues, each after its English, as the catalogue translates it."""
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    languages = catalogues()
    holders = [(component, "summary"), (component.find("description"), "p"), (component.find("description/ul"), "li")]
    holders += [(shot, "caption") for shot in component.findall("screenshots/screenshot")]
    for holder, tag in holders:
        check(holder is not None, f"the component has no {tag}")
        groups = []  # [English text, {language: translation}]
        for element in holder if holder is not None else []:
            if element.tag != tag:
                continue
            if element.get(lang) is None:
                groups.append((" ".join("".join(element.itertext()).split()), {}))
            elif groups:
                groups[-1][1][element.get(lang)] = element.text
        check(groups, f"the component has no <{tag}>")
        for english, translated in groups:
            wanted = {language: texts.get(english) for language, texts in languages.items()}
            check(translated == wanted, f"<{tag}> {english!r} is translated {translated}, the catalogues say {wanted}")


def check_releases(component, changelog):
    """The component's releases are the changelog's, newest first, each with its points."""
    with gzip.open(changelog, "rt") as f:
        entries = re.findall(r"^vantrel \(([^)]+)\).*?\n -- [^\n]*?  \w+, (\d+) (\w+) (\d+) ", f.read(), re.M | re.S)
    months = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()
    wanted = [(v, f"{y}-{months.index(m) + 1:02}-{int(d):02}") for v, d, m, y in entries]
    got = [(r.get("version"), r.get("date")) for r in component.findall("releases/release")]
    check(wanted and got == wanted, f"the component's releases are {got}, the changelog's {wanted}")
    for release in component.findall("releases/release"):
        check(release.findall("description/ul/li"), f"release {release.get('version')} has no notes")


def check_addresses(root, given):
    """No file names a web or mail address but the ones the build was given and the
    standards' own (Debian's copyright format, the licence, the XML and SVG namespaces)."""
    known = ("https://www.debian.org/doc/packaging-manuals/copyright-format/", "https://www.gnu.org/licenses/")
    pattern = re.compile(rb"(?:https?://|mailto:)[^\s\"'<>)]+|[\w.+-]+@(?:[A-Za-z0-9-]+\.)+[A-Za-z]{2,}\b")
    for folder, _dirs, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            if name.endswith(".gz"):
                data = gzip.decompress(data)
            for address in set(pattern.findall(data)):
                text = address.decode(errors="replace").rstrip(".,;")
                if text.startswith("http://www.w3.org/") or text.startswith(known):
                    continue
                if any(g and (text == g or text.startswith(g)) for g in given):
                    continue
                check(False, f"{os.path.relpath(path, root)} names {text!r}, which the build was not given")


def check_documents(root, version):
    with open(os.path.join(root, DOC, "copyright")) as f:
        copyright_text = f.read()
    check(
        copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        and "\nLicense: GPL-3+\n" in copyright_text
        and "/usr/share/common-licenses/GPL-3" in copyright_text,
        "the copyright file does not give the GPL-3+ in Debian's format",
    )
    with gzip.open(os.path.join(root, DOC, "changelog.gz"), "rt") as f:
        newest = f.readline()
    check(newest.startswith(f"vantrel ({version}) "), f"the changelog's newest entry is {newest.strip()!r}")
    with gzip.open(os.path.join(root, DOC, "README.md.gz"), "rt") as f:
        check(f.readline().startswith("# Vantrel"), "README.md.gz is not the README")


def check_hardening(binary):
    """The flags of Debian's dpkg-buildflags (hardening=+all), read from the binary."""
    headers = run(["readelf", "-W", "-h", "-l", "-d", "--dyn-syms", binary])
    found = {
        "position-independent": re.search(r"Type:\s+DYN", headers) and re.search(r"FLAGS_1.*\bPIE\b", headers),
        "relro": "GNU_RELRO" in headers,
        "now": re.search(r"\(FLAGS\).*\bBIND_NOW\b", headers) or re.search(r"FLAGS_1.*\bNOW\b", headers),
        "stack protector": "__stack_chk_fail" in headers,
        "fortify": re.search(r"\b__\w+_chk\b", headers.replace("__stack_chk_fail", "")),
    }
    for flag, present in found.items():
        check(present, f"usr/bin/vantrel is built without {flag}")
    if shutil.which("hardening-check"):
        # Control-flow protection is not among Debian 12's defaults (nor stack clash
        # protection, which this hardening-check only reports).
        result = subprocess.run(["hardening-check", "--nocfprotection", binary], capture_output=True, text=True)
        check(result.returncode == 0, f"hardening-check: {result.stdout}{result.stderr}")


def check_symbolic_icon(root):
    """Drawn by Debian's own Python, which has GTK's bindings (python3-gi)."""
    system_python = "/usr/bin/python3"
    if not os.access(system_python, os.X_OK):
        print("note: no /usr/bin/python3 here; the one-colour icon was not drawn")
        return
    result = subprocess.run(
        [system_python, os.path.abspath(__file__), "draw-symbolic", os.path.join(root, "usr/share/icons")],
        capture_output=True,
        text=True,
    )
    check(result.returncode == 0, f"the one-colour icon: {result.stdout}{result.stderr}")


def draw_symbolic(icons):
    """Looked up in the hicolor theme and drawn as GTK draws a symbolic icon (GNOME's AppIndicator
    extension, waybar and the Xfce panel do) in a light panel's text colour and in a dark one's:
    every pixel drawn must take that colour, or the icon vanishes on one of the two."""
    import gi

    gi.require_version("Gtk", "3.0")
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk, Gtk

    # The installed hicolor folders with the theme's own index (hicolor-icon-theme), which
    # says in which folders the theme looks.
    index = "/usr/share/icons/hicolor/index.theme"
    check(os.path.isfile(index), f"no {index} (hicolor-icon-theme) to look the icon up with")
    if failures:
        return
    themes = tempfile.mkdtemp(prefix="vantrel-theme-")
    shutil.copytree(os.path.join(icons, "hicolor"), os.path.join(themes, "hicolor"))
    shutil.copy(index, os.path.join(themes, "hicolor"))
    theme = Gtk.IconTheme()
    theme.set_search_path([themes])
    for size in (16, 22, 32):
        info = theme.lookup_icon("vantrel-symbolic", size, Gtk.IconLookupFlags.FORCE_SIZE)
        check(info is not None and info.is_symbolic(), f"no symbolic vantrel-symbolic at {size} px in hicolor")
        if info is None:
            continue
        for panel, text in (("light", (0x2E, 0x34, 0x36)), ("dark", (0xFF, 0xFF, 0xFF))):
            colour = Gdk.RGBA()
            colour.parse("#%02x%02x%02x" % text)
            pixbuf, _was_symbolic = info.load_symbolic(colour, None, None, None)
            pixels, stride, channels = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
            drawn = other = 0
            for y in range(pixbuf.get_height()):
                for x in range(pixbuf.get_width()):
                    r, g, b, a = pixels[y * stride + x * channels : y * stride + x * channels + 4]
                    if a > 32:
                        drawn += 1
                        other += max(abs(r - text[0]), abs(g - text[1]), abs(b - text[2])) > 8
            check(drawn >= size * size // 6, f"the icon at {size} px on a {panel} panel draws {drawn} pixels only")
            check(other == 0, f"the icon at {size} px on a {panel} panel draws {other} pixels in another colour")
        # A host that draws the icon as it stands (waybar loads it without a colour of its
        # own): its colour must stand out from a light panel and from a dark one, by the 3:1
        # a graphic needs.
        pixbuf = info.load_icon()
        pixels, stride, channels = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
        opaque = [
            pixels[y * stride + x * channels : y * stride + x * channels + 3]
            for y in range(pixbuf.get_height())
            for x in range(pixbuf.get_width())
            if pixels[y * stride + x * channels + 3] > 224
        ]
        if opaque:
            own = tuple(sum(p[i] for p in opaque) / len(opaque) for i in range(3))
            for panel, background in (("light", (0xF6, 0xF5, 0xF4)), ("dark", (0x20, 0x30, 0x40))):
                ratio = contrast(own, background)
                check(ratio >= 3, f"the icon as it stands at {size} px on a {panel} panel: contrast {ratio:.1f}:1")
    shutil.rmtree(themes)


def contrast(a, b):
    """WCAG's contrast ratio of two sRGB colours (0 to 255 a channel)."""

    def luminance(colour):
        linear = [c / 255 / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in colour]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]

    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def check_install(build, tmp):
    root = os.path.join(tmp, "root")
    run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=root))
    check_tree(root)


def cached(build, name):
    """A value of the build's CMake cache ("" when unset)."""
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(f"{name}:"):
                return line.split("=", 1)[1].rstrip("\n")
    return ""


def given_addresses(build):
    """The addresses the build was given (cmake/Addresses.cmake): its web page, its picture, the maintainer's mail."""
    maintainer = cached(build, "VANTREL_MAINTAINER") or TEST_MAINTAINER
    return [
        cached(build, "VANTREL_HOMEPAGE"),
        cached(build, "VANTREL_SCREENSHOT"),
        maintainer.split("<")[-1].strip(">"),
    ]


def check_deb(build, tmp):
    cpack = ["cpack", "-G", "DEB", "-B", tmp, "--config", os.path.join(build, "CPackConfig.cmake")]
    # Built as without the README's SOURCE_DATE_EPOCH: then the package is dated as its newest release.
    env = {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}
    maintainer = cached(build, "VANTREL_MAINTAINER")
    if not maintainer:
        # The project names no maintainer: cpack says how to give one rather than build a package without.
        refused = subprocess.run(cpack, capture_output=True, text=True, env=env)
        check(
            refused.returncode != 0 and "VANTREL_MAINTAINER" in refused.stdout + refused.stderr,
            f"cpack without a maintainer: {refused.returncode} {refused.stdout}{refused.stderr}",
        )
        shutil.rmtree(tmp)
        os.mkdir(tmp)
        maintainer = TEST_MAINTAINER
        cpack += ["-D", f"CPACK_DEBIAN_PACKAGE_MAINTAINER={maintainer}"]
    run(cpack, env=env)
    debs = [f for f in os.listdir(tmp) if f.endswith(".deb")]
    if len(debs) != 1:
        sys.exit(f"expected one .deb in {tmp}, found {debs}")
    deb = os.path.join(tmp, debs[0])
    check(debs[0].startswith("vantrel_"), f"package file {debs[0]} is not vantrel_*.deb")
    check(run(["dpkg-deb", "-f", deb, "Package"]).strip() == "vantrel", "package name is not vantrel")
    depends = [d.strip().split(" ")[0] for d in run(["dpkg-deb", "-f", deb, "Depends"]).split(",")]
    # xdg-utils: the opener every preset is opened with (Qt runs xdg-open).
    for package in (
        "fonts-liberation",
        "xdg-utils",
        "libqt6widgets6",
        "libqt6gui6",
        "libqt6core6",
        "libqt6svg6",
        "libqt6dbus6",
        "libc6",
    ):
        check(package in depends, f"Depends lacks {package}: {depends}")
    check(len(set(depends)) == len(depends), f"Depends names a package twice: {depends}")
    # Qt's Wayland plugin is recommended, not required: without it Qt runs the program
    # through Xwayland, and an X11 desktop never loads it.
    recommends = [d.strip().split(" ")[0] for d in run(["dpkg-deb", "-f", deb, "Recommends"]).split(",")]
    check("qt6-wayland" not in depends, f"Depends names qt6-wayland: {depends}")
    for package in ("qt6-wayland", "qt6-translations-l10n"):
        check(package in recommends, f"Recommends lacks {package}: {recommends}")
    # The maintainer and the homepage are what the build was given, and no field names one it was not.
    fields = {name: run(["dpkg-deb", "-f", deb, name]).strip() for name in ("Maintainer", "Homepage")}
    check(
        fields["Maintainer"] == maintainer,
        f"Maintainer is {fields['Maintainer']!r}, the build was given {maintainer!r}",
    )
    homepage = cached(build, "VANTREL_HOMEPAGE")
    check(fields["Homepage"] == homepage, f"Homepage is {fields['Homepage']!r}, the build was given {homepage!r}")
    listed = {line.split()[-1].lstrip("./") for line in run(["dpkg-deb", "-c", deb]).splitlines()}
    for rel in EXPECTED:
        check(rel in listed, f"package lacks {rel}")
    root = os.path.join(tmp, "root")
    run(["dpkg-deb", "-x", deb, root])
    check_tree(root)
    packaged = os.path.join(root, "usr", "bin", "vantrel")
    check_libc_dependency(run(["dpkg-deb", "-f", deb, "Depends"]), packaged)
    check(".comment" not in run(["readelf", "-W", "-S", packaged]), "the packaged program keeps its .comment section")
    check_reproducible(build, deb, root, cpack, env)
    check_lintian(deb)


def check_reproducible(build, deb, root, cpack, env):
    """The package is the same whenever and wherever it is built: every file in it is dated
    as the newest release (none with the clock's time), a second package made a moment
    later is the same to the byte, and the program as built, debug information and all,
    names neither the source folder nor the build folder (the build ID is computed over it)."""
    with gzip.open(os.path.join(root, DOC, "changelog.gz"), "rt") as f:
        signed = re.search(r"^ -- .*?  (\w{3}, .*)$", f.read(), re.M)
    released = int(email.utils.parsedate_to_datetime(signed.group(1)).timestamp()) if signed else None
    for listing in ("--fsys-tarfile", "--ctrl-tarfile"):
        with tarfile.open(fileobj=io.BytesIO(run_bytes(["dpkg-deb", listing, deb]))) as tar:
            dated = sorted({m.mtime for m in tar.getmembers()})
        check(dated == [released], f"dpkg-deb {listing}: files dated {dated[:3]}, the release {released}")
    time.sleep(1.1)
    again = os.path.join(os.path.dirname(deb), "again")
    run(cpack[:4] + [again] + cpack[5:], env=env)
    with open(deb, "rb") as first, open(os.path.join(again, os.path.basename(deb)), "rb") as second:
        check(first.read() == second.read(), "a package made a second later is not the same")
    with open(os.path.join(build, "src", "app", "vantrel"), "rb") as f:
        built = f.read()
    for folder in {SOURCE, os.path.realpath(SOURCE), build, os.path.realpath(build)}:
        check(folder.encode() not in built, f"the program as built names the folder {folder}")


def check_lintian(deb):
    """No error and no warning, pedantic tags included; information and pedantic hints are printed."""
    if not shutil.which("lintian"):
        print("note: lintian is not installed; the package was not checked with it")
        return
    result = subprocess.run(
        ["lintian", "-EI", "--pedantic", "--tag-display-limit", "0", "--fail-on", "error,warning", deb],
        capture_output=True,
        text=True,
    )
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    for line in tags:
        print("lintian:", line)
    bad = [line for line in tags if line[0] in "EW"]
    check(result.returncode == 0 and not bad, f"lintian ({result.returncode}): {'; '.join(bad)} {result.stderr}")


def glibc_needed(binary):
    """The oldest glibc that runs the binary: the highest GLIBC_2.N it asks of
    libc.so.6, and 2.36 if it carries packed relative relocations."""
    needed = (0, 0)
    dynamic = run(["objdump", "-p", binary])
    for version in re.findall(r"\bGLIBC_(2\.\d+(?:\.\d+)?|ABI_DT_RELR)\b", dynamic):
        wanted = (2, 36) if version == "ABI_DT_RELR" else tuple(int(n) for n in version.split("."))
        needed = max(needed, wanted)
    return needed


def check_libc_dependency(depends, binary):
    needed = glibc_needed(binary)
    promised = [tuple(int(n) for n in m.split(".")) for m in re.findall(r"libc6 \(>= ([\d.]+)\)", depends)]
    check(
        promised and max(promised) >= needed,
        f"Depends promises libc6 {promised}, the binary needs glibc {'.'.join(map(str, needed))}: {depends}",
    )


def main():
    if sys.argv[1:2] == ["draw-symbolic"] and len(sys.argv) == 3:
        draw_symbolic(sys.argv[2])
        print("\n".join(failures))
        sys.exit(1 if failures else 0)
    if len(sys.argv) != 3 or sys.argv[1] not in ("install", "deb"):
        sys.exit(__doc__)
    mode, build = sys.argv[1], os.path.abspath(sys.argv[2])
    GIVEN.extend(given_addresses(build))
    with tempfile.TemporaryDirectory(prefix="vantrel-pkg-") as tmp:
        (check_install if mode == "install" else check_deb)(build, tmp)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("ok:", ", ".join(EXPECTED))


if __name__ == "__main__":
    main()

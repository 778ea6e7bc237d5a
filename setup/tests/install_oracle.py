"""Installs the built setup archive into scratch folders with the XDG folders redirected
and checks the result with Python's own readers: struct and zlib for the archive,
configparser for the settings, desktop-file-validate for the menu entries."""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOL = sys.argv[1]
ARCHIVE = os.path.join(os.environ["BEXA_BINARY_DIR"], "setup", "bexawiz98.bwa")
PROGRAMS = ["bexawiz", "bexaview", "bexamail", "bexadata", "bwiztbar"]


def read_archive(data):
    """Entries as (name, type, rule, mode, date, version, content)."""
    assert data[:8] == b"BW2SETUP"
    fmt, count = struct.unpack_from("<II", data, 8)
    assert fmt == 1
    offset, entries = 16, []
    for _ in range(count):
        (length,) = struct.unpack_from("<H", data, offset)
        offset += 2
        name = data[offset:offset + length].decode()
        offset += length
        kind, rule, mode, date, vlen = struct.unpack_from("<BBIqB", data, offset)
        offset += 15
        version = data[offset:offset + vlen].decode()
        offset += vlen
        size, crc, packed = struct.unpack_from("<QIQ", data, offset)
        offset += 20
        content = zlib.decompress(data[offset:offset + packed])
        offset += packed
        assert len(content) == size and zlib.crc32(content) == crc, name
        entries.append((name, kind, rule, mode, date, version, content))
    assert offset == len(data)
    return entries


def write_archive(entries):
    out = bytearray(b"BW2SETUP" + struct.pack("<II", 1, len(entries)))
    for name, kind, rule, mode, date, version, content in entries:
        packed = zlib.compress(content)
        out += struct.pack("<H", len(name.encode())) + name.encode()
        out += struct.pack("<BBIqB", kind, rule, mode, date, len(version)) + version.encode()
        out += struct.pack("<QIQ", len(content), zlib.crc32(content), len(packed)) + packed
    return bytes(out)


def short_string(record, at, capacity):
    length = min(record[at], capacity)
    return record[at + 1:at + 1 + length].decode("cp1252")


def records(data, size):
    assert len(data) % size == 0, len(data)
    return [data[i:i + size] for i in range(0, len(data), size)]


def ini(path):
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str.lower
    parser.read(path, encoding="cp1252")
    return parser


SEEDS = os.path.join(os.environ["BEXA_SOURCE_DIR"], "records", "defaults", "bexawiz.ini")


def fixture_entries():
    """A small archive of each overwrite rule: 0 always, 1 when newer, 2 never, 3 seed."""
    with open(SEEDS, "rb") as f:
        seeds = f.read()
    return [
        ("bexawiz", 0, 1, 0o755, 1_000_000, "2.0.8", b"#!/bin/sh\necho old\n"),
        ("Help/index.html", 0, 1, 0o644, 1_000_000, "", b"<html></html>\n"),
        ("step1.txt", 0, 0, 0o644, 1_000_000, "", b"Step one\n"),
        ("dueItems.txt", 0, 2, 0o644, 1_000_000, "", b"DUE ON RECEIPT\n"),
        ("shipItms.txt", 0, 2, 0o644, 1_000_000, "", b"FEDERAL EXPRESS\n"),
        ("bexawiz.ini", 0, 3, 0o644, 1_000_000, "", seeds),
    ]


class InstallTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.folder = os.path.join(self.root, "HLV", "Bexawiz 98")
        self.system_ini = os.path.join(self.root, "config", "HLV", "system.ini")
        self.env = dict(os.environ,
                        XDG_DATA_HOME=os.path.join(self.root, "data"),
                        XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        HOME=self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def run_tool(self, *args, ok=True):
        result = subprocess.run([TOOL, *args], env=self.env, capture_output=True, text=True)
        self.assertEqual(result.returncode == 0, ok, result.stderr)
        return result

    def install(self, archive, ok=True):
        return self.run_tool("install", archive, self.folder, ok=ok)

    def fixture(self, entries, name="fixture.bwa"):
        path = os.path.join(self.root, name)
        with open(path, "wb") as f:
            f.write(write_archive(entries))
        return path

    def menu_files(self):
        found = []
        for base in ("data", "config"):
            for top, _, names in os.walk(os.path.join(self.root, base)):
                found += [os.path.join(top, n) for n in names if not n.endswith(".ini")]
        return sorted(found)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_built_archive_installs_reinstalls_and_uninstalls(self):
        with open(ARCHIVE, "rb") as f:
            entries = read_archive(f.read())
        names = {e[0]: e for e in entries}
        # What a build run leaves beside the samples (a lock holder's note) is no file of the suite.
        self.assertEqual([n for n in names if os.path.basename(n).startswith(".")], [])
        for name in ["bexawiz.ini", "dueItems.txt", "shipItms.txt", "step1.txt", "inv10.txt",
                     "Docs/License.txt", "Docs/About.txt", "Docs/install.txt", "bw2setup"]:
            self.assertIn(name, names)
        self.assertEqual([names[n][2] for n in ("bexawiz.ini", "dueItems.txt", "shipItms.txt",
                                                "sample.bwc", "sample.bwp")],
                         [3, 2, 2, 2, 2])
        customers = records(names["sample.bwc"][6], 277)
        self.assertEqual(len(customers), 3)
        for customer in customers:
            self.assertTrue(short_string(customer, 0, 30))
            self.assertTrue(short_string(customer, 31 + 41, 40))
        products = records(names["sample.bwp"][6], 144)
        self.assertEqual(len(products), 2)
        for product in products:
            self.assertTrue(short_string(product, 0, 15) and short_string(product, 16, 50))
            tax1, tax2, cost = struct.unpack_from("<ddd", product, 120)
            self.assertGreater(cost, 0)
            self.assertTrue(0 <= tax1 < 100 and tax2 == 0, (tax1, tax2))
        for program in PROGRAMS + ["bw2setup"]:
            if program in names:
                self.assertEqual((names[program][2], names[program][3]), (1, 0o755), program)

        self.install(ARCHIVE)
        for name, _, rule, mode, date, _, content in entries:
            if rule == 3:
                continue
            self.assertEqual(self.read(name), content, name)
            status = os.stat(os.path.join(self.folder, name))
            self.assertEqual((status.st_mode & 0o777, int(status.st_mtime)), (mode, date), name)
        settings = ini(os.path.join(self.folder, "bexawiz.ini"))
        self.assertEqual(settings.get("Company", "value"), "My Company, Inc.")
        self.assertFalse(settings.has_option("Company", "modified"))

        files = self.menu_files()
        self.assertTrue(any(f.endswith(".menu") for f in files))
        for f in files:
            if f.endswith((".desktop", ".directory")):
                result = subprocess.run(["desktop-file-validate", f], capture_output=True, text=True)
                self.assertEqual((result.returncode, result.stdout), (0, ""), f)
        entry = ini(os.path.join(self.root, "data", "applications", "hlv-bexawiz98-uninstall.desktop"))
        self.assertEqual(entry.get("Desktop Entry", "path"), self.folder)
        self.assertEqual(entry.get("Desktop Entry", "exec"),
                         '"%s" --uninstall' % os.path.join(self.folder, "bw2setup"))

        if "bwiztbar" in names:
            self.assert_starts_from_the_folder("bwiztbar")

        with open(os.path.join(self.folder, "shipItms.txt"), "ab") as f:
            f.write(b"MY CARRIER\r\n")
        with open(os.path.join(self.folder, "customers.bwc"), "wb") as f:
            f.write(b"\0" * 10)
        with open(os.path.join(self.folder, "sample.bwc"), "ab") as f:
            f.write(customers[0])
        self.install(ARCHIVE)
        self.assertTrue(self.read("shipItms.txt").endswith(b"MY CARRIER\r\n"))
        self.assertEqual(self.read("sample.bwc"), names["sample.bwc"][6] + customers[0])

        self.run_tool("uninstall", self.folder)
        left = set(os.listdir(self.folder))
        # What the programs wrote as they ran is the user's too.
        self.assertTrue({"bexawiz.ini", "customers.bwc", "shipItms.txt", "sample.bwc"} <= left, left)
        installed = {name.split("/")[0] for name in names} | {"install.log"}
        self.assertEqual(left & installed, {"bexawiz.ini", "shipItms.txt", "sample.bwc"})
        self.assertEqual(self.menu_files(), [])
        self.assertTrue(os.path.exists(self.system_ini))

    def assert_starts_from_the_folder(self, program):
        """The installed program, started from another folder, is still running after 3 s."""
        env = dict(self.env, QT_QPA_PLATFORM="offscreen")
        process = subprocess.Popen([os.path.join(self.folder, program)], cwd=self.root, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            process.wait(timeout=3)
            self.fail(program + " ended: " + process.stderr.read().decode(errors="replace"))
        except subprocess.TimeoutExpired:
            pass
        finally:
            process.kill()
            process.wait()

    def test_seeds_go_only_where_a_key_is_missing(self):
        os.makedirs(self.folder)
        ini_path = os.path.join(self.folder, "bexawiz.ini")
        with open(ini_path, "w", encoding="cp1252") as f:
            f.write("[company]\nvalue=Acme Tools\n[Address2]\nValue=\n[Report]\nZoom=120\n")
        self.install(self.fixture(fixture_entries()))
        settings = ini(ini_path)
        seeds = ini(SEEDS)
        expected = {(s.lower(), k): v for s in seeds.sections() for k, v in seeds.items(s)}
        expected[("company", "value")] = "Acme Tools"
        expected[("address2", "value")] = ""
        expected[("report", "zoom")] = "120"
        expected[("datafiles", "customer")] = os.path.join(self.folder, "customers.bwc")
        expected[("datafiles", "product")] = os.path.join(self.folder, "products.bwp")
        got = {(s.lower(), k): v for s in settings.sections() for k, v in settings.items(s)}
        self.assertEqual(got, expected)

    def test_a_folder_with_accents_is_stored_as_the_settings_hold_it(self):
        self.folder = os.path.join(self.root, "Mes Factures été ü")
        self.install(self.fixture(fixture_entries()))
        settings = ini(os.path.join(self.folder, "bexawiz.ini"))
        self.assertEqual(settings.get("DataFiles", "Customer"), os.path.join(self.folder, "customers.bwc"))
        self.assertEqual(settings.get("DataFiles", "Product"), os.path.join(self.folder, "products.bwp"))

    def test_a_folder_the_settings_cannot_hold_is_refused_before_anything_is_copied(self):
        self.folder = os.path.join(self.root, "Mes Factures été ü сч")
        self.assert_installs_nothing(self.fixture(fixture_entries()), "letters the settings cannot store (сч)")

    def test_password_verifier_seeded_once_with_a_fresh_salt(self):
        archive = self.fixture(fixture_entries())
        self.install(archive)
        first = ini(self.system_ini).get("BWiz", "password")
        self.assertTrue(first.startswith("$argon2id$"))
        self.install(archive)
        self.assertEqual(ini(self.system_ini).get("BWiz", "password"), first)
        os.remove(self.system_ini)
        self.install(archive)
        second = ini(self.system_ini).get("BWiz", "password")
        self.assertTrue(second.startswith("$argon2id$"))
        self.assertNotEqual(first, second)

    def test_overwrite_rules_on_reinstall(self):
        self.install(self.fixture(fixture_entries()))
        for name in ("bexawiz", "Help/index.html", "step1.txt", "dueItems.txt", "shipItms.txt"):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(b"user's\n")
            os.utime(os.path.join(self.folder, name), (1_500_000, 1_500_000))
        newer = {"bexawiz": ("2.0.9", 1_000_000), "Help/index.html": ("", 2_000_000)}
        cases = [
            # (archive version and date per name, names replaced)
            ({}, {"step1.txt"}),
            (newer, {"step1.txt", "bexawiz", "Help/index.html"}),
        ]
        for changes, replaced in cases:
            with self.subTest(changes=changes):
                entries = [(n, k, r, m, changes.get(n, (v, d))[1], changes.get(n, (v, d))[0], c)
                           for n, k, r, m, d, v, c in fixture_entries()]
                self.install(self.fixture(entries))
                for name, _, _, _, _, _, content in entries[:5]:
                    self.assertEqual(self.read(name) == content, name in replaced, name)
                    if name not in replaced:
                        with open(os.path.join(self.folder, name), "wb") as f:
                            f.write(b"user's\n")
                        os.utime(os.path.join(self.folder, name), (1_500_000, 1_500_000))

    def assert_installs_nothing(self, archive, message):
        result = self.install(archive, ok=False)
        self.assertIn(message, result.stderr)
        self.assertFalse(os.path.exists(self.folder))
        self.assertEqual(self.menu_files(), [])

    def test_damaged_archives_install_nothing(self):
        good = write_archive(fixture_entries())
        entry = fixture_entries()[0]
        flipped = bytearray(good)
        flipped[-5] ^= 0xFF
        cases = [
            (good[:len(good) // 2], "truncated"),
            (good[:-1], "truncated"),
            (good + b"x", "past its last entry"),
            (bytes(flipped), "damaged"),
            (b"PK\3\4" + good[4:], "not a setup archive"),
            (write_archive([entry, ("../evil", 0, 0, 0o644, 0, "", b"x")]), "outside"),
            (write_archive([entry, ("Help/../../evil", 0, 0, 0o644, 0, "", b"x")]), "outside"),
            (write_archive([entry, ("/tmp/evil", 0, 0, 0o644, 0, "", b"x")]), "outside"),
            (write_archive([entry, ("link", 1, 0, 0o644, 0, "", b"/etc/passwd")]), "not a file"),
            (write_archive([entry, entry]), "twice"),
            (write_archive([entry, ("bexawiz/x", 0, 0, 0o644, 0, "", b"x")]), "file and a folder"),
        ]
        for data, message in cases:
            with self.subTest(message=message):
                with open(os.path.join(self.root, "bad.bwa"), "wb") as f:
                    f.write(data)
                self.assert_installs_nothing(os.path.join(self.root, "bad.bwa"), message)

    def test_link_in_the_destination_is_refused(self):
        os.makedirs(self.folder)
        outside = os.path.join(self.root, "outside")
        os.makedirs(outside)
        os.symlink(outside, os.path.join(self.folder, "Help"))
        result = self.install(self.fixture(fixture_entries()), ok=False)
        self.assertIn("link", result.stderr)
        self.assertEqual(os.listdir(outside), [])
        self.assertEqual(os.listdir(self.folder), ["Help"])

    def manifest_line(self, name, content):
        return "%08x\t%d\t\t%s\n" % (zlib.crc32(content), len(content), name)

    def test_uninstaller_removes_only_plain_files_inside_the_folder(self):
        self.install(self.fixture(fixture_entries()))
        outside = os.path.join(self.root, "outside")
        os.makedirs(outside)
        victim = os.path.join(outside, "victim.txt")
        with open(victim, "wb") as f:
            f.write(b"precious\n")
        os.symlink(outside, os.path.join(self.folder, "through"))
        names = ["../outside/victim.txt", victim, "through/victim.txt",
                 os.path.join(self.root, "data", "applications", "..", "..", "outside",
                              "victim.txt")]
        with open(os.path.join(self.folder, "install.log"), "a") as f:
            for name in names:
                f.write(self.manifest_line(name, b"precious\n"))
        self.run_tool("uninstall", self.folder)
        self.assertTrue(os.path.exists(victim))
        self.assertEqual(os.listdir(outside), ["victim.txt"])
        self.assertFalse(os.path.exists(os.path.join(self.folder, "bexawiz")))
        self.assertEqual(self.menu_files(), [])

    def test_a_linked_install_record_is_neither_written_nor_read(self):
        os.makedirs(self.folder)
        target = os.path.join(self.root, "elsewhere.txt")
        with open(target, "wb") as f:
            f.write(b"not a manifest\n")
        os.symlink(target, os.path.join(self.folder, "install.log"))
        result = self.install(self.fixture(fixture_entries()), ok=False)
        self.assertIn("link", result.stderr)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"not a manifest\n")
        self.assertEqual(os.listdir(self.folder), ["install.log"])
        self.run_tool("uninstall", self.folder, ok=False)
        self.assertTrue(os.path.exists(target))

    def test_a_blocked_target_is_found_before_anything_is_written(self):
        cases = [
            # (what stands in the folder, message)
            ({"Help": b"a file where a folder goes"}, "needs a folder"),
            ({"step1.txt/": None}, "other than a file"),
            ({}, "longer than this file system allows"),
        ]
        for standing, message in cases:
            with self.subTest(message=message):
                shutil.rmtree(self.folder, ignore_errors=True)
                os.makedirs(self.folder)
                for name, content in standing.items():
                    if content is None:
                        os.makedirs(os.path.join(self.folder, name))
                    else:
                        with open(os.path.join(self.folder, name), "wb") as f:
                            f.write(content)
                before = sorted(os.listdir(self.folder))
                entries = fixture_entries()
                if not standing:
                    entries.append(("Help/" + "n" * 300, 0, 0, 0o644, 0, "", b"x"))
                result = self.install(self.fixture(entries), ok=False)
                self.assertIn(message, result.stderr)
                self.assertEqual(sorted(os.listdir(self.folder)), before)
                self.assertEqual(self.menu_files(), [])

    def test_a_failure_part_way_leaves_the_earlier_install_as_it_was(self):
        self.install(self.fixture(fixture_entries()))
        before = {n: self.read(n) for n in ("bexawiz", "step1.txt", "install.log")}
        listing = sorted(os.listdir(self.folder))
        entries = [(n, k, r, m, d, "2.0.9", c + b"new\n") for n, k, r, m, d, v, c
                   in fixture_entries()]
        data = bytearray(write_archive(entries))
        data[-5] ^= 0xFF
        with open(os.path.join(self.root, "bad.bwa"), "wb") as f:
            f.write(data)
        self.install(os.path.join(self.root, "bad.bwa"), ok=False)
        self.assertEqual({n: self.read(n) for n in before}, before)
        self.assertEqual(sorted(os.listdir(self.folder)), listing)

    def test_entries_are_streamed_to_their_files(self):
        size = 128 << 20
        entries = fixture_entries() + [("big.bin", 0, 0, 0o644, 0, "", bytes(size))]
        archive = self.fixture(entries)
        # A fresh parent, so the peak is the installer's own and no earlier child's.
        measure = ("import resource, subprocess, sys\n"
                   "subprocess.run(sys.argv[1:], check=True)\n"
                   "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
        result = subprocess.run([sys.executable, "-c", measure, TOOL, "install", archive,
                                 self.folder], env=self.env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.path.getsize(os.path.join(self.folder, "big.bin")), size)
        peak_kb = int(result.stdout.split()[-1])
        self.assertLess(peak_kb * 1024, size * 3 // 4, "the entry was held whole in memory")

    def test_uninstall_without_a_record_says_so(self):
        os.makedirs(self.folder)
        result = self.run_tool("uninstall", self.folder, ok=False)
        self.assertIn("install.log", result.stderr)

    def glib_views(self, entries):
        """How a menu built on GLib reads each desktop entry: its type and whether it shows."""
        check = (
            "import sys, gi\n"
            "gi.require_version('GLib', '2.0')\n"
            "gi.require_version('Gio', '2.0')\n"
            "from gi.repository import GLib, Gio\n"
            "for f in sys.argv[1:]:\n"
            "    key = GLib.KeyFile()\n"
            "    key.load_from_file(f, GLib.KeyFileFlags.NONE)\n"
            "    kind = key.get_string('Desktop Entry', 'Type')\n"
            "    info = Gio.DesktopAppInfo.new_from_filename(f)\n"
            "    print(kind, info is not None and info.should_show())\n")
        result = subprocess.run(["/usr/bin/python3", "-c", check, *entries],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        return dict(zip(entries, result.stdout.splitlines()))

    def test_every_menu_entry_is_an_application_glib_shows(self):
        self.install(ARCHIVE)
        entries = [f for f in self.menu_files() if f.endswith(".desktop")]
        self.assertGreater(len(entries), 10)
        for f, view in self.glib_views(entries).items():
            self.assertEqual(view, "Application True", f)
        for f in entries:
            icon = ini(f).get("Desktop Entry", "icon")
            self.assertTrue(os.path.isfile(icon), f)
        web = ini(os.path.join(self.root, "data", "applications", "hlv-bexawiz98-web-web-site.desktop"))
        self.assertEqual(web.get("Desktop Entry", "exec"),
                         'xdg-open "%s"' % os.path.join(self.folder, "Docs", "bexawiz.html"))
        self.assertTrue(os.path.exists(os.path.join(
            self.root, "data", "applications", "hlv-bexawiz98-web-overview.desktop")))

    def test_the_help_folders_support_shortcuts_open_their_addresses(self):
        self.install(ARCHIVE)
        help_folder = os.path.join(self.folder, "Help")
        shortcuts = sorted(os.path.join(help_folder, n) for n in os.listdir(help_folder)
                           if n.endswith(".desktop"))
        # The support address, two support pages and three web shops.
        self.assertEqual(len(shortcuts), 6, shortcuts)
        for f, view in self.glib_views(shortcuts).items():
            self.assertEqual(view, "Application True", f)
        targets = [ini(f).get("Desktop Entry", "exec") for f in shortcuts]
        self.assertEqual(sum(t.startswith("xdg-open mailto:") for t in targets), 1, targets)
        self.assertEqual(sum(t.startswith("xdg-open https://") for t in targets), 5, targets)
        with open(os.path.join(self.folder, "install.log"), encoding="utf-8") as f:
            recorded = {line.rstrip("\n").split("\t")[3] for line in f}
        for f in shortcuts:
            self.assertIn(os.path.relpath(f, self.folder), recorded)
        self.run_tool("uninstall", self.folder)
        for f in shortcuts:
            self.assertFalse(os.path.exists(f), f)

    def test_the_users_read_me_is_installed_and_shown(self):
        self.install(ARCHIVE)
        readme = self.read("Docs/readme.html").decode()
        self.assertIn("BexaWiz 98", readme)
        self.assertNotIn("sudo", readme)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "Docs", "readme.md")))
        entry = ini(os.path.join(self.root, "data", "applications", "hlv-bexawiz98-docs-readme.desktop"))
        self.assertEqual(entry.get("Desktop Entry", "exec"),
                         'xdg-open "%s"' % os.path.join(self.folder, "Docs", "readme.html"))

    def test_programs_carry_the_version_they_report(self):
        with open(ARCHIVE, "rb") as f:
            entries = read_archive(f.read())
        versions = {e[0]: e[5] for e in entries if e[0] in PROGRAMS + ["bw2setup"]}
        self.assertTrue(versions)
        self.assertEqual(set(versions.values()), {"2.0.8.0"}, versions)

    # The topic pages each program opens: the contents, the wizard's steps and options, the
    # Customize Invoice pages, the data editor, the viewer and the mailer.
    TOPICS = [0, *range(10, 26), *range(26, 32), 55, 56, 57, 4, 46, 80]

    def test_one_help_folder_holds_every_programs_help(self):
        import re
        with open(ARCHIVE, "rb") as f:
            names = [e[0] for e in read_archive(f.read())]
        help_names = [n for n in names if n.split("/")[0].lower() == "help"]
        self.assertTrue(help_names)
        self.assertEqual({n.split("/")[0] for n in help_names}, {"Help"})
        self.install(ARCHIVE)
        self.assertNotIn("help", os.listdir(self.folder))
        help_folder = os.path.join(self.folder, "Help")
        self.assertFalse(os.path.islink(help_folder))
        for topic in self.TOPICS:
            page = "index.html" if topic == 0 else "%d.html" % topic
            self.assertTrue(os.path.isfile(os.path.join(help_folder, page)), page)
        with open(os.path.join(help_folder, "index.html"), encoding="utf-8") as f:
            links = set(re.findall(r'href="([^"]+)"', f.read()))
        for link in links:
            self.assertTrue(os.path.isfile(os.path.join(help_folder, link)), link)
        # The contents lead to each program's help.
        self.assertTrue({"10.html", "26.html", "4.html", "46.html", "80.html"} <= links, links)
        for entry in self.menu_files():
            if entry.endswith(".desktop") and "-help-" in entry:
                target = ini(entry).get("Desktop Entry", "exec").split('"')[1]
                self.assertTrue(target.startswith(help_folder + os.sep), entry)
                self.assertTrue(os.path.isfile(target), entry)

    def test_an_upgrade_removes_the_files_it_no_longer_carries_unless_changed(self):
        old = fixture_entries() + [
            ("help/10.html", 0, 1, 0o644, 1_000_000, "", b"<html>step 1</html>\n"),
            ("help/11.html", 0, 1, 0o644, 1_000_000, "", b"<html>step 2</html>\n"),
        ]
        self.install(self.fixture(old, "old.bwa"))
        with open(os.path.join(self.folder, "help", "11.html"), "ab") as f:
            f.write(b"my notes\n")
        new = fixture_entries() + [
            ("Help/10.html", 0, 1, 0o644, 2_000_000, "", b"<html>step 1</html>\n"),
            ("Help/11.html", 0, 1, 0o644, 2_000_000, "", b"<html>step 2</html>\n"),
        ]
        self.install(self.fixture(new, "new.bwa"))
        self.assertFalse(os.path.exists(os.path.join(self.folder, "help", "10.html")))
        self.assertTrue(os.path.isfile(os.path.join(self.folder, "Help", "10.html")))
        self.assertTrue(self.read("help/11.html").endswith(b"my notes\n"), "the user's change")
        kept = self.run_tool("uninstall", self.folder).stdout
        self.assertIn(os.path.join(self.folder, "help", "11.html"), kept)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])

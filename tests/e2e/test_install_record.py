"""Install again: what Tavrin installed is known, asked about and kept, against
Debian's nginx (it answers ETag and Last-Modified, and 304)."""
import io
import os
import random
import time
import unittest
import zipfile

from catalogue_text import checked_items
from file_trees import files_below, read, write_files, zip_of
from harness import MIRROR_PORTS, InstallCase, Mirrors, Nginx, TavrinRun, started

HOST = f"http://127.0.0.1:{MIRROR_PORTS[0]}/"


def pack(maps):
    """The pack's archive, stored so that new bytes of the same length keep its size."""
    return zip_of({"baseq3/autoexec.cfg": b"seta name Player\n", "baseq3/hud.cfg": b"hud 1\n" * 50,
                   **{f"baseq3/maps/{name}": data for name, data in maps.items()}}, method=zipfile.ZIP_STORED)


@unittest.skipUnless(Nginx.BINARY, "nginx is not installed")
class InstallAgainTest(InstallCase):
    def setUp(self):
        super().setUp()
        rnd = random.Random(31)
        self.maps = {"a.bsp": rnd.randbytes(40000), "b.bsp": rnd.randbytes(30000)}
        self.extra = rnd.randbytes(50000)
        self.server = Nginx({"files/pack.zip": pack(self.maps), "files/extra.pk3": self.extra})
        self.addCleanup(self.server.stop)
        here = self.server.url
        self.catalogue = checked_items([
            ("Pack", [("", len(pack(self.maps)), here + "files/pack.zip")]),
            ("Extra", [("baseq3", len(self.extra), here + "files/extra.pk3")]),
        ], HOST)
        self.mirrors = Mirrors(self.catalogue, ("ok", None, None))
        self.addCleanup(self.mirrors.stop)

    def start_again(self, run):
        """The same folder in a new instance: the record is all that remembers."""
        self.assertTrue(run.close(), run.state())
        self.assertEqual(run.wait_exit(), 0)
        again = TavrinRun(folder=run.folder)
        self.addCleanup(again.cleanup)
        again.start()
        self.assertTrue(again.wait_unlocked(30), again.state())
        return again

    def assert_requests(self, before, expected):
        """The requests nginx logged after the first `before` are `expected`
        ((status, path), in any order: files come side by side). It logs one
        after its answer has gone, so their count is waited for a while."""
        deadline = time.monotonic() + 5
        while len(self.server.requests()) - before < len(expected) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(sorted((status, path) for _, status, path in self.server.requests()[before:]),
                         sorted(expected))

    def log_since(self, run, mark):
        return run.log_lines()[mark:]

    def test_install_again_asks_restores_keeps_the_players_changes_and_takes_new_bytes(self):
        own_hud = b"my own hud\n"
        run = started(self, present={"baseq3/hud.cfg": own_hud}, run=self.run_)
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        installed = files_below(self.target, own=True)
        self.assertEqual(installed[os.path.join("baseq3", "hud.cfg")], b"hud 1\n" * 50)
        self.assertEqual(installed[os.path.join("~tavrin-backup", "baseq3", "hud.cfg")], own_hud)
        self.assertIn("~tavrin-record", installed)
        self.assertIn("Backed up: baseq3\\hud.cfg", run.log_lines())

        self.assertEqual(run.bold_items(), ["Pack", "Extra"])

        # Nothing changed: only questions, each answered "not modified".
        run = self.start_again(run)
        self.assertEqual(run.bold_items(), ["Pack", "Extra"], "bold from the moment the catalogue is read")
        asked, mark = len(self.server.requests()), len(run.log_lines())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assert_requests(asked, [(304, "/files/pack.zip"), (304, "/files/extra.pk3")])
        self.assertEqual(self.log_since(run, mark).count("File already installed."), 2, run.state())
        self.assertEqual(files_below(self.target, own=True), installed)

        # The player deletes one entry's file and edits another.
        maps = os.path.join(self.target, "baseq3", "maps")
        os.remove(os.path.join(maps, "a.bsp"))
        write_files(self.target, {"baseq3/autoexec.cfg": b"seta name Changed\n"})
        asked, mark = len(self.server.requests()), len(run.log_lines())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assert_requests(asked, [(200, "/files/pack.zip"), (304, "/files/extra.pk3")])
        now = files_below(self.target)
        self.assertEqual(now[os.path.join("baseq3", "maps", "a.bsp")], self.maps["a.bsp"])
        self.assertEqual(now[os.path.join("baseq3", "autoexec.cfg")], b"seta name Changed\n")
        self.assertIn("Kept changed file: baseq3\\autoexec.cfg", self.log_since(run, mark))

        # The server's archive changes: same size, new bytes.
        rnd = random.Random(32)
        newer = {name: rnd.randbytes(len(data)) for name, data in self.maps.items()}
        self.assertEqual(len(pack(newer)), len(pack(self.maps)))
        served = os.path.join(self.server.folder, "www", "files", "pack.zip")
        write_files(os.path.join(self.server.folder, "www"), {"files/pack.zip": pack(newer)})
        later = os.stat(served).st_mtime + 10
        os.utime(served, (later, later))
        asked = len(self.server.requests())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assert_requests(asked, [(200, "/files/pack.zip"), (304, "/files/extra.pk3")])
        now = files_below(self.target, own=True)
        for name, data in newer.items():
            self.assertEqual(now[os.path.join("baseq3", "maps", name)], data, name)
        self.assertEqual(now[os.path.join("baseq3", "autoexec.cfg")], b"seta name Changed\n")
        # The player's own hud was kept once, and stays kept.
        self.assertEqual(now[os.path.join("~tavrin-backup", "baseq3", "hud.cfg")], own_hud)
        self.assertEqual(run.bold_items(), ["Pack", "Extra"])

        # Remove: what the pack installed goes, but for the player's changed
        # config; the player's own hud comes back; the maps folder it made goes.
        # Wine lets no other process read a menu's text: the driver tells
        # only whether its item is enabled then.
        (text, enabled), = run.item_menu("Pack")
        self.assertIn(text, ("Remove", ""))
        self.assertTrue(enabled)
        self.assertTrue(run.menu_key("escape"))
        question = run.remove("Pack")
        self.assertIsNotNone(question, run.state())
        self.assertIn('Remove "Pack"?', question)
        self.assertIn("4 files will be deleted.", question)
        self.assertTrue(run.wait_unlocked(30), run.state())
        left = files_below(self.target, own=True)
        self.assertEqual(sorted(name for name in left if name != "~tavrin-record"),
                         ["baseq3/autoexec.cfg", "baseq3/extra.pk3", "baseq3/hud.cfg"])
        self.assertEqual(left["baseq3/hud.cfg"], own_hud)
        self.assertEqual(left["baseq3/autoexec.cfg"], b"seta name Changed\n")
        self.assertFalse(os.path.exists(maps))
        log = run.log_lines()
        self.assertIn("Kept changed file: baseq3\\autoexec.cfg", log)
        self.assertIn("Restored from backup: baseq3\\hud.cfg", log)
        self.assertEqual(run.bold_items(), ["Extra"])
        # The record no longer holds the pack: installing it again is a first install.
        asked = len(self.server.requests())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assert_requests(asked, [(200, "/files/pack.zip"), (304, "/files/extra.pk3")])

    def test_a_damaged_record_installs_as_the_first_time_and_deletes_nothing(self):
        run = started(self, run=self.run_)
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        write_files(self.target, {"~tavrin-record": b"Tavrin install record 1\nfolder\tsomewhere else\n",
                                  "baseq3/autoexec.cfg": b"seta name Edited\n"})
        run = self.start_again(run)
        asked, mark = len(self.server.requests()), len(run.log_lines())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        # Nothing is assumed installed: the archive comes again, and what its
        # entries replace is kept in the backup unless it holds the entry's
        # very bytes. The loose file is there with its size, as before any
        # record.
        self.assert_requests(asked, [(200, "/files/pack.zip")])
        log = self.log_since(run, mark)
        self.assertTrue(any(line.startswith("Install record not used") for line in log), log)
        self.assertIn("File already downloaded.", log)
        backup = files_below(os.path.join(self.target, "~tavrin-backup"))
        self.assertEqual(backup, {"baseq3/autoexec.cfg": b"seta name Edited\n"})
        self.assertEqual(read(os.path.join(self.target, "baseq3", "autoexec.cfg")), b"seta name Player\n")
        # The fresh record is believed by the next run.
        asked = len(self.server.requests())
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assert_requests(asked, [(304, "/files/pack.zip")])


@unittest.skipUnless(Nginx.BINARY, "nginx is not installed")
class SharedFileTest(InstallCase):
    def test_remove_keeps_a_file_another_installed_item_installed(self):
        common = b"seta common 1\n"
        first = zip_of({"baseq3/common.cfg": common, "baseq3/first.cfg": b"first\n"})
        second = zip_of({"baseq3/common.cfg": common, "baseq3/second.cfg": b"second\n"})
        server = Nginx({"files/first.zip": first, "files/second.zip": second})
        self.addCleanup(server.stop)
        mirrors = Mirrors(checked_items([("First", [("", len(first), server.url + "files/first.zip")]),
                                         ("Second", [("", len(second), server.url + "files/second.zip")])], HOST))
        self.addCleanup(mirrors.stop)
        run = started(self, run=self.run_)
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        self.assertEqual(run.bold_items(), ["First", "Second"])
        self.assertIn("1 file will be deleted.", run.remove("First") or "", run.state())
        self.assertTrue(run.wait_unlocked(30), run.state())
        self.assertEqual(files_below(self.target), {"baseq3/common.cfg": common, "baseq3/second.cfg": b"second\n"})
        self.assertEqual(run.bold_items(), ["Second"])


@unittest.skipUnless(Nginx.BINARY, "nginx is not installed")
class ReadOnlyEntryTest(InstallCase):
    def test_a_read_only_entry_tavrin_wrote_takes_its_next_version(self):
        def archive(text):
            buffer = io.BytesIO()
            with zipfile.ZipFile(buffer, "w") as packed:
                info = zipfile.ZipInfo("baseq3/locked.cfg", (2020, 1, 1, 0, 0, 0))
                info.create_system = 0
                info.external_attr = 0x21  # read-only, as an archive made on Windows marks it
                packed.writestr(info, text)
            return buffer.getvalue()
        server = Nginx({"files/locked.zip": archive(b"seta one 1\n")})
        self.addCleanup(server.stop)
        mirrors = Mirrors(checked_items([("Locked", [("", len(archive(b"seta one 1\n")), server.url + "files/locked.zip")])],
                                        HOST))
        self.addCleanup(mirrors.stop)
        run = started(self, run=self.run_)
        self.assertEqual(self.install_status(run), "Installation finished (100%)")
        served = os.path.join(server.folder, "www", "files", "locked.zip")
        write_files(os.path.join(server.folder, "www"), {"files/locked.zip": archive(b"seta two 2\n")})
        later = os.stat(served).st_mtime + 10
        os.utime(served, (later, later))
        self.assertEqual(self.install_status(run), "Installation finished (100%)", run.state())
        self.assertEqual(read(os.path.join(self.target, "baseq3", "locked.cfg")), b"seta two 2\n")


@unittest.skipUnless(Nginx.BINARY, "nginx is not installed")
class KillTest(InstallCase):
    def test_a_kill_while_unpacking_leaves_nothing_the_next_run_trusts_wrongly(self):
        rnd = random.Random(33)
        entries = {f"baseq3/maps/m{i:03}.bsp": rnd.randbytes(30000) for i in range(400)}
        archive = zip_of(entries, method=zipfile.ZIP_STORED)
        own = b"the player's own map\n"
        server = Nginx({"files/maps.zip": archive})
        self.addCleanup(server.stop)
        mirrors = Mirrors(checked_items([("Maps", [("", len(archive), server.url + "files/maps.zip")])], HOST))
        self.addCleanup(mirrors.stop)
        run = started(self, present={"baseq3/maps/m399.bsp": own}, run=self.run_)
        self.assertEqual(run.driver("click", "3. Install")[0], 0)
        deadline = time.monotonic() + 60
        while not any(line.startswith("Status: ") for line in run.log_lines()):
            self.assertLess(time.monotonic(), deadline, run.state())
            time.sleep(0.02)
        time.sleep(0.2)
        run.kill()

        again = TavrinRun(folder=run.folder)
        self.addCleanup(again.cleanup)
        again.start()
        self.assertTrue(again.wait_unlocked(30), again.state())
        self.assertEqual(self.install_status(again), "Installation finished (100%)")
        installed = files_below(self.target, own=True)
        for name, data in entries.items():
            self.assertEqual(installed[name], data, name)
        # What the killed run wrote is not taken for the player's; the
        # player's own map is kept, once.
        self.assertEqual({name: data for name, data in installed.items() if name.startswith("~tavrin-backup/")},
                         {"~tavrin-backup/baseq3/maps/m399.bsp": own})
        self.assertEqual(set(installed) - set(entries), {"~tavrin-record", "~tavrin-backup/baseq3/maps/m399.bsp"})


if __name__ == "__main__":
    unittest.main()

"""A keyed build believes only a catalogue its key signed, never one signed
before the newest it took; scripts/sign_catalogue.sh makes one it believes."""
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from catalogue_signing import RELEASE_KEYS, signature, stamped
from catalogue_text import Group, Item, catalogue_text
from file_trees import read, write_files
from harness import (BUILD, MIRROR_PORTS, ROOT, Mirrors, TavrinRun, assert_exited_cleanly, sample_catalogue,
                     started)
from sample_files import file_records, files_for, with_build_ports

KEYED_BUILD = os.path.join(BUILD, "catalogue-keyed")
SIGN_CATALOGUE = os.path.join(ROOT, "scripts", "sign_catalogue.sh")
URLS = ["http://127.0.0.1:%d/tavrin.txt" % port for port in MIRROR_PORTS]


def catalogue(item):
    """A catalogue of the one checked item `item`, in a group of its name."""
    entry = Item(item, [("baseq3", 5000, "http://127.0.0.1:9/%s.zip" % item.lower())])
    return catalogue_text([entry], "http://127.0.0.1:9/none.exe", tree=[Group(item, entry)], message="Hello.")


def tree_of(item):
    return "[ ] %s\n  [x] %s\n" % (item, item)


class OneMirror(Mirrors):
    """Mirror `index` alone, serving `files` (tavrin.txt among them)."""

    def __init__(self, index, files):
        modes = [None, None, None]
        modes[index] = "ok"
        super().__init__(files.pop("tavrin.txt"), tuple(modes), files=files, build=KEYED_BUILD)


class SignedCatalogueTest(unittest.TestCase):
    def serve(self, *mirrors):
        """Each mirror serving its files, or nothing listening there for None; stopped when the test ends."""
        served = [OneMirror(index, dict(files)) for index, files in enumerate(mirrors) if files is not None]
        for mirror in served:
            self.addCleanup(mirror.stop)
        return served

    def test_only_a_signed_catalogue_is_taken_and_never_an_older_one(self):
        newer = stamped(catalogue("Third"), 1000)
        first = self.serve({"tavrin.txt": stamped(catalogue("First"), 1000)},  # no signature published
                   {"tavrin.txt": stamped(catalogue("Second"), 1000),
                    "tavrin.txt.sig": signature(stamped(catalogue("Second"), 1000), "other")},
                   {"tavrin.txt": newer, "tavrin.txt.sig": signature(newer, "catalogue")})
        run = started(self, build=KEYED_BUILD, seconds=60)
        self.assertEqual(run.tree(), tree_of("Third"))
        assert_exited_cleanly(self, run)
        log = run.log_lines()
        failures = ["Catalogue signature missing: " + URLS[0], "Catalogue signature does not verify: " + URLS[1],
                    "Catalogue signature verified (signed 1000)."]
        self.assertEqual([line for line in log if line.startswith("Catalogue ")], failures)
        self.assertEqual(read(os.path.join(run.folder, "catalogue.cfg")), b"1000\r\n")
        for mirror in first:
            mirror.stop()

        # The same folder later: a genuinely signed older catalogue, and a
        # signed one without its number, are refused like a failed mirror.
        older = stamped(catalogue("Older"), 999)
        unstamped = catalogue("Unstamped")
        self.serve({"tavrin.txt": older, "tavrin.txt.sig": signature(older, "catalogue")},
                   {"tavrin.txt": unstamped, "tavrin.txt.sig": signature(unstamped, "catalogue")}, None)
        again = TavrinRun(exe=os.path.join(KEYED_BUILD, "Tavrin.exe"), folder=run.folder).start()
        self.assertEqual(again.driver("wait-window", "60", title="Tavrin")[0], 0, "no retry question")
        self.assertEqual(again.driver("click", "Cancel", title="Tavrin")[0], 0)
        self.assertEqual(again.wait_exit(60), 0)
        log = again.log_lines()
        self.assertIn("Catalogue older than one already taken (signed 999, before 1000): " + URLS[0], log)
        self.assertIn("Catalogue signed without its \"; signed\" line: " + URLS[1], log)
        self.assertIn("Config downloading failure.", log)
        self.assertEqual(read(os.path.join(again.folder, "catalogue.cfg")), b"1000\r\n")

    def test_the_sign_script_signs_the_demo_catalogue_so_that_the_program_believes_it(self):
        demo = with_build_ports(sample_catalogue())
        served = files_for(demo)
        folder = tempfile.mkdtemp(prefix="tavrin-signing-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        write_files(os.path.join(folder, "files"), {path.rsplit("/", 1)[-1]: data for path, data in served.items()})
        text = os.path.join(folder, "tavrin.txt")
        with open(text, "wb") as handle:
            handle.write(demo.replace(b"\n", b"\r\n"))
        key = os.path.join(RELEASE_KEYS, "catalogue.pem")
        sign = ["bash", SIGN_CATALOGUE, key, text, os.path.join(folder, "files")]

        # A record whose file is missing is named, and nothing is signed.
        os.rename(os.path.join(folder, "files", "osp.zip"), os.path.join(folder, "osp.zip"))
        failed = subprocess.run(sign, stderr=subprocess.PIPE)
        self.assertNotEqual(failed.returncode, 0)
        self.assertIn(b"(-osp): no file 'osp.zip'", failed.stderr)
        self.assertFalse(os.path.exists(text + ".sig"))
        os.rename(os.path.join(folder, "osp.zip"), os.path.join(folder, "files", "osp.zip"))

        # Twice: the second run refreshes the hashes and the number, adds none.
        before = int(time.time())
        for _ in range(2):
            subprocess.run(sign, check=True)
        signed = read(text)
        # CR LF kept, and one line more: the number.
        self.assertEqual(signed.count(b"\r\n"), signed.count(b"\n"))
        self.assertEqual(signed.count(b"\n"), demo.count(b"\n") + 1)
        number = int(re.search(rb"</message>\r\n; signed (\d+)\r\n", signed).group(1))
        self.assertGreaterEqual(number, before)
        lines = signed.decode("cp1250").split("\r\n")
        at = lines.index("</message>")
        for folder_line, size, paths in file_records(signed):
            at = lines.index("-" + folder_line, at + 1)
            digest = hashlib.sha256(served[paths[0]]).hexdigest()
            self.assertEqual(lines[at + 1], "%d;sha256=%s" % (size, digest))
        public = os.path.join(RELEASE_KEYS, "catalogue.pub.pem")
        subprocess.run(["openssl", "dgst", "-sha256", "-verify", public, "-signature", text + ".sig", text],
                       check=True, stdout=subprocess.DEVNULL)

        self.serve({"tavrin.txt": signed, "tavrin.txt.sig": read(text + ".sig"), **served}, None, None)
        run = started(self, build=KEYED_BUILD, seconds=60)
        self.assertIn("[ ] Mods\n", run.tree())
        assert_exited_cleanly(self, run)
        self.assertIn("Catalogue signature verified (signed %d)." % number, run.log_lines())
        self.assertEqual(read(os.path.join(run.folder, "catalogue.cfg")), b"%d\r\n" % number)

    def test_a_build_without_a_key_never_asks_for_a_signature(self):
        self.serve({"tavrin.txt": catalogue("Plain")}, None, None)
        run = started(self)
        self.assertEqual(run.tree(), tree_of("Plain"))
        assert_exited_cleanly(self, run)
        self.assertFalse([line for line in run.log_lines() if line.startswith("Catalogue ")])
        self.assertFalse(os.path.exists(os.path.join(run.folder, "catalogue.cfg")))


if __name__ == "__main__":
    unittest.main()

"""What a run leaves behind: a run killed (not closed) while files arrive
side by side leaves nothing the next run keeps, and two instances installing
into one folder at once do not spoil each other's files."""
import os
import shutil
import tempfile
import time
import unittest

from catalogue_text import Item, catalogue_text
from harness import BUILD, MIRROR_PORTS, TITLE, Mirrors, built_version, started, status_text
from file_trees import archive_entries, files_below, zip_of

HOST = f"http://127.0.0.1:{MIRROR_PORTS[0]}/"
NEXT_BUILD = os.path.join(BUILD, "next-release")
# Another release of the same program, so the driver tells the two windows apart.
NEXT_TITLE = "Tavrin " + built_version(NEXT_BUILD)


def catalogue_and_files(drip=False):
    """Ten loose files and two archives; with `drip` every file comes a byte
    a tenth of a second, so all of them are still arriving for a while."""
    files, items = {}, []
    for i in range(10):
        data = (b"loose file %d\n" % i) * 300
        files[f"files/loose{i}.cfg"] = data
        items.append(Item(f"Loose {i}", [("baseq3", len(data), HOST + ("drip:0.1/" if drip else "") + f"files/loose{i}.cfg")]))
    for name in ("maps", "hud"):
        data = zip_of({f"{name}/part{i}.dat": (b"%s %d\n" % (name.encode(), i)) * 500 for i in range(20)})
        files[f"files/{name}.zip"] = data
        items.append(Item(name, [("mod", len(data), HOST + ("drip:0.1/" if drip else "") + f"files/{name}.zip")]))
    return catalogue_text(items, HOST + "none.exe"), files


def expected_tree(files):
    tree = {}
    for path, data in files.items():
        name = path.split("/", 1)[1]
        if name.endswith(".zip"):
            for entry, content in archive_entries(data).items():
                tree[os.path.join("mod", *entry.split("/"))] = content
        else:
            tree[os.path.join("baseq3", name)] = data
    return tree


class LeftoversTest(unittest.TestCase):
    def test_a_run_killed_while_files_arrive_leaves_nothing_the_next_run_keeps(self):
        catalogue, files = catalogue_and_files(drip=True)
        mirrors = Mirrors(catalogue, ("ok", None, None), files=files)
        self.addCleanup(mirrors.stop)
        target = os.path.join(self.start_folder(), "Quake III Arena")
        killed = started(self, target=target, seconds=60)
        self.assertEqual(killed.driver("click", "3. Install")[0], 0)
        staged = []
        for _ in range(100):
            staged = [path for path in files_below(target) if path.startswith("~tavrin-ahead")]
            if len(staged) >= 5:
                break
            time.sleep(0.1)
        self.assertGreaterEqual(len(staged), 5, "files side by side were staged")
        killed.process.kill()
        killed.process.wait()
        mirrors.stop()

        catalogue, files = catalogue_and_files()
        mirrors = Mirrors(catalogue, ("ok", None, None), files=files)
        self.addCleanup(mirrors.stop)
        run = started(self, target=target, seconds=60)
        code, out = run.install(180)
        self.assertEqual(code, 0, out)
        self.assertEqual(status_text(out), "Installation finished (100%)")
        self.assertEqual(files_below(target), expected_tree(files))
        # Only the install record stays of the program's own names.
        self.assertEqual([name for name in os.listdir(target) if name.startswith("~")], ["~tavrin-record"])

    def test_two_instances_installing_into_one_folder_both_finish_whole(self):
        catalogue, files = catalogue_and_files()
        mirrors = Mirrors(catalogue, ("ok", None, None), files=files)
        self.addCleanup(mirrors.stop)
        target = os.path.join(self.start_folder(), "Quake III Arena")
        first = started(self, target=target, seconds=60)
        second = started(self, build=NEXT_BUILD, title=NEXT_TITLE, target=target, seconds=60)
        self.assertEqual(first.driver("click", "3. Install")[0], 0)
        self.assertEqual(second.driver("click", "3. Install", title=NEXT_TITLE)[0], 0)
        for run, title in ((first, TITLE), (second, NEXT_TITLE)):
            code, out = run.driver("watch", "Installation finished", "180", title=title, timeout=240)
            self.assertEqual(code, 0, out)
            self.assertEqual(status_text(out), "Installation finished (100%)", run.state())
        self.assertEqual(files_below(target), expected_tree(files))

    def start_folder(self):
        folder = tempfile.mkdtemp(prefix="tavrin-e2e-")
        self.addCleanup(shutil.rmtree, folder, True)
        return folder


if __name__ == "__main__":
    unittest.main()

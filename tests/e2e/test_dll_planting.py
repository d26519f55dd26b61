"""DLLs planted beside the program under the names of the system DLLs it
imports that Windows does not keep as known DLLs, with Wine told to prefer
them to its own: the program starts, runs and ends without loading any. And
a catalogue never plants one: no record or archive entry writes a program,
a DLL or a ".local" name into the program's own folder."""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from catalogue_text import Item, catalogue_text
from file_trees import paths_below, read, zip_of
from harness import (BUILD, MIRROR_PORTS, ROOT, Mirrors, TavrinRun, assert_exited_cleanly, sample_catalogue,
                     windows_path)

PLANTED = os.path.join(BUILD, "planted")
# Those of the program's imports that Windows would look for beside it first.
PLANTED_NAMES = ["bcrypt.dll", "comctl32.dll", "crypt32.dll", "version.dll", "winhttp.dll"]
WINE_SESSION = os.path.join(ROOT, "scripts", "wine_session.sh")


def start_preferring_planted(program, folder):
    """Starts `program` in `folder` under Wine, told to take every planted
    name from a file before its own."""
    names = ",".join(name[: -len(".dll")] for name in PLANTED_NAMES)
    command = f'. "{WINE_SESSION}"; export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;{names}=n,b"; exec wine "$0"'
    return subprocess.Popen(["bash", "-c", command, program], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def plant(folder):
    for name in PLANTED_NAMES:
        shutil.copy(os.path.join(PLANTED, "marker.dll"), os.path.join(folder, name))


def loaded(folder):
    """The planted DLLs that were loaded, by the markers they left."""
    return sorted(os.path.basename(path) for path in glob.glob(os.path.join(folder, "*.loaded")))


class DllPlantingTest(unittest.TestCase):
    def test_a_program_that_looks_beside_itself_loads_the_planted_dll(self):
        # The control: without the program's protection the placement and
        # the overrides do make Windows load the planted version.dll.
        folder = tempfile.mkdtemp(prefix="tavrin-planted-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        caller = os.path.join(folder, "version_caller.exe")
        shutil.copy(os.path.join(PLANTED, "version_caller.exe"), caller)
        plant(folder)
        process = start_preferring_planted(caller, folder)
        process.wait(timeout=60)
        self.assertEqual(loaded(folder), ["version.dll.loaded"])

    def test_the_program_loads_no_dll_planted_beside_it(self):
        run = TavrinRun()
        self.addCleanup(run.cleanup)
        plant(run.folder)
        mirrors = Mirrors(sample_catalogue())
        self.addCleanup(mirrors.stop)
        run.write_settings(run.target)
        run.process = start_preferring_planted(run.exe, run.folder)

        self.assertTrue(run.wait_unlocked(60), run.state())
        assert_exited_cleanly(self, run)
        self.assertEqual(loaded(run.folder), [])


def planting_catalogue():
    """Records and archive entries that would land in the program's folder
    when it is the installation folder, beside harmless ones."""
    base = f"http://127.0.0.1:{MIRROR_PORTS[0]}/files/"
    files = {
        "files/version.dll": b"MZ planted",
        "files/Tavrin.exe": b"MZ another program",
        "files/readme.txt": b"read me\n",
        "files/pbsetup.exe": b"MZ punkbuster",
        "files/tools.zip": zip_of({"winhttp.dll": b"MZ planted", "Tavrin.exe.local/comctl32.dll": b"MZ planted",
                                   "tools/tool.exe": b"MZ tool", "tools.txt": b"tools\n"}),
    }
    records = [("Dll", "", "version.dll"), ("Program", ".", "Tavrin.exe"), ("Readme", "", "readme.txt"),
               ("Punkbuster", "pb", "pbsetup.exe"), ("Tools", "", "tools.zip")]
    items = [Item(name, [(folder, len(files["files/" + file_name]), base + file_name)])
             for name, folder, file_name in records]
    return catalogue_text(items, base + "none.exe"), files


class CataloguePlantingTest(unittest.TestCase):
    def install_into_program_folder(self, folder_box):
        """Installs the planting catalogue with the folder box's text
        `folder_box` (a function of the program's folder, as Windows names
        it) and checks what landed."""
        catalogue, files = planting_catalogue()
        mirrors = Mirrors(catalogue, files=files)
        self.addCleanup(mirrors.stop)
        run = TavrinRun()
        self.addCleanup(run.cleanup)
        own = read(run.exe)
        with open(os.path.join(run.folder, "settings.cfg"), "wb") as handle:
            handle.write(("\r\n" + folder_box(windows_path(run.folder)) + "\r\ninformed").encode())
        run.start()
        self.assertTrue(run.wait_unlocked(), run.state())
        code, out = run.install(60)
        self.assertEqual(code, 0, out)
        self.assertTrue(run.wait_unlocked())
        log = run.log_lines()
        assert_exited_cleanly(self, run)

        self.assertEqual(read(run.exe), own, "the program was replaced")
        landed = sorted(path.replace(os.sep, "/") for path in paths_below(run.folder, folders=True))
        self.assertEqual(landed, ["Tavrin.exe", "log.txt", "pb", "pb/pbsetup.exe", "readme.txt", "settings.cfg",
                                  "tools", "tools.txt", "tools/tool.exe"])
        self.assertEqual([line for line in log if line.startswith("Refused path: ")], [
            "Refused path: version.dll (it holds a program or DLL name in Tavrin's own folder)",
            "Refused path: .\\Tavrin.exe (it holds a program or DLL name in Tavrin's own folder)",
            "Refused path: winhttp.dll (it holds a program or DLL name in Tavrin's own folder)",
            'Refused path: Tavrin.exe.local/comctl32.dll (it holds a ".local" name in Tavrin\'s own folder)',
        ])
        self.assertIn("At least one item not downloaded.", log)

    def test_with_an_empty_folder_box(self):
        self.install_into_program_folder(lambda folder: "")

    def test_with_the_programs_folder_in_the_box(self):
        # Spelt otherwise than the program's path: the same folder all the same.
        self.install_into_program_folder(lambda folder: folder + "\\.\\")


if __name__ == "__main__":
    unittest.main()

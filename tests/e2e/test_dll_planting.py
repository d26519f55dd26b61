"""DLLs planted beside the program under the names of the system DLLs it
imports that Windows does not keep as known DLLs, with Wine told to prefer
them to its own: the program starts, runs and ends without loading any."""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import BUILD, ROOT, Mirrors, TavrinRun, assert_exited_cleanly, sample_catalogue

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


if __name__ == "__main__":
    unittest.main()

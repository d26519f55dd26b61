"""Writes a few install records into the folder given, as seeds of the
record fuzz target: an empty one, one with awkward names, one of each line."""
import os
import sys

FIRST = "Tavrin install record 1\n"


def record(folder, *lines):
    return FIRST + "folder\t" + folder + "\n" + "".join(line + "\n" for line in lines) + "end\n"


SEEDS = {
    "empty": record("C:\\Quake"),
    "archive": record(
        "C:\\Games\\Quake III Arena",
        "file\tMap pack\tbaseq3\tmaps.zip\t5000\t1\t1\t\"abc\"\tTue, 01 Jan 2030 00:00:00 GMT",
        "wrote\tbaseq3\\maps\\q3dm1.bsp\t4000\t133000000000000000\t1a2b3c4d\t0",
        "wrote\tbaseq3\\readme.txt\t12\t133000000000000001\t00000000\t1",
        "made\tbaseq3\\maps",
    ),
    "awkward": record(
        "D:\\",
        "file\tA%09b%25c%0D%0A\xe9\t\tq3config.cfg\t-1\t0\t0\tW/%22x%09%22\t",
        "wrote\tq3config.cfg\t0\t0\t" + "f" * 64 + "\t0",
        "file\tEmpty\t\tempty.zip\t0\t1\t1\t\t",
    ),
}

os.makedirs(sys.argv[1], exist_ok=True)
for name, text in SEEDS.items():
    with open(os.path.join(sys.argv[1], name), "wb") as seed:
        seed.write(text.encode("latin-1"))

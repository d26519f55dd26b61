#!/usr/bin/env bash
# Signs a catalogue for a build made with -DTAVRIN_RELEASE_KEY: gives every
# file record the SHA-256 of its file (";sha256=" after the size), taken
# from the file of the record's first URL's name in <folder>; sets the line
# "; signed N" after the message block to the current Unix time, so that an
# older catalogue is refused once this one was taken; writes
# <catalogue.txt>.sig, the ECDSA P-256 signature of the catalogue's bytes,
# and checks it against the key's public half.
# Usage: scripts/sign_catalogue.sh <private.pem> <catalogue.txt> <folder>
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 <private.pem> <catalogue.txt> <folder>" >&2; exit 2; }
key=$1
catalogue=$2
folder=$3

openssl ec -in "$key" -noout -text 2>/dev/null | grep -q 'ASN1 OID: prime256v1' \
  || { echo "$key is no P-256 private key" >&2; exit 1; }
[ -d "$folder" ] || { echo "$folder is no folder" >&2; exit 1; }

python3 - "$catalogue" "$folder" "$(date +%s)" <<'PYTHON'
import hashlib
import os
import re
import sys

path, folder, now = sys.argv[1:]
with open(path, "rb") as handle:
    text = handle.read().decode("latin-1")
lines = text.split("\n")
# A CR LF catalogue stays CR LF: each line keeps its own CR.
def body(line):
    return line[:-1] if line.endswith("\r") else line
def with_end(line, new):
    return new + ("\r" if line.endswith("\r") else "")

def skipped(line):
    # As the program reads what follows a record: one byte once blanks are gone, or a comment.
    kept = line.replace(" ", "").replace("\t", "")
    return len(kept) == 1 or kept.startswith(";")

message_end = next((i for i, line in enumerate(lines) if "</message>" in line), None)
if message_end is None:
    sys.exit(f"{path}: no message block")
items = next((i for i, line in enumerate(lines) if "<items>" in line), len(lines))

missing = []
def sign_record(at):
    """The record whose folder line is `at`: its size line gets the hash of its file."""
    if at + 2 >= len(lines):
        return
    folder_line, size_line, url_line = (body(lines[at + k]) for k in range(3))
    url = url_line.split(";")[0].rstrip(" \t").split(" ")[0]
    name = url.rsplit("/", 1)[-1]
    file = os.path.join(folder, name)
    if not name or not os.path.isfile(file):
        missing.append(f"line {at + 1} ({folder_line}): no file {name!r} in {folder}")
        return
    with open(file, "rb") as handle:
        digest = hashlib.sha256(handle.read()).hexdigest()
    size = size_line.split(";")[0].rstrip(" \t")
    lines[at + 1] = with_end(lines[at + 1], size + ";sha256=" + digest)

# Records as the program finds them: the first non-comment line after an
# item's description, then every "-" line after a record, comments between.
state = "description"
at = message_end + 1
while at < items:
    line = body(lines[at])
    if state == "description":
        if "}" in line:
            state = "first"
        at += 1
    elif state == "first":
        if line and not line.startswith(";"):
            sign_record(at)
            state, at = "next", at + 3
        else:
            at += 1
    elif line.startswith("-"):
        sign_record(at)
        at += 3
    elif skipped(line):
        at += 1
    else:
        state = "description"
if missing:
    sys.exit("records without their file:\n  " + "\n  ".join(missing))

stamp = re.compile(r"; signed \d+$")
end = "\r" if lines[message_end].endswith("\r") else ""
kept = [i for i in range(message_end + 1, items) if stamp.fullmatch(body(lines[i]))]
for i in reversed(kept):
    del lines[i]
lines.insert(message_end + 1, "; signed " + now + end)
with open(path, "wb") as handle:
    handle.write("\n".join(lines).encode("latin-1"))
PYTHON

# The same signature as a release's, made and checked the same way.
bash "$(dirname "$0")/sign_release.sh" "$key" "$catalogue"

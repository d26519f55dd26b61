"""Catalogues as a keyed build's mirror serves them: the "; signed N" line
after the message block, and the signature published beside the text."""
import os
import subprocess

from harness import BUILD

RELEASE_KEYS = os.path.join(BUILD, "release-keys")


def stamped(catalogue, number):
    """The catalogue's bytes with "; signed <number>" right after its message block."""
    end = catalogue.index(b"\n", catalogue.index(b"</message>")) + 1
    return catalogue[:end] + b"; signed %d\n" % number + catalogue[end:]


def signature(catalogue, key):
    """The signature of the bytes by the private key `key` of the build's
    release keys, as `openssl dgst -sha256 -sign` writes it."""
    return subprocess.run(["openssl", "dgst", "-sha256", "-sign", os.path.join(RELEASE_KEYS, key + ".pem")],
                          input=catalogue, stdout=subprocess.PIPE, check=True).stdout


def signed_files(catalogue, key, number):
    """{served path: bytes} of a mirror's stamped catalogue and its signature."""
    text = stamped(catalogue, number)
    return {"tavrin.txt": text, "tavrin.txt.sig": signature(text, key)}

#!/usr/bin/env python3
"""Checks that every source compiled inside a grouped (unity) unit also compiles on its own.

A grouped unit includes several sources one after the other, so a source that leans on a header
only an earlier neighbour includes (or on a neighbour's helper, or its `using namespace`) still
compiles there, and fails in a build that compiles one unit per file: a developer's build, the
demo's. For each grouped unit of the build folder's compile_commands.json, every source but the
first (which the unit already compiles alone) goes through the compiler once more, alone, with the
unit's own command and -fsyntax-only: the same flags, precompiled header and generated files, no
object written.

A source that passed is remembered, as a compiler cache does in its direct mode: the command, the
source and every file the compiler read (the precompiled header included), by their contents, in
${XDG_CACHE_HOME:-~/.cache}/belvane/compile-alone. It is compiled again once any of them changes.

    scripts/compile-alone.py [BUILD] [-j JOBS] [--no-cache]

Prints each source that fails with the compiler's first lines, and exits 1 if any did.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading
import time

INCLUSION = re.compile(r'^#include "(.+)"$', re.M)
RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Empreintes:
    """Contents' hashes of files, each read once per run."""

    def __init__(self):
        self.connues = {}
        self.verrou = threading.Lock()

    def __call__(self, chemin):
        with self.verrou:
            if chemin in self.connues:
                return self.connues[chemin]
        h = hashlib.blake2b(digest_size=16)
        try:
            with open(chemin, "rb") as f:
                for bloc in iter(lambda: f.read(1 << 20), b""):
                    h.update(bloc)
            valeur = h.hexdigest()
        except OSError:
            valeur = None
        with self.verrou:
            self.connues[chemin] = valeur
        return valeur


class Verification:
    def __init__(self, build, cache):
        self.build = os.path.abspath(build)
        self.cache = cache
        self.empreinte = Empreintes()

    def relatif(self, chemin):
        # Two clones (or build folders) of the same tree share what they proved.
        if chemin.startswith(self.build + "/"):
            return "@B/" + chemin[len(self.build) + 1:]
        if chemin.startswith(RACINE + "/"):
            return "@S/" + chemin[len(RACINE) + 1:]
        return chemin

    def absolu(self, chemin):
        if chemin.startswith("@B/"):
            return os.path.join(self.build, chemin[3:])
        if chemin.startswith("@S/"):
            return os.path.join(RACINE, chemin[3:])
        return chemin

    def commandes(self):
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            unites = json.load(f)
        for unite in unites:
            fichier = unite["file"]
            if "/Unity/unity_" not in fichier:
                continue
            with open(fichier) as f:
                sources = INCLUSION.findall(f.read())
            args = shlex.split(unite["command"])
            # The unit's own object and source give way to the source alone, checked without output.
            i = args.index("-o")
            del args[i:i + 2]
            args = [a for a in args if a != fichier]
            for source in sources[1:]:
                yield source, unite["directory"], args + ["-fsyntax-only", source]

    def cle(self, args, source):
        h = hashlib.blake2b(digest_size=16)
        for a in args:
            h.update(self.relatif(a).encode() + b"\0")
        # The compiler does not list a precompiled header among the files it read: its text and
        # compiled form go into the key.
        for i, a in enumerate(args[:-1]):
            if a == "-include":
                for f in (args[i + 1], args[i + 1] + ".gch"):
                    h.update((self.empreinte(f) or "-").encode())
        h.update((self.empreinte(source) or "").encode())
        return h.hexdigest()

    def deja_prouvee(self, cle):
        try:
            with open(os.path.join(self.cache, cle + ".json")) as f:
                lus = json.load(f)
        except (OSError, ValueError):
            return False
        return all(self.empreinte(self.absolu(c)) == e for c, e in lus.items())

    def retenir(self, cle, fichier_dependances):
        with open(fichier_dependances) as f:
            texte = f.read().replace("\\\n", " ")
        lus = shlex.split(texte.split(":", 1)[1]) if ":" in texte else []
        if not lus:
            return
        os.makedirs(self.cache, exist_ok=True)
        entree = {self.relatif(os.path.abspath(c)): self.empreinte(os.path.abspath(c)) for c in lus}
        provisoire = os.path.join(self.cache, "%s.%d.tmp" % (cle, threading.get_ident()))
        with open(provisoire, "w") as f:
            json.dump(entree, f)
        os.replace(provisoire, os.path.join(self.cache, cle + ".json"))

    def verifier(self, source, dossier, args):
        cle = self.cle(args, source) if self.cache else None
        if cle and self.deja_prouvee(cle):
            return source, 0, "", True
        with tempfile.TemporaryDirectory() as tmp:
            dependances = os.path.join(tmp, "d")
            r = subprocess.run(args + ["-MD", "-MF", dependances], cwd=dossier,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if r.returncode == 0 and cle:
                self.retenir(cle, dependances)
        return source, r.returncode, r.stderr, False


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build", nargs="?", default="build")
    p.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    p.add_argument("--no-cache", action="store_true", help="compile every source, remember nothing")
    a = p.parse_args()
    cache = None if a.no_cache else os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "belvane", "compile-alone")
    v = Verification(a.build, cache)
    debut = time.monotonic()
    travail = list(v.commandes())
    echecs = []
    connues = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for source, code, erreurs, connue in pool.map(lambda t: v.verifier(*t), travail):
            connues += connue
            if code != 0:
                echecs.append(source)
                lignes = [l for l in erreurs.splitlines() if l.strip()][:12]
                print("compile-alone: %s does not compile on its own:" % source, flush=True)
                print("\n".join("    " + l for l in lignes), flush=True)
    print("compile-alone: %d grouped sources compiled alone in %.0f s (%d unchanged since they passed), %d failed"
          % (len(travail), time.monotonic() - debut, connues, len(echecs)), flush=True)
    return 1 if echecs else 0


if __name__ == "__main__":
    sys.exit(main())

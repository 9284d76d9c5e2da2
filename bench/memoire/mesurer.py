#!/usr/bin/env python3
"""Peak resident memory of Belvane signed in on the agenda's month, beside a bare Qt Widgets window.

Both programs run in the same throw-away session (scripts/private-session.sh: own HOME, private
D-Bus with an unlocked gnome-keyring, Xvfb) with the preloaded helper pilote_memoire, which reads
VmHWM from /proc once the screen is painted and has settled. Belvane is the real executable against
the stand-in back end and its sample data (ports 8000 and 8080, which the default build targets):
the helper signs in as the admin, opens the agenda and chooses the month.

    bench/memoire/mesurer.py [--tours N] [BUILD_DIR]

Target: Belvane at most 2.5 times the bare window.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))
CIBLE = 2.5


def mesurer(commande, env_en_plus, preload):
    env = dict(os.environ, LD_PRELOAD=preload, **env_en_plus)
    fini = subprocess.run(commande, env=env, capture_output=True, text=True, timeout=120)
    for ligne in fini.stdout.splitlines():
        if ligne.startswith("vmhwm_kib "):
            return int(ligne.split()[1]) / 1024
    raise RuntimeError(f"{commande[0]} a fini sans mesure :\n{fini.stderr[-2000:]}")


def demarrer_standin(build):
    standin = subprocess.Popen([os.path.join(build, "bin", "belvane-standin"), "--quiet"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    ligne = standin.stdout.readline()
    if not ligne.startswith("belvane-standin: http="):
        standin.kill()
        raise RuntimeError("le back end de démonstration n'a pas démarré (ports 8000 et 8080 libres ?)")
    return standin


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(RACINE, "build"))
    parser.add_argument("--tours", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    if os.environ.get("BELVANE_BANC_SESSION") != "1":
        env = dict(os.environ, BELVANE_BANC_SESSION="1")
        commande = [os.path.join(RACINE, "scripts", "private-session.sh"), "--keyring", "--display", "--",
                    sys.executable, os.path.abspath(__file__), "--tours", str(args.tours), build]
        sys.exit(subprocess.call(commande, env=env))

    preload = os.path.join(build, "bench", "libpilote_memoire.so")
    nue = [os.path.join(build, "bench", "fenetre_nue")]
    belvane = [os.path.join(build, "bin", "Belvane")]
    standin = demarrer_standin(build)
    try:
        plancher, application = [], []
        for _ in range(args.tours):
            plancher.append(mesurer(nue, {"BELVANE_MEMOIRE_CIBLE": "fenetre_nue"}, preload))
            application.append(mesurer(belvane, {
                "BELVANE_MEMOIRE_PARCOURS": "agenda",
                "BELVANE_MEMOIRE_EMAIL": "admin@belvane.test",
                "BELVANE_MEMOIRE_MOT_DE_PASSE": "belvane-admin",
            }, preload))
            time.sleep(0.2)
    finally:
        standin.terminate()
        standin.wait(5)
    p = statistics.median(plancher)
    a = statistics.median(application)
    print(f"fenetre nue (plancher)        pic resident {p:6.1f} Mio")
    print(f"Belvane, agenda du mois       pic resident {a:6.1f} Mio")
    print(f"ratio {a / p:.2f} (cible <= {CIBLE}, {args.tours} tours)")
    sys.exit(0 if a <= CIBLE * p else 1)


if __name__ == "__main__":
    main()

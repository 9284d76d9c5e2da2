#!/usr/bin/env python3
"""Start to the first painted sign-in page of Belvane, against a bare Qt Widgets window.

Both programs run alternately in the same throw-away session (scripts/private-session.sh: own HOME,
private D-Bus, Xvfb) and are ended at their first paint by the preloaded helper premier_rendu;
the time runs from just before the process is spawned to that paint. Belvane starts as a user
does: the real executable, which loads libApp through the host, with an empty but unlocked
Secret Service (gnome-keyring), so the token is really looked up and not found, and the sign-in
page follows. With --sans-trousseau the session has no Secret Service: the store answers
"unavailable" at once (a shorter road, shown for comparison only).

    bench/demarrage/mesurer.py [--tours N] [--sans-trousseau] [BUILD_DIR]
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

ICI = os.path.dirname(os.path.abspath(__file__))
RACINE = os.path.dirname(os.path.dirname(ICI))


def mesurer(commande, cible, preload):
    env = dict(os.environ, LD_PRELOAD=preload, BELVANE_BANC_CIBLE=cible)
    debut = time.monotonic_ns()
    fini = subprocess.run(commande, env=env, capture_output=True, text=True, timeout=60)
    for ligne in fini.stdout.splitlines():
        if ligne.startswith("premier_rendu_ns "):
            return (int(ligne.split()[1]) - debut) / 1e6
    raise RuntimeError(f"{commande[0]} ended without painting {cible}:\n{fini.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(RACINE, "build"))
    parser.add_argument("--tours", type=int, default=15)
    parser.add_argument("--sans-trousseau", action="store_true")
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    if os.environ.get("BELVANE_BANC_SESSION") != "1":
        options = ["--display"] if args.sans_trousseau else ["--keyring", "--display"]
        env = dict(os.environ, BELVANE_BANC_SESSION="1")
        commande = [os.path.join(RACINE, "scripts", "private-session.sh"), *options, "--",
                    sys.executable, os.path.abspath(__file__), "--tours", str(args.tours), build]
        if args.sans_trousseau:
            commande.insert(-1, "--sans-trousseau")
        sys.exit(subprocess.call(commande, env=env))

    preload = os.path.join(build, "bench", "libpremier_rendu.so")
    nue = [os.path.join(build, "bench", "fenetre_nue")]
    belvane = [os.path.join(build, "bin", "Belvane")]
    # One unmeasured run of each: the first start of a session pays for cold caches.
    mesurer(nue, "fenetre_nue", preload)
    mesurer(belvane, "connexion_page", preload)
    plancher, application = [], []
    for _ in range(args.tours):
        plancher.append(mesurer(nue, "fenetre_nue", preload))
        application.append(mesurer(belvane, "connexion_page", preload))
    p = statistics.median(plancher)
    a = statistics.median(application)
    print(f"fenetre nue (plancher)      mediane {p:7.1f} ms  min {min(plancher):7.1f}")
    print(f"page de connexion peinte    mediane {a:7.1f} ms  min {min(application):7.1f}")
    print(f"ratio {a / p:.2f} ({args.tours} tours, trousseau {'absent' if args.sans_trousseau else 'present'})")
    # Each tour runs both programs one after the other: its own ratio shows how much the machine's
    # load moved the figure.
    par_tour = sorted(x / y for x, y in zip(application, plancher))
    print(f"ratio par tour : min {par_tour[0]:.2f}  mediane {statistics.median(par_tour):.2f}  "
          f"max {par_tour[-1]:.2f}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A random walk through the real application, to find what dies between screens.

Starts <build>/bin/belvane-standin and <build>/bin/Belvane, signs in, then sends random input
through the XTEST extension (clicks, section shortcuts, Escape, Tab, typing, the wheel, F5), signing
in again (as the admin or the practitioner) whenever the walk signs out. At the end it closes the
window as a window manager would and waits for the application to quit. It fails when the
application dies or exits with an error, or when a sanitizer writes a report. The same seed takes
the same actions (not the same timings). Run it on a display of its own, with a key store:

    scripts/private-session.sh --keyring --display -- scripts/random-walk.py build-asan --steps 800

The stand-in listens on the fixed ports 8000 and 8080: never while the end-to-end tests run.
"""

import argparse
import ctypes
import ctypes.util
import os
import random
import re
import subprocess
import sys
import time

RAPPORTS = re.compile(rb"ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|SUMMARY: \w+Sanitizer")
LIEU = re.compile(rb"^belvane\.navigation: lieu (\S+)$", re.M)

COMPTES = [("admin@belvane.test", "belvane-admin"), ("praticien@belvane.test", "belvane-praticien")]


class XEvent(ctypes.Union):
    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


class Affichage:
    """Input to the X display through XTEST, and the application's window."""

    TAB, ENTREE, ECHAP, F5, GAUCHE = 0xFF09, 0xFF0D, 0xFF1B, 0xFFC2, 0xFF51
    CTRL, MAJ, ALT = 0xFFE3, 0xFFE1, 0xFFE9

    def __init__(self):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.t = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            sys.exit("no X display: run through scripts/private-session.sh --display")
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self.x.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)]
        self.x.XGetGeometry.argtypes += [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                      ctypes.POINTER(XEvent)]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_ulong]

    def fenetre(self):
        """The largest window at the top of the tree, as (id, x, y, width, height), or None."""
        racine = self.x.XDefaultRootWindow(self.d)
        r, p, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        enfants = ctypes.POINTER(ctypes.c_ulong)()
        if not self.x.XQueryTree(self.d, racine, ctypes.byref(r), ctypes.byref(p), ctypes.byref(enfants),
                                 ctypes.byref(n)):
            return None
        meilleure = None
        for i in range(n.value):
            w = enfants[i]
            x, y = ctypes.c_int(), ctypes.c_int()
            l, h, b, prof = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
            if self.x.XGetGeometry(self.d, w, ctypes.byref(r), ctypes.byref(x), ctypes.byref(y),
                                   ctypes.byref(l), ctypes.byref(h), ctypes.byref(b), ctypes.byref(prof)):
                if l.value > 200 and h.value > 200 and (not meilleure or l.value * h.value > meilleure[3] * meilleure[4]):
                    meilleure = (w, x.value, y.value, l.value, h.value)
        if enfants:
            self.x.XFree(enfants)
        return meilleure

    def _touche(self, code, bas):
        self.t.XTestFakeKeyEvent(self.d, code, 1 if bas else 0, 0)

    def frapper(self, symbole, *modificateurs):
        code = self.x.XKeysymToKeycode(self.d, symbole)
        if not code:
            return
        maj = self.x.XkbKeycodeToKeysym(self.d, code, 0, 0) != symbole
        mods = list(modificateurs) + ([self.MAJ] if maj else [])
        for m in mods:
            self._touche(self.x.XKeysymToKeycode(self.d, m), True)
        self._touche(code, True)
        self._touche(code, False)
        for m in reversed(mods):
            self._touche(self.x.XKeysymToKeycode(self.d, m), False)
        self.x.XSync(self.d, 0)

    def taper(self, texte):
        for c in texte:
            self.frapper(ord(c))

    def bouton(self, x, y, n=1):
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.t.XTestFakeButtonEvent(self.d, n, 1, 0)
        self.t.XTestFakeButtonEvent(self.d, n, 0, 0)
        self.x.XSync(self.d, 0)

    def fermer(self, fenetre):
        """Asks the window to close, as a window manager's close button does."""
        e = XEvent()
        e.xclient.type = 33  # ClientMessage
        e.xclient.window = fenetre
        e.xclient.message_type = self.x.XInternAtom(self.d, b"WM_PROTOCOLS", 0)
        e.xclient.format = 32
        e.xclient.l[0] = self.x.XInternAtom(self.d, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.d, fenetre, 0, 0, ctypes.byref(e))
        self.x.XSync(self.d, 0)


class Marche:
    def __init__(self, build, dossier):
        self.build = build
        self.journal = os.path.join(dossier, "belvane.err")
        self.journal_standin = os.path.join(dossier, "standin.err")
        self.standin = None
        self.app = None

    def lire(self, chemin):
        with open(chemin, "rb") as f:
            return f.read()

    def lieu(self):
        lieux = LIEU.findall(self.lire(self.journal))
        return lieux[-1].decode() if lieux else None

    def demarrer(self):
        self.standin = subprocess.Popen([os.path.join(self.build, "bin", "belvane-standin")],
                                        stdout=subprocess.PIPE, stderr=open(self.journal_standin, "wb"))
        annonce = self.standin.stdout.readline()
        if not annonce.startswith(b"belvane-standin: http="):
            sys.exit("the stand-in did not start (ports 8000 and 8080 taken?): %r" % annonce)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="belvane.navigation.debug=true",
                   QT_MESSAGE_PATTERN="%{category}: %{message}")
        self.app = subprocess.Popen([os.path.join(self.build, "bin", "Belvane")], env=env,
                                    stdout=subprocess.DEVNULL, stderr=open(self.journal, "wb"))

    def attendre(self, condition, limite=60):
        fin = time.monotonic() + limite
        while time.monotonic() < fin:
            if self.app.poll() is not None:
                return False
            if condition():
                return True
            time.sleep(0.1)
        return False

    def arreter(self):
        for p in (self.app, self.standin):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("build", help="the build folder (build-asan)")
    arguments.add_argument("--seed", type=int, default=int(time.time()))
    arguments.add_argument("--steps", type=int, default=600)
    arguments.add_argument("--journal", default=None, help="folder for the logs (a new one by default)")
    a = arguments.parse_args()
    dossier = a.journal or os.path.join(os.environ.get("TMPDIR", "/tmp"), "belvane-marche-%d" % a.seed)
    os.makedirs(dossier, exist_ok=True)
    print("seed %d, logs in %s" % (a.seed, dossier), flush=True)
    alea = random.Random(a.seed)
    x = Affichage()
    m = Marche(os.path.abspath(a.build), dossier)
    m.demarrer()
    echec = None
    try:
        if not m.attendre(lambda: m.lieu() == "/connexion" and x.fenetre()):
            echec = "the sign-in page never came"
        connexions = 0
        pas = 0
        while not echec and pas < a.steps:
            w = x.fenetre()
            if not w:
                echec = "the window went away"
                break
            fid, fx, fy, fl, fh = w
            if m.lieu() == "/connexion":
                # Back to the sign-in page (signed out by the walk): sign in again, as either role.
                time.sleep(0.5)
                courriel, mot = COMPTES[alea.randrange(2)]
                x.bouton(fx + 120, fy + fh // 2)
                time.sleep(0.2)
                x.taper(courriel)
                x.frapper(x.TAB)
                x.taper(mot)
                x.frapper(x.ENTREE)
                connexions += 1
                if not m.attendre(lambda: m.lieu() not in (None, "/connexion"), 30):
                    echec = "signing in as %s did not leave the sign-in page" % courriel
                continue
            pas += 1
            tirage = alea.random()
            px, py = fx + alea.randrange(fl), fy + alea.randrange(fh)
            if tirage < 0.45:
                action = "click %d,%d" % (px - fx, py - fy)
                x.bouton(px, py)
            elif tirage < 0.60:
                chiffre = alea.randrange(1, 8)
                action = "ctrl+%d" % chiffre
                x.frapper(ord(str(chiffre)), x.CTRL)
            elif tirage < 0.70:
                action = "escape"
                x.frapper(x.ECHAP)
            elif tirage < 0.77:
                action = "tab"
                x.frapper(x.TAB, *([x.MAJ] if alea.random() < 0.3 else []))
            elif tirage < 0.81:
                action = "enter"
                x.frapper(x.ENTREE)
            elif tirage < 0.87:
                texte = "".join(alea.choice("abcdefghijklmnopqrstuvwxyz0123456789 ") for _ in range(alea.randrange(1, 8)))
                action = "type %r" % texte
                x.taper(texte)
            elif tirage < 0.94:
                n = alea.choice((4, 5))
                action = "wheel %s at %d,%d" % ("up" if n == 4 else "down", px - fx, py - fy)
                for _ in range(alea.randrange(1, 6)):
                    x.bouton(px, py, n)
            elif tirage < 0.97:
                action = "F5"
                x.frapper(x.F5)
            else:
                action = "alt+left"
                x.frapper(x.GAUCHE, x.ALT)
            print("%4d %-24s %s" % (pas, m.lieu(), action), flush=True)
            time.sleep(alea.choice((0.05, 0.15, 0.3, 0.6)))
            if m.app.poll() is not None:
                echec = "the application ended (status %d) after: %s" % (m.app.returncode, action)
        if not echec:
            # Closed as a window manager would: the application quits and tears everything down.
            fenetre = x.fenetre()
            if fenetre:
                x.fermer(fenetre[0])
            try:
                statut = m.app.wait(60)
                if statut != 0:
                    echec = "the application quit with status %d" % statut
            except subprocess.TimeoutExpired:
                echec = "the application did not quit once its window was closed"
        print("%d steps, %d sign-ins" % (pas, connexions), flush=True)
    finally:
        m.arreter()
    journal = m.lire(m.journal)
    rapport = RAPPORTS.search(journal)
    if rapport:
        echec = (echec + "; " if echec else "") + "a sanitizer report"
    if echec:
        debut = max(0, (rapport.start() if rapport else len(journal)) - 2000)
        sys.stderr.write(journal[debut:debut + 12000].decode(errors="replace"))
        print("FAILED: %s (seed %d, logs in %s)" % (echec, a.seed, dossier), flush=True)
        return 1
    print("passed (seed %d)" % a.seed, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

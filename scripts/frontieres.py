#!/usr/bin/env python3
"""Checks the boundaries between features (docs/architecture.md, "Between features").

A file of app/features/<f>/ may include another feature's data and domain, never anything else of
it, and no two features include each other. Prints what breaks either rule; exits 1 if anything
does. With -v, also prints which features each feature includes.
"""
import collections
import os
import re
import sys

racine = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'app')
inclusion = re.compile(r'\s*#\s*include\s+"features/([^/"]+)/([^/"]+)')
hors_couches = []
inclus = collections.defaultdict(set)
for dossier, _, fichiers in os.walk(os.path.join(racine, 'features')):
    for nom in sorted(fichiers):
        if not nom.endswith(('.h', '.cpp', '.mm')):
            continue
        chemin = os.path.join(dossier, nom)
        relatif = os.path.relpath(chemin, racine)
        source = relatif.split(os.sep)[1]
        with open(chemin, encoding='utf-8') as f:
            for ligne in f:
                m = inclusion.match(ligne)
                if not m or m.group(1) == source:
                    continue
                inclus[source].add(m.group(1))
                if m.group(2) not in ('data', 'domain'):
                    hors_couches.append((relatif, ligne.strip()))

paires = sorted({tuple(sorted((a, b))) for a in inclus for b in inclus[a] if a in inclus.get(b, ())})
print('includes into another feature outside its data and domain:', len(hors_couches))
for fichier, ligne in hors_couches:
    print('  ', fichier, ligne)
print('pairs of features including each other:', len(paires), *('%s <-> %s' % p for p in paires))
if '-v' in sys.argv:
    for a in sorted(inclus):
        print(a, '->', ', '.join(sorted(inclus[a])))
sys.exit(1 if hors_couches or paires else 0)

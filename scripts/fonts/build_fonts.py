#!/usr/bin/python3
"""Rebuilds the bundled fonts of assets/fonts/ from their npm packages.

Run once by hand when a font changes; the TTF files and licence texts it writes are committed.
It is never run by the build or by CI, and nothing from npm is needed at run time.

Needs npm, woff2_decompress (Debian package woff2) and fontTools (Debian package python3-fonttools,
hence /usr/bin/python3). Usage: scripts/fonts/build_fonts.py [output folder, default assets/fonts]

What it does:
- Phosphor (regular, fill, duotone) and its MIT licence: copied unchanged.
- Inter and Fraunces: the static latin and latin-ext woff2 files of each weight in use are
  decompressed and merged into one TTF per weight, named so that every weight belongs to the
  family "Inter" or "Fraunces".
- U+202F (narrow no-break space, the French thousands separator) gets an empty glyph as wide as
  the thin space: neither subset carries it.
- Inter: the default digits 0-9 become the tabular ones of its "tnum" feature, because Qt 6.4
  cannot switch that feature on and every Inter style shows tabular figures.
- Inter: the characters the interface writes that neither subset carries (arrows, the Greek
  capitals of the SMS alphabet) are copied from the complete Inter of the same version.
- Fraunces: it has no tabular figures at all, so its default digits become copies centred in one
  common advance (the widest digit's), without kerning: amounts in Fraunces do not jitter.
"""

import copy
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

from fontTools import subset
from fontTools.merge import Merger, Options as MergeOptions
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph

PHOSPHOR = "@phosphor-icons/web@2.1.2"
INTER = "@fontsource/inter@5.3.1"
FRAUNCES = "@fontsource/fraunces@5.3.0"
# The complete Inter of the same version (4.001) as the subsets above, for the characters they lack.
INTER_COMPLETE = "inter-ui@4.1.1"

# Weights used by the theme and the building blocks.
STYLES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}
INTER_WEIGHTS = (400, 500, 600, 700)
FRAUNCES_WEIGHTS = (500, 600)

NNBSP = 0x202F
THIN_SPACE_EM = 372 / 2048  # Inter's U+2009, also used for Fraunces, which has no thin space

# Written by the interface (key caps, "Réglages → Personnel", the SMS alphabet) but in no subset.
INTER_EXTRA = [*range(0x2190, 0x2194), *range(0x0391, 0x03A2), *range(0x03A3, 0x03AA)]


def npm_pack(package, work):
    """Fetches one package tarball and unpacks it; returns the package folder."""
    out = subprocess.run(["npm", "pack", "--silent", package], cwd=work, check=True,
                         capture_output=True, text=True).stdout.strip().splitlines()[-1]
    dest = os.path.join(work, out[:-len(".tgz")])
    with tarfile.open(os.path.join(work, out)) as tar:
        tar.extractall(dest)
    return os.path.join(dest, "package")


def woff2_to_ttf(path):
    subprocess.run(["woff2_decompress", path], check=True, capture_output=True)
    return path[:-len(".woff2")] + ".ttf"


def subset_options():
    o = subset.Options()
    o.layout_features = ["*"]
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.name_legacy = True
    o.glyph_names = True
    o.notdef_outline = True
    o.hinting = True
    o.legacy_kern = True
    o.drop_tables = ["STAT"]
    return o


def keep_unicodes(font, unicodes):
    s = subset.Subsetter(subset_options())
    s.populate(unicodes=unicodes)
    s.subset(font)


def same_glyph(font, a, b):
    gs = font.getGlyphSet()
    pa, pb = DecomposingRecordingPen(gs), DecomposingRecordingPen(gs)
    gs[a].draw(pa)
    gs[b].draw(pb)
    return pa.value == pb.value and font["hmtx"][a] == font["hmtx"][b]


def merge_subsets(latin_ttf, ext_ttf, work):
    """One font from the two subsets of the same master.

    The latin-ext file keeps only the characters the latin one lacks, so no character maps to two
    glyphs (the merger would otherwise add a 'locl' lookup swapping them). Glyphs that latin-ext
    still carries as components are copies of latin glyphs: composites are pointed back at the
    latin glyph, and so are characters (the latin glyph is the one its kerning knows), and the
    copies dropped.
    """
    latin = TTFont(latin_ttf)
    ext = TTFont(ext_ttf)
    own = set(ext.getBestCmap()) - set(latin.getBestCmap())
    keep_unicodes(ext, own)
    ext_only = os.path.join(work, os.path.basename(ext_ttf) + ".only.ttf")
    ext.save(ext_only)

    merged = Merger(MergeOptions(drop_tables=["STAT"])).merge([latin_ttf, ext_only])
    buf = io.BytesIO()
    merged.save(buf)
    buf.seek(0)
    font = TTFont(buf)

    names = set(font.getGlyphOrder())
    twin = {}
    for g in font.getGlyphOrder():
        base, _, n = g.rpartition(".")
        if n.isdigit() and base in names and same_glyph(font, g, base):
            twin[g] = base
    glyf = font["glyf"]
    for g in font.getGlyphOrder():
        glyph = glyf[g]
        if glyph.isComposite():
            for c in glyph.components:
                c.glyphName = twin.get(c.glyphName, c.glyphName)
    map_codepoints(font, {cp: twin[g] for cp, g in font.getBestCmap().items() if g in twin})
    keep_unicodes(font, font.getBestCmap().keys())
    return font


def set_names(font, family, weight):
    style = STYLES[weight]
    full = family if style == "Regular" else f"{family} {style}"
    ps = f"{family}-{style}"
    name = font["name"]
    version = name.getDebugName(5) or "Version 1.000"
    for rec in list(name.names):
        if rec.nameID in (1, 2, 3, 4, 6, 16, 17):
            name.removeNames(nameID=rec.nameID)
    for nid, text in ((1, family), (2, style), (3, f"{ps};Belvane"), (4, full), (6, ps),
                      (16, family), (17, style)):
        name.setName(text, nid, 3, 1, 0x409)
    changes = ("tabular default digits, U+202F, arrows and Greek capitals" if family == "Inter"
               else "tabular default digits, U+202F")
    name.setName(f"{version}; modified for Belvane: {changes}", 5, 3, 1, 0x409)
    font["OS/2"].usWeightClass = weight


def map_codepoints(font, mapping):
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap.update(mapping)


def add_nnbsp(font):
    if NNBSP in font.getBestCmap():
        return
    gname = "uni202F"
    order = font.getGlyphOrder() + [gname]
    font["glyf"].glyphs[gname] = Glyph()
    font["hmtx"].metrics[gname] = (round(THIN_SPACE_EM * font["head"].unitsPerEm), 0)
    font.setGlyphOrder(order)
    font["glyf"].setGlyphOrder(order)
    map_codepoints(font, {NNBSP: gname})


def tabular_digits(font):
    """Maps 0-9 to the glyphs that Inter's 'tnum' feature substitutes for them."""
    gsub = font["GSUB"].table
    subst = {}
    for rec in gsub.FeatureList.FeatureRecord:
        if rec.FeatureTag != "tnum":
            continue
        for index in rec.Feature.LookupListIndex:
            for st in gsub.LookupList.Lookup[index].SubTable:
                subst.update(getattr(st, "mapping", {}) or {})
    cmap = font.getBestCmap()
    mapping = {}
    for cp in range(0x30, 0x3A):
        tab = subst.get(cmap[cp])
        if tab is None:
            sys.exit(f"no tabular form for U+{cp:04X}")
        mapping[cp] = tab
    map_codepoints(font, mapping)
    widths = {font["hmtx"][g][0] for g in mapping.values()}
    if len(widths) != 1:
        sys.exit(f"tabular digits of different widths: {widths}")


def add_glyph(font, gname, glyph, advance):
    order = font.getGlyphOrder() + [gname]
    font["glyf"].glyphs[gname] = glyph
    glyph.recalcBounds(font["glyf"])
    font["hmtx"].metrics[gname] = (advance, getattr(glyph, "xMin", 0))
    font.setGlyphOrder(order)
    font["glyf"].setGlyphOrder(order)


def copy_characters(font, donor, codepoints):
    """Copies the outlines of characters the font lacks from a donor of the same design and em."""
    if donor["head"].unitsPerEm != font["head"].unitsPerEm:
        sys.exit("donor font with another em")
    have = font.getBestCmap()
    donor_cmap = donor.getBestCmap()
    donor_glyphs = donor.getGlyphSet()
    names = set(font.getGlyphOrder())
    mapping = {}
    for cp in codepoints:
        if cp in have:
            continue
        if cp not in donor_cmap:
            sys.exit(f"U+{cp:04X} missing from the donor font")
        source = donor_cmap[cp]
        recording = DecomposingRecordingPen(donor_glyphs)
        donor_glyphs[source].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(pen)
        gname = source if source not in names else f"uni{cp:04X}"
        add_glyph(font, gname, pen.glyph(), donor["hmtx"][source][0])
        names.add(gname)
        mapping[cp] = gname
    map_codepoints(font, mapping)


def equal_digits(font):
    """Maps 0-9 to copies of the digits centred in the widest digit's advance.

    New glyphs rather than edited ones: the kerning knows the originals only, so no pair of
    digits is kerned.
    """
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    digits = [cmap[cp] for cp in range(0x30, 0x3A)]
    width = max(font["hmtx"][g][0] for g in digits)
    mapping = {}
    for cp, g in zip(range(0x30, 0x3A), digits):
        if glyf[g].isComposite():
            sys.exit(f"composite digit {g}")
        glyph = copy.deepcopy(glyf[g])
        glyph.coordinates.translate(((width - font["hmtx"][g][0]) // 2, 0))
        gname = g + ".tf"
        add_glyph(font, gname, glyph, width)
        mapping[cp] = gname
    map_codepoints(font, mapping)


def build_family(pkg, prefix, family, weights, out, work, donor=None):
    for w in weights:
        files = os.path.join(pkg, "files")
        ttfs = []
        for sub in ("latin", "latin-ext"):
            src = os.path.join(files, f"{prefix}-{sub}-{w}-normal.woff2")
            dst = os.path.join(work, os.path.basename(src))
            shutil.copy(src, dst)
            ttfs.append(woff2_to_ttf(dst))
        font = merge_subsets(ttfs[0], ttfs[1], work)
        # Keep the upstream date so that a rebuild from the same packages gives the same bytes.
        font.recalcTimestamp = False
        upstream = TTFont(ttfs[0])["head"]
        font["head"].created = upstream.created
        font["head"].modified = upstream.modified
        add_nnbsp(font)
        if family == "Inter":
            tabular_digits(font)
            complete = os.path.join(work, f"Inter-{STYLES[w]}.woff2")
            shutil.copy(os.path.join(donor, "web", f"Inter-{STYLES[w]}.woff2"), complete)
            copy_characters(font, TTFont(woff2_to_ttf(complete)), INTER_EXTRA)
        else:
            equal_digits(font)
        set_names(font, family, w)
        font["OS/2"].recalcUnicodeRanges(font)
        target = os.path.join(out, f"{family}-{STYLES[w]}.ttf")
        font.save(target)
        print(target, os.path.getsize(target))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(root, "assets", "fonts")
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        phosphor = npm_pack(PHOSPHOR, work)
        for rel in ("regular/Phosphor.ttf", "fill/Phosphor-Fill.ttf", "duotone/Phosphor-Duotone.ttf"):
            shutil.copy(os.path.join(phosphor, "src", rel), out)
        shutil.copy(os.path.join(phosphor, "LICENSE"), os.path.join(out, "LICENSE-Phosphor.txt"))

        inter = npm_pack(INTER, work)
        build_family(inter, "inter", "Inter", INTER_WEIGHTS, out, work, npm_pack(INTER_COMPLETE, work))
        shutil.copy(os.path.join(inter, "LICENSE"), os.path.join(out, "OFL-Inter.txt"))

        fraunces = npm_pack(FRAUNCES, work)
        build_family(fraunces, "fraunces", "Fraunces", FRAUNCES_WEIGHTS, out, work)
        shutil.copy(os.path.join(fraunces, "LICENSE"), os.path.join(out, "OFL-Fraunces.txt"))


if __name__ == "__main__":
    main()

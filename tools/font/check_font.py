#!/usr/bin/python3
"""Checks assets/font/MiniSet2.ttf: it must rebuild byte for byte from glyphs.txt, be a clean pixel
font (cmap format 4 for all printable ASCII, outlines on the pixel grid, no hinting, kerning or
bitmaps), and its advances must fit the game's screen layouts. Prints the metrics; exits 1 on a fault.

Usage: /usr/bin/python3 tools/font/check_font.py [glyphs.txt [MiniSet2.ttf]]
"""

import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

from fontTools.ttLib import TTFont

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_font  # noqa: E402  (sits beside this script)

PRINTABLE_ASCII = range(0x20, 0x7F)
FORBIDDEN_TABLES = ("fpgm", "prep", "cvt ", "hdmx", "kern", "GPOS", "EBDT", "EBLC", "EBSC",
                    "CBDT", "CBLC", "sbix", "bdat", "bloc")
LAYOUT_SIZE = 8  # the size the pixel widths below are counted at


@dataclass(frozen=True)
class LayoutLine:
    """A text the game draws at (x, size), which must end before `end_limit` (or at it, if allowed)."""
    text: str
    size: int
    x: int
    end_limit: int
    may_touch_limit: bool = False
    centred_end: int | None = None  # where the end lies when the text is centred on the screen


LAYOUT_LINES = (
    LayoutLine("SHUFFLE COLUMNS", 8, 2, 80),
    LayoutLine("DONE!", 48, 90, 233),
    LayoutLine("WELL", 48, 93, 233),
    LayoutLine("TESSERAVOLTIX", 40, 47, 400, may_touch_limit=True, centred_end=353),
    LayoutLine("SOLVE 40 MORE PICTURES TO UNLOCK!", 8, 93, 320),
    LayoutLine("BUTTON R =>", 8, 340, 400, may_touch_limit=True),
)
CENTRING_TOLERANCE = 8  # screen pixels


def rebuild_faults(source_path: Path, font_path: Path) -> list[str]:
    with tempfile.TemporaryDirectory() as folder:
        first, second = Path(folder) / "first.ttf", Path(folder) / "second.ttf"
        make_font.build_font_file(source_path, first)
        make_font.build_font_file(source_path, second)
        faults = []
        if first.read_bytes() != second.read_bytes():
            faults.append("two builds from the same glyphs.txt differ")
        if first.read_bytes() != font_path.read_bytes():
            faults.append(f"{font_path.name} is not what glyphs.txt builds: rerun make_font.py")
        return faults


def table_faults(font: TTFont) -> list[str]:
    faults = [f"unexpected '{tag.strip()}' table" for tag in FORBIDDEN_TABLES if tag in font]
    if font["head"].unitsPerEm != make_font.UNITS_PER_EM:
        faults.append(f"unitsPerEm is {font['head'].unitsPerEm}")
    if font["name"].getDebugName(1) != make_font.FAMILY_NAME:
        faults.append(f"family name is {font['name'].getDebugName(1)!r}")
    unicode_map = font["cmap"].getcmap(3, 1)
    if unicode_map is None or unicode_map.format != 4:
        faults.append("no cmap format 4 subtable for Unicode (3, 1)")
    else:
        missing = [code for code in PRINTABLE_ASCII if code not in unicode_map.cmap]
        faults += [f"U+{code:04X} is not mapped" for code in missing]
    if font.getGlyphOrder()[0] != make_font.NOTDEF:
        faults.append(".notdef is not the first glyph")
    return faults


def signed_area(points) -> int:
    """Twice the area, positive for clockwise contours (TrueType's outer direction)."""
    return sum(x1 * y0 - x0 * y1 for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))


def outline_faults(font: TTFont, drawings: list[make_font.GlyphDrawing]) -> list[str]:
    """Each outline must sit on the pixel grid, carry no instructions, and cover exactly the
    inked pixels of its drawing once (no overlaps, no cancelled squares)."""
    glyf, hmtx, faults = font["glyf"], font["hmtx"], []
    for drawing in drawings:
        name = make_font.glyph_name(drawing)
        glyph = glyf[name]
        coordinates, ends, _ = glyph.getCoordinates(glyf)
        points = list(coordinates)
        if any(x % make_font.PIXEL or y % make_font.PIXEL for x, y in points):
            faults.append(f"{name}: a point off the {make_font.PIXEL}-unit grid")
        if glyph.numberOfContours > 0 and len(glyph.program.getBytecode()):
            faults.append(f"{name}: carries hinting instructions")
        starts = [0] + [end + 1 for end in ends[:-1]]
        area = sum(signed_area(points[start:end + 1]) for start, end in zip(starts, ends))
        expected = 2 * len(make_font.ink_pixels(drawing)) * make_font.PIXEL ** 2
        if area != expected:
            faults.append(f"{name}: outline covers {area // 2} square units, the drawing {expected // 2}")
        advance = hmtx[name][0]
        if advance != (drawing.width + make_font.GAP_AFTER_GLYPH) * make_font.PIXEL:
            faults.append(f"{name}: advance {advance} does not match its drawing")
    return faults


def advance_in_pixels(font: TTFont, text: str) -> int:
    """The text's width in pixels at size 8: the sum of its glyphs' advances."""
    character_map, hmtx = font.getBestCmap(), font["hmtx"]
    units = sum(hmtx[character_map[ord(character)]][0] for character in text)
    return units * LAYOUT_SIZE // make_font.UNITS_PER_EM


def layout_report(font: TTFont) -> tuple[list[str], list[str]]:
    lines, faults = [], []
    for line in LAYOUT_LINES:
        pixels = advance_in_pixels(font, line.text)
        end = line.x + pixels * line.size // LAYOUT_SIZE
        fits = end <= line.end_limit if line.may_touch_limit else end < line.end_limit
        relation = "<=" if line.may_touch_limit else "<"
        note = "ok" if fits else "TOO WIDE"
        if line.centred_end is not None:
            note += f", centred end {line.centred_end}"
            if abs(end - line.centred_end) > CENTRING_TOLERANCE:
                note += " MISSED"
                faults.append(f'"{line.text}" ends at {end}, far from the centred {line.centred_end}')
        if not fits:
            faults.append(f'"{line.text}" at size {line.size} ends at {end}, limit {line.end_limit}')
        lines.append(f'  {line.text!r:38} size {line.size:2}  {pixels:3} px at 8 -> '
                     f'x {line.x:3} + {pixels * line.size // LAYOUT_SIZE:3} = {end:3} {relation} {line.end_limit}  {note}')
    return lines, faults


def metrics_report(font: TTFont) -> list[str]:
    hhea, os2 = font["hhea"], font["OS/2"]
    pixel = make_font.PIXEL
    return [
        f"  unitsPerEm {font['head'].unitsPerEm} (8 px em, {pixel} units per pixel)",
        f"  ascender {hhea.ascent // pixel} px, descender {-hhea.descent // pixel} px, "
        f"cap height {os2.sCapHeight // pixel} px, x-height {os2.sxHeight // pixel} px",
        f"  glyphs {len(font.getGlyphOrder())}, mapped characters {len(font.getBestCmap())}",
    ]


def main(arguments: list[str]) -> int:
    source_path = Path(arguments[0]) if arguments else make_font.DEFAULT_SOURCE
    font_path = Path(arguments[1]) if len(arguments) > 1 else make_font.DEFAULT_OUTPUT
    try:
        drawings = make_font.parse_glyph_source(source_path.read_text(encoding="ascii"))
        faults = rebuild_faults(source_path, font_path)
    except make_font.GlyphSourceError as error:
        print(f"FAULT: {source_path}: {error}")
        return 1
    font = TTFont(str(font_path))
    faults += table_faults(font) + outline_faults(font, drawings)
    layout_lines, layout_faults = layout_report(font)
    faults += layout_faults

    print(f"{font_path.name}:")
    print("\n".join(metrics_report(font)))
    print("layouts (advances summed, scaled from size 8):")
    print("\n".join(layout_lines))
    for fault in faults:
        print(f"FAULT: {fault}")
    print("all checks passed" if not faults else f"{len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

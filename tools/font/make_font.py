#!/usr/bin/python3
"""Builds assets/font/MiniSet2.ttf, the game's pixel font, from the bitmaps in assets/font/glyphs.txt.

Usage: /usr/bin/python3 tools/font/make_font.py [glyphs.txt [MiniSet2.ttf]]
Needs Debian's python3-fonttools. The output depends only on glyphs.txt: same input, same bytes.
"""

import calendar
import sys
from dataclasses import dataclass
from pathlib import Path

from fontTools.agl import UV2AGL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

REPO_ROOT = Path(__file__).resolve().parents[2]
DEFAULT_SOURCE = REPO_ROOT / "assets" / "font" / "glyphs.txt"
DEFAULT_OUTPUT = REPO_ROOT / "assets" / "font" / "MiniSet2.ttf"

FAMILY_NAME = "MiniSet2"
STYLE_NAME = "Regular"
VERSION_TEXT = "Version 1.000"
COPYRIGHT = "Copyright 2026 TESSERAVOLTIX developers"

PIXEL = 128                      # font units per pixel
UNITS_PER_EM = 8 * PIXEL         # the em is 8 pixels
ROWS_PER_GLYPH = 8               # rows in a glyph block
ROWS_BELOW_BASELINE = 1          # the last row of a block hangs below the baseline
ASCENDER = (ROWS_PER_GLYPH - ROWS_BELOW_BASELINE) * PIXEL
DESCENDER = -ROWS_BELOW_BASELINE * PIXEL
CAP_HEIGHT = 5 * PIXEL
X_HEIGHT = 4 * PIXEL
GAP_AFTER_GLYPH = 1              # pixels of space after each drawing

# head.created and head.modified: a fixed moment, so rebuilding gives the same bytes.
SECONDS_1904_TO_1970 = 2082844800
FONT_DATE = SECONDS_1904_TO_1970 + calendar.timegm((2026, 12, 21, 0, 0, 0))

INK = "#"
PAPER = "."
BLOCK_START = "--- "
COMMENT = ";"
NOTDEF = ".notdef"


@dataclass(frozen=True)
class GlyphDrawing:
    """One block of glyphs.txt: the code point it maps (None for .notdef) and its pixel rows."""
    code_point: int | None
    rows: tuple[str, ...]

    @property
    def width(self) -> int:
        return len(self.rows[0])


class GlyphSourceError(ValueError):
    """A malformed or incomplete glyphs.txt."""


def parse_block_header(header: str, line_number: int) -> int | None:
    """Returns the code point named by a '--- U+XXXX c' header, None for '--- .notdef'."""
    name = header[len(BLOCK_START):].strip()
    if name == NOTDEF:
        return None
    if not name.startswith("U+"):
        raise GlyphSourceError(f"line {line_number}: expected 'U+XXXX' or '{NOTDEF}' after '---'")
    try:
        return int(name[2:].split()[0], 16)
    except (IndexError, ValueError):
        raise GlyphSourceError(f"line {line_number}: bad code point in '{header}'") from None


def check_block(code_point: int | None, rows: list[str], line_number: int) -> None:
    label = NOTDEF if code_point is None else f"U+{code_point:04X}"
    if len(rows) != ROWS_PER_GLYPH:
        raise GlyphSourceError(f"{label} (line {line_number}): {len(rows)} rows, expected {ROWS_PER_GLYPH}")
    if len({len(row) for row in rows}) != 1 or not rows[0]:
        raise GlyphSourceError(f"{label} (line {line_number}): rows differ in width")
    if any(set(row) - {INK, PAPER} for row in rows):
        raise GlyphSourceError(f"{label} (line {line_number}): rows may hold only '{INK}' and '{PAPER}'")


def parse_glyph_source(text: str) -> list[GlyphDrawing]:
    """Reads every block of a glyphs.txt text, in file order."""
    drawings: list[GlyphDrawing] = []
    open_block: tuple[int | None, list[str], int] | None = None

    def close_block() -> None:
        if open_block is not None:
            code_point, rows, start_line = open_block
            check_block(code_point, rows, start_line)
            drawings.append(GlyphDrawing(code_point, tuple(rows)))

    for line_number, raw_line in enumerate(text.splitlines(), start=1):
        line = raw_line.rstrip()
        if line.startswith(BLOCK_START):
            close_block()
            open_block = (parse_block_header(line, line_number), [], line_number)
        elif not line or line.startswith(COMMENT):
            continue
        elif open_block is None:
            raise GlyphSourceError(f"line {line_number}: pixel row outside a block")
        else:
            open_block[1].append(line)
    close_block()
    return drawings


def ink_pixels(drawing: GlyphDrawing) -> set[tuple[int, int]]:
    """Inked pixels as (column, row), row 0 standing on the baseline and rows counting upwards."""
    top_row = ROWS_PER_GLYPH - ROWS_BELOW_BASELINE - 1
    return {(column, top_row - index)
            for index, row in enumerate(drawing.rows)
            for column, cell in enumerate(row) if cell == INK}


def boundary_edges(pixels: set[tuple[int, int]]) -> set[tuple[tuple[int, int], tuple[int, int]]]:
    """The unit edges around the inked area, each directed clockwise (ink on its right).

    Every pixel contributes its four clockwise sides; a side shared by two inked pixels appears
    once in each direction and drops out, leaving outer outlines clockwise and holes anticlockwise.
    """
    edges: set[tuple[tuple[int, int], tuple[int, int]]] = set()
    for column, row in pixels:
        corners = [(column, row), (column, row + 1), (column + 1, row + 1), (column + 1, row)]
        for start, end in zip(corners, corners[1:] + corners[:1]):
            if (end, start) in edges:
                edges.remove((end, start))
            else:
                edges.add((start, end))
    return edges


def direction(start: tuple[int, int], end: tuple[int, int]) -> tuple[int, int]:
    return end[0] - start[0], end[1] - start[1]


def next_edge_end(point, incoming, ends):
    """Where the contour goes from point: where pixels touch only at a corner, turn clockwise,
    so that each such pixel keeps its own contour and no contour crosses itself."""
    if len(ends) == 1:
        return ends[0]
    clockwise_turn = (incoming[1], -incoming[0])
    for end in ends:
        if direction(point, end) == clockwise_turn:
            return end
    raise AssertionError(f"no clockwise turn at {point}")


def trace_contours(pixels: set[tuple[int, int]]) -> list[list[tuple[int, int]]]:
    """Closed outlines of the inked area as corner points in pixels, in a fixed order."""
    outgoing: dict[tuple[int, int], list[tuple[int, int]]] = {}
    for start, end in sorted(boundary_edges(pixels)):
        outgoing.setdefault(start, []).append(end)

    contours = []
    while outgoing:
        first = min(outgoing)
        points = [first]
        # The lowest-left corner has a single way out, so no incoming direction is needed there.
        point, incoming = first, None
        while True:
            ends = outgoing[point]
            end = next_edge_end(point, incoming, ends)
            ends.remove(end)
            if not ends:
                del outgoing[point]
            incoming, point = direction(point, end), end
            if point == first:
                break
            points.append(point)
        contours.append(corner_points(points))
    return contours


def corner_points(points: list[tuple[int, int]]) -> list[tuple[int, int]]:
    """Drops the points in the middle of straight runs."""
    count = len(points)
    return [point for index, point in enumerate(points)
            if direction(points[index - 1], point) != direction(point, points[(index + 1) % count])]


def glyph_name(drawing: GlyphDrawing) -> str:
    return NOTDEF if drawing.code_point is None else UV2AGL[drawing.code_point]


def outline_glyph(drawing: GlyphDrawing):
    """The TrueType glyph for a drawing: merged pixel squares on the 128-unit grid, no instructions."""
    pen = TTGlyphPen(None)
    for contour in trace_contours(ink_pixels(drawing)):
        pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
        for x, y in contour[1:]:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    return pen.glyph()


def horizontal_metrics(drawing: GlyphDrawing) -> tuple[int, int]:
    """(advance, left side bearing) in font units."""
    pixels = ink_pixels(drawing)
    left_bearing = min(column for column, _ in pixels) * PIXEL if pixels else 0
    return (drawing.width + GAP_AFTER_GLYPH) * PIXEL, left_bearing


def check_drawings(drawings: list[GlyphDrawing]) -> None:
    code_points = [drawing.code_point for drawing in drawings]
    if code_points.count(None) != 1:
        raise GlyphSourceError(f"the source needs exactly one {NOTDEF} block")
    if len(set(code_points)) != len(code_points):
        raise GlyphSourceError("a character has more than one block")
    missing = sorted(set(range(0x20, 0x7F)) - set(code_points))
    if missing:
        raise GlyphSourceError("no block for " + ", ".join(f"U+{code:04X}" for code in missing))


def ordered_drawings(drawings: list[GlyphDrawing]) -> list[GlyphDrawing]:
    """.notdef first, then by code point."""
    return sorted(drawings, key=lambda drawing: -1 if drawing.code_point is None else drawing.code_point)


def name_strings() -> dict[str, str]:
    postscript_name = f"{FAMILY_NAME}-{STYLE_NAME}"
    return {
        "copyright": COPYRIGHT,
        "familyName": FAMILY_NAME,
        "styleName": STYLE_NAME,
        "uniqueFontIdentifier": f"{postscript_name};{VERSION_TEXT.split()[-1]}",
        "fullName": f"{FAMILY_NAME} {STYLE_NAME}",
        "version": VERSION_TEXT,
        "psName": postscript_name,
        "manufacturer": "TESSERAVOLTIX developers",
    }


def setup_os2(builder: FontBuilder, code_points: list[int]) -> None:
    builder.setupOS2(
        version=4,
        fsType=0,                       # installable
        achVendID="NONE",
        fsSelection=0x40 | 0x80,        # regular, use the typo metrics
        usFirstCharIndex=min(code_points),
        usLastCharIndex=max(code_points),
        sTypoAscender=ASCENDER,
        sTypoDescender=DESCENDER,
        sTypoLineGap=0,
        usWinAscent=ASCENDER,
        usWinDescent=-DESCENDER,
        ulCodePageRange1=1,             # Latin 1
        sxHeight=X_HEIGHT,
        sCapHeight=CAP_HEIGHT,
        yStrikeoutSize=PIXEL,
        yStrikeoutPosition=3 * PIXEL,
        ySubscriptXSize=UNITS_PER_EM // 2,
        ySubscriptYSize=UNITS_PER_EM // 2,
        ySubscriptYOffset=PIXEL,
        ySuperscriptXSize=UNITS_PER_EM // 2,
        ySuperscriptYSize=UNITS_PER_EM // 2,
        ySuperscriptYOffset=3 * PIXEL,
    )


def build_font(drawings: list[GlyphDrawing]):
    """A TTFont from the drawings: glyf outlines, cmap format 4, no hinting, kerning or bitmaps."""
    check_drawings(drawings)
    drawings = ordered_drawings(drawings)
    names = [glyph_name(drawing) for drawing in drawings]
    character_map = {drawing.code_point: glyph_name(drawing)
                     for drawing in drawings if drawing.code_point is not None}

    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.updateHead(created=FONT_DATE, modified=FONT_DATE, lowestRecPPEM=8)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap(character_map)
    builder.setupGlyf({glyph_name(drawing): outline_glyph(drawing) for drawing in drawings})
    builder.setupHorizontalMetrics({glyph_name(drawing): horizontal_metrics(drawing) for drawing in drawings})
    builder.setupHorizontalHeader(ascent=ASCENDER, descent=DESCENDER, lineGap=0)
    builder.setupNameTable(name_strings())
    setup_os2(builder, sorted(character_map))
    builder.setupPost(underlinePosition=-PIXEL // 2, underlineThickness=PIXEL)
    return builder.font


def build_font_file(source_path: Path, output_path: Path) -> None:
    drawings = parse_glyph_source(source_path.read_text(encoding="ascii"))
    font = build_font(drawings)
    font.recalcTimestamp = False
    font.save(str(output_path), reorderTables=True)


def main(arguments: list[str]) -> int:
    if len(arguments) > 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source_path = Path(arguments[0]) if arguments else DEFAULT_SOURCE
    output_path = Path(arguments[1]) if len(arguments) > 1 else DEFAULT_OUTPUT
    try:
        build_font_file(source_path, output_path)
    except GlyphSourceError as error:
        print(f"{source_path}: {error}", file=sys.stderr)
        return 1
    print(f"wrote {output_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

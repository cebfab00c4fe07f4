# Writes the embedded font and colour chart as a C++ source, laid out as source/variables.h
# declares them. Plain C++ serves every compiler and format (the wasm assembler has no .incbin).
#   cmake -DFONT=MiniSet2.ttf -DPALETTE=palette.rgba -DOUTPUT=embedded_assets.cpp -P embed_assets.cmake

# The file's bytes as string literals, every byte escaped, 64 bytes to a line.
function(bytes_as_literal file variable)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "((\\\\x..){64})" "\\1\"\n    \"" escaped "${escaped}")
  set(${variable} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

file(SIZE "${FONT}" font_size)
file(SIZE "${PALETTE}" palette_size)
bytes_as_literal("${FONT}" font_bytes)
bytes_as_literal("${PALETTE}" palette_bytes)

# A string literal ends in a NUL, as the picture record's last byte and the font's spare one.
file(WRITE "${OUTPUT}.part" "// Made by assets/embed_assets.cmake from ${FONT} and ${PALETTE}.
#include \"variables.h\"

static_assert(${palette_size} == PALETTE_WIDTH * PALETTE_HEIGHT * 4, \"the colour chart is not PALETTE_WIDTH x PALETTE_HEIGHT RGBA\");

extern \"C\" const unsigned char MiniSet2_ttf[${font_size} + 1] =
    ${font_bytes};

extern \"C\" const unsigned int MiniSet2_ttf_size = ${font_size};

extern \"C\" const palette_image PALETTE_img = {PALETTE_WIDTH, PALETTE_HEIGHT, 4,
    ${palette_bytes}};
")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")

// A fixture holding the game's font, loaded through sftd afresh for each test, and ink helpers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/canvas.hpp"
#include "render/screens.hpp"
#include "sftd.h"

namespace test_support {

inline const std::vector<unsigned char>& game_font_bytes()
{
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream file(GAME_FONT_FILE, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
    }();
    return bytes;
}

class GameFont : public testing::Test {
protected:
    sftd_font* font = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(game_font_bytes().empty()) << "cannot read " << GAME_FONT_FILE;
        ASSERT_EQ(sftd_init(), 0);
        font = fresh_font();
        ASSERT_NE(font, nullptr);
    }
    void TearDown() override
    {
        for (sftd_font* loaded : loaded_) sftd_free_font(loaded);
        sftd_fini();
    }

    // Another font on the same bytes, with no glyph used yet.
    sftd_font* fresh_font()
    {
        sftd_font* loaded = sftd_load_font_mem(game_font_bytes().data(), unsigned(game_font_bytes().size()));
        loaded_.push_back(loaded);
        return loaded;
    }

private:
    std::vector<sftd_font*> loaded_;
};

// The font, with both screens fresh for each test.
class GameFontOnScreens : public GameFont {
protected:
    void SetUp() override
    {
        GameFont::SetUp();
        platform::reset_screens();
    }
    void TearDown() override
    {
        sf2d_fini();
        GameFont::TearDown();
    }
};

// The rows and columns holding pixels other than `paper`; empty when there are none.
struct InkBounds {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
};

inline InkBounds ink_bounds(const platform::Canvas& image, std::uint32_t paper)
{
    InkBounds bounds{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y) != paper) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y);
            }
    return bounds.right < 0 ? InkBounds{} : bounds;
}

}  // namespace test_support

#include "image/png_file.hpp"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "system/byte_count.hpp"

namespace platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void png_failed(png_structp png, png_const_charp message)
{
    // libpng wants no return from here; we leave through the setjmp set below.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

bool is_opaque(const RgbaImage& image)
{
    // Alpha is the fourth byte of each pixel, so the scan visits 3, 7, 11 and so on. An image
    // without pixels counts as opaque.
    for (std::size_t i = 3; i < image.bytes.size(); i += 4)
        if (image.bytes[i] != 255) return false;
    return true;
}

}  // namespace

RgbaImage read_png(const std::filesystem::path& file)
{
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) throw PngError(file.string() + ": cannot be opened");
    std::string error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, png_failed, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw PngError(file.string() + ": out of memory");
    }
    RgbaImage image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw PngError(file.string() + ": " + error);
    }
    png_init_io(png, in.get());
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const auto byte_count = checked_byte_count({image.width, image.height, 4});
    if (!byte_count) png_error(png, "the image is too large to hold in memory");
    image.bytes.resize(*byte_count);
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = image.bytes.data() + static_cast<std::size_t>(y) * image.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

namespace {

// The libpng part of a write, apart so that no local of the caller lives across its setjmp.
void encode_rows(std::FILE* out, const std::filesystem::path& file, int width, int height, int colour_type,
                 png_const_bytep* rows)
{
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_failed, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw PngError(file.string() + ": out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw PngError(file.string() + ": " + error);
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace

namespace {

void write_opened_png(std::FILE* out, const std::filesystem::path& file, const RgbaImage& image)
{
    const bool opaque = is_opaque(image);
    std::vector<std::uint8_t> rgb;
    if (opaque) {
        rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
        for (std::size_t p = 0, n = static_cast<std::size_t>(image.width) * image.height; p < n; ++p)
            for (int c = 0; c < 3; ++c) rgb[p * 3 + c] = image.bytes[p * 4 + c];
    }
    const int channels = opaque ? 3 : 4;
    const std::uint8_t* base = opaque ? rgb.data() : image.bytes.data();
    std::vector<png_const_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = base + static_cast<std::size_t>(y) * image.width * channels;
    encode_rows(out, file, image.width, image.height, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, rows.data());
}

bool is_regular_file(std::FILE* file)
{
    struct stat info {};
    // If fstat fails, the answer is false and write_png leaves the file in place.
    return ::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

namespace {

// `file` opened for writing from its start, made when missing, but not cut to nothing: a file
// there is written over in place and cut after the new bytes (cutting it to nothing first makes
// ext4 write it out when it is closed, which cost a frame dump more than encoding it). Null, with
// errno, when it cannot be opened.
File open_in_place(const std::filesystem::path& file)
{
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return nullptr;
    File out(::fdopen(descriptor, "wb"));
    if (!out) {
        const int error = errno;
        ::close(descriptor);
        errno = error;
    }
    return out;
}

// Opens `file`, lets `write` fill it and closes it; a file not written whole (a full disk) is
// removed, not left behind cut short or empty, while a device or a FIFO at the name stays (and
// is not cut).
template <typename Write>
void write_whole(const std::filesystem::path& file, Write write)
{
    File out = open_in_place(file);
    if (!out) throw PngError(file.string() + ": cannot be created (" + std::strerror(errno) + ")");
    const bool removable = is_regular_file(out.get());
    const auto write_failed = [&] { return PngError(file.string() + ": write failed (" + std::strerror(errno) + ")"); };
    try {
        write(out.get());
        if (std::fflush(out.get()) != 0 || std::ferror(out.get())) throw write_failed();
        if (removable && ::ftruncate(fileno(out.get()), ::ftello(out.get())) != 0) throw write_failed();
        if (std::fclose(out.release()) != 0) throw write_failed();
    } catch (const PngError&) {
        out.reset();
        if (removable) std::remove(file.c_str());
        throw;
    }
}

}  // namespace

void write_png(const std::filesystem::path& file, const RgbaImage& image)
{
    write_whole(file, [&](std::FILE* out) { write_opened_png(out, file, image); });
}

void write_png_file(const std::filesystem::path& file, std::span<const std::uint8_t> bytes)
{
    write_whole(file, [&](std::FILE* out) { std::fwrite(bytes.data(), 1, bytes.size(), out); });
}

}  // namespace platform

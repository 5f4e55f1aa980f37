/*
 * Converts between PNG bytes and a packed RGBA buffer through libpng, and gives bounds-checked
 * access to single pixels. A load finds the file, reads its bytes and has decodePNG fill a local
 * vector, which becomes the picture's own only on success. A save runs the other way: encodePNG
 * builds the bytes in memory, which then go to a temporary file and are renamed into place. In
 * both directions small callbacks feed libpng from memory, and its errors jump back to a setjmp
 * point that frees the libpng structs and the row table and clears the output.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <setjmp.h>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "image";
// Larger pictures are refused as damaged: 16384 x 16384 is 1 GB of pixels.
constexpr png_uint_32 kMaxSide = 16384;

// Borrows the caller's bytes. pos stays at or below size, so size - pos cannot wrap round.
struct ReadCursor {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// Delivers exactly n bytes or does not return at all, because png_error jumps out.
void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* cur = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that pos + n could hit. With size 40 and pos
    // 33, 7 bytes remain, so a request for 8 fails.
    if (cur->size - cur->pos < n)
        png_error(png, "unexpected end of data");
    std::memcpy(out, cur->data + cur->pos, n);
    cur->pos += n;
}

void writeToVector(png_structp png, png_bytep in, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + n);
}

// Without a flush function libpng may fall back on its own, which takes the io pointer for a FILE,
// while here it is a vector.
void flushNothing(png_structp) {}

// libpng reports errors by longjmp; the message is kept for the log line.
void onPngError(png_structp png, png_const_charp msg) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text)
        *text = msg ? msg : "unknown error";
    // An error handler must not return to libpng. The 1 is what setjmp then returns, which selects
    // the cleanup branch.
    png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

// Sets up conversions so that the accepted colour types all come out as 8-bit RGBA, then reads
// straight into `out` through a table of row pointers. w and h are written only on success.
bool decodePNG(const uint8_t* data, size_t size, int& w, int& h, std::vector<uint8_t>& out,
               std::string& error, int64_t maxPixels) {
    // The length test comes first because the signature check reads 8 bytes. It does not move the
    // cursor made below, so libpng still sees the file from its first byte.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    ReadCursor cur{data, size, 0};
    // Everything that must survive the longjmp lives outside this frame's locals.
    std::vector<png_bytep>* rows = new std::vector<png_bytep>();
    // Returns 0 on the first pass and 1 when onPngError jumps here. By then `error` holds the
    // message, so only the structs, the row table and partial pixels need clearing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete rows;
        out.clear();
        return false;
    }
    png_set_read_fn(png, &cur, readFromMemory);
    png_read_info(png, info);
    png_uint_32 pw = 0, ph = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &pw, &ph, &depth, &type, nullptr, nullptr, nullptr);
    // Tested before pixel memory is reserved, so a small file cannot claim a huge buffer. The
    // product is taken in 64 bits: with maxPixels 1000000, 1000 x 1000 passes and 1001 x 1000
    // fails.
    if (pw == 0 || ph == 0 || pw > kMaxSide || ph > kMaxSide ||
        (maxPixels > 0 && static_cast<int64_t>(pw) * ph > maxPixels)) {
        png_error(png, "picture size out of range");
    }
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // Scales low-depth grey to the full range: in a 1-bit picture the value 1 becomes 255.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // `type` is still the type stored in the file, so transparency from a tRNS chunk has to be
    // tested separately. Only pictures with neither source of alpha get an opaque fourth byte.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Applies the conversions to `info`, so the row size checked next is that of converted rows.
    png_read_update_info(png, info);
    // Each row gets exactly pw * 4 bytes in `out`; a longer one would run into the next row or
    // past the end.
    if (png_get_rowbytes(png, info) != pw * 4)
        png_error(png, "unsupported pixel format");
    // Sized once before the row pointers are taken, since a later reallocation would leave them
    // dangling.
    out.assign(static_cast<size_t>(pw) * ph * 4, 0);
    rows->resize(ph);
    for (png_uint_32 y = 0; y < ph; ++y)
        (*rows)[y] = out.data() + static_cast<size_t>(y) * pw * 4;
    png_read_image(png, rows->data());
    // Reads on to the end chunk, so a file cut off after its pixels still counts as damaged.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    delete rows;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

Image* Image::create() {
    return makeRef<Image>();
}

Image* Image::createWithFile(const std::string& file) {
    Image* img = create();
    if (img)
        img->initWithImageFile(file);
    return img;
}

Image* Image::createWithRGBA(int width, int height, const uint8_t* rgba) {
    Image* img = create();
    if (!img)
        return nullptr;
    if (width > 0 && height > 0) {
        if (rgba) {
            img->initWithRawData(rgba, width, height);
        } else {
            // Filled in directly because initWithRawData rejects null. A 2 x 3 picture gets 24
            // zero bytes, which is transparent black.
            img->width_ = width;
            img->height_ = height;
            img->data_.assign(static_cast<size_t>(width) * height * 4, 0);
        }
    }
    return img;
}

bool Image::initWithImageFile(const std::string& file) {
    width_ = height_ = 0;
    data_.clear();
    path_.clear();
    const std::string full = FileUtils::getInstance().findPath(file);
    if (full.empty()) {
        logError(kTag, "cannot decode \"" + file + "\": file not found");
        return false;
    }
    const auto bytes = FileUtils::getInstance().readAll(full);
    if (!bytes) {
        logError(kTag, "cannot decode \"" + file + "\": file not readable");
        return false;
    }
    if (!initWithImageData(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), full)) {
        return false;
    }
    // Set last, so a failed load leaves the path empty.
    path_ = full;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& what) {
    width_ = height_ = 0;
    data_.clear();
    std::string error;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // Null is tested before decoding, and `error` has no text in that case, hence the separate
    // message below.
    if (!data || !decodePNG(data, size, w, h, pixels, error)) {
        logError(kTag, "cannot decode \"" + what + "\": " + (data ? error : "no data"));
        return false;
    }
    width_ = w;
    height_ = h;
    data_ = std::move(pixels);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    width_ = height_ = 0;
    data_.clear();
    if (!rgba || width <= 0 || height <= 0)
        return false;
    width_ = width;
    height_ = height;
    data_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

Color4B Image::getPixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_)
        return {0, 0, 0, 0};
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The cast makes the product
    // size_t rather than int.
    const uint8_t* p = data_.data() + (static_cast<size_t>(row) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int row, Color4B c) {
    if (x < 0 || row < 0 || x >= width_ || row >= height_)
        return;
    uint8_t* p = data_.data() + (static_cast<size_t>(row) * width_ + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

std::vector<uint8_t> Image::encodePNG() const {
    std::vector<uint8_t> out;
    if (isEmpty())
        return out;
    std::string error;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    if (!png)
        return out;
    png_infop info = png_create_info_struct(png);
    auto* rows = new std::vector<png_bytep>();
    // A null info skips setjmp and shares the cleanup branch with later errors. Callers see either
    // failure as an empty vector.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        delete rows;
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are written on the main thread: favour speed over size.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // The rows point into the picture's own pixels without a copy; the const cast is there because
    // libpng's row type is mutable.
    rows->resize(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        (*rows)[static_cast<size_t>(y)] =
            const_cast<png_bytep>(data_.data() + static_cast<size_t>(y) * width_ * 4);
    }
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    delete rows;
    return out;
}

bool Image::saveToFile(const std::string& path) const {
    if (isEmpty()) {
        logError(kTag, "not saving \"" + path + "\": the picture is empty");
        return false;
    }
    const std::vector<uint8_t> bytes = encodePNG();
    if (bytes.empty()) {
        logError(kTag, "cannot encode \"" + path + "\"");
        return false;
    }
    // Written next to the target and renamed over it, so a full disk never leaves a
    // truncated picture in place of a good one.
    const std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logError(kTag, "cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // fwrite may only have filled the stream's buffer, so the flush is what brings out a full
    // disk. The close is a separate statement so that it runs even after a failed write.
    const bool ok = written == bytes.size() && std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        logError(kTag, "cannot write \"" + path + "\": " + std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, so the temporary file can still be
    // removed below.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        logError(kTag, "cannot write \"" + path + "\": " + ec.message());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

// Decoding of the pictures that particle files embed: base64 text, optionally gzip'ed,
// holding a PNG or a TIFF.

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/particles/ParticleDescription.h"
#include "engine/render/Image.h"

namespace engine {

// Collects 6 bits per character and emits a byte whenever 8 are available. For "TW" the values 19
// and 22 make 12 bits; the upper 8 are 77, 'M', and 4 bits stay for the next character. Spaces,
// tabs and line breaks are skipped, and any other character outside the alphabet gives nullopt.
// Padding isn't required, and leftover bits at the end are dropped.
std::optional<std::string> decodeBase64(std::string_view text) {
    // Maps each byte to its 6-bit value or -1. Built once, on the first call.
    static const auto kTable = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(alphabet[i])] = i;
        return t;
    }();
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding)
            return std::nullopt;  // data after the padding
        const int v = kTable[c];
        if (v < 0)
            return std::nullopt;
        // Older bits are shifted out at the top without harm, since no more than the lowest 13 are
        // still needed here.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    return out;
}

// Unpacks in pieces of 16 KiB until zlib reports the end of the stream. Corrupt, truncated or
// empty input gives nullopt, as does output larger than `maxBytes`. Bytes after the end of the
// stream are ignored.
std::optional<std::string> inflateData(std::string_view data, size_t maxBytes) {
    z_stream zs{};
    // 15 + 32: detect gzip or zlib headers.
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buf, sizeof buf - zs.avail_out);
        // Checked after each piece, so the output can pass the limit by at most one buffer before
        // unpacking stops. This bounds memory when a small input expands enormously.
        if (out.size() > maxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // A full output buffer is not treated as the end even with no input left, because zlib may
        // still hold output for the next round.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_DATA_ERROR;  // input ended before the stream did
            break;
        }
    }
    // Every way out of the loop comes through here, so zlib's state is freed on errors too; rc
    // then tells whether the stream was complete.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

namespace {

// Failure is signalled by a default-constructed picture; the reason goes to `error` when the
// caller gave one.
DecodedImage failWith(std::string* error, const std::string& why) {
    if (error)
        *error = why;
    return {};
}

DecodedImage decodePng(std::string_view bytes, std::string* error) {
    DecodedImage out;
    std::string why;
    if (!decodePNG(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.width,
                   out.height, out.rgba, why, ParticleReader::kMaxPixels))
        return failWith(error, "bad PNG: " + why);
    return out;
}

// libtiff reads from memory through these procedures.
struct TiffSource {
    std::string_view data;
    toff_t pos = 0;
};

tsize_t tiffRead(thandle_t h, tdata_t buf, tsize_t size) {
    auto* s = static_cast<TiffSource*>(h);
    // A seek may have moved pos beyond the data. Without this test the unsigned subtraction below
    // would wrap to a huge count.
    if (s->pos >= s->data.size())
        return 0;
    auto n = std::min<toff_t>(static_cast<toff_t>(size), s->data.size() - s->pos);
    std::memcpy(buf, s->data.data() + s->pos, n);
    s->pos += n;
    return static_cast<tsize_t>(n);
}
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t) {
    return 0;
}
// Offsets are unsigned, so a backward seek arrives as a wrapped value and the addition wraps back:
// position 100 with an offset of -4 gives 96. Positions beyond the end are accepted here and make
// tiffRead() return 0.
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    toff_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->data.size() : 0;
    s->pos = base + off;
    return s->pos;
}
int tiffClose(thandle_t) {
    return 0;
}
toff_t tiffSize(thandle_t h) {
    return static_cast<TiffSource*>(h)->data.size();
}
// Returning 0 says that mapping isn't available, so the data comes through tiffRead(). The "m" in
// the open mode asks for the same.
int tiffMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// Opens the bytes as a TIFF, checks size and format, lets libtiff convert the picture to RGBA,
// then rewrites it as straight-alpha bytes. Each exit after a successful open closes the handle
// first.
DecodedImage decodeTiff(std::string_view bytes, std::string* error) {
    // libtiff reports through global handlers; keep it quiet, we report ourselves.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TiffSource src{bytes, 0};
    TIFF* tif = TIFFClientOpen("embedded", "rm", &src, tiffRead, tiffWrite, tiffSeek, tiffClose,
                               tiffSize, tiffMap, tiffUnmap);
    if (!tif)
        return failWith(error, "bad TIFF");
    // Start at 0 because TIFFGetField() leaves them untouched when the tag is missing; the size
    // check then refuses the picture. That check also comes before the raster is allocated.
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    if (w == 0 || h == 0 || static_cast<int64_t>(w) * h > ParticleReader::kMaxPixels) {
        TIFFClose(tif);
        return failWith(error, "bad TIFF size");
    }
    char emsg[1024] = "";
    if (!TIFFRGBAImageOK(tif, emsg)) {
        TIFFClose(tif);
        return failWith(error, std::string("unsupported TIFF: ") + emsg);
    }
    std::vector<uint32_t> raster(static_cast<size_t>(w) * h);
    // Asks for the top row first, whatever row order the file uses. Each raster element packs one
    // pixel, taken apart below with libtiff's own macros.
    const int ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    if (!ok)
        return failWith(error, "damaged TIFF data");
    DecodedImage out;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.rgba.resize(raster.size() * 4);
    for (size_t i = 0; i < raster.size(); ++i) {
        const uint32_t p = raster[i];
        const uint32_t a = TIFFGetA(p);
        uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        // libtiff hands out premultiplied colour; the engine keeps straight alpha.
        if (a > 0 && a < 255) {
            r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        out.rgba[i * 4 + 0] = static_cast<uint8_t>(r);
        out.rgba[i * 4 + 1] = static_cast<uint8_t>(g);
        out.rgba[i * 4 + 2] = static_cast<uint8_t>(b);
        out.rgba[i * 4 + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

}  // namespace

// Chooses the decoder by the leading signature bytes, with the length tested first so that short
// input isn't read past its end. Compressed data must already be unpacked, as a gzip header
// matches neither format.
DecodedImage decodeImageBytes(std::string_view bytes, std::string* error) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
        return decodePng(bytes, error);
    // The two TIFF signatures stand for little-endian ("II") and big-endian ("MM") files. The
    // length of 4 is given explicitly because they contain a zero byte.
    if (bytes.size() >= 4 &&
        (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0))
        return decodeTiff(bytes, error);
    return failWith(error, "neither a PNG nor a TIFF picture");
}

}  // namespace engine

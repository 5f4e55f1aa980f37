#pragma once
// A decoded picture in memory: RGBA, 8 bits per channel, straight (not premultiplied)
// alpha, rows from top to bottom, no padding between rows. So pixel (x, row) starts at
// byte (row * width + x) * 4, in the order R, G, B, A. Callers (the paint engine) read and
// write these bytes directly; the layout is part of the contract.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {

class Image : public Ref {
public:
    // An empty picture (0 x 0).
    static Image* create();
    // Decodes a PNG found through the asset search paths (or an absolute path). A file
    // that cannot be found or decoded gives an empty picture and one log line naming it.
    static Image* createWithFile(const std::string& file);
    // A copy of width x height RGBA pixels laid out as above; null data gives a
    // transparent picture.
    static Image* createWithRGBA(int width, int height, const uint8_t* rgba = nullptr);

    Image() = default;
    bool init() { return true; }

    // The init functions replace the content. On failure the picture is left empty.
    bool initWithImageFile(const std::string& file);
    // PNG bytes in memory; `what` names the source in the log line when decoding fails.
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& what = "memory");
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    [[nodiscard]] int getWidth() const { return width_; }
    [[nodiscard]] int getHeight() const { return height_; }
    [[nodiscard]] bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    [[nodiscard]] uint8_t* getData() { return data_.data(); }
    [[nodiscard]] const uint8_t* getData() const { return data_.data(); }
    [[nodiscard]] size_t getDataLen() const { return data_.size(); }
    [[nodiscard]] bool hasAlpha() const { return true; }
    // The file the picture was decoded from, if any.
    [[nodiscard]] const std::string& getFilePath() const { return path_; }

    // Pixel at column x, row y counted from the top. Out of range gives transparent black.
    [[nodiscard]] Color4B getPixel(int x, int row) const;
    void setPixel(int x, int row, Color4B c);

    // Writes a PNG with alpha. False (and a log line) when the file cannot be written;
    // an existing file at that path is replaced only by a complete new one.
    bool saveToFile(const std::string& path) const;
    // The PNG bytes the file would hold; empty when the picture is empty.
    [[nodiscard]] std::vector<uint8_t> encodePNG() const;

private:
    friend class Texture;
    friend class Compositor;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
    std::string path_;
};

// The engine's one PNG decoder (pictures, and the pictures particle files embed): PNG bytes
// to straight RGBA rows top to bottom as Image holds them. False, with the reason in
// `error`, for bytes that are no PNG or are damaged, or for a picture wider or higher than
// 16384 pixels or, when `maxPixels` is above 0, with more pixels than that.
bool decodePNG(const uint8_t* data, size_t size, int& width, int& height,
               std::vector<uint8_t>& rgba, std::string& error, int64_t maxPixels = 0);

}  // namespace engine

// Writes pictures as PNG files, without a library: the image data goes into
// stored (uncompressed) deflate blocks, which every PNG reader takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vellimor::test {

// A picture of Width × Height pixels, row by row from the top, each pixel
// as blue, green, red and an unused byte (as a 32-bit GDI bitmap holds it).
struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bgrx;
};

// Writes picture to path as an RGB PNG file; false when it cannot be written.
bool WritePng(const std::filesystem::path& path, const TPicture& picture);

} // namespace vellimor::test

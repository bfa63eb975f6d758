// make_button_bitmaps FOLDER: writes button_up.bmp and button_down.bmp, the two looks of the
// layout group buttons, as 24-bit BMP files.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int width = 160;
constexpr int height = 32;
constexpr int bevel = 2;

struct Rgb {
    int red;
    int green;
    int blue;
};

// A face shaded from top to bottom, with a light and a dark edge: raised when the light edge
// is at the top left, pressed when it is at the bottom right.
struct ButtonLook {
    Rgb face_top;
    Rgb face_bottom;
    Rgb light_edge;
    Rgb dark_edge;
    bool pressed;
};

Rgb pixel_of(const ButtonLook& look, int x, int y)
{
    const bool top_left_edge = x < bevel || y < bevel;
    const bool bottom_right_edge = x >= width - bevel || y >= height - bevel;
    if (top_left_edge || bottom_right_edge) {
        const bool lit = top_left_edge != look.pressed;
        return lit ? look.light_edge : look.dark_edge;
    }
    const double t = double(y) / (height - 1);
    auto mix = [t](int a, int b) { return int(a + (b - a) * t + 0.5); };
    return {mix(look.face_top.red, look.face_bottom.red), mix(look.face_top.green, look.face_bottom.green),
            mix(look.face_top.blue, look.face_bottom.blue)};
}

void put_u16(std::vector<std::uint8_t>& bytes, unsigned value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put_u32(std::vector<std::uint8_t>& bytes, unsigned value)
{
    put_u16(bytes, value & 0xFFFF);
    put_u16(bytes, value >> 16);
}

std::vector<std::uint8_t> bmp_bytes(const ButtonLook& look)
{
    const unsigned row_size = (width * 3 + 3) / 4 * 4;
    const unsigned pixel_bytes = row_size * height;
    std::vector<std::uint8_t> bytes{'B', 'M'};
    put_u32(bytes, 54 + pixel_bytes);  // file size
    put_u32(bytes, 0);
    put_u32(bytes, 54);  // offset of the pixels
    put_u32(bytes, 40);  // BITMAPINFOHEADER
    put_u32(bytes, width);
    put_u32(bytes, height);
    put_u16(bytes, 1);   // planes
    put_u16(bytes, 24);  // bits per pixel
    put_u32(bytes, 0);   // no compression
    put_u32(bytes, pixel_bytes);
    put_u32(bytes, 2835);  // 72 dpi
    put_u32(bytes, 2835);
    put_u32(bytes, 0);
    put_u32(bytes, 0);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < width; ++x) {
            const Rgb colour = pixel_of(look, x, y);
            bytes.push_back(static_cast<std::uint8_t>(colour.blue));
            bytes.push_back(static_cast<std::uint8_t>(colour.green));
            bytes.push_back(static_cast<std::uint8_t>(colour.red));
        }
        bytes.resize(bytes.size() + row_size - width * 3, 0);
    }
    return bytes;
}

bool write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_button_bitmaps FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const ButtonLook up{{70, 70, 120}, {34, 34, 68}, {130, 130, 190}, {17, 17, 34}, false};
    const ButtonLook down{{30, 30, 60}, {60, 60, 110}, {110, 110, 170}, {10, 10, 20}, true};
    if (!write_file(folder / "button_up.bmp", bmp_bytes(up)) ||
        !write_file(folder / "button_down.bmp", bmp_bytes(down))) {
        std::cerr << "make_button_bitmaps: cannot write into " << folder.string() << '\n';
        return 1;
    }
    return 0;
}

// The fast PNG reader: the same pixels as the general decoder for every kind of picture it
// takes, and a clean refusal of what it does not take or what is damaged.

#include "engine/render/png_reader.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/sprite.h"

namespace enginetest {
namespace {

// ARGB8888 pixels of a decoded surface, row by row.
std::vector<uint32_t> Argb(SDL_Surface* s) {
    std::vector<uint32_t> out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            size_t(y) * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// What the general decoder makes of `bytes`, converted as the engine converts it.
std::vector<uint32_t> ByGeneralDecoder(const std::string& bytes) {
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) return {};
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::vector<uint32_t> out = Argb(argb);
    SDL_FreeSurface(argb);
    return out;
}

struct Read {
    std::vector<uint32_t> pixels;
    bool taken = false, opaque = false;
};

Read ByFastReader(const std::string& bytes) {
    engine::PngPixels p = engine::ReadPng(bytes);
    Read r{Argb(p.surface), p.surface != nullptr, p.opaque};
    SDL_FreeSurface(p.surface);
    return r;
}

void Be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Be32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    Be32(png, libdeflate_crc32(0, body.data(), body.size()));
}

// A small PNG writer, so each colour type and each row filter can be made on purpose.
// `samples` holds the unfiltered rows; row y is written with filter filters[y % size].
struct PngSpec {
    int width = 0, height = 0, colorType = 6, depth = 8, interlace = 0;
    std::vector<uint8_t> samples;
    std::vector<int> filters{0};
    std::string palette, transparency;  // raw PLTE / tRNS bodies
    int idatPieces = 1;
    int claimedHeight = 0;  // the header's height when not 0, to make it disagree with the data
};

int Channels(int colorType) {
    return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
}

uint8_t PaethOf(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

std::string Encode(const PngSpec& s) {
    const int n = Channels(s.colorType) * s.depth / 8;  // bytes per pixel
    const size_t stride = size_t(s.width) * n;
    std::string raw;
    for (int y = 0; y < s.height; ++y) {
        const int f = s.filters[size_t(y) % s.filters.size()];
        raw.push_back(char(f));
        const uint8_t* row = s.samples.data() + y * stride;
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= size_t(n) ? row[i - n] : 0, b = up ? up[i] : 0,
                      c = up && i >= size_t(n) ? up[i - n] : 0;
            const int predictor = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2
                                : f == 4 ? PaethOf(a, b, c) : 0;
            raw.push_back(char(uint8_t(row[i] - predictor)));
        }
    }
    libdeflate_compressor* z = libdeflate_alloc_compressor(6);
    std::string packed(libdeflate_zlib_compress_bound(z, raw.size()), '\0');
    packed.resize(libdeflate_zlib_compress(z, raw.data(), raw.size(), packed.data(), packed.size()));
    libdeflate_free_compressor(z);

    std::string png("\x89PNG\r\n\x1a\n", 8), header;
    Be32(header, uint32_t(s.width));
    Be32(header, uint32_t(s.claimedHeight ? s.claimedHeight : s.height));
    header += {char(s.depth), char(s.colorType), 0, 0, char(s.interlace)};
    Chunk(png, "IHDR", header);
    if (!s.palette.empty()) Chunk(png, "PLTE", s.palette);
    if (!s.transparency.empty()) Chunk(png, "tRNS", s.transparency);
    const size_t piece = packed.size() / size_t(s.idatPieces) + 1;
    for (size_t at = 0; at < packed.size(); at += piece) Chunk(png, "IDAT", packed.substr(at, piece));
    Chunk(png, "IEND", "");
    return png;
}

// Noisy samples with runs, so every filter has something to predict.
std::vector<uint8_t> Samples(size_t count, uint32_t seed, bool opaqueAlpha = false, int n = 4) {
    std::mt19937 random(seed);
    std::vector<uint8_t> v(count);
    for (size_t i = 0; i < count; ++i) {
        v[i] = random() % 3 == 0 && i > 0 ? v[i - 1] : uint8_t(random());
        if (opaqueAlpha && i % size_t(n) == size_t(n - 1)) v[i] = 255;
    }
    return v;
}

TEST(PngReader, EveryColourTypeAndFilterGivesTheGeneralDecodersPixels) {
    struct Case {
        const char* name;
        int colorType;
        bool opaque;
    };
    const Case cases[] = {{"grey", 0, true},       {"RGB", 2, true},
                          {"palette", 3, false},   {"grey and alpha", 4, false},
                          {"RGBA", 6, false},      {"RGBA, all opaque", 6, true}};
    for (const Case& c : cases) {
        PngSpec s;
        s.width = 37;  // odd, so rows do not line up with any vector width
        s.height = 23;
        s.colorType = c.colorType;
        s.filters = {0, 1, 2, 3, 4, 4, 2};
        const int n = Channels(c.colorType);
        s.samples = Samples(size_t(s.width) * s.height * n, 7, c.opaque, n);
        if (c.colorType == 3) {
            for (int i = 0; i < 256; ++i) s.palette += {char(i), char(255 - i), char(i * 7)};
            for (int i = 0; i < 200; ++i) s.transparency += char(i % 3 ? 255 : i);
        }
        const std::string png = Encode(s);
        const std::vector<uint32_t> expected = ByGeneralDecoder(png);
        ASSERT_EQ(expected.size(), size_t(s.width) * s.height) << c.name;
        const Read got = ByFastReader(png);
        ASSERT_TRUE(got.taken) << c.name;
        EXPECT_EQ(got.pixels, expected) << c.name;
        const bool allOpaque = std::all_of(expected.begin(), expected.end(),
                                           [](uint32_t p) { return p >> 24 == 0xFF; });
        EXPECT_EQ(got.opaque, allOpaque) << c.name;
    }
}

TEST(PngReader, DataSplitOverSeveralChunksReadsAsOne) {
    PngSpec s;
    s.width = 64;
    s.height = 40;
    s.filters = {4, 1};
    s.samples = Samples(64 * 40 * 4, 3);
    s.idatPieces = 5;
    const std::string png = Encode(s);
    const Read got = ByFastReader(png);
    ASSERT_TRUE(got.taken);
    EXPECT_EQ(got.pixels, ByGeneralDecoder(png));
}

// Declined files go to the general decoder, which reads what it can and says what is wrong.
TEST(PngReader, DeclinesWhatItDoesNotTakeAndWhatIsDamaged) {
    PngSpec good;
    good.width = 20;
    good.height = 12;
    good.filters = {4, 2, 1};
    good.samples = Samples(20 * 12 * 4, 11);
    const std::string png = Encode(good);
    ASSERT_TRUE(ByFastReader(png).taken);

    PngSpec interlaced = good, deep = good, keyed = good;
    interlaced.interlace = 1;
    deep.depth = 16;
    deep.samples = Samples(20 * 12 * 8, 1);
    keyed.colorType = 2;
    keyed.samples = Samples(20 * 12 * 3, 2);
    keyed.transparency = std::string(6, '\0');

    const size_t idat = png.find("IDAT");
    std::string badCrc = png, badFilter = Encode([&] {
        PngSpec s = good;
        s.filters = {9};
        return s;
    }());
    badCrc[idat + 10] ^= 0x40;
    PngSpec tooMuch = good, tooLittle = good;
    tooMuch.claimedHeight = 11;
    tooLittle.claimedHeight = 13;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"interlaced", Encode(interlaced)},
        {"16-bit samples", Encode(deep)},
        {"RGB with a colour key", Encode(keyed)},
        {"a damaged chunk", badCrc},
        {"an unknown row filter", badFilter},
        {"cut in the middle", png.substr(0, png.size() / 2)},
        {"only the signature", png.substr(0, 8)},
        {"more rows than the header says", Encode(tooMuch)},
        {"fewer rows than the header says", Encode(tooLittle)},
        {"not a PNG", std::string("GIF89a") + std::string(40, 'x')},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(ByFastReader(c.bytes).taken) << c.name;
    // What it declines but is a sound picture still decodes through the engine.
    std::string error;
    EXPECT_TRUE(engine::ImageData::Decode(Encode(deep), error)) << error;
    EXPECT_TRUE(engine::ImageData::Decode(Encode(keyed), error)) << error;
}

// The shipped pictures, a spread of them: the fast reader takes each and draws what the general
// decoder draws.
TEST(PngReader, ShippedPicturesReadTheSameByBothDecoders) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    const fs::path root = fs::path(QUOVA_DEFAULT_ASSET_DIR) / "resources";
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().extension() == ".png") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 20u);
    for (size_t i = 0; i < files.size(); i += 6) {
        std::ifstream in(files[i], std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const Read got = ByFastReader(bytes.str());
        ASSERT_TRUE(got.taken) << files[i];
        EXPECT_EQ(got.pixels, ByGeneralDecoder(bytes.str())) << files[i];
    }
}

}  // namespace
}  // namespace enginetest

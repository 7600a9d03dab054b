#include "engine/render/png_reader.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace engine {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Beyond this the general decoder decides (the sprite loader caps sides at 16384 anyway).
constexpr uint64_t kMaxRawBytes = uint64_t(1) << 30;

uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

struct Header {
    uint32_t width = 0, height = 0;
    int colorType = 0;
    int channels = 0;  // bytes per pixel, all samples 8-bit
};

struct Chunks {
    Header header;
    std::string_view idat;  // the one IDAT, or `joined` when the data spans several
    std::string joined;
    uint32_t palette[256] = {};  // ARGB8888, alpha from tRNS
    int paletteSize = 0;
};

int Channels(int colorType) {
    switch (colorType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette index
        case 4: return 2;  // grey, alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

// Walks the chunks up to IEND, checking each one's CRC; false for anything this reader leaves
// to the general decoder.
bool ReadChunks(std::string_view b, Chunks& out) {
    if (b.size() < 8 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
    const auto* base = reinterpret_cast<const unsigned char*>(b.data());
    size_t at = 8;
    bool haveHeader = false, sawIdat = false, idatEnded = false;
    int idatCount = 0;
    while (true) {
        if (b.size() - at < 12) return false;
        const uint32_t length = Be32(base + at);
        if (length > b.size() - at - 12) return false;
        const unsigned char* type = base + at + 4;
        const unsigned char* data = type + 4;
        if (libdeflate_crc32(0, type, length + 4) != Be32(data + length)) return false;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!haveHeader && name != "IHDR") return false;
        if (sawIdat && name != "IDAT") idatEnded = true;
        if (name == "IHDR") {
            if (haveHeader || length != 13) return false;
            Header& h = out.header;
            h.width = Be32(data);
            h.height = Be32(data + 4);
            h.colorType = data[9];
            h.channels = Channels(h.colorType);
            // 8-bit samples, the only compression and filter methods, no interlacing.
            if (data[8] != 8 || h.channels == 0 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            if (h.width == 0 || h.height == 0) return false;
            haveHeader = true;
        } else if (name == "PLTE") {
            if (length % 3 != 0 || length / 3 > 256 || sawIdat) return false;
            out.paletteSize = int(length / 3);
            for (int i = 0; i < out.paletteSize; ++i)
                out.palette[i] = 0xFF000000u | (uint32_t(data[3 * i]) << 16) |
                                 (uint32_t(data[3 * i + 1]) << 8) | data[3 * i + 2];
        } else if (name == "tRNS") {
            // A colour key on grey or RGB pictures is left to the general decoder.
            if (out.header.colorType != 3 || length > uint32_t(out.paletteSize)) return false;
            for (uint32_t i = 0; i < length; ++i)
                out.palette[i] = (out.palette[i] & 0x00FFFFFFu) | (uint32_t(data[i]) << 24);
        } else if (name == "IDAT") {
            if (idatEnded) return false;
            if (idatCount++ == 0) {
                out.idat = std::string_view(reinterpret_cast<const char*>(data), length);
            } else {
                if (idatCount == 2) out.joined.assign(out.idat);
                out.joined.append(reinterpret_cast<const char*>(data), length);
            }
            sawIdat = true;
        } else if (name == "IEND") {
            break;
        } else if (!(type[0] & 0x20)) {
            return false;  // an unknown critical chunk
        }
        at += size_t(length) + 12;
    }
    if (!sawIdat) return false;
    if (idatCount > 1) out.idat = out.joined;
    return out.header.colorType != 3 || out.paletteSize > 0;
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return uint8_t(a);
    return uint8_t(pb <= pc ? b : c);
}

// The Paeth filter a whole pixel at a time, its channels in the lanes of one small vector and
// without branches: per byte, the choice of neighbour is data-dependent and mispredicts, and
// the chain from each pixel to the next made it the slowest part of reading a picture.
using Lanes = int16_t __attribute__((vector_size(8)));

template <int N>
Lanes Load(const uint8_t* p) {
    Lanes v = {p[0], 0, 0, 0};
    if constexpr (N > 1) v[1] = p[1];
    if constexpr (N > 2) v[2] = p[2];
    if constexpr (N > 3) v[3] = p[3];
    return v;
}

Lanes Abs(Lanes x) {
    const Lanes sign = x >> 15;
    return (x ^ sign) - sign;
}

template <int N>
void PaethRow(uint8_t* row, const uint8_t* prior, size_t bytes) {
    for (size_t i = 0; i < N; ++i) row[i] = uint8_t(row[i] + prior[i]);
    Lanes a = Load<N>(row), c = Load<N>(prior);
    for (size_t i = N; i < bytes; i += N) {
        const Lanes b = Load<N>(prior + i);
        const Lanes pa = Abs(b - c), pb = Abs(a - c), pc = Abs(a + b - c - c);
        const Lanes useB = pb <= pc;
        const Lanes bc = (useB & b) | (~useB & c);
        const Lanes useA = (pa <= pb) & (pa <= pc);
        const Lanes next = ((useA & a) | (~useA & bc)) + Load<N>(row + i);
        for (int k = 0; k < N; ++k) row[i + k] = uint8_t(next[k]);
        a = next & 0xFF;
        c = b;
    }
}

// Undoes one row's filter in place. `prior` is the row above, already undone (zeros for the
// first row). The byte count per pixel is a template argument so the loops unroll.
template <int N>
bool Unfilter(int filter, uint8_t* row, const uint8_t* prior, size_t bytes) {
    switch (filter) {
        case 0: return true;
        case 1:
            for (size_t i = N; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - N]);
            return true;
        case 2:
            for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < N; ++i) row[i] = uint8_t(row[i] + (prior[i] >> 1));
            for (size_t i = N; i < bytes; ++i)
                row[i] = uint8_t(row[i] + ((row[i - N] + prior[i]) >> 1));
            return true;
        case 4:
            if constexpr (N >= 3) {
                PaethRow<N>(row, prior, bytes);
            } else {
                for (size_t i = 0; i < N; ++i) row[i] = uint8_t(row[i] + prior[i]);
                for (size_t i = N; i < bytes; ++i)
                    row[i] = uint8_t(row[i] + Paeth(row[i - N], prior[i], prior[i - N]));
            }
            return true;
        default: return false;
    }
}

bool UnfilterRow(int channels, int filter, uint8_t* row, const uint8_t* prior, size_t bytes) {
    switch (channels) {
        case 1: return Unfilter<1>(filter, row, prior, bytes);
        case 2: return Unfilter<2>(filter, row, prior, bytes);
        case 3: return Unfilter<3>(filter, row, prior, bytes);
        default: return Unfilter<4>(filter, row, prior, bytes);
    }
}

// One undone row to ARGB8888; false once any pixel is not fully opaque (`opaque` keeps it).
void ToArgb(const Chunks& c, const uint8_t* in, uint32_t* out, uint32_t width, bool& opaque) {
    uint32_t alphaAll = 0xFF;
    switch (c.header.colorType) {
        case 0:
            for (uint32_t x = 0; x < width; ++x)
                out[x] = 0xFF000000u | (uint32_t(in[x]) * 0x010101u);
            break;
        case 2:
            for (uint32_t x = 0; x < width; ++x, in += 3)
                out[x] = 0xFF000000u | (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
            break;
        case 3:
            for (uint32_t x = 0; x < width; ++x) {
                // An index past the palette is black, as the general decoder draws it.
                const uint32_t v = in[x] < c.paletteSize ? c.palette[in[x]] : 0xFF000000u;
                alphaAll &= v >> 24;
                out[x] = v;
            }
            break;
        case 4:
            for (uint32_t x = 0; x < width; ++x, in += 2) {
                alphaAll &= in[1];
                out[x] = (uint32_t(in[1]) << 24) | (uint32_t(in[0]) * 0x010101u);
            }
            break;
        default:
            for (uint32_t x = 0; x < width; ++x, in += 4) {
                alphaAll &= in[3];
                out[x] = (uint32_t(in[3]) << 24) | (uint32_t(in[0]) << 16) |
                         (uint32_t(in[1]) << 8) | in[2];
            }
            break;
    }
    if (alphaAll != 0xFF) opaque = false;
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

PngPixels ReadPng(std::string_view bytes) {
    Chunks c;
    if (!ReadChunks(bytes, c)) return {};
    const Header& h = c.header;
    const uint64_t stride = uint64_t(h.width) * uint64_t(h.channels);
    const uint64_t raw = (stride + 1) * h.height;
    if (raw > kMaxRawBytes || h.width > uint32_t(SDL_MAX_SINT32 / 4) ||
        h.height > uint32_t(SDL_MAX_SINT32))
        return {};

    std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return {};
    // Not zeroed: every byte is written by the inflate, which must fill the buffer exactly.
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[raw]);
    if (!data) return {};
    if (libdeflate_zlib_decompress(inflater.get(), c.idat.data(), c.idat.size(), data.get(),
                                   size_t(raw), nullptr) != LIBDEFLATE_SUCCESS)
        return {};

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(h.width), int(h.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    // The row above the first is zeros.
    std::unique_ptr<uint8_t[]> zeros(new (std::nothrow) uint8_t[stride]());
    if (!zeros) {
        SDL_FreeSurface(s);
        return {};
    }
    bool opaque = true;
    const uint8_t* prior = zeros.get();
    for (uint32_t y = 0; y < h.height; ++y) {
        uint8_t* line = data.get() + y * (stride + 1);
        uint8_t* row = line + 1;
        if (!UnfilterRow(h.channels, line[0], row, prior, size_t(stride))) {
            SDL_FreeSurface(s);
            return {};
        }
        ToArgb(c, row, reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                   size_t(y) * size_t(s->pitch)),
               h.width, opaque);
        prior = row;
    }
    return {s, opaque};
}

}  // namespace engine

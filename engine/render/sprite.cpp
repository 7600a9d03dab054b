/*
 * Turns picture bytes into SDL surfaces and wraps them in sprites. A PNG with a plausible header
 * is kept as bytes plus its size and decoded later, singly in DecodeKept or in parallel in
 * DecodeTogether; other pictures are decoded at load. ReleasePixels can drop a surface again as
 * long as the bytes are there to rebuild it. These methods are const yet change the surface and
 * cached answers, without a lock. Sprite::LoadResource runs the path from resource file to sprite
 * and applies the optional metadata.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/field_codecs.h"
#include "engine/core/log.h"
#include "engine/render/color_byte.h"
#include "engine/render/png_reader.h"

namespace engine {
namespace {

// Atomic, so images constructed on different threads get different ids. The temporary image made
// in DecodeKept takes one too, so ids can have gaps.
std::atomic<uint64_t> gNextImageId{1};

// Whether every pixel of `r` (within `s`) has alpha 255.
bool RectOpaque(SDL_Surface* s, const SDL_Rect& r) {
    if (!s) return false;
    // No alpha mask means the format stores no alpha at all.
    if (s->format->Amask == 0) return true;
    // A surface that cannot be read counts as not opaque: blending opaque pixels still gives the
    // right picture, while copying translucent ones would not.
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    const Uint32 mask = s->format->Amask;
    bool opaque = true;
    for (int y = r.y; y < r.y + r.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          size_t(y) * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((row[x] & mask) != mask) {
                // The break leaves only this row; the flag ends the outer loop, so the unlock
                // below is still reached.
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

bool AllOpaque(SDL_Surface* s) { return s && RectOpaque(s, {0, 0, s->w, s->h}); }

// Whether alpha changes by more than `step` between two neighbours, across or down.
bool AlphaJumps(SDL_Surface* s, int step) {
    if (!s || s->format->Amask == 0 || s->format->BytesPerPixel != 4) return false;
    if (SDL_LockSurface(s) != 0) return false;
    const Uint32 mask = s->format->Amask;
    const int shift = s->format->Ashift;
    auto alpha = [&](const Uint32* row, int x) { return int((row[x] & mask) >> shift); };
    bool jumps = false;
    // Null during the first row, which has nothing above it to compare with.
    const Uint32* above = nullptr;
    for (int y = 0; y < s->h && !jumps; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int a = alpha(row, x);
            // Strictly greater: with a step of 64, alpha 100 beside 164 is no jump, 100 beside 165
            // is. Diagonal neighbours are not compared.
            if ((x > 0 && std::abs(a - alpha(row, x - 1)) > step) ||
                (above && std::abs(a - alpha(above, x)) > step)) {
                jumps = true;
                break;
            }
        }
        above = row;
    }
    SDL_UnlockSurface(s);
    return jumps;
}

// Width and height from a PNG's signature and IHDR chunk; false when the bytes do not start
// like a PNG.
bool PngSize(const std::string& b, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes hold the signature (8), the chunk length (4), its type (4), the IHDR data (13) and
    // the checksum (4), so the reads below stay in range. The checksum itself is not verified.
    if (b.size() < 33 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
    // Big-endian: bytes 0, 0, 1, 0 give 256. The uint8_t cast keeps bytes from 0x80 up from being
    // sign-extended where char is signed.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
               (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
    };
    if (be32(8) != 13 || b.compare(12, 4, "IHDR") != 0) return false;
    const uint32_t w = be32(16), h = be32(20);
    // Checked while still unsigned, so a huge value cannot turn negative in the casts below.
    if (w == 0 || h == 0 || w > uint32_t(ImageData::kMaxSide) || h > uint32_t(ImageData::kMaxSide))
        return false;
    width = int(w);
    height = int(h);
    return true;
}
}  // namespace

// Takes ownership of a surface, which must not be null, and scans it all for opacity. mBytes stays
// empty, so ReleasePixels refuses to drop pixels that could not be rebuilt.
ImageData::ImageData(SDL_Surface* surface)
    : mSurface(surface),
      mOpaque(AllOpaque(surface)),
      mDecodedOnce(true),
      mWidth(surface->w),
      mHeight(surface->h),
      mId(gNextImageId++) {}

// For callers that already know the opacity; saves the scan.
ImageData::ImageData(SDL_Surface* surface, bool opaque)
    : mSurface(surface),
      mOpaque(opaque),
      mDecodedOnce(true),
      mWidth(surface->w),
      mHeight(surface->h),
      mId(gNextImageId++) {}

ImageData::ImageData(std::string bytes, std::string name, int width, int height)
    : mBytes(std::move(bytes)),
      mName(std::move(name)),
      mWidth(width),
      mHeight(height),
      mId(gNextImageId++) {}

bool ImageData::RegionOpaque(const SDL_Rect& r) const {
    if (Opaque()) return true;
    SDL_Rect inside;
    const SDL_Rect whole{0, 0, mWidth, mHeight};
    // RectOpaque does no bounds check, so a region that is empty or reaches outside the picture
    // stops here. In a 64 by 64 picture, {60, 0, 8, 8} is cut to a width of 4, differs from r and
    // gives false.
    if (!SDL_IntersectRect(&r, &whole, &inside) || !SDL_RectEquals(&inside, &r)) return false;
    for (const RegionAnswer& a : mRegions)
        if (SDL_RectEquals(&a.region, &r)) return a.opaque;
    // Past the regions remembered, say blended rather than scan pixels on every draw.
    if (mRegions.size() >= kMaxRegionAnswers) return false;
    const bool opaque = RectOpaque(Pixels(), r);
    mRegions.push_back({r, opaque});
    return opaque;
}

bool ImageData::HardEdged() const {
    // Negative means not worked out yet. The answer outlives ReleasePixels, since the same bytes
    // decode to the same pixels.
    if (mHardEdged < 0) mHardEdged = AlphaJumps(Pixels(), kHardEdgeStep) ? 1 : 0;
    return mHardEdged == 1;
}

std::shared_ptr<ImageData> ImageData::Load(std::string bytes, const std::string& name,
                                           std::string& error) {
    int w = 0, h = 0;
    if (PngSize(bytes, w, h))
        return std::shared_ptr<ImageData>(new ImageData(std::move(bytes), name, w, h));
    return Decode(bytes, error);
}

// Call only while mSurface is null: the assignment at the end does not free an earlier surface.
void ImageData::DecodeKept() const {
    std::string error;
    std::shared_ptr<ImageData> decoded = Decode(mBytes, error);
    SDL_Surface* pixels = nullptr;
    if (decoded && decoded->mWidth == mWidth && decoded->mHeight == mHeight) {
        // Takes the surface out of the temporary image, whose destructor would otherwise free it.
        std::swap(pixels, decoded->mSurface);
        mOpaque = decoded->mOpaque;
    } else {
        Log::Error(mName + ": " +
                   (decoded ? std::string("its pixels do not match its header") : error) + "; " +
                   Sprite::kStandInNote);
        pixels = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) pixels = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pixels) {
            const Color c = kStandInColor;
            SDL_FillRect(pixels, nullptr,
                         SDL_MapRGBA(pixels->format, ColorByte(c.r), ColorByte(c.g),
                                     ColorByte(c.b), ColorByte(c.a)));
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_BLEND);
        }
        mOpaque = pixels != nullptr;
        // Broken bytes are not worth decoding again: the stand-in stays.
        std::string().swap(mBytes);
    }
    mSurface = pixels;
    mDecodedOnce = true;
}

void ImageData::DecodeTogether(std::span<const ImageData* const> images) {
    std::vector<const ImageData*> waiting;
    // Duplicates are dropped because the same image listed twice would be decoded twice, and the
    // second surface would overwrite the first without freeing it.
    for (const ImageData* image : images)
        if (image && !image->mSurface && !image->mBytes.empty() &&
            std::find(waiting.begin(), waiting.end(), image) == waiting.end())
            waiting.push_back(image);
    if (waiting.size() < 2) return;  // one picture gains nothing from a worker

    // Sized before any thread starts; each worker writes only the slots whose index it drew, so
    // the results need no lock.
    std::vector<PngPixels> decoded(waiting.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, and a worker stops at the first index past the end.
        for (size_t i; (i = next.fetch_add(1)) < waiting.size();)
            decoded[i] = ReadPng(waiting[i]->mBytes);
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence the minus one. With 8 cores and 3 pictures, min(8, 3, 4)
    // - 1 gives 2 helpers; with one core there are none.
    const size_t helpers = std::min({cores, waiting.size(), size_t(4)}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    try {
        // Threads started before a failure stay in the vector and are joined below; work not taken
        // by them falls to the caller.
        for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the main thread does all of it.
    }
    work();
    // All workers must be done before their results are read, and before the locals they refer to
    // go away.
    for (std::thread& t : threads) t.join();

    for (size_t i = 0; i < waiting.size(); ++i) {
        const ImageData& image = *waiting[i];
        SDL_Surface* pixels = decoded[i].surface;
        // The image keeps its bytes and no surface, so DecodeKept can still try it through
        // Decode's slower fallback.
        if (!pixels) continue;
        if (pixels->w != image.mWidth || pixels->h != image.mHeight) {
            // First use says what is wrong, in its own words.
            SDL_FreeSurface(pixels);
            continue;
        }
        SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_BLEND);
        image.mSurface = pixels;
        image.mOpaque = decoded[i].opaque;
        image.mDecodedOnce = true;
    }
}

bool ImageData::ReleasePixels() const {
    // Without bytes the pixels could not be decoded again, so they stay. True is returned only
    // when a surface was really freed.
    if (!mSurface || mBytes.empty() || mPixelsRead) return false;
    SDL_FreeSurface(mSurface);
    mSurface = nullptr;
    return true;
}

ImageData::~ImageData() {
    if (mSurface) SDL_FreeSurface(mSurface);
}

std::shared_ptr<ImageData> ImageData::Decode(const std::string& bytes, std::string& error) {
    if (PngPixels png = ReadPng(bytes); png.surface) {
        SDL_SetSurfaceBlendMode(png.surface, SDL_BLENDMODE_BLEND);
        return std::make_shared<ImageData>(png.surface, png.opaque);
    }
    // Pictures the fast reader declines: other formats, unusual PNGs, damaged files.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure as well. The stream reads from `bytes`
    // without copying, so it must not outlive them.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = std::string("not a readable picture (") + IMG_GetError() + ")";
        return nullptr;
    }
    // One pixel layout everywhere, so that drawing and read-back never convert per frame.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the result is checked, so that a failed conversion does not leak it.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    return std::make_shared<ImageData>(rgba);
}

std::shared_ptr<ImageData> ImageData::Solid(int width, int height, Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(
        s, nullptr,
        SDL_MapRGBA(s->format, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)));
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return std::make_shared<ImageData>(s);
}

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<ImageData> image, float pixelsPerUnit,
                                          Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    // Must read the size before the next line moves the image away.
    s->mRect = {0, 0, image->Width(), image->Height()};
    s->mImage = std::move(image);
    // Zero, negative and NaN all fail the comparison and fall back to 100.
    s->mPixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->mPivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::StandIn(const std::string&) {
    return FromImage(ImageData::Solid(kStandInSide, kStandInSide, ImageData::kStandInColor));
}

std::shared_ptr<Sprite> Sprite::LoadResource(Resources& resources, const std::string& path,
                                             std::string& error) {
    const std::string file = resources.ResourceFile(path, ".png");
    std::string readError;
    std::optional<std::string> bytes = Resources::ReadFile(file, readError);
    if (!bytes) {
        // No bytes and no message means the file is absent; a message means that reading it
        // failed.
        error = readError.empty() ? "no sprite at " + Quoted(path) + " (" + file + ")" : readError;
        return nullptr;
    }
    std::shared_ptr<ImageData> image = ImageData::Load(std::move(*bytes), file, error);
    if (!image) {
        error = file + ": " + error;
        return nullptr;
    }
    std::shared_ptr<Sprite> sprite = FromImage(std::move(image));
    const std::string metaFile = resources.ResourceFile(path, ".sprite.json");
    std::optional<std::string> meta = Resources::ReadFile(metaFile, readError);
    // Tests the message and not the result: a missing metadata file is normal and keeps the
    // defaults, but one that cannot be read fails the load.
    if (!readError.empty()) {
        error = readError;
        return nullptr;
    }
    if (meta) {
        const Json j = ParseJsonFile(*meta, metaFile, error);
        if (j.is_discarded()) return nullptr;
        if (!j.is_object()) {
            error = metaFile + ": expected {\"pixelsPerUnit\", \"pivot\", \"border\"}";
            return nullptr;
        }
        // Values of another kind are ignored, as before; a number past a float's range is an
        // error rather than an infinite size.
        try {
            // Anything but a number becomes 0, so a pixelsPerUnit of "big" or -5 fails the test
            // below and keeps the default, while a pivot of ["x", 0.5] becomes {0, 0.5}.
            auto number = [](const Json& v) {
                return v.is_number() ? detail::ReadNumber<float>(v) : 0.0f;
            };
            if (auto it = j.find("pixelsPerUnit"); it != j.end() && number(*it) > 0)
                sprite->mPixelsPerUnit = number(*it);
            // An array of any other length leaves the pivot as it was; the border below follows
            // the same rule with four items.
            if (auto it = j.find("pivot"); it != j.end() && it->is_array() && it->size() == 2)
                sprite->mPivot = {number((*it)[0]), number((*it)[1])};
            if (auto it = j.find("border"); it != j.end() && it->is_array() && it->size() == 4)
                sprite->mBorder = {number((*it)[0]), number((*it)[1]), number((*it)[2]),
                                   number((*it)[3])};
        } catch (const LoadError& e) {
            error = metaFile + ": " + e.what();
            return nullptr;
        }
    }
    return sprite;
}

}  // namespace engine

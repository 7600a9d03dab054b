#pragma once
// Pictures: decoded images and sprites (a region of an image with a pivot, a scale in pixels per
// world unit and nine-slice borders). Sprites load from resources/<path>.png; an optional
// resources/<path>.sprite.json gives {"pixelsPerUnit", "pivot": [x, y], "border": [left, bottom,
// right, top]} in pixels. Images live in memory as surfaces; renderers make their own textures.

#include <SDL_surface.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace engine {

// An RGBA picture. Its id keys the textures renderers make of it.
//
// A PNG read from the resources keeps its compressed bytes and is decoded the first time its
// pixels are needed (its first texture), so pictures that are never shown (the other shape's
// launcher and background, panels not opened) cost neither decoding time nor memory. Once its
// texture is made, the renderer may let the decoded pixels go (ReleasePixels), so a picture
// is held once, not twice. Its size
// comes from the file's header, which is checked when the file is loaded; pixels that then fail
// to decode give one error line and an opaque magenta card of that size (kStandInColor), so the
// damage shows where the picture would be. Main thread only.
class ImageData {
public:
    explicit ImageData(SDL_Surface* surface);  // takes ownership; reads it to find Opaque()
    ImageData(SDL_Surface* surface, bool opaque);  // takes ownership; `opaque` as Opaque()
    ~ImageData();
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Decodes PNG (or any format SDL_image reads) bytes now; nullptr with `error` set when
    // broken.
    static std::shared_ptr<ImageData> Decode(const std::string& bytes, std::string& error);
    // A PNG with a sound header is kept to decode on first use; other bytes are decoded now.
    // `name` says which file it is in a later error line.
    static std::shared_ptr<ImageData> Load(std::string bytes, const std::string& name,
                                           std::string& error);
    // Decodes, several at a time on worker threads, the pixels of those `images` that wait for
    // their first use, and returns when all are done: start-up shows many pictures in its first
    // frame. A picture the fast PNG reader declines is left to decode on first use as before.
    // Main thread; the workers touch nothing but the pictures' bytes.
    static void DecodeTogether(std::span<const ImageData* const> images);
    // A blank picture of one colour (tests, and a visible stand-in for a broken file).
    static std::shared_ptr<ImageData> Solid(int width, int height, Color color);

    // The pixels, decoded now if they were not yet (or again, if they were let go once a
    // texture held them). A caller that reads the pixels here keeps them from then on.
    SDL_Surface* Surface() const {
        mPixelsRead = true;
        return Pixels();
    }
    // The pixels to make a texture of; reading them this way does not keep them.
    SDL_Surface* PixelsForTexture() const { return Pixels(); }
    // Lets the decoded pixels go, keeping the compressed bytes to decode them again: for a
    // picture read from the resources whose pixels only a texture needs (nothing has asked for
    // Surface()). True when they were let go.
    bool ReleasePixels() const;
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    uint64_t Id() const { return mId; }
    // Every pixel has alpha 255 (found once, when the pixels are decoded): drawn at full alpha
    // it can be copied without blending.
    bool Opaque() const {
        if (!mDecodedOnce) Pixels();
        return mOpaque;
    }
    // Whether every pixel of `r` (a region of the picture) has alpha 255: a nine-slice panel's
    // middle usually is, though its rounded corners are not. Found on the first question about
    // a region and remembered, for up to kMaxRegionAnswers regions; past those, false.
    bool RegionOpaque(const SDL_Rect& r) const;
    // Whether the outline is crisp: somewhere alpha jumps by more than kHardEdgeStep between
    // neighbouring pixels (a drawn shape), unlike a blurred shadow or glow. Such a picture is
    // worth smooth sampling when turned. Found on the first question and remembered.
    bool HardEdged() const;
    static constexpr int kHardEdgeStep = 96;
    // Whether the pixels have been decoded (a deferred picture before its first use says false).
    bool Decoded() const { return mDecodedOnce; }
    // Whether the decoded pixels are held now (false before the first use and once let go).
    bool HoldsPixels() const { return mSurface != nullptr; }

    // Largest side a header may claim, so a damaged one cannot ask for gigabytes.
    static constexpr int kMaxSide = 16384;
    // What a picture that cannot be read is drawn as: plain, opaque and unlike any art.
    static constexpr Color kStandInColor{1, 0, 1, 1};

private:
    ImageData(std::string bytes, std::string name, int width, int height);
    SDL_Surface* Pixels() const {
        if (!mSurface) DecodeKept();
        return mSurface;
    }
    void DecodeKept() const;

    mutable SDL_Surface* mSurface = nullptr;
    mutable bool mOpaque = false;
    mutable bool mDecodedOnce = false;
    mutable bool mPixelsRead = false;
    mutable int8_t mHardEdged = -1;  // -1 until asked
    mutable std::string mBytes;  // compressed; kept to decode again unless they proved broken
    struct RegionAnswer {
        SDL_Rect region;
        bool opaque;
    };
    static constexpr size_t kMaxRegionAnswers = 16;
    mutable std::vector<RegionAnswer> mRegions;
    std::string mName;
    int mWidth = 0;
    int mHeight = 0;
    uint64_t mId;
};

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // pixels of the image
    bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite : public Resource {
public:
    static constexpr const char* kRefKey = "$sprite";
    static std::shared_ptr<Sprite> LoadResource(Resources& resources, const std::string& path,
                                                std::string& error);
    static std::shared_ptr<Sprite> FromImage(std::shared_ptr<ImageData> image,
                                             float pixelsPerUnit = 100.0f,
                                             Vec2 pivot = {0.5f, 0.5f});
    // What scene files get for a picture that is missing or whose file cannot be read: a
    // kStandInSide pixels square card of ImageData::kStandInColor, centred, 100 pixels a unit
    // (the picture's own size is unknown). A file whose header reads keeps its size instead
    // and is drawn as that card when its pixels fail (see ImageData).
    static std::shared_ptr<Sprite> StandIn(const std::string& path);
    static constexpr const char* kStandInNote = "drawn as a magenta card";
    static constexpr int kStandInSide = 100;

    const ImageData& Image() const { return *mImage; }
    const std::shared_ptr<ImageData>& ImagePtr() const { return mImage; }
    // Region of the image in pixels.
    SDL_Rect Rect() const { return mRect; }
    // 0..1 within the region, from the bottom left.
    Vec2 Pivot() const { return mPivot; }
    float PixelsPerUnit() const { return mPixelsPerUnit; }
    const SpriteBorder& Border() const { return mBorder; }
    // Size in world units at scale 1.
    Vec2 SizeInUnits() const { return {mRect.w / mPixelsPerUnit, mRect.h / mPixelsPerUnit}; }

    void SetBorder(SpriteBorder b) { mBorder = b; }

private:
    std::shared_ptr<ImageData> mImage;
    SDL_Rect mRect{0, 0, 0, 0};
    Vec2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = 100.0f;
    SpriteBorder mBorder;
};

}  // namespace engine

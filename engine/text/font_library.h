#pragma once
// The fonts text is drawn with: one face of a font collection (Noto Sans CJK SC of the Noto CJK
// .ttc by default), regular and bold, opened at each pixel size on first use and kept open.
//
// Files are read whole through Resources::ReadFile (the asset seam that also reaches inside an
// Android package) and the bytes stay alive as long as any font made from them, since FreeType
// reads glyphs from them on demand. The bold file is read only when bold text is first drawn.
//
// A file that cannot be read or has no usable face gives one error line and nullptr from Get();
// text then measures as zero and draws nothing. Not thread-safe: use from the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine::text {

struct FontLibraryConfig {
    // Font files (a collection or a single face). The build's defaults are the files the asset
    // pipeline found at configure time, else Debian's fonts-noto-cjk paths.
    std::string regularPath = DefaultRegularPath();
    // Empty, or a file that cannot be read: bold is the regular face emboldened.
    std::string boldPath = DefaultBoldPath();
    // Family name of the face to use inside a collection; the first face is used, with one
    // information line, when no face has this family.
    std::string family = DefaultFamily();

    static const char* DefaultRegularPath();
    static const char* DefaultBoldPath();
    static const char* DefaultFamily();
};

class FontLibrary {
public:
    explicit FontLibrary(FontLibraryConfig config = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `pixelSize` pixels, opened on first use (about 3 ms for the CJK collection);
    // owned by the library and valid until the end of the frame after which it was last used
    // (see EndFrame). nullptr when the regular font is unavailable. Bold falls back to an
    // emboldened regular face when the bold file is missing.
    TTF_Font* Get(int pixelSize, bool bold);

    // Once a frame: when more than kMaxIdleFonts fonts are open, closes the least recently used
    // ones that this frame did not use, so text whose size keeps changing (an animated size, a
    // window being resized) cannot keep opening fonts without end.
    static constexpr size_t kMaxIdleFonts = 16;
    void EndFrame();

    // Whether the regular face could be loaded (loads it on first call).
    bool Available();
    // Face index chosen inside the regular file, -1 before loading or when unavailable.
    long RegularFaceIndex() const { return mRegular.faceIndex; }
    const FontLibraryConfig& Config() const { return mConfig; }
    // Fonts open now (each size and weight counts once).
    size_t OpenFontCount() const;

private:
    // One file's bytes and the face chosen in it.
    struct FaceFile {
        std::shared_ptr<const std::string> bytes;
        long faceIndex = -1;
        bool tried = false;
        bool emboldened = false;  // the regular face standing in for a missing bold file
    };

    bool LoadFace(FaceFile& face, const std::string& path, const char* styleName, bool logMissing);
    FaceFile* FaceFor(bool bold);

    FontLibraryConfig mConfig;
    bool mTtfReady = false;
    FaceFile mRegular;
    FaceFile mBold;
    struct OpenFont {
        TTF_Font* font = nullptr;  // nullptr: the size failed to open, and was reported once
        uint64_t lastUsed = 0;
    };
    std::unordered_map<int, OpenFont> mFonts;  // key: pixel size * 2 + bold
    uint64_t mFrame = 0;
};

}  // namespace engine::text

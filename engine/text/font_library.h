#pragma once
// The fonts text is drawn with: one face of a font collection (Noto Sans CJK SC of the Noto CJK
// .ttc by default), regular and bold. Each weight is opened once and every pixel size shares it,
// set to the size being used (SizedFont): a CJK face costs some 2 MB and a millisecond or two
// to open, which a font per size would pay again for every size on the screen.
//
// Files are mapped through Resources::MapFile (the asset seam; inside an Android package it reads
// them whole instead) and the mapping stays alive as long as any font made from it, since the
// font renderer reads glyphs from it on demand: only the pages of glyphs drawn are ever touched.
// Mapping was chosen over streaming each font through a file reader: opening a size costs about
// half as much (no seek and read per table), glyphs load without system calls, and the file's
// pages are the system's shared, droppable file cache either way, never a copy of 20 MB.
// The face is picked by reading the collection's name tables directly, which costs microseconds
// where opening each face to ask its name costs milliseconds. Prepare does this for both files at
// start-up; otherwise it happens on the first text (bold: the first bold text).
//
// A file that cannot be read or has no usable face (missing, empty, not a font, or glyph data
// too damaged to open) gives one error line, and the other weight stands in: the bold file for
// regular text, the regular face emboldened for bold text. Only when neither opens does Get()
// give nullptr; text then measures as zero and draws nothing. The environment variables
// QUOVA_FONT_CJK and QUOVA_FONT_CJK_BOLD name other files than the build's defaults. Not
// thread-safe: use from the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class MappedFile;
}

namespace engine::text {

struct FontLibraryConfig {
    // Font files (a collection or a single face). The build's defaults are the files the asset
    // pipeline found at configure time, else Debian's fonts-noto-cjk paths.
    std::string regularPath = DefaultRegularPath();
    // Empty, or a file that cannot be read: bold is the regular face emboldened. Stands in for
    // the regular file when that one cannot be read.
    std::string boldPath = DefaultBoldPath();
    // Family name of the face to use inside a collection; the first face is used, with one
    // information line, when no face has this family.
    std::string family = DefaultFamily();

    static const char* DefaultRegularPath();
    static const char* DefaultBoldPath();
    static const char* DefaultFamily();
};

class FontLibrary;

// A font at one pixel size and weight. The sizes of a weight share one face, which is set to the
// size each time it is used: take the TTF_Font from Use() right before each call on it, and do
// not keep it across a call that may use another size.
class SizedFont {
public:
    SizedFont() = default;
    SizedFont(FontLibrary* library, int pixels, bool bold)
        : mLibrary(library), mPixels(pixels), mBold(bold) {}
    explicit operator bool() const { return mLibrary != nullptr; }
    TTF_Font* Use() const;
    int Pixels() const { return mPixels; }
    bool Bold() const { return mBold; }

private:
    FontLibrary* mLibrary = nullptr;
    int mPixels = 0;
    bool mBold = false;
};

class FontLibrary {
public:
    explicit FontLibrary(FontLibraryConfig config = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The weight's font set to `pixelSize` pixels (the weight's face is opened on first use: 1
    // to 2 ms and about 2 MB for a CJK face); owned by the library and valid for its life, but
    // at this size only until the next Get or SizedFont::Use of another size. nullptr when the
    // regular font is unavailable. Bold falls back to an emboldened regular face when the bold
    // file is missing.
    TTF_Font* Get(int pixelSize, bool bold);
    // The same as a handle that sets its size on each use; empty when Get would give nullptr.
    SizedFont Sized(int pixelSize, bool bold);

    // Once a frame: when more than kMaxIdleFonts sizes are known, forgets the least recently
    // used ones that this frame did not use, so text whose size keeps changing (an animated
    // size, a window being resized) cannot grow the table without end.
    static constexpr size_t kMaxIdleFonts = 16;
    void EndFrame();

    // Whether the regular face could be loaded (loads it on first call).
    bool Available();
    // Maps the regular file, and the bold one when `bold`, and picks their faces now (well under
    // a millisecond each), so that no later frame's first text does. Returns Available().
    bool Prepare(bool bold = true);
    // Face index chosen inside the regular file, -1 before loading or when unavailable.
    long RegularFaceIndex() const { return mRegular.faceIndex; }
    const FontLibraryConfig& Config() const { return mConfig; }
    // Sizes in use (each size and weight counts once; they share the weight's face).
    size_t OpenFontCount() const;
    // Faces open now: one per weight used, whatever the number of sizes.
    size_t OpenFaceCount() const { return (mShared[0] ? 1 : 0) + (mShared[1] ? 1 : 0); }

private:
    // One file's bytes and the face chosen in it.
    struct FaceFile {
        std::shared_ptr<const MappedFile> file;
        long faceIndex = -1;
        bool tried = false;
        bool emboldened = false;  // the regular face standing in for a missing bold file
        // Its names read but a size would not open (damaged glyph data): said once, then no
        // size of it is tried again.
        bool broken = false;
        std::string path;
    };

    // Maps `path` and picks its face; false with the reason in `error` (no log line).
    bool LoadFace(FaceFile& face, const std::string& path, const char* styleName,
                  std::string& error);
    FaceFile* FaceFor(bool bold);
    void EmboldenRegularForBold();
    // Opens the weight's shared face at `pixelSize`, the other weight's standing in once when
    // it will not open; returns the face used (mShared stays nullptr when none opened).
    FaceFile* OpenShared(bool bold, int pixelSize);

    FontLibraryConfig mConfig;
    bool mTtfReady = false;
    FaceFile mRegular;
    FaceFile mBold;
    struct OpenFont {
        TTF_Font* font = nullptr;  // nullptr: the size failed to open, and was reported once
        uint64_t lastUsed = 0;
    };
    // The weights' faces (0 regular, 1 bold) and the size each is set to now.
    TTF_Font* mShared[2] = {nullptr, nullptr};
    int mSharedPixels[2] = {0, 0};
    std::unordered_map<int, OpenFont> mFonts;  // key: pixel size * 2 + bold
    uint64_t mFrame = 0;
};

}  // namespace engine::text

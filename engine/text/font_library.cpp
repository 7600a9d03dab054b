#include "engine/text/font_library.h"

#include <SDL_ttf.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/resources.h"

// The build passes the font files found at configure time; these are Debian's.
#ifndef QUOVA_FONT_CJK
#define QUOVA_FONT_CJK "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
#endif
#ifndef QUOVA_FONT_CJK_BOLD
#define QUOVA_FONT_CJK_BOLD "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
#endif
#ifndef QUOVA_FONT_CJK_FAMILY
#define QUOVA_FONT_CJK_FAMILY "Noto Sans CJK SC"
#endif

namespace engine::text {
namespace {

// Any size will do to read a face's names.
constexpr int kProbeSize = 12;

TTF_Font* OpenFace(const std::string& bytes, int pixelSize, long index) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    // The font closes the reader; the bytes themselves belong to the library.
    return TTF_OpenFontIndexRW(rw, 1, pixelSize, index);
}

bool SameName(const char* a, const std::string& b) {
    return a && b == a;
}

}  // namespace

const char* FontLibraryConfig::DefaultRegularPath() {
    return QUOVA_FONT_CJK;
}
const char* FontLibraryConfig::DefaultBoldPath() {
    return QUOVA_FONT_CJK_BOLD;
}
const char* FontLibraryConfig::DefaultFamily() {
    return QUOVA_FONT_CJK_FAMILY;
}

FontLibrary::FontLibrary(FontLibraryConfig config) : mConfig(std::move(config)) {
    // TTF_Init and TTF_Quit are reference-counted by SDL_ttf, so several libraries (a test next
    // to the engine's) can live at once; FreeType goes when the last one does. No SDL video
    // subsystem is needed, which keeps headless runs free of any display.
    if (TTF_Init() < 0) {
        Log::Error(std::string("text: cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    mTtfReady = true;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, open] : mFonts)
        if (open.font) TTF_CloseFont(open.font);
    mFonts.clear();
    if (mTtfReady) TTF_Quit();
}

bool FontLibrary::LoadFace(FaceFile& face, const std::string& path, const char* styleName,
                           bool logMissing) {
    face.tried = true;
    std::string readError;
    std::optional<std::string> data = Resources::ReadFile(path, readError);
    if (!data || data->empty()) {
        if (logMissing && !readError.empty())
            Log::Error("text: " + readError + "; text draws nothing");
        else if (logMissing)
            Log::Error("text: cannot read font file '" + path +
                       "'; text draws nothing (install fonts-noto-cjk or set QUOVA_FONT_CJK)");
        return false;
    }
    auto bytes = std::make_shared<const std::string>(std::move(*data));

    TTF_Font* first = OpenFace(*bytes, kProbeSize, 0);
    if (!first) {
        if (logMissing)
            Log::Error("text: '" + path + "' is not a font (" + TTF_GetError() +
                       "); text draws nothing");
        return false;
    }
    const long faces = TTF_FontFaces(first);
    TTF_CloseFont(first);

    // The collection holds the same design for several regions (JP, KR, SC, TC, HK); the
    // simplified-Chinese face has the right glyph shapes for our texts, so pick it by name.
    long familyMatch = -1, exactMatch = -1;
    for (long i = 0; i < faces && exactMatch < 0; ++i) {
        TTF_Font* probe = OpenFace(*bytes, kProbeSize, i);
        if (!probe) continue;
        if (SameName(TTF_FontFaceFamilyName(probe), mConfig.family)) {
            if (familyMatch < 0) familyMatch = i;
            if (SameName(TTF_FontFaceStyleName(probe), styleName)) exactMatch = i;
        }
        TTF_CloseFont(probe);
    }
    face.faceIndex = exactMatch >= 0 ? exactMatch : familyMatch;
    if (face.faceIndex < 0) {
        face.faceIndex = 0;
        Log::Info("text: no face of family '" + mConfig.family + "' in '" + path +
                  "'; using its first face");
    }
    face.bytes = std::move(bytes);
    return true;
}

FontLibrary::FaceFile* FontLibrary::FaceFor(bool bold) {
    if (!mTtfReady) return nullptr;
    if (!mRegular.tried) LoadFace(mRegular, mConfig.regularPath, "Regular", true);
    if (!mRegular.bytes) return nullptr;
    if (!bold) return &mRegular;
    if (!mBold.tried) {
        if (mConfig.boldPath.empty() || !LoadFace(mBold, mConfig.boldPath, "Bold", false)) {
            if (!mConfig.boldPath.empty())
                Log::Info("text: cannot read bold font '" + mConfig.boldPath +
                          "'; bold text uses the regular face emboldened");
            mBold.bytes = mRegular.bytes;
            mBold.faceIndex = mRegular.faceIndex;
            mBold.emboldened = true;
        }
    }
    return &mBold;
}

bool FontLibrary::Available() {
    return FaceFor(false) != nullptr;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    if (auto it = mFonts.find(key); it != mFonts.end()) {
        it->second.lastUsed = mFrame;
        return it->second.font;
    }

    FaceFile* face = FaceFor(bold);
    if (!face) return nullptr;  // already reported once when the file was read
    TTF_Font* font = OpenFace(*face->bytes, pixelSize, face->faceIndex);
    if (!font) {
        Log::Error("text: cannot open the font at " + std::to_string(pixelSize) +
                   " px: " + TTF_GetError());
    } else if (face->emboldened) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failure is remembered too, so a broken size is reported once, not every frame.
    mFonts.emplace(key, OpenFont{font, mFrame});
    return font;
}

size_t FontLibrary::OpenFontCount() const {
    size_t count = 0;
    for (const auto& [key, open] : mFonts) count += open.font ? 1 : 0;
    return count;
}

void FontLibrary::EndFrame() {
    // Fonts of this frame may still be held by a layout, so only older ones are closed.
    for (size_t open = OpenFontCount(); open > kMaxIdleFonts; --open) {
        auto oldest = mFonts.end();
        for (auto it = mFonts.begin(); it != mFonts.end(); ++it)
            if (it->second.font && it->second.lastUsed < mFrame &&
                (oldest == mFonts.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == mFonts.end()) break;
        TTF_CloseFont(oldest->second.font);
        mFonts.erase(oldest);
    }
    ++mFrame;
}

}  // namespace engine::text

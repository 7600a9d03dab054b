#include "engine/text/font_library.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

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

TTF_Font* OpenFace(const MappedFile& file, int pixelSize, long index) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.Data(), int(file.Size()));
    if (!rw) return nullptr;
    // The font closes the reader; the bytes themselves belong to the library.
    return TTF_OpenFontIndexRW(rw, 1, pixelSize, index);
}

bool SameName(const char* a, const std::string& b) {
    return a && b == a;
}

// Big-endian reads that fail (return false) past the end of the file.
struct Reader {
    std::string_view bytes;
    bool U16(size_t at, uint32_t& out) const {
        if (at > bytes.size() || bytes.size() - at < 2) return false;
        out = uint32_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]);
        return true;
    }
    bool U32(size_t at, uint32_t& out) const {
        uint32_t hi = 0, lo = 0;
        if (!U16(at, hi) || !U16(at + 2, lo)) return false;
        out = hi << 16 | lo;
        return true;
    }
};

// A name record's text as UTF-8: UTF-16BE for Windows names, ASCII of Mac Roman ones.
std::string NameText(std::string_view raw, bool utf16) {
    std::string out;
    if (!utf16) {
        for (char c : raw) out += (uint8_t(c) < 0x80) ? c : '?';
        return out;
    }
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        uint32_t cp = uint32_t(uint8_t(raw[i])) << 8 | uint8_t(raw[i + 1]);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < raw.size()) {
            const uint32_t low = uint32_t(uint8_t(raw[i + 2])) << 8 | uint8_t(raw[i + 3]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | cp >> 6);
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12);
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18);
            out += char(0x80 | (cp >> 12 & 0x3F));
            out += char(0x80 | (cp >> 6 & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

struct FaceNames {
    std::string family, style;
};

// The names of the face whose table directory starts at `at`, as the font renderer reports them:
// the typographic family and style (name ids 16, 17) where present, else the plain ones (1, 2),
// in English from the Windows records, else from the Mac ones. False when the tables are damaged.
bool ReadFaceNames(const Reader& r, size_t at, FaceNames& names) {
    uint32_t tableCount = 0;
    if (!r.U16(at + 4, tableCount)) return false;
    size_t nameTable = 0;
    for (uint32_t t = 0; t < tableCount && !nameTable; ++t) {
        uint32_t tag = 0, offset = 0;
        if (!r.U32(at + 12 + 16 * t, tag) || !r.U32(at + 12 + 16 * t + 8, offset)) return false;
        if (tag == 0x6E616D65) nameTable = offset;  // 'name'
    }
    uint32_t count = 0, stringsAt = 0;
    if (!nameTable || !r.U16(nameTable + 2, count) || !r.U16(nameTable + 4, stringsAt))
        return false;
    // Best record so far for each wanted id: 2 Windows English, 1 Mac English, 0 none.
    std::string text[4];
    int rank[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        const size_t rec = nameTable + 6 + 12 * size_t(i);
        uint32_t platform = 0, encoding = 0, language = 0, id = 0, length = 0, offset = 0;
        if (!r.U16(rec, platform) || !r.U16(rec + 2, encoding) || !r.U16(rec + 4, language) ||
            !r.U16(rec + 6, id) || !r.U16(rec + 8, length) || !r.U16(rec + 10, offset))
            return false;
        const int slot = id == 1 ? 0 : id == 2 ? 1 : id == 16 ? 2 : id == 17 ? 3 : -1;
        if (slot < 0) continue;
        const bool windows =
            platform == 3 && (encoding == 1 || encoding == 10) && language == 0x409;
        const bool mac = platform == 1 && encoding == 0 && language == 0;
        const int thisRank = windows ? 2 : mac ? 1 : 0;
        if (thisRank <= rank[slot]) continue;
        const size_t from = nameTable + stringsAt + offset;
        if (from > r.bytes.size() || r.bytes.size() - from < length) return false;
        text[slot] = NameText(r.bytes.substr(from, length), windows);
        rank[slot] = thisRank;
    }
    names.family = rank[2] ? text[2] : text[0];
    names.style = rank[3] ? text[3] : text[1];
    return !names.family.empty();
}

// Every face's names, read from the file's tables without opening any face (opening one parses
// its whole glyph index: milliseconds for a CJK face). Empty when the file is neither a
// collection nor a single face the reader understands; the caller then asks the font renderer.
std::vector<FaceNames> ReadCollectionNames(std::string_view bytes) {
    const Reader r{bytes};
    uint32_t tag = 0;
    if (!r.U32(0, tag)) return {};
    std::vector<size_t> starts;
    if (tag == 0x74746366) {  // 'ttcf'
        uint32_t count = 0;
        if (!r.U32(8, count) || count > 4096) return {};
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t offset = 0;
            if (!r.U32(12 + 4 * size_t(i), offset)) return {};
            starts.push_back(offset);
        }
    } else if (tag == 0x00010000 || tag == 0x4F54544F || tag == 0x74727565) {  // TT, 'OTTO', 'true'
        starts.push_back(0);
    } else {
        return {};
    }
    std::vector<FaceNames> faces(starts.size());
    for (size_t i = 0; i < starts.size(); ++i)
        if (!ReadFaceNames(r, starts[i], faces[i])) return {};
    return faces;
}

}  // namespace

// The environment may name other files than the build found (another machine's copy, tests).
const char* FontLibraryConfig::DefaultRegularPath() {
    const char* env = std::getenv("QUOVA_FONT_CJK");
    return env && *env ? env : QUOVA_FONT_CJK;
}
const char* FontLibraryConfig::DefaultBoldPath() {
    const char* env = std::getenv("QUOVA_FONT_CJK_BOLD");
    return env && *env ? env : QUOVA_FONT_CJK_BOLD;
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
    mFonts.clear();
    for (TTF_Font* font : mShared)
        if (font) TTF_CloseFont(font);
    if (mTtfReady) TTF_Quit();
}

bool FontLibrary::LoadFace(FaceFile& face, const std::string& path, const char* styleName,
                           std::string& error) {
    face.tried = true;
    std::string readError;
    std::shared_ptr<const MappedFile> file = Resources::MapFile(path, readError);
    if (!file || file->Size() == 0) {
        if (!readError.empty())
            error = readError;
        else if (file)
            error = "font file '" + path + "' is empty";
        else
            error = "cannot read font file '" + path + "'";
        return false;
    }

    // The collection holds the same design for several regions (JP, KR, SC, TC, HK); the
    // simplified-Chinese face has the right glyph shapes for our texts, so pick it by name.
    long familyMatch = -1, exactMatch = -1;
    const std::vector<FaceNames> names = ReadCollectionNames(file->View());
    for (size_t i = 0; i < names.size() && exactMatch < 0; ++i) {
        if (names[i].family != mConfig.family) continue;
        if (familyMatch < 0) familyMatch = long(i);
        if (names[i].style == styleName) exactMatch = long(i);
    }
    if (names.empty()) {
        // Tables the reader does not know: let the font renderer open each face and say.
        TTF_Font* first = OpenFace(*file, kProbeSize, 0);
        if (!first) {
            error = "'" + path + "' is not a font (" + TTF_GetError() + ")";
            return false;
        }
        const long faces = TTF_FontFaces(first);
        TTF_CloseFont(first);
        for (long i = 0; i < faces && exactMatch < 0; ++i) {
            TTF_Font* probe = OpenFace(*file, kProbeSize, i);
            if (!probe) continue;
            if (SameName(TTF_FontFaceFamilyName(probe), mConfig.family)) {
                if (familyMatch < 0) familyMatch = i;
                if (SameName(TTF_FontFaceStyleName(probe), styleName)) exactMatch = i;
            }
            TTF_CloseFont(probe);
        }
    }
    face.faceIndex = exactMatch >= 0 ? exactMatch : familyMatch;
    if (face.faceIndex < 0) {
        face.faceIndex = 0;
        Log::Info("text: no face of family '" + mConfig.family + "' in '" + path +
                  "'; using its first face");
    }
    face.file = std::move(file);
    face.path = path;
    return true;
}

void FontLibrary::EmboldenRegularForBold() {
    mBold = mRegular;
    mBold.emboldened = true;
}

FontLibrary::FaceFile* FontLibrary::FaceFor(bool bold) {
    if (!mTtfReady) return nullptr;
    if (!mRegular.tried) {
        std::string error;
        if (!LoadFace(mRegular, mConfig.regularPath, "Regular", error)) {
            // Another weight is better than no text: the bold file stands in for both.
            std::string boldError;
            if (!mConfig.boldPath.empty() && mConfig.boldPath != mConfig.regularPath &&
                LoadFace(mBold, mConfig.boldPath, "Bold", boldError)) {
                Log::Error("text: " + error + "; text uses the bold face of '" + mConfig.boldPath +
                           "'");
                mRegular = mBold;
            } else {
                const bool missing = error.starts_with("cannot read font file");
                Log::Error("text: " + error + "; text draws nothing" +
                           (missing ? " (install fonts-noto-cjk or set QUOVA_FONT_CJK)" : ""));
            }
        }
    }
    if (!mRegular.file) return nullptr;
    if (!bold) return &mRegular;
    if (!mBold.tried) {
        std::string error;
        if (mConfig.boldPath.empty() || !LoadFace(mBold, mConfig.boldPath, "Bold", error)) {
            const std::string fallback = "bold text uses the regular face emboldened";
            if (mBold.tried && !error.starts_with("cannot read font file"))
                Log::Error("text: " + error + "; " + fallback);  // there, but broken
            else if (!mConfig.boldPath.empty())
                Log::Info("text: cannot read bold font '" + mConfig.boldPath + "'; " + fallback);
            EmboldenRegularForBold();
        }
    }
    return &mBold;
}

bool FontLibrary::Available() {
    return FaceFor(false) != nullptr;
}

bool FontLibrary::Prepare(bool bold) {
    const bool available = FaceFor(false) != nullptr;
    if (available && bold) FaceFor(true);
    return available;
}

FontLibrary::FaceFile* FontLibrary::OpenShared(bool bold, int pixelSize) {
    const int weight = bold ? 1 : 0;
    FaceFile* face = FaceFor(bold);
    if (!face) return nullptr;
    // The emboldened stand-in is the regular file: broken together.
    auto brokenFlag = [&](FaceFile& f) -> bool& { return f.emboldened ? mRegular.broken : f.broken; };
    if (brokenFlag(*face)) return face;
    mShared[weight] = OpenFace(*face->file, pixelSize, face->faceIndex);
    mSharedPixels[weight] = pixelSize;
    if (!mShared[weight]) {
        brokenFlag(*face) = true;
        const std::string failed = "text: cannot open '" + face->path + "' at " +
                                   std::to_string(pixelSize) + " px (" + TTF_GetError() + ")";
        // The other weight's face stands in where it is a file of its own that opens.
        FaceFile* other = nullptr;
        if (bold && !face->emboldened && !mRegular.broken) {
            EmboldenRegularForBold();
            other = &mBold;
            Log::Error(failed + "; bold text uses the regular face emboldened");
        } else if (!bold) {
            FaceFile* boldFace = FaceFor(true);
            if (boldFace && !boldFace->emboldened && !boldFace->broken) {
                mRegular = *boldFace;
                other = &mRegular;
                Log::Error(failed + "; text uses the bold face of '" + boldFace->path + "'");
            }
        }
        if (!other) {
            Log::Error(failed + "; its text draws nothing");
            return face;
        }
        face = other;
        mShared[weight] = OpenFace(*face->file, pixelSize, face->faceIndex);
        if (!mShared[weight]) {
            brokenFlag(*face) = true;
            Log::Error("text: cannot open '" + face->path + "' at " + std::to_string(pixelSize) +
                       " px (" + TTF_GetError() + "); its text draws nothing");
            return face;
        }
    }
    if (face->emboldened) TTF_SetFontStyle(mShared[weight], TTF_STYLE_BOLD);
    return face;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    const int weight = bold ? 1 : 0;
    auto it = mFonts.find(key);
    if (it == mFonts.end()) {
        TTF_Font* font = nullptr;
        if (FaceFile* face = FaceFor(bold)) {  // else already reported once when it was read
            if (!mShared[weight]) face = OpenShared(bold, pixelSize);
            font = mShared[weight];
            if (font && mSharedPixels[weight] != pixelSize &&
                TTF_SetFontSize(font, pixelSize) != 0) {
                Log::Error("text: cannot set '" + face->path + "' to " +
                           std::to_string(pixelSize) + " px (" + TTF_GetError() +
                           "); its text at that size draws nothing");
                font = nullptr;
            } else if (font) {
                mSharedPixels[weight] = pixelSize;
            }
        }
        // A failure is remembered too, so a broken size is reported once, not every frame.
        it = mFonts.emplace(key, OpenFont{font, mFrame}).first;
    }
    it->second.lastUsed = mFrame;
    TTF_Font* font = it->second.font;
    if (font && mSharedPixels[weight] != pixelSize) {
        // Set before at this size, so it takes it again.
        TTF_SetFontSize(font, pixelSize);
        mSharedPixels[weight] = pixelSize;
    }
    return font;
}

SizedFont FontLibrary::Sized(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    return Get(pixelSize, bold) ? SizedFont(this, pixelSize, bold) : SizedFont();
}

TTF_Font* SizedFont::Use() const { return mLibrary ? mLibrary->Get(mPixels, mBold) : nullptr; }

size_t FontLibrary::OpenFontCount() const {
    size_t count = 0;
    for (const auto& [key, open] : mFonts) count += open.font ? 1 : 0;
    return count;
}

void FontLibrary::EndFrame() {
    // Sizes of this frame may still be held by a layout, so only older ones are forgotten.
    for (size_t open = OpenFontCount(); open > kMaxIdleFonts; --open) {
        auto oldest = mFonts.end();
        for (auto it = mFonts.begin(); it != mFonts.end(); ++it)
            if (it->second.font && it->second.lastUsed < mFrame &&
                (oldest == mFonts.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == mFonts.end()) break;
        mFonts.erase(oldest);
    }
    ++mFrame;
}

}  // namespace engine::text

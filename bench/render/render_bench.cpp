// Drawing benchmark: a frame of 100 rotated sprites, one 73-vertex mesh, 40 texts and 30 images
// at 750x1334 in the software renderer, drawn by the engine and, side by side in the same run,
// straight through SDL in the fastest way it offers (one SDL_RenderCopyEx per sprite, one
// SDL_RenderGeometry for the mesh, prepared text textures and pre-computed rectangles).
// Then a dashboard-like frame (a full-screen opaque background, a grid of icons with alpha and
// some texts on a canvas of reference size 750x1334) at three phone sizes with the drawing
// shortcuts off and on, and the opaque background alone, blended and copied.
//
//   render_bench [frames]

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_stats.h"
#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using bench::Now;
using bench::Percentile;

using namespace engine;

// The engine windows, the raw copies and the background test share this size, so both sides of the
// comparison fill the same 1,000,500 pixels.
constexpr int kWidth = 750, kHeight = 1334;
// The camera size and the raw SDL rectangles both derive from this factor; with different factors
// the two sides would draw sprites of different sizes and the ratio would mean nothing.
constexpr float kPixelsPerUnit = 100;  // camera half height 6.67 units over 667 pixels

// The loops pick from this list with i % 5, so its length and that modulus have to change
// together.
const char* kIcons[] = {"Icons/MiniWoodCube", "Icons/MiniLotus", "Icons/MiniFirework",
                        "Icons/MiniXylophone", "Icons/MiniBubbleWrap"};
// Picked with i % 8, under the same rule as the icons.
const char* kTexts[] = {"答案: 画龙点睛", "第 12 关", "金币 <color=yellow>120</color>",
                        "设置", "下一关", "重新开始", "Music", "Sound"};

// Kept while the engine scene is built, so that the raw side can place the same sprites from the
// same numbers.
struct SpriteSpec {
    Vec2 position;  // world units
    // Degrees, counter-clockwise with y up; the raw side negates it.
    float angle;
    std::shared_ptr<Sprite> sprite;
};
struct ImageSpec {
    UIRect rect;  // canvas units (= pixels here: the canvas matches the screen)
    std::shared_ptr<Sprite> sprite;
    // True for a picture drawn as nine stretched pieces, false for one plain copy.
    bool sliced;
};
struct TextSpec {
    // x and y are the bottom-left corner with y up, so the raw side has to flip them for SDL.
    UIRect rect;
    std::string text;
};

struct DashboardTimes {
    // Filled by position from the three modes in Dashboard: no shortcuts, all but the last flag,
    // all flags.
    double plain, exact, fast;  // seconds per frame, medians
};

// Median drawing time of a dashboard-like frame at width x height, with the shortcuts off and on
// in alternate frames of one engine (textures and pre-scaled copies warm on both sides).
DashboardTimes Dashboard(int width, int height, int frames) {
    Engine eng(EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                            .seeded = true,
                            .seed = 3,
                            .screenWidth = width,
                            .screenHeight = height});
    Scene& scene = eng.GetScene();
    Resources& res = eng.GetResources();
    scene.CreateObject("Camera")->AddComponent<Camera>();
    SceneObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {750, 1334};
    // The setting matters mainly at 1080x2340, where width grows by 1.44 and height by 1.75 over
    // the reference; at 750x1334 both factors are 1.
    canvas->matchWidthOrHeight = 0.5f;
    // Returns the object so that the caller can add the Image or Text to it. With equal anchors,
    // size is the size of the rectangle; with anchors from 0 to 1, it is what is added to the
    // parent's size, so the zero size of the background means exactly the full canvas.
    auto addRect = [&](Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
        SceneObject* o = scene.CreateObject("UI", canvasObj);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = size;
        o->SetLocalPosition({pos.x, pos.y, 0});
        return o;
    };
    auto* bg = addRect({0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    bg->sprite = res.Load<Sprite>("UI/Common/Background_V");
    bg->raycastTarget = false;
    // Four columns and five rows around the canvas centre: i = 0 lands at (-270, 400) and i = 19
    // at (270, -400). A label's centre is 95 below its icon's, and 95 - 40 / 2 = 75 is half the
    // icon height, so the label begins just where the icon ends.
    for (int i = 0; i < 20; ++i) {
        const Vec2 at{-270.0f + float(i % 4) * 180, 400.0f - float(i / 4) * 200};
        auto* icon = addRect({0.5f, 0.5f}, {0.5f, 0.5f}, at, {150, 150})->AddComponent<Image>();
        icon->sprite = res.Load<Sprite>(kIcons[i % 5]);
        auto* label =
            addRect({0.5f, 0.5f}, {0.5f, 0.5f}, {at.x, at.y - 95}, {170, 40})->AddComponent<Text>();
        label->text = kTexts[i % 8];
        label->fontSize = 26;
        label->SetAlignment("MiddleCenter");
    }
    RenderDevice& device = *eng.GetSubsystem<RenderSystem>().Device();
    // Off; on but translucent pictures scaled by SDL while blending; all on (the default).
    // All three draw the same pixels.
    const RenderDevice::FastPaths modes[3] = {
        {false, false, false, false}, {true, true, true, false}, {true, true, true, true}};
    std::vector<double> times[3];
    // The first 12 frames go untimed, four per mode. As 12 is a multiple of 3, each mode then gets
    // exactly `frames` samples: 300 frames make 912 rounds and 300 samples per mode. Taking the
    // modes in turn spreads any drift in machine speed over all three.
    for (int i = 0; i < 3 * frames + 12; ++i) {
        // Has to come before RunFrame, so that the sample stored under i % 3 belongs to this mode.
        device.SetFastPaths(modes[i % 3]);
        eng.RunFrame(1.0f / 60.0f);
        if (i >= 12) times[i % 3].push_back(eng.LastFrame().drawing);
    }
    return {Percentile(times[0], 0.5), Percentile(times[1], 0.5), Percentile(times[2], 0.5)};
}

// The full-screen opaque background alone at 750x1334: blended, as every picture was drawn, and
// copied without blending. Seconds per copy, medians.
void Background(int frames) {
    auto device = RenderDevice::CreateOffscreen(kWidth, kHeight);
    std::string error;
    // The file is read and decoded directly, without an Engine; whichever step fails leaves its
    // reason in error for the message below.
    auto bytes = Resources::ReadFile(
        std::string(QUOVA_DEFAULT_ASSET_DIR) + "/resources/UI/Common/Background_V.png", error);
    auto image = bytes ? ImageData::Decode(*bytes, error) : nullptr;
    if (!device || !image) {
        std::printf("background: cannot load (%s)\n", error.c_str());
        return;
    }
    SDL_Renderer* r = device->Renderer();
    SDL_Texture* tex = device->TextureFor(image);
    const SDL_Rect src{0, 0, image->Width(), image->Height()};
    const SDL_FRect dst{0, 0, float(kWidth), float(kHeight)};
    std::vector<double> blended, copied;
    // Even rounds blend and odd rounds copy, so each list ends up with `frames` samples taken
    // under like conditions.
    for (int i = 0; i < 2 * frames; ++i) {
        const bool blend = i % 2 == 0;
        // Set before the clock starts, so the mode change itself is not counted.
        SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const double a = Now();
        SDL_RenderCopyF(r, tex, &src, &dst);
        // SDL may queue render commands; without the flush inside the timed span the sample could
        // cover only the queueing and not the pixel work.
        SDL_RenderFlush(r);
        (blend ? blended : copied).push_back(Now() - a);
    }
    const double b = Percentile(blended, 0.5), c = Percentile(copied, 0.5);
    // The picture's opacity is printed because the two ways give the same pixels only for an
    // opaque picture; with alpha, the plain copy would be a different result and not a shortcut.
    std::printf("opaque background %dx%d (picture %dx%d, %s): blended %.3f ms, copied %.3f ms, "
                "%.1fx cheaper\n",
                kWidth, kHeight, image->Width(), image->Height(),
                image->Opaque() ? "opaque" : "NOT opaque", b * 1e3, c * 1e3, b / c);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 from atoi and is raised to 10, so the percentiles always
    // have samples.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    RegisterEngineTypes();
    RegisterMeshTypes();
    Engine eng(EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                            .seeded = true,
                            .seed = 3,
                            .screenWidth = kWidth,
                            .screenHeight = kHeight});
    Scene& scene = eng.GetScene();
    Resources& res = eng.GetResources();

    SceneObject* camObj = scene.CreateObject("Camera");
    camObj->SetLocalPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    // 1334 / 2 / 100 = 6.67 units of half height, which makes one world unit 100 pixels, as the
    // raw side assumes.
    cam->orthographicSize = kHeight / 2.0f / kPixelsPerUnit;

    std::vector<SpriteSpec> sprites;
    for (int i = 0; i < 100; ++i) {
        // A 10 x 10 grid, x from -3.0 to 2.94 and y from -5.5 to 5.3, so every centre is inside
        // the view. The angle wraps in integers before the cast: i = 10 gives 370 % 360 = 10
        // degrees.
        SpriteSpec s{{-3.0f + float(i % 10) * 0.66f, -5.5f + float(i / 10) * 1.2f},
                     float(i * 37 % 360), res.Load<Sprite>(kIcons[i % 5])};
        // The raw side dereferences every stored sprite later, so a missing one ends the run here.
        if (!s.sprite) return 1;
        SceneObject* o = scene.CreateObject("Sprite");
        o->SetLocalPosition({s.position.x, s.position.y, 0});
        o->SetLocalEulerAngles({0, 0, s.angle});
        // The raw side repeats this 0.3 when it computes sprite sizes; change both together.
        o->SetLocalScale({0.3f, 0.3f, 1});
        o->AddComponent<SpriteRenderer>()->sprite = s.sprite;
        sprites.push_back(s);
    }

    // A disc of 73 vertices: the centre and 72 around it.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vec3> verts{{0, 0, 0}};
    std::vector<Vec2> uvs{{0.5f, 0.5f}};
    std::vector<int> tris;
    for (int k = 0; k < 72; ++k) {
        const float a = float(k) / 72.0f * 2 * kPi;
        verts.push_back({1.5f * std::cos(a), 1.5f * std::sin(a), 0});
        // v runs downwards while y runs upwards, hence the minus: at k = 18 the vertex is (0, 1.5)
        // and its uv is (0.5, 0), the top of the picture.
        uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f - 0.5f * std::sin(a)});
        // Vertex 0 is the centre and 1 to 72 the rim. The modulus closes the disc: k = 71 gives
        // the triangle 0, 72, 1. The 216 indices are reused unchanged by the raw side.
        tris.insert(tris.end(), {0, 1 + k, 1 + (k + 1) % 72});
    }
    mesh->SetVertices(verts);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(tris);
    auto face = res.Load<Sprite>("Icons/MiniSmileyBoomBoom");
    SceneObject* meshObj = scene.CreateObject("Mesh");
    // The raw vertices add the same 3 to y by hand, as they have no object transform.
    meshObj->SetLocalPosition({0, 3, 0});
    auto* mr = meshObj->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->material = Material::Create(face);

    SceneObject* canvasObj = scene.CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {kWidth, kHeight};
    auto addRect = [&](const UIRect& r) {
        SceneObject* o = scene.CreateObject("UI", canvasObj);
        auto* rt = o->AddComponent<RectTransform>();
        // Anchors and pivot in the bottom-left corner make r.x and r.y the position of the
        // rectangle's own bottom-left corner in pixels.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {r.w, r.h};
        o->SetLocalPosition({r.x, r.y, 0});
        return o;
    };
    std::vector<ImageSpec> images;
    auto panel = res.Load<Sprite>("UI/Common/PanelFrame");
    auto button = res.Load<Sprite>("UI/Common/ButtonPrimary");
    auto coin = res.Load<Sprite>("UI/Gold/Coin");
    // Even entries are sliced frames of 140 x 64 and odd ones coins of 64 x 64. On the raw side
    // the 15 sliced ones become nine copies each and the coins one each, 150 copies in total.
    for (int i = 0; i < 30; ++i) {
        const bool sliced = i % 2 == 0;
        ImageSpec s{{20.0f + float(i % 5) * 145, 900.0f + float(i / 5) * 70, sliced ? 140.0f : 64,
                     sliced ? 64.0f : 64},
                    sliced ? (i % 4 == 0 ? panel : button) : coin, sliced};
        auto* img = addRect(s.rect)->AddComponent<Image>();
        img->sprite = s.sprite;
        img->SetSliced(sliced);
        images.push_back(s);
    }
    std::vector<TextSpec> texts;
    // Ten rows of four; the top row ends at 20 + 9 * 80 + 60 = 800, below the images, which start
    // at 900.
    for (int i = 0; i < 40; ++i) {
        TextSpec s{{20.0f + float(i % 4) * 180, 20.0f + float(i / 4) * 80, 170, 60},
                   kTexts[i % 8]};
        auto* t = addRect(s.rect)->AddComponent<Text>();
        t->text = s.text;
        t->fontSize = 30;
        t->SetAlignment("MiddleCenter");
        texts.push_back(s);
    }

    // Warm up (textures, text renderings), then time the engine's drawing.
    for (int i = 0; i < 5; ++i) eng.RunFrame(1.0f / 60.0f);
    RenderDevice& device = *eng.GetSubsystem<RenderSystem>().Device();
    // An SDL texture works only with the renderer that created it, so the raw side must draw
    // through the engine's own renderer to share its textures.
    SDL_Renderer* r = device.Renderer();

    // The raw side: the same renderer and textures, everything prepared once.
    struct RawCopy {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        // Degrees clockwise, as SDL counts them; the plain copies leave it at 0 and are drawn
        // without it.
        double angle;
    };
    std::vector<RawCopy> copies;
    for (const SpriteSpec& s : sprites) {
        const Vec2 size = s.sprite->SizeInUnits() * 0.3f * kPixelsPerUnit;
        // World origin to screen centre, with y flipped on the next line: the first sprite, at
        // (-3, -5.5), is centred on pixel (75, 1217).
        const float cx = kWidth / 2.0f + s.position.x * kPixelsPerUnit;
        const float cy = kHeight / 2.0f - s.position.y * kPixelsPerUnit;
        // SDL wants the top-left corner, so half the size is taken off the centre. The angle
        // changes sign because SDL turns clockwise on a screen with y down.
        copies.push_back({device.TextureFor(s.sprite->ImagePtr()), s.sprite->Rect(),
                          {cx - size.x / 2, cy - size.y / 2, size.x, size.y}, -s.angle});
    }
    std::vector<SDL_Vertex> meshVerts;
    // The disc's centre lands on (375, 667 - 300) = (375, 367). White vertex colours leave the
    // texture unchanged.
    for (size_t k = 0; k < verts.size(); ++k)
        meshVerts.push_back({{kWidth / 2.0f + verts[k].x * kPixelsPerUnit,
                              kHeight / 2.0f - (verts[k].y + 3) * kPixelsPerUnit},
                             {255, 255, 255, 255},
                             {uvs[k].x, uvs[k].y}});
    SDL_Texture* faceTex = device.TextureFor(face->ImagePtr());
    std::vector<RawCopy> flat;  // images and texts: plain copies
    for (const ImageSpec& s : images) {
        SDL_Texture* tex = device.TextureFor(s.sprite->ImagePtr());
        const SDL_Rect src = s.sprite->Rect();
        // From a bottom-left origin to SDL's top-left one: an image with y = 900 and height 64
        // starts at row 1334 - 900 - 64 = 370.
        const SDL_FRect dst{s.rect.x, kHeight - s.rect.y - s.rect.h, s.rect.w, s.rect.h};
        if (!s.sliced) {
            flat.push_back({tex, src, dst, 0});
            continue;
        }
        const SpriteBorder b = s.sprite->Border();
        // Each border is held to half the target, so opposite borders cannot overlap: a left
        // border of 100 in a 140 pixel wide image shrinks to 70. The source cuts keep the full
        // border, so in that case the corner is squeezed and not cropped.
        const float l = std::min(b.left, dst.w / 2), rr = std::min(b.right, dst.w / 2);
        const float t = std::min(b.top, dst.h / 2), bm = std::min(b.bottom, dst.h / 2);
        // Four cut positions per axis bound three bands; sx and sy are in picture pixels, dx and
        // dy below in screen pixels, and equal indices belong together.
        const int sx[4] = {0, int(b.left), src.w - int(b.right), src.w};
        const int sy[4] = {0, int(b.top), src.h - int(b.bottom), src.h};
        const float dx[4] = {dst.x, dst.x + l, dst.x + dst.w - rr, dst.x + dst.w};
        const float dy[4] = {dst.y, dst.y + t, dst.y + dst.h - bm, dst.y + dst.h};
        // Piece (col, row) lies between cuts col and col + 1, row and row + 1. Corners keep their
        // size unless a border was held back, edges stretch along one axis and the middle along
        // both.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                flat.push_back({tex,
                                {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                                {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]},
                                0});
    }
    text::TextEngine textEngine;
    std::vector<SDL_Texture*> textTextures;
    for (const TextSpec& s : texts) {
        text::TextStyle style;
        // Size and alignment repeat what the engine's Text components were given, so both sides
        // draw like texts.
        style.fontSize = 30;
        style.hAlign = text::HAlign::Center;
        style.vAlign = text::VAlign::Middle;
        const text::RenderedText& rt = textEngine.Render(s.text, style, {s.rect.w, s.rect.h}, 1);
        // The texture gets its own copy of the pixels, so drawing no longer depends on the
        // rendered surface. It belongs to this function and is destroyed after the last raw frame.
        SDL_Texture* tex = SDL_CreateTextureFromSurface(r, rt.surface);
        textTextures.push_back(tex);
        // The rendered text can be smaller than its box; rt.offset moves it from the box's
        // top-left corner, which for the first text is (20, 1254).
        flat.push_back({tex,
                        {0, 0, rt.surface->w, rt.surface->h},
                        {s.rect.x + rt.offset.x, kHeight - s.rect.y - s.rect.h + rt.offset.y,
                         rt.width, rt.height},
                        0});
    }
    // Sprites, then the mesh, then images and texts, so the canvas content covers the world
    // content. It reads the vectors by reference and must not run once the text textures are gone.
    auto rawFrame = [&]() {
        SDL_SetRenderDrawColor(r, 26, 26, 31, 255);
        SDL_RenderClear(r);
        for (const RawCopy& c : copies)
            SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderGeometry(r, faceTex, meshVerts.data(), int(meshVerts.size()), tris.data(),
                           int(tris.size()));
        for (const RawCopy& c : flat) SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
        // Part of the timed span, so commands SDL has queued are carried out before the clock is
        // read.
        SDL_RenderPresent(r);
    };

    std::vector<double> ours, raw;
    // One engine frame and one raw frame in turn, so that both meet the same machine load. The
    // engine's sample is its own drawing figure, which leaves out the rest of RunFrame.
    for (int i = 0; i < frames; ++i) {
        eng.RunFrame(1.0f / 60.0f);
        ours.push_back(eng.LastFrame().drawing);
        const double a = Now();
        rawFrame();
        raw.push_back(Now() - a);
    }
    // Done while eng, and with it the renderer, is still alive; destroying a renderer also frees
    // its textures, so a later call would touch freed ones.
    for (SDL_Texture* t : textTextures) SDL_DestroyTexture(t);

    const double om = Percentile(ours, 0.5), op = Percentile(ours, 0.99);
    const double rm = Percentile(raw, 0.5), rp = Percentile(raw, 0.99);
    std::printf("render_bench: %d frames at %dx%d (100 sprites, 73-vertex mesh, 40 texts, "
                "30 images)\n", frames, kWidth, kHeight);
    std::printf("engine  median %8.1f us  p99 %8.1f us\n", om * 1e6, op * 1e6);
    std::printf("raw SDL median %8.1f us  p99 %8.1f us\n", rm * 1e6, rp * 1e6);
    // Above 1 the engine is slower than raw SDL. The second figure divides one p99 by the other;
    // it is not the p99 of the ratios frame by frame.
    std::printf("ratio   median %8.3f     p99 %8.3f\n", om / rm, op / rp);

    std::printf("\ndashboard-like frame (background, 20 icons, 20 texts), median drawing time\n");
    std::printf("%-10s %9s %9s %9s %10s %10s %10s\n", "screen", "off ms", "exact ms", "on ms",
                "off /px", "exact /px", "on /px");
    const int sizes[3][2] = {{750, 1334}, {1080, 1920}, {1080, 2340}};
    double basePlain = 0, baseExact = 0, baseFast = 0;
    for (const auto& size : sizes) {
        // Each size gets a new engine and its own warm-up, so nothing prepared for one size helps
        // the next.
        const DashboardTimes t = Dashboard(size[0], size[1], frames);
        const double px = double(size[0]) * size[1];
        // The first size sets the bases, so its row reads 1.00x. Each mode has its own base: a
        // 1.00x at 1080x1920 means the time grew 2.07 times, just as the pixels did, and says
        // nothing about one mode against another.
        if (basePlain == 0) basePlain = t.plain / px, baseExact = t.exact / px, baseFast = t.fast / px;
        char name[32];
        std::snprintf(name, sizeof name, "%dx%d", size[0], size[1]);
        std::printf("%-10s %9.3f %9.3f %9.3f %9.2fx %9.2fx %9.2fx\n", name, t.plain * 1e3,
                    t.exact * 1e3, t.fast * 1e3, t.plain / px / basePlain, t.exact / px / baseExact,
                    t.fast / px / baseFast);
    }
    std::printf("(off: no shortcuts; exact: the shortcuts but translucent pictures scaled by SDL\n"
                " while blending; on: all, the default; the same pixels in each; /px: cost per\n"
                " pixel relative to 750x1334)\n");
    Background(frames);
    return 0;
}

/*
 * Passes the game's requests on to the engine or SDL; only OpenUrl applies rules of its own before
 * acting.
 */
#include "engine/platform/system.h"

#include <SDL_locale.h>
#include <SDL_misc.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::system {

const std::string& Language(const Engine& engine) { return engine.Config().language; }
int ScreenWidth(const Engine& engine) { return engine.ScreenWidth(); }
int ScreenHeight(const Engine& engine) { return engine.ScreenHeight(); }

bool OpenUrl(const Engine& engine, const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.find_first_of(" \t\r\n\"'`") != std::string::npos) {
        Log::Error("refused to open '" + url + "': only https addresses are opened");
        return false;
    }
    if (engine.Config().headless) {
        Log::Info("open url " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void Quit(Engine& engine) { engine.RequestQuit(); }

std::string PreferredLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string lang;
    // SDL lists locales in order of preference, so the first is enough. The country can be
    // missing, which leaves just "en".
    if (locales[0].language) {
        lang = locales[0].language;
        if (locales[0].country) lang += std::string("_") + locales[0].country;
    }
    // One call frees the whole list; the strings have been copied by now.
    SDL_free(locales);
    return lang;
}

}  // namespace engine::system

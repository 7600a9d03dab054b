#pragma once
// What the game asks of the system around it: the language, the screen, opening a web page and
// quitting. Headless runs open nothing: the URL is logged instead.

#include <string>

namespace engine {

class Engine;

namespace system {

// The system language the game sees ("zh_CN", "en_US"), as the runner determined it.
const std::string& Language(const Engine& engine);
int ScreenWidth(const Engine& engine);
int ScreenHeight(const Engine& engine);
// Opens an https:// address in the browser. Other schemes are refused with an error line, so
// that data can never make the game start programs or open local files. Returns false when the
// address was refused or could not be opened.
bool OpenUrl(const Engine& engine, const std::string& url);
// Ends the run after this frame, as a normal quit (settings flushed).
void Quit(Engine& engine);

// The system's preferred language from SDL ("zh_CN"), or "" when it says nothing.
std::string PreferredLanguage();

}  // namespace system
}  // namespace engine

#pragma once
// Registers the TV-mode behaviours: the focus manager and focus tables, the consent panel and
// the privacy reader.

namespace App {

void RegisterTVTypes();

}  // namespace App

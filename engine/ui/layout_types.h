#pragma once

namespace engine {

// Registers the scroll view and the layouts for scene files (ScrollView, GridLayout,
// VerticalLayout, HorizontalLayout). Safe to call more than once.
void RegisterLayoutTypes();

}  // namespace engine

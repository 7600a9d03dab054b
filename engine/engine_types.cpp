/*
 * Registers the engine's component types by calling each module's own registration function, so a
 * new module's types need a call here before scene files can name them.
 */
#include "engine/engine_types.h"

#include "engine/animation/animation_types.h"
#include "engine/audio/register_audio.h"
#include "engine/physics2d/register_physics.h"
#include "engine/render/mesh_types.h"
#include "engine/render/render_types.h"
#include "engine/ui/layout_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterRenderTypes();
    RegisterMeshTypes();
    RegisterUITypes();
    RegisterLayoutTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
}

}  // namespace engine

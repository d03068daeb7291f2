/*
 * Script wrappers that pass the shell's cameraIti and cameraSiten to the screen conversions and
 * store what they find in the shell's conversion results. findNearMousePos unprojects the mouse at
 * two depths and hands the resulting ray to the object picker.
 */
#include "script/conversion_api.h"

#include "model/picking.h"
#include "render3d/screen_conversions.h"

namespace script {

namespace {

// The depths of the mouse ray's two ends.
constexpr float kRayNear = 0.25f;
constexpr float kRayFar = 1000.0f;

}  // namespace

bool convert3Dto2D(engine::GameShell& shell, float x, float y, float z) {
    const auto point = render3d::convert3Dto2D({x, y, z}, shell.cameraIti(), shell.cameraSiten(), shell.cameraView());
    // A point outside the view stores (0, 0), so the getters never show an earlier result.
    shell.conversionResults().screenPoint = point.value_or(render3d::ScreenPoint{});
    return point.has_value();
}

bool convert2Dto3D(engine::GameShell& shell, std::int32_t sx, std::int32_t sy, float depth) {
    shell.conversionResults().worldPoint =
        render3d::convert2Dto3D(sx, sy, depth, shell.cameraIti(), shell.cameraSiten());
    return true;
}

std::int32_t findNearMousePos(engine::GameShell& shell, model::ObjectManager& objects) {
    const engine::GameShell::Mouse mouse = shell.mouse();
    const platform::D3DVECTOR camera = shell.cameraIti(), target = shell.cameraSiten();
    const platform::D3DVECTOR nearPoint = render3d::convert2Dto3D(mouse.x, mouse.y, kRayNear, camera, target);
    const platform::D3DVECTOR farPoint = render3d::convert2Dto3D(mouse.x, mouse.y, kRayFar, camera, target);
    engine::ConversionResults& results = shell.conversionResults();
    results.worldPoint = farPoint;
    const model::ObjectPick pick = model::pickObject(objects.handles(), objects.slots(), nearPoint, farPoint, camera);
    // The hit offset and the distance are kept as four floats for the getters, and the handle is
    // the function's result.
    results.findResult = {pick.offset.x, pick.offset.y, pick.offset.z, pick.distance};
    return pick.handle;
}

}  // namespace script

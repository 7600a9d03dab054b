/*
 * Evaluates Bezier curves by weighting their control points and collects evenly spaced parameter
 * steps into lists. Each list builder turns its index into t through T and passes it to the
 * matching point function. No state is kept between calls, so the only thing that outlives a call
 * is the list handed back or the caller's buffer.
 */
#include "games/mini/SmileyBoomBoom/bezier_utils.h"

#include <cstdio>

#include "engine/core/log.h"

namespace SmileyBoomBoom {

namespace {

float T(int i, int segmentNum) {
    // Converting before dividing avoids integer division, which would give 0 for every step but
    // the last. The last step is exactly 1, so a curve ends on its end point without rounding
    // error.
    return static_cast<float>(i) / static_cast<float>(segmentNum);
}

void LogPoint(const char* curve, int i, engine::Vec3 p) {
    // Leaves before formatting, so the text is built only when debug logging is on.
    if (!engine::Log::DebugEnabled()) return;
    char line[96];
    std::snprintf(line, sizeof line, "%s %d: (%.4f, %.4f, %.4f)", curve, i, double(p.x),
                  double(p.y), double(p.z));
    engine::Log::Debug(line);
}

}  // namespace

engine::Vec3 BezierUtils::CalculateLineBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1) {
    return p0 * (1 - t) + p1 * t;
}

engine::Vec3 BezierUtils::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                    engine::Vec3 p2) {
    const float u = 1 - t;
    // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so (0, 0), (1, 2), (2, 0) give
    // (1, 1).
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

engine::Vec3 BezierUtils::CalculateThreePowerBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                         engine::Vec3 p2, engine::Vec3 p3) {
    const float u = 1 - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125: the curve is drawn towards the two
    // control points without generally passing through them.
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

std::vector<engine::Vec3> BezierUtils::GetLineBeizerList(engine::Vec3 startPoint,
                                                         engine::Vec3 endPoint, int segmentNum) {
    std::vector<engine::Vec3> list;
    for (int i = 1; i <= segmentNum; ++i) {
        list.push_back(CalculateLineBezierPoint(T(i, segmentNum), startPoint, endPoint));
        LogPoint("line", i, list.back());
    }
    return list;
}

std::vector<engine::Vec3> BezierUtils::GetCubicBeizerList(engine::Vec3 startPoint,
                                                          engine::Vec3 controlPoint,
                                                          engine::Vec3 endPoint, int segmentNum) {
    std::vector<engine::Vec3> list;
    for (int i = 1; i <= segmentNum; ++i) {
        list.push_back(
            CalculateCubicBezierPoint(T(i, segmentNum), startPoint, controlPoint, endPoint));
        LogPoint("cubic", i, list.back());
    }
    return list;
}

std::vector<engine::Vec3> BezierUtils::GetThreePowerBeizerList(engine::Vec3 startPoint,
                                                               engine::Vec3 controlPoint1,
                                                               engine::Vec3 controlPoint2,
                                                               engine::Vec3 endPoint,
                                                               int segmentNum) {
    std::vector<engine::Vec3> list;
    GetThreePowerBeizerList(startPoint, controlPoint1, controlPoint2, endPoint, segmentNum, list);
    return list;
}

void BezierUtils::GetThreePowerBeizerList(engine::Vec3 startPoint, engine::Vec3 controlPoint1,
                                          engine::Vec3 controlPoint2, engine::Vec3 endPoint,
                                          int segmentNum, std::vector<engine::Vec3>& out) {
    // A negative count would turn into a huge size_t, hence the test. The points come in by value,
    // so they may even be elements of out.
    out.resize(segmentNum > 0 ? static_cast<size_t>(segmentNum) : 0);
    for (int i = 1; i <= segmentNum; ++i) {
        out[static_cast<size_t>(i - 1)] = CalculateThreePowerBezierPoint(
            T(i, segmentNum), startPoint, controlPoint1, controlPoint2, endPoint);
    }
}

}  // namespace SmileyBoomBoom

#pragma once
// Points along a straight line, a three-point (quadratic) and a four-point (cubic) Bezier curve.
//
// Every list builder gives, for i = 1 ... segmentNum in order, the point at t = i / segmentNum:
// the start point is not in the list and the end point is its last element; segmentNum <= 0
// gives an empty list. The line and three-point builders also write each point to the debug
// log; the four-point builder, which the smiley's deformation runs every frame, writes nothing
// and has an overload that fills a caller's buffer, so a buffer reserved once never allocates.

#include <vector>

#include "engine/core/math.h"

namespace SmileyBoomBoom {

class BezierUtils {
public:
    BezierUtils() = delete;

    static std::vector<engine::Vec3> GetLineBeizerList(engine::Vec3 startPoint,
                                                       engine::Vec3 endPoint, int segmentNum);
    static std::vector<engine::Vec3> GetCubicBeizerList(engine::Vec3 startPoint,
                                                        engine::Vec3 controlPoint,
                                                        engine::Vec3 endPoint, int segmentNum);
    static std::vector<engine::Vec3> GetThreePowerBeizerList(engine::Vec3 startPoint,
                                                             engine::Vec3 controlPoint1,
                                                             engine::Vec3 controlPoint2,
                                                             engine::Vec3 endPoint, int segmentNum);
    // The same points written over `out`, which ends up with max(segmentNum, 0) elements.
    static void GetThreePowerBeizerList(engine::Vec3 startPoint, engine::Vec3 controlPoint1,
                                        engine::Vec3 controlPoint2, engine::Vec3 endPoint,
                                        int segmentNum, std::vector<engine::Vec3>& out);

private:
    // (1 - t) p0 + t p1.
    static engine::Vec3 CalculateLineBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1);
    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
    static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                  engine::Vec3 p2);
    // (1 - t)^3 p0 + 3 t (1 - t)^2 p1 + 3 t^2 (1 - t) p2 + t^3 p3.
    static engine::Vec3 CalculateThreePowerBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                       engine::Vec3 p2, engine::Vec3 p3);
};

}  // namespace SmileyBoomBoom

/*
 * Out-of-line vector helpers; triangleNormal combines subtraction, cross product and
 * normalisation.
 */
#include "math/vector.h"

#include <cmath>

void normalize(Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Only an exact zero length is replaced.
    if (length == 0.0f) {
        v = {0.0f, 0.0f, 1.0f};
        return;
    }
    const float inv = 1.0f / length;
    v.x *= inv;
    v.y *= inv;
    v.z *= inv;
}

void crossProduct(const Vector3& a, const Vector3& b, Vector3& out) { out = a.cross(b); }

void subtractVectors(const Vector3& a, const Vector3& b, Vector3& out) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
}

void triangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3& out) {
    Vector3 e1, e2;
    subtractVectors(p1, p0, e1);
    // Both edges start from p1. For example, p0 (1, 0, 0), p1 at the origin and p2 (0, 1, 0) give
    // (-1, 0, 0) x (0, -1, 0) = (0, 0, 1).
    subtractVectors(p1, p2, e2);
    crossProduct(e1, e2, out);
    normalize(out);
}

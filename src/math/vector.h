// vector: the three-float vector every part of the show shares.
//
//   Vector3 n;
//   triangleNormal(a, b, c, n);     // outward for clockwise corners
//   normalize(v);                   // (0, 0, 1) for the zero vector
#pragma once

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // this x other
    Vector3 cross(const Vector3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float dot(const Vector3& o) const { return x * o.x + y * o.y + z * o.z; }
    bool operator==(const Vector3&) const = default;
};

// Unit length in place; the zero vector becomes (0, 0, 1). No threshold.
void normalize(Vector3& v);
// out = a x b
void crossProduct(const Vector3& a, const Vector3& b, Vector3& out);
// out = a - b
void subtractVectors(const Vector3& a, const Vector3& b, Vector3& out);
// out = normalize((p1 - p0) x (p1 - p2)); points outward for corners that
// run clockwise seen from outside.
void triangleNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector3& out);

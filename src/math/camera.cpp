/*
 * Keeps the one camera frame in show.view.camera and turns it into OpenGL matrices: lookAt, move,
 * roll, pitch and yaw change the position or axes and then call apply, which loads the view as the
 * whole modelview matrix. The projection helpers load gluPerspective into the projection matrix
 * and leave the mode at modelview. loadPerspective also records its arguments in
 * show.view.lastPerspective, so reapplyLastShot can rebuild the last shot's projection and view.
 * rotateAboutPivot is a free helper that touches no GL state.
 */
#include "math/camera.h"

#include <cmath>

#include "platform/gl.h"
#include "platform/showClock.h"
#include "math/showState.h"

namespace {

// Degrees to radians for the camera's own turns: pi / 180 at float precision, kept apart from the
// 1/57 rule the shots use.
constexpr float kCameraRadiansPerDegree = 0.0174532925f;

Vector3 scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
Vector3 added(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// Turns the pair (a, b) by degrees: a' = cos a - sin b, b' = sin a + cos b.
void turnPair(Vector3& a, Vector3& b, float degrees) {
    // A rotation in the plane the pair spans. With degrees 90, a becomes -oldB and b becomes oldA.
    // Both old values are copied first because each new axis needs both.
    const float theta = degrees * kCameraRadiansPerDegree;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vector3 oldA = a;
    const Vector3 oldB = b;
    a = added(scaled(oldA, c), scaled(oldB, -s));
    b = added(scaled(oldA, s), scaled(oldB, c));
}

void loadPerspective(float fovDegrees, float nearPlane, float farPlane) {
    // Recorded before loading, so a later reapplyLastShot restores exactly this projection.
    show.view.lastPerspective = {fovDegrees, nearPlane, farPlane};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect comes from windowWidth and windowHeight, whatever viewport is set.
    gluPerspective(fovDegrees, float(windowWidth) / float(windowHeight), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

void Camera::apply() const {
    // Column-major, so the rows of the rotation are right, up and back. The last column is the eye
    // position in those axes, negated. A point at position maps to the origin, and one at position
    // + back maps to (0, 0, 1).
    const float m[16] = {
        right.x, up.x, back.x, 0.0f,
        right.y, up.y, back.y, 0.0f,
        right.z, up.z, back.z, 0.0f,
        -right.dot(position), -up.dot(position), -back.dot(position), 1.0f,
    };
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
}

void Camera::lookAt(Vector3 eye, Vector3 target, Vector3 upHint) {
    position = eye;
    Vector3 newBack = {eye.x - target.x, eye.y - target.y, eye.z - target.z};
    // right = upHint x back, then up = back x right, which gives a right-handed frame. For
    // example, eye (0, 1, 5) looking at the origin with up +y gives right (1, 0, 0).
    Vector3 newRight = upHint.cross(newBack);
    const float backLength = std::sqrt(newBack.dot(newBack));
    const float rightLength = std::sqrt(newRight.dot(newRight));
    // A degenerate frame would fill the matrix with NaN; keep the old axes.
    if (backLength != 0.0f && rightLength != 0.0f) {
        back = {newBack.x / backLength, newBack.y / backLength, newBack.z / backLength};
        right = {newRight.x / rightLength, newRight.y / rightLength, newRight.z / rightLength};
        // back and right are unit length and perpendicular, so their cross product is already unit
        // length.
        up = back.cross(right);
    }
    apply();
}

void Camera::move(float dRight, float dUp, float dBack) {
    // Offsets are in the camera's own axes. Because back points towards the eye, move(0, 0, -1)
    // steps one unit towards what the camera looks at.
    position = added(position, added(added(scaled(right, dRight), scaled(up, dUp)), scaled(back, dBack)));
    apply();
}

void Camera::roll(float degrees) {
    turnPair(right, up, degrees);
    apply();
}

void Camera::pitch(float degrees) {
    turnPair(back, up, degrees);
    apply();
}

void Camera::yaw(float degrees) {
    turnPair(back, right, degrees);
    apply();
}

// Both overloads set the global camera and load its view at once.
void cameraLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                  float targetZ, float upX, float upY, float upZ) {
    show.view.camera.lookAt({eyeX, eyeY, eyeZ}, {targetX, targetY, targetZ}, {upX, upY, upZ});
}

void cameraLookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    show.view.camera.lookAt(eye, target, up);
}

void resizeView(int32_t width, int32_t height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The aspect here comes from the arguments. show.view.lastPerspective is left as it was, so
    // reapplyLastShot never brings this projection back.
    gluPerspective(45.0, double(float(width) / float(height)), 0.1, 10.0);
    glMatrixMode(GL_MODELVIEW);
}

void setPerspective(float extraFov) { loadPerspective(45.0f + extraFov, 0.1f, 20.0f); }

void setPerspectiveRange(float extraFov, float halfNear, float farPlane) {
    // For example, halfNear 0.05 and farPlane 20 give the same projection as setPerspective.
    loadPerspective(45.0f + extraFov, 2.0f * halfNear, farPlane);
}

// Projection first, then the camera, so the modelview ends up holding the shot's view.
void reapplyLastShot() {
    loadPerspective(show.view.lastPerspective.fov, show.view.lastPerspective.nearPlane, show.view.lastPerspective.farPlane);
    show.view.camera.apply();
}

void viewAxisFromModelview(Vector3& out) {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // With only the camera's view loaded, the third row is back and the fourth row is (0, 0, 0),
    // so out equals back.
    out = {m[2] + m[3], m[6] + m[7], m[10] + m[11]};
}

Vector3 rotateAboutPivot(const Vector3& point, const Vector3& pivot, const Vector3& degrees) {
    const float pivotX = pivot.x, pivotY = pivot.y, pivotZ = pivot.z;
    const float degX = degrees.x, degY = degrees.y, degZ = degrees.z;
    // Radians by pi / 180, as in the camera's turns, not by the shots' 1/57.
    const float pi = 3.14159265f;
    const float perDegree = 1.0f / 180.0f;
    const float ax = pi * degX * perDegree;
    const float ay = pi * degY * perDegree;
    const float az = pi * degZ * perDegree;
    float x = point.x, y = point.y, z = point.z;

    // Each turn reads the coordinates the previous one produced, so the order X, Y, Z matters. For
    // example, point (1, 0, 0), pivot at the origin and degrees (0, 0, 90) give (0, 1, 0).
    float dy = y - pivotY, dz = z - pivotZ;
    y = pivotY + dy * std::cos(ax) - dz * std::sin(ax);
    z = pivotZ + dz * std::cos(ax) + dy * std::sin(ax);

    float dx = x - pivotX;
    dz = z - pivotZ;
    x = pivotX + dx * std::cos(ay) - dz * std::sin(ay);
    z = pivotZ + dz * std::cos(ay) + dx * std::sin(ay);

    dx = x - pivotX;
    dy = y - pivotY;
    x = pivotX + dx * std::cos(az) - dy * std::sin(az);
    y = pivotY + dy * std::cos(az) + dx * std::sin(az);

    return {x, y, z};
}

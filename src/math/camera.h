// camera: the one global camera frame, the projection helpers and the
// pivot rotation the composite models use.
//
// A shot always runs setPerspective, then cameraLookAt, then any relative
// moves; every operation but apply ends by loading the camera's view as the
// whole modelview matrix.
//
//   setPerspective(0.0f);
//   cameraLookAt(0, 1, 5,  0, 0, 0,  0, 1, 0);
//   camera.pitch(-10.0f);
//
// Angles are degrees. The camera rotations turn degrees into radians with
// 0.0174532925; shots that do their own trigonometry use 1/57.
#pragma once

#include <cstdint>

#include "math/vector.h"

struct Camera {
    Vector3 position;
    Vector3 right;
    Vector3 up;
    Vector3 back;  // from the point looked at towards the eye

    // Loads the view matrix built from the frame into the modelview matrix.
    void apply() const;
    // Sets the whole frame from eye, target and up hint. A zero-length axis
    // (eye on target, or up hint along the line of sight) keeps the previous
    // axes; the position is still updated.
    void lookAt(Vector3 eye, Vector3 target, Vector3 upHint);
    // Moves the eye along the camera's own axes.
    void move(float dRight, float dUp, float dBack);
    // Turns right and up about back.
    void roll(float degrees);
    // Turns back and up about right (positive: nose up).
    void pitch(float degrees);
    // Turns back and right about up (positive: towards right).
    void yaw(float degrees);

    bool operator==(const Camera&) const = default;
};

void cameraLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                  float targetZ, float upX, float upY, float upZ);
// The same with vectors; the up hint defaults to +y.
void cameraLookAt(const Vector3& eye, const Vector3& target, const Vector3& up = {0, 1, 0});
// Viewport (0, 0, width, height), a 45-degree projection with near 0.1 and
// far 10, matrix mode left at modelview.
void resizeView(int32_t width, int32_t height);

// Vertical field of view 45 + extraFov degrees, near 0.1, far 20, the
// aspect of windowWidth / windowHeight. Leaves the matrix mode at modelview.
void setPerspective(float extraFov);
// As setPerspective with near 2 * halfNear and the given far plane.
void setPerspectiveRange(float extraFov, float halfNear, float farPlane);
// Where a shot selector leaves a millisecond uncovered the last shot's view
// stays: this loads the last perspective again (the inset has replaced it
// with its 2D one since) and applies the camera.
void reapplyLastShot();
// The camera's back axis in the current object space, read from the
// modelview matrix (not normalised).
void viewAxisFromModelview(Vector3& out);
// `point` rotated about `pivot` by `degrees`: about X, then Y (turning the
// opposite way to glRotate; callers pass -rotY), then Z.
Vector3 rotateAboutPivot(const Vector3& point, const Vector3& pivot, const Vector3& degrees);

// glFeedback: what a drawing call hands to OpenGL, read back through
// feedback mode: every primitive after transformation and clipping, with
// window positions and colours.
//
//   const auto prims = captureFeedback([] { drawFilmScratches(); });
//   EXPECT_EQ(prims.size(), 10u);          // ten lines
//   prims[0].vertices[0].x                 // window x of the first end
#pragma once

#include <vector>

#include "platform/gl.h"

struct FeedbackVertex {
    float x, y, z, r, g, b, a;
};
struct FeedbackPrimitive {
    GLenum kind;  // GL_LINE_TOKEN, GL_POLYGON_TOKEN, GL_POINT_TOKEN ...
    std::vector<FeedbackVertex> vertices;
};

// Runs `draw` in feedback mode (3D positions with colour) and returns the
// primitives OpenGL would have rasterised.
template <class Draw>
std::vector<FeedbackPrimitive> captureFeedback(Draw&& draw) {
    static std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> out;
    for (GLint i = 0; i < used;) {
        const GLenum token = GLenum(buffer[i++]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN) count = int(buffer[i++]);
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) count = 2;
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN ||
                 token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) count = 1;
        else if (token == GL_PASS_THROUGH_TOKEN) { ++i; continue; }
        FeedbackPrimitive p{token, {}};
        for (int k = 0; k < count; ++k, i += 7) {
            p.vertices.push_back({buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3],
                                  buffer[i + 4], buffer[i + 5], buffer[i + 6]});
        }
        out.push_back(p);
    }
    return out;
}

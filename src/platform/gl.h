// gl: the one place the show includes OpenGL from.
//
// The show draws with the compatibility profile: immediate mode, display
// lists, two texture units, fog, one light. Multitexture is called through
// the ARB names libGL exports; the display layer checks at start that the
// driver really provides them (see display.h).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

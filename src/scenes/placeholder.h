// placeholder: the frame of a scene not built yet.
#pragma once

// Clears to (r, g, b), finishes and presents.
void presentPlaceholderFrame(float r, float g, float b);

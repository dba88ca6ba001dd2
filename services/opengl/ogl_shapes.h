// The built-in shapes, drawn at the current model-view position: four
// flat-faced shapes from triangles and quadrilaterals and five curved ones
// from the GLU quadric.
#pragma once

void DrawTriangle(float width, float height);
void DrawQuad(float width, float height);
void DrawPyramid(float width, float height, float depth);
void DrawCuboid(float width, float height, float depth);
void DrawSphere(double radius, int slices, int stacks);
void DrawDisk(double inner, double outer, int slices);
void DrawPartialDisk(double inner, double outer, int slices, double start, double sweep);
void DrawTube(double base, double top, double height, int slices);
void DrawCylinder(double base, double top, double height, int slices);

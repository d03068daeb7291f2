#pragma once
// Drawing one posed object's part tree through the display, in one of three ways: plain (each part's
// mesh with its texture), colour (each part's outline hull in the display's override colour, without
// texture unless the display says otherwise) and outline (the hulls with reversed culling, so that
// their inside shows behind the model as its outline). Each way walks the tree from its root and
// leaves every part it reaches holding its matrices and joint points of this drawing.
//
// Without a 3D device they do nothing.

#include "model/objects.h"
#include "render3d/gx_d3d.h"

namespace model {

void drawTreePlain(render3d::GX_D3D& display, OBJECTBASE& object);
void drawTreeColour(render3d::GX_D3D& display, OBJECTBASE& object);
void drawTreeOutline(render3d::GX_D3D& display, OBJECTBASE& object);

}  // namespace model

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRegion>

// The window region cut out of a skin picture: every pixel but the pure red ones,
// built at once from the rows' runs. An all-red picture gives an empty region.
QRegion outlineRegion(const QImage &picture);

// The console's skin box: the skin at its top left corner, pure red around it.
QImage skinBox(const QImage &skin, const QSize &box);

// The skin box as a picture with transparency, from its top left corner to the
// outline's farthest pixels: the outline's pixels as they are, every other one
// fully transparent. An empty outline gives a null picture.
QImage seeThroughSkin(const QImage &box, const QRegion &outline);

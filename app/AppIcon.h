#pragma once

#include <QIcon>

// The program's icon: a little row of colour swatches, drawn rather than
// shipped so that it needs no image plugin.
QIcon AppIcon();

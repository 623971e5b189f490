#pragma once
// Installs the runners of the line, text, extension line, cell border, page number, grid,
// word-art and layer dialog kinds for the canvas; the removal takes them out again.
void FOInstallShapePropDialogs();
void FORemoveShapePropDialogs();

#pragma once
// The canvas's property dialog runners for the fill, shadow, position and size, bullets and
// protection dialogs, the components list, the picture's Image Properties and the option dialogs
// of the tab and grid shapes, and the picture file dialog of the image space and image control.
// Values are keyed by property id (the position run by FO_POSKEY_*).
void FOInstallShapePropertyDialogs();

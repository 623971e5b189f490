// Compiled only to give the shared precompiled headers a target.
